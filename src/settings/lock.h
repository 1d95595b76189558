#pragma once
// The lock record under "Access": no password, a password, or missing.

namespace zandrel {

class AppContext;

enum class LockState { Missing, NoPassword, PasswordSet };

LockState ReadLockState(AppContext& app);

// The start-up password prompt in its verify mode.
void ShowStartupPrompt(AppContext& app);

}  // namespace zandrel
