#include "startgate.h"

#include "appcontext.h"
#include "frmInput.h"

namespace zandrel {

LockState ReadLockState(AppContext& app) {
    return LockStateOf(app.ReadSetting(Setting::Access));
}

bool CheckStoreReadable(AppContext& app) {
    if (app.Settings().Readable()) return true;
    app.Message(app.Settings().ReadFailure());
    return false;
}

void ShowStartupPrompt(AppContext& app) {
    app.InputForm().ShowInput(QStringLiteral("Password Protected"),
                              QStringLiteral("Enter Password"), QString(), QStringLiteral("*"),
                              InputMode::Verify);
}

}  // namespace zandrel
