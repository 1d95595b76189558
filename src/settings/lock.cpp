#include "settings/lock.h"

#include "app/appcontext.h"
#include "settings/frmInput.h"

namespace zandrel {

LockState ReadLockState(AppContext& app) { return LockStateOf(app.ReadSetting(QStringLiteral("Access"))); }

bool CheckStoreReadable(AppContext& app) {
    if (app.Settings().Readable()) return true;
    app.Message(app.Settings().ReadFailure());
    return false;
}

void ReportWriteFailure(AppContext& app, QWidget* parent, const QString& headline) {
    const QString error = app.Settings().WriteFailure();
    const QString text = headline + QStringLiteral("\n\n") + error;
    if (parent)
        app.Dialogs().Message(parent, text);
    else
        app.Message(text);
    app.AddLog(QStringLiteral("ERROR !!! --- ") + error);
}

void ShowStartupPrompt(AppContext& app) {
    app.InputForm().ShowInput(QStringLiteral("Password Protected"), QStringLiteral("Enter Password"),
                              QString(), QStringLiteral("*"), frmInput::kVerifyHeight);
}

}  // namespace zandrel
