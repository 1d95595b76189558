/*
 * Reads decimals the same under every locale. ReadDecimal gathers a sign, digits and at most one
 * point into an ASCII string and converts it with std::from_chars in fixed format.
 * ReadWholeDecimal trims the text and accepts it only when that number ends exactly at the text's
 * end.
 */
#include "numbertext.h"

#include <charconv>
#include <limits>
#include <string>

namespace zandrel {

bool ReadDecimal(QStringView text, qsizetype& pos, double& value) {
    qsizetype i = pos;
    bool negative = false;
    // A sign with nothing after it leaves number empty, so "-" fails with pos unchanged.
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    std::string number;
    bool point = false;
    bool wholeNonZero = false;  // a non-zero digit before the point: too large, not too small
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            // Out-of-range results are told apart by this: a 400-digit whole part reads as
            // infinity, while "0." followed by 400 zeros and a 1 reads as 0.
            if (!point && c != u'0') wholeNonZero = true;
            number += char(c.unicode());
        } else if (c == u'.' && !point) {
            point = true;
            number += '.';
        } else {
            break;
        }
    }
    if (number.empty() || number == ".") return false;
    // from_chars ignores the C locale that Qt takes from the environment.
    double magnitude = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), magnitude,
                                           std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range)
        magnitude = wholeNonZero ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc() || end != number.data() + number.size())
        return false;
    value = negative ? -magnitude : magnitude;
    pos = i;
    return true;
}

bool ReadWholeDecimal(QStringView text, double& value) {
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    double v = 0;
    // "12a" fails because pos stops at the "a"; " 12 " passes after trimming.
    if (!ReadDecimal(t, pos, v) || pos != t.size()) return false;
    value = v;
    return true;
}

}  // namespace zandrel
