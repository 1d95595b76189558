#pragma once
// The lock record under "Access" and what it says, without any window.
//
// The record is in one of three states: missing (empty), no password (the marker
// "up_open!" with every code raised by the scramble offset), or a password. A
// password set by this program is stored as an Argon2id hash string; a record in
// the older form holds the password with every code lowered by the offset, and
// still verifies.

#include <QByteArray>
#include <QString>

namespace zandrel {

// Added to every code of the no-password marker "up_open!" to build the record.
// 9 keeps the record plain ASCII ("~yhxynw*") and leaves every printable character
// usable in a record of the older shifted form.
constexpr int kScrambleOffset = 9;
inline const QString kNoPasswordMarker = QStringLiteral("up_open!");

// The record that says no password is set.
QString NoPasswordRecord();

enum class LockState { Missing, NoPassword, PasswordSet };

// Empty: missing. Decoding with minus the offset gives the marker: no password.
// Anything else, a hash or a record that does not decode, is a password.
LockState LockStateOf(const QString& record);

// A record written by HashPasswordRecord.
bool IsHashRecord(const QString& record);

// The bytes a password is hashed from: its UTF-8 form, so that any character can
// be part of a password and no two different passwords share their bytes.
QByteArray PasswordBytes(const QString& password);

// A new record for `password`: an Argon2id hash string with a random salt.
// Returns false, with `error` set, when hashing failed (out of memory and the like).
bool HashPasswordRecord(const QString& password, QString& record, QString* error = nullptr);

// Whether `typed` is the password the record holds, in either form. An empty
// record holds no password. Compares in constant time.
bool VerifyPassword(const QString& record, const QString& typed);

}  // namespace zandrel
