#pragma once
// What the windows may ask of the running program: its flags, settings store,
// dialogs, folders, the other windows, and the start of the main window. The
// program implements it; the windows never see how.

#include <QDateTime>
#include <QString>
#include <functional>

#include "dialogs.h"
#include "shifttext.h"
#include "store.h"

class QWidget;

namespace zandrel {

class frmMain;
class frmOps;
class frmInput;
class frmPal;
class frmHelp;
class frmAbout;

// Program-wide flags.
struct ProgramFlags {
    bool QuietStart = false;    // starting: ShiftText writes no log entry
    bool AutoSaveLog = false;   // append the log to log.dat at exit
    bool AlwaysExport = false;  // export the text after each text encryption
    bool CancelRun = false;     // asks a file run to stop
};

struct AppEnvironment {
    QString programDir;   // folder of the executable: log.dat, help.htm, the icon
    QString programFile;  // the executable's full path
    QString commandLine;  // the arguments joined by single blanks
    QString settingsFile = SettingsStore::DefaultFile();
    QString configDir;  // $XDG_CONFIG_HOME/Zandrel: the hand-off file
    QString dataHome;   // $XDG_DATA_HOME: the desktop registration
};

class Program {
public:
    virtual ~Program() = default;

    ProgramFlags flags;

    // The clock of log entries and run blocks; tests may replace it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    virtual const AppEnvironment& Env() const = 0;
    virtual UserDialogs& Dialogs() = 0;
    virtual SettingsStore& Settings() = 0;
    QString ReadSetting(Setting key) { return Settings().ReadSetting(key); }
    // False when the store could not be written; Settings().WriteFailure() says why.
    bool WriteSetting(Setting key, const QString& value) {
        return Settings().WriteSetting(key, value);
    }

    // Windows, created hidden on first use.
    virtual frmMain& MainForm() = 0;
    virtual frmOps& OpsForm() = 0;
    virtual frmInput& InputForm() = 0;
    virtual frmPal& PalForm() = 0;
    virtual frmHelp& HelpForm() = 0;
    virtual frmAbout& AboutForm() = 0;
    virtual frmMain* MainIfExists() const = 0;
    virtual frmOps* OpsIfExists() const = 0;
    virtual frmInput* InputIfExists() const = 0;
    virtual frmPal* PalIfExists() const = 0;
    virtual frmHelp* HelpIfExists() const = 0;
    virtual frmAbout* AboutIfExists() const = 0;

    // A window that is closing gives up its place and is deleted once its events
    // are done, so the next use creates it anew.
    virtual void Release(QWidget* form) = 0;

    // The only way the main window becomes visible; runs at most once.
    virtual void ShowMain() = 0;

    // Ends the program: leaves the event loop; tests read Ended().
    virtual void EndProgram() = 0;
    virtual bool Ended() const = 0;

    // Appends an entry to the main window's activity log (creating the window if needed).
    void AddLog(const QString& message);

    // The character shift with its log entry, which is skipped while QuietStart is on.
    ShiftResult ShiftText(const QString& text, const QString& keyText);
    ShiftResult ShiftText(const QString& text, int key);

    // Message box through the dialogs interface, over the main window when shown.
    void Message(const QString& text);

    // The one way a failure reaches the user: a message box with the headline (when
    // there is one), an empty line and the description, over `over` (or as Message
    // does), then an "ERROR !!! --- " entry with the description.
    void ReportFailure(const QString& description, const QString& headline = QString(),
                       QWidget* over = nullptr);

private:
    ShiftResult Logged(ShiftResult r);
};

}  // namespace zandrel
