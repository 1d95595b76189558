#include "appcontext.h"

#include <QApplication>
#include <QStandardPaths>

#include "frmAbout.h"
#include "frmHelp.h"
#include "frmInput.h"
#include "frmMain.h"
#include "frmOps.h"
#include "frmPal.h"
#include "mLoad.h"

namespace zandrel {

AppEnvironment EnvironmentFromApplication() {
    AppEnvironment env;
    env.programDir = QCoreApplication::applicationDirPath();
    env.programFile = QCoreApplication::applicationFilePath();
    env.commandLine = QCoreApplication::arguments().mid(1).join(u' ');
    env.configDir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    QStringLiteral("/Zandrel");
    env.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return env;
}

AppContext::AppContext(UserDialogs& dialogs, AppEnvironment env)
    : dialogs_(dialogs), env_(std::move(env)), settings_(env_.settingsFile) {}

AppContext::~AppContext() {
    // Windows without a parent are ours to remove.
    delete pal_;
    delete about_;
    delete help_;
    delete input_;
    delete ops_;
    delete main_;
}

template <class Form>
Form& AppContext::Ensure(QPointer<Form>& slot) {
    if (!slot) {
        // The window exists from the start of its load step, so a load step that
        // reaches back for its own window finds it instead of creating a second one.
        slot = new Form(*this);
        slot->Load();
    }
    return *slot;
}

frmMain& AppContext::MainForm() {
    return Ensure(main_);
}
frmOps& AppContext::OpsForm() {
    return Ensure(ops_);
}
frmInput& AppContext::InputForm() {
    return Ensure(input_);
}
frmPal& AppContext::PalForm() {
    return Ensure(pal_);
}
frmHelp& AppContext::HelpForm() {
    return Ensure(help_);
}
frmAbout& AppContext::AboutForm() {
    return Ensure(about_);
}

frmMain* AppContext::MainIfExists() const {
    return main_;
}
frmOps* AppContext::OpsIfExists() const {
    return ops_;
}
frmInput* AppContext::InputIfExists() const {
    return input_;
}
frmPal* AppContext::PalIfExists() const {
    return pal_;
}
frmHelp* AppContext::HelpIfExists() const {
    return help_;
}
frmAbout* AppContext::AboutIfExists() const {
    return about_;
}

void AppContext::Release(QWidget* form) {
    auto drop = [form](auto& slot) {
        if (slot && static_cast<const QWidget*>(slot.data()) == form) slot = nullptr;
    };
    drop(main_);
    drop(ops_);
    drop(input_);
    drop(pal_);
    drop(help_);
    drop(about_);
    form->deleteLater();
}

void AppContext::ShowMain() {
    zandrel::ShowMain(*this);
}

void AppContext::EndProgram() {
    ended_ = true;
    QCoreApplication::exit(0);
}

}  // namespace zandrel
