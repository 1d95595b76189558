#pragma once
// One run of the program: its flags, settings store, dialogs, folders and windows.
// Windows come into being hidden on first use and run their load step then; a
// window counts as existing from the moment its load step begins.

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <functional>

#include "app/dialogs.h"
#include "crypto/shifttext.h"
#include "settings/store.h"

namespace zandrel {

class frmMain;
class frmOps;
class frmInput;
class frmPal;
class frmHelp;
class frmAbout;

// Program-wide flags.
struct ProgramFlags {
    bool QuietStart = false;   // starting: ShiftText writes no log entry
    bool AutoSaveLog = false;  // append the log to log.dat at exit
    bool AlwaysExport = false; // export the text after each text encryption
    bool CancelRun = false;    // asks a file run to stop
};

struct AppEnvironment {
    QString programDir;   // folder of the executable: log.dat, help.htm, the icon
    QString programFile;  // the executable's full path
    QString commandLine;  // the arguments joined by single blanks
    QString settingsFile = SettingsStore::DefaultFile();
    QString configDir;    // $XDG_CONFIG_HOME/Zandrel: the hand-off file
    QString dataHome;     // $XDG_DATA_HOME: the desktop registration

    // The running program's own environment.
    static AppEnvironment FromApplication();
};

class AppContext {
public:
    AppContext(UserDialogs& dialogs, AppEnvironment env);
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    ProgramFlags flags;

    const AppEnvironment& Env() const { return env_; }
    UserDialogs& Dialogs() { return dialogs_; }
    SettingsStore& Settings() { return settings_; }
    QString ReadSetting(const QString& key) const { return settings_.ReadSetting(key); }
    // False when the store could not be written; Settings().WriteFailure() says why.
    bool WriteSetting(const QString& key, const QString& value) {
        return settings_.WriteSetting(key, value);
    }

    // The clock of log entries and run blocks; tests may replace it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    // Windows, created hidden on first use.
    frmMain& MainForm();
    frmOps& OpsForm();
    frmInput& InputForm();
    frmPal& PalForm();
    frmHelp& HelpForm();
    frmAbout& AboutForm();
    frmMain* MainIfExists() const;
    frmOps* OpsIfExists() const;
    frmInput* InputIfExists() const;
    frmPal* PalIfExists() const;
    frmHelp* HelpIfExists() const;
    frmAbout* AboutIfExists() const;

    // A window that is closing gives up its place and is deleted once its events
    // are done, so the next use creates it anew.
    void Release(QWidget* form);

    // Appends an entry to the main window's activity log (creating the window if needed).
    void AddLog(const QString& message);

    // The character shift with its log entry, which is skipped while QuietStart is on.
    ShiftResult ShiftText(const QString& text, const QString& keyText);
    ShiftResult ShiftText(const QString& text, int key);

    // Message box through the dialogs interface, over the main window when shown.
    void Message(const QString& text);

    // Ends the program: leaves the event loop; tests read Ended().
    void EndProgram();
    bool Ended() const { return ended_; }

private:
    template <class Form>
    Form& Ensure(QPointer<Form>& slot);
    ShiftResult Logged(ShiftResult r);

    UserDialogs& dialogs_;
    AppEnvironment env_;
    SettingsStore settings_;
    QPointer<frmMain> main_;
    QPointer<frmOps> ops_;
    QPointer<frmInput> input_;
    QPointer<frmPal> pal_;
    QPointer<frmHelp> help_;
    QPointer<frmAbout> about_;
    bool ended_ = false;
};

}  // namespace zandrel
