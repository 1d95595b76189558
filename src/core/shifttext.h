#pragma once
// The Text tab's character shift: every character's 8-bit code plus a key.

#include <QString>

namespace zandrel {

struct ShiftResult {
    bool ok = false;
    QString text;        // the shifted text, on success
    QString error;       // what went wrong, on failure
    QString logMessage;  // "Successfully Encrypted n characters." and the like, on success
};

// Key given as text (the Text tab's key box): read as a decimal number with an
// optional sign and fraction. The sum is rounded half to even.
ShiftResult ShiftCodes(const QString& text, const QString& keyText);

// Key given as a whole number (the lock record's scramble offset).
ShiftResult ShiftCodes(const QString& text, int key);

// Reads a key text as a number: optional blanks, an optional sign, digits with an
// optional decimal fraction. Returns false when the text is no such number.
bool ParseKeyNumber(const QString& keyText, double& value);

// "Successfully Encrypted " or, for a key text that begins with "-",
// "Successfully Decrypted ", then the count and " characters.".
QString ShiftSuccessMessage(const QString& keyTextForm, qsizetype count);

}  // namespace zandrel
