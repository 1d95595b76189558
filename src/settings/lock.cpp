#include "settings/lock.h"

#include "app/appcontext.h"
#include "crypto/shifttext.h"

namespace zandrel {

QString NoPasswordRecord() { return ShiftCodes(kNoPasswordMarker, kScrambleOffset).text; }

LockState ReadLockState(AppContext&) { return LockState::NoPassword; }

void ShowStartupPrompt(AppContext&) {}

}  // namespace zandrel
