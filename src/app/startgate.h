#pragma once
// The start-up gate's view of the lock record under "Access".

#include "lockrecord.h"

namespace zandrel {

class AppContext;

LockState ReadLockState(AppContext& app);

// The start-up password prompt in its verify mode.
void ShowStartupPrompt(AppContext& app);

}  // namespace zandrel
