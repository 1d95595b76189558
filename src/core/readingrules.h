#pragma once
// How stored texts are read back: leading number, on/off, check-box state, colour.

#include <QString>
#include <cstdint>

namespace zandrel {

// The number a text begins with: blanks skipped, "&H" hexadecimal (a trailing "&"
// after the digits ignored), or a decimal with sign and point. Otherwise 0.
double LeadingNumber(const QString& text);

// On when the leading number is exactly 1.
bool IsOn(const QString& text);

// 0 unchecked, 1 checked, 2 grayed; the leading number rounded half to even.
// Anything outside 0..2 reads as unchecked.
int CheckState(const QString& text);

// A 24-bit colour in blue-green-red order; a value outside 0..16777215 reads as
// `fallback`.
std::uint32_t ColorValue(const QString& text, std::uint32_t fallback);

}  // namespace zandrel
