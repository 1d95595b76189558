#include "shifttext.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "codepage.h"
#include "numbertext.h"

namespace zandrel {
namespace {

// One shifted code: the sum rounded half to even into a signed 32-bit integer,
// which must then lie in 0..255. Returns the code, or -1 with `error` set.
int ShiftOne(int code, double key, qsizetype position, QString& error) {
    const double sum = std::nearbyint(double(code) + key);  // default mode rounds half to even
    if (!(sum >= double(std::numeric_limits<std::int32_t>::min()) &&
          sum <= double(std::numeric_limits<std::int32_t>::max()))) {
        error = QStringLiteral("Overflow: the key plus the code at position %1 is too large")
                    .arg(position);
        return -1;
    }
    if (sum < 0 || sum > 255) {
        error =
            QStringLiteral("Invalid argument: the code at position %1 would be %2, outside 0..255")
                .arg(position)
                .arg(std::int64_t(sum));
        return -1;
    }
    return int(sum);
}

ShiftResult Shift(const QString& text, const QString& keyForm, const double* key,
                  const QString& keyError) {
    ShiftResult r;
    QString out(text.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int code = CharToCode(text[i]);
        if (code < 0) {
            r.error = CodePageErrorAt(text, i).Description();
            return r;
        }
        if (!key) {
            r.error = keyError;
            return r;
        }
        const int shifted = ShiftOne(code, *key, i + 1, r.error);
        if (shifted < 0) return r;
        dst[i] = CodeToChar(std::uint8_t(shifted));
    }
    r.ok = true;
    r.text = std::move(out);
    r.logMessage = ShiftSuccessMessage(keyForm, text.size());
    return r;
}

}  // namespace

bool ParseKeyNumber(const QString& keyText, double& value) {
    // A key too large for a double stays a number; the sum then fails as an overflow.
    return ReadWholeDecimal(keyText, value);
}

QString ShiftSuccessMessage(const QString& keyTextForm, qsizetype count) {
    return (keyTextForm.startsWith(u'-') ? QStringLiteral("Successfully Decrypted ")
                                         : QStringLiteral("Successfully Encrypted ")) +
           QString::number(count) + QStringLiteral(" characters.");
}

ShiftResult ShiftCodes(const QString& text, const QString& keyText) {
    double key = 0;
    const bool numeric = ParseKeyNumber(keyText, key);
    const QString keyError =
        QStringLiteral("Type mismatch: the key '%1' is not a number").arg(keyText);
    return Shift(text, keyText, numeric ? &key : nullptr, keyError);
}

ShiftResult ShiftCodes(const QString& text, int key) {
    const double k = key;
    return Shift(text, QString::number(key), &k, QString());
}

}  // namespace zandrel
