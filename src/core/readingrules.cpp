#include "readingrules.h"

#include <cmath>
#include <cstdlib>

namespace zandrel {
namespace {
bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }
}  // namespace

double LeadingNumber(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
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
    QByteArray number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) number += char(text[i++].unicode());
    bool point = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            number += char(c.unicode());
        } else if (c == u'.' && !point) {
            point = true;
            number += '.';
        } else {
            break;
        }
    }
    const double value = std::strtod(number.constData(), nullptr);
    return std::isfinite(value) ? value : 0;
}

bool IsOn(const QString& text) { return LeadingNumber(text) == 1.0; }

int CheckState(const QString& text) {
    const double r = std::nearbyint(LeadingNumber(text));
    return (r >= 0 && r <= 2) ? int(r) : 0;
}

std::uint32_t ColorValue(const QString& text, std::uint32_t fallback) {
    const double r = std::nearbyint(LeadingNumber(text));
    return (r >= 0 && r <= 16777215.0) ? std::uint32_t(r) : fallback;
}

}  // namespace zandrel
