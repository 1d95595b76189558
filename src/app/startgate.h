#pragma once
// The start-up gate's view of the lock record under "Access".

#include "lockrecord.h"

namespace zandrel {

class AppContext;

LockState ReadLockState(AppContext& app);

// False, after telling the user which file could not be read, when the store
// cannot be read as a whole. Such a store reads as empty and is never written, so
// it unlocks nothing: the start goes on as for a store without a lock record.
bool CheckStoreReadable(AppContext& app);

// The start-up password prompt in its verify mode.
void ShowStartupPrompt(AppContext& app);

}  // namespace zandrel
