#pragma once
// The lock record under "Access": no password, a password, or missing.

#include <QString>

namespace zandrel {

class AppContext;

// Added to every code of the no-password marker "up_open!" to build the record.
// 9 keeps the record plain ASCII ("~yhxynw*") and leaves every printable character
// usable in a record of the older shifted form.
constexpr int kScrambleOffset = 9;
inline const QString kNoPasswordMarker = QStringLiteral("up_open!");

// The record that says no password is set.
QString NoPasswordRecord();

enum class LockState { Missing, NoPassword, PasswordSet };

LockState ReadLockState(AppContext& app);

// The start-up password prompt in its verify mode.
void ShowStartupPrompt(AppContext& app);

}  // namespace zandrel
