#pragma once
// One run of the program: its flags, settings store, dialogs, folders and windows.
// Windows come into being hidden on first use and run their load step then; a
// window counts as existing from the moment its load step begins.

#include <QPointer>

#include "program.h"

namespace zandrel {

// The running program's own folders and arguments.
AppEnvironment EnvironmentFromApplication();

class AppContext : public Program {
public:
    AppContext(UserDialogs& dialogs, AppEnvironment env);
    ~AppContext() override;
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    const AppEnvironment& Env() const override { return env_; }
    UserDialogs& Dialogs() override { return dialogs_; }
    SettingsStore& Settings() override { return settings_; }

    frmMain& MainForm() override;
    frmOps& OpsForm() override;
    frmInput& InputForm() override;
    frmPal& PalForm() override;
    frmHelp& HelpForm() override;
    frmAbout& AboutForm() override;
    frmMain* MainIfExists() const override;
    frmOps* OpsIfExists() const override;
    frmInput* InputIfExists() const override;
    frmPal* PalIfExists() const override;
    frmHelp* HelpIfExists() const override;
    frmAbout* AboutIfExists() const override;

    void Release(QWidget* form) override;
    void ShowMain() override;
    void EndProgram() override;
    bool Ended() const override { return ended_; }

private:
    template <class Form>
    Form& Ensure(QPointer<Form>& slot);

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
