/*
 * Converts between bytes and text in the program's code page, one UTF-16 unit per byte. Bytes
 * 0x80..0x9F go through the 32-entry kHigh table, and every other byte is the character of the
 * same value. Encoding stops at the first unit without a code, and CodePageErrorAt turns that unit
 * into the position and code point that Description puts into words.
 */
#include "codepage.h"

#include <array>

namespace zandrel {
namespace {

// 0x80..0x9F; the rest of the table is identical to Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

QChar CodeToChar(std::uint8_t code) {
    // Only codes 0x80..0x9F differ from Latin-1: code 0x85, for example, reads kHigh[5].
    if (code >= 0x80 && code <= 0x9F) return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

int CharToCode(QChar ch) {
    const char16_t u = ch.unicode();
    // Other units, including every surrogate, are searched for in kHigh, and a match at index i
    // has code 0x80 + i.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == u) return int(0x80 + i);
    return -1;
}

QString DecodeCodePage(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast keeps bytes 0x80..0xFF from turning negative where char is signed.
    for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = CodeToChar(std::uint8_t(bytes[i]));
    return text;
}

QString CodePageError::Description() const {
    QString shown;
    if (codePoint >= 0x20 && codePoint != 0x7F) shown = QString::fromUcs4(&codePoint, 1);
    // The hex is upper case with at least four digits: 0x9 gives 0009 and 0x1F600 gives 1F600.
    const QString hex = QString::number(uint(codePoint), 16).toUpper().rightJustified(4, u'0');
    return shown.isEmpty()
               ? QStringLiteral("The character U+%1 at position %2 has no 8-bit code")
                     .arg(hex)
                     .arg(position)
               : QStringLiteral("The character '%1' (U+%2) at position %3 has no 8-bit code")
                     .arg(shown, hex)
                     .arg(position);
}

CodePageError CodePageErrorAt(const QString& text, qsizetype index) {
    char32_t cp = text[index].unicode();
    if (text[index].isHighSurrogate() && index + 1 < text.size() &&
        text[index + 1].isLowSurrogate())
        cp = QChar::surrogateToUcs4(text[index], text[index + 1]);
    // Since every surrogate lacks a code, no unit before index is one, so index + 1 counts
    // characters.
    return {index + 1, cp};
}

bool EncodeCodePage(const QString& text, QByteArray& out, CodePageError* error) {
    out.resize(text.size());
    char* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = CharToCode(text[i]);
        if (code < 0) {
            if (error) *error = CodePageErrorAt(text, i);
            return false;
        }
        dst[i] = char(code);
    }
    return true;
}

}  // namespace zandrel
