#pragma once
// The program's single-byte code page: Windows-1252, with its five unassigned
// bytes mapped to the C1 controls of the same value so that all 256 byte values
// and their characters map one to one.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace zandrel {

// The character of an 8-bit code.
QChar CodeToChar(std::uint8_t code);

// The 8-bit code of a UTF-16 unit, or -1 when it has none.
int CharToCode(QChar ch);

// Bytes to text, one character per byte. Never fails.
QString DecodeCodePage(const QByteArray& bytes);

// Where a text first holds a character without an 8-bit code.
struct CodePageError {
    qsizetype position = 0;  // 1-based, counted in characters (a surrogate pair is one)
    char32_t codePoint = 0;
    QString Description() const;
};

// The error for the UTF-16 unit at `index`, when every unit before it has a code:
// each of those is one character, and a surrogate pair there is one character.
CodePageError CodePageErrorAt(const QString& text, qsizetype index);

// Text to bytes. Returns false, filling `error` when given, at the first character
// outside the code page; `out` is then left unspecified.
bool EncodeCodePage(const QString& text, QByteArray& out, CodePageError* error = nullptr);

}  // namespace zandrel
