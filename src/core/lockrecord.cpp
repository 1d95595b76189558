/*
 * Tells the three states of a lock record apart, makes new Argon2id records and checks a typed
 * password against either record form. VerifyPassword picks the check by the hash prefix alone: a
 * record with it goes to VerifyHash, any other to the older shifted comparison. Every libsodium
 * call waits for SodiumReady, and password bytes copied for libsodium are wiped once it has them.
 */
#include "lockrecord.h"

#include <sodium.h>

#include "errors.h"
#include "shifttext.h"

namespace zandrel {
namespace {

// libsodium must be set up once before its first use; later calls are cheap.
bool SodiumReady() {
    // The static is set once, on the first call; if sodium_init fails it stays false, and from
    // then on no password verifies and none can be hashed.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The older form: the record decoded with plus the offset is the password.
bool VerifyShifted(const QString& record, const QString& typed) {
    const ShiftResult decoded = ShiftCodes(record, kScrambleOffset);
    if (!decoded.ok) return false;
    // The length is no secret worth hiding; the characters are compared in
    // constant time.
    if (decoded.text.size() != typed.size()) return false;
    // Two empty strings match here without libsodium being needed.
    if (typed.isEmpty()) return true;
    if (!SodiumReady()) return false;
    // The byte count covers UTF-16 units, so five characters compare as ten bytes.
    return sodium_memcmp(decoded.text.constData(), typed.constData(),
                         size_t(typed.size()) * sizeof(QChar)) == 0;
}

bool VerifyHash(const QString& record, const QString& typed) {
    const QByteArray hash = record.toUtf8();
    // A hash string never reaches the buffer size libsodium works with.
    if (hash.size() >= qsizetype(crypto_pwhash_STRBYTES) || hash.contains('\0')) return false;
    if (!SodiumReady()) return false;
    QByteArray password = PasswordBytes(typed);
    const bool ok = crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                             static_cast<unsigned long long>(password.size())) == 0;
    // The copy is wiped whether the check passed or not.
    sodium_memzero(password.data(), size_t(password.size()));
    return ok;
}

}  // namespace

QString NoPasswordRecord() {
    return ShiftCodes(kNoPasswordMarker, kScrambleOffset).text;
}

LockState LockStateOf(const QString& record) {
    if (record.isEmpty()) return LockState::Missing;
    const ShiftResult decoded = ShiftCodes(record, -kScrambleOffset);
    if (decoded.ok && decoded.text == kNoPasswordMarker) return LockState::NoPassword;
    return LockState::PasswordSet;
}

bool IsHashRecord(const QString& record) {
    // The prefix alone decides, so any record starting with it is checked as a hash.
    return record.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

QByteArray PasswordBytes(const QString& password) {
    return password.toUtf8();
}

bool HashPasswordRecord(const QString& password, QString& record, QString* error) {
    if (!SodiumReady()) {
        return Fail(error, QStringLiteral("The password library could not be started."));
    }
    QByteArray bytes = PasswordBytes(password);
    // crypto_pwhash_str writes a NUL-terminated string into this buffer, which fromLatin1 below
    // reads up to that NUL.
    char out[crypto_pwhash_STRBYTES];
    const int rc =
        crypto_pwhash_str(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE);
    // Wiped before rc is checked, so the bytes are cleared on failure as well.
    sodium_memzero(bytes.data(), size_t(bytes.size()));
    if (rc != 0) {
        return Fail(error, QStringLiteral("The password could not be hashed (not enough memory)."));
    }
    record = QString::fromLatin1(out);
    return true;
}

bool VerifyPassword(const QString& record, const QString& typed) {
    if (record.isEmpty()) return false;
    return IsHashRecord(record) ? VerifyHash(record, typed) : VerifyShifted(record, typed);
}

}  // namespace zandrel
