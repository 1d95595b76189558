#pragma once
// The start-up gate's view of the lock record under "Access".

#include "settings/lockrecord.h"

class QWidget;

namespace zandrel {

class AppContext;

LockState ReadLockState(AppContext& app);

// False, after telling the user which file could not be read, when the store
// cannot be read as a whole. Such a store reads as empty and is never written, so
// it unlocks nothing: the start goes on as for a store without a lock record.
bool CheckStoreReadable(AppContext& app);

// Tells the user that a write to the store failed, with `headline` above the
// reason, and logs the reason as an error entry.
void ReportWriteFailure(AppContext& app, QWidget* parent, const QString& headline);

// The start-up password prompt in its verify mode.
void ShowStartupPrompt(AppContext& app);

}  // namespace zandrel
