#pragma once
// Decimal numbers in keys and stored settings, read the same under every locale:
// "." is the decimal point whatever the user's language says.

#include <QStringView>

namespace zandrel {

// Reads an optional sign, digits and an optional "." with more digits, starting at
// `pos`. On success `pos` is moved past the number and `value` holds it; a number
// too large for a double reads as an infinity of its sign, so that it stays out of
// every range instead of turning into some other value. Returns false, leaving
// `pos` and `value` alone, when no digit is there.
bool ReadDecimal(QStringView text, qsizetype& pos, double& value);

// The whole text, with blanks around it, as one such number.
bool ReadWholeDecimal(QStringView text, double& value);

}  // namespace zandrel
