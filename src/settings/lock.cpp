#include "settings/lock.h"

#include "app/appcontext.h"

namespace zandrel {

LockState ReadLockState(AppContext&) { return LockState::NoPassword; }

void ShowStartupPrompt(AppContext&) {}

}  // namespace zandrel
