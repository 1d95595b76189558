/*
 * Turns stored setting text into numbers. LeadingNumber reads a "&H" hexadecimal value or a
 * decimal after leading blanks, giving 0 when neither is there. IsOn, CheckState and ColorValue
 * then test, round or range-check that number.
 */
#include "readingrules.h"

#include <cmath>

#include "numbertext.h"

namespace zandrel {
namespace {
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
}  // namespace

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    // "&H1F" gives 1*16+15 = 31; reading stops at the first non-hex character, so "&HFFz" gives
    // 255 and "&H" alone gives 0.
    if (i + 1 < text.size() && text[i] == u'&' && (text[i + 1] == u'H' || text[i + 1] == u'h')) {
        double value = 0;
        for (i += 2; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            const int d = (c >= u'0' && c <= u'9')   ? c - u'0'
                          : (c >= u'a' && c <= u'f') ? c - u'a' + 10
                          : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                                                     : -1;
            if (d < 0) break;
            value = value * 16 + d;
        }
        return value;
    }
    double value = 0;
    // A number too large to hold reads as an infinity, which no range accepts.
    return ReadDecimal(text, i, value) ? value : 0;
}

bool IsOn(const QString& text) {
    // Only exactly 1 counts: "1.5" and "2" are off.
    return LeadingNumber(text) == 1.0;
}

int CheckState(const QString& text) {
    // Rounded to nearest with ties to even under the default rounding mode, so 1.5 gives 2 and 2.5
    // gives 2; infinity and negatives give 0.
    const double r = std::nearbyint(LeadingNumber(text));
    return (r >= 0 && r <= 2) ? int(r) : 0;
}

std::uint32_t ColorValue(const QString& text, std::uint32_t fallback) {
    const double r = std::nearbyint(LeadingNumber(text));
    // 16777215 is 0xFFFFFF. Text with no number reads as 0, which is in range, so the fallback
    // comes back only for values outside it, such as "&H1000000" or "-1".
    return (r >= 0 && r <= 16777215.0) ? std::uint32_t(r) : fallback;
}

}  // namespace zandrel
