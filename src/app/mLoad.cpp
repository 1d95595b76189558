#include "mLoad.h"

#include <QFont>

#include "appcontext.h"
#include "appearance.h"
#include "firstrun.h"
#include "frmMain.h"
#include "readingrules.h"
#include "startgate.h"
#include "textbox.h"
#include "textio.h"
#include "uicommon.h"

namespace zandrel {

bool Main(AppContext& app) {
    app.flags.QuietStart = true;

    // A store that cannot be read is named to the user and left untouched: no
    // first-run stage writes into it, and it reads as one without a lock record.
    if (CheckStoreReadable(app) && app.ReadSetting(Setting::First).isEmpty()) FirstRunSetup(app);

    app.flags.AutoSaveLog = IsOn(app.ReadSetting(Setting::Log));

    // Start-up gate: without a lock record the program refuses to start.
    const LockState lock = ReadLockState(app);
    if (lock == LockState::Missing) {
        app.Message(QStringLiteral("Registry Has Been Edited! Zandrel Is Now Disabled!"));
        return false;
    }

    // Colouring the windows creates them hidden; the main window's load step writes
    // the first log entry here.
    ApplyColors(app);

    if (lock == LockState::NoPassword)
        ShowMain(app);
    else
        ShowStartupPrompt(app);
    return !app.Ended();
}

void ShowMain(AppContext& app) {
    if (!app.Env().commandLine.isEmpty()) ImportText(app, app.Env().commandLine);

    frmMain& main = app.MainForm();
    CenterOnScreen(main);
    main.show();

    QFont font = main.txtLog->font();
    font.setPointSizeF(7);
    main.txtLog->setFont(font);

    app.flags.QuietStart = false;
}

}  // namespace zandrel
