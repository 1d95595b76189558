#pragma once
// A fresh program per test: its own settings file, program folder, config and
// data folders under a temporary directory, scripted dialogs and a fixed clock.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QTemporaryDir>
#include <memory>

#include "appcontext.h"
#include "logformat.h"
#include "support/files.h"
#include "support/scripteddialogs.h"

namespace zandrel {
class frmMain;
}

namespace zandrel::test {

class AppFixture : public ::testing::Test {
public:
    // 2026-03-14 15:09:26 local time: the clock of every test program.
    static QDateTime FixedNow();

protected:
    AppFixture();
    ~AppFixture() override;

    // The environment the program will get; change it before App() is first called.
    AppEnvironment env;
    ScriptedDialogs dialogs;
    QTemporaryDir tmp;

    // Created on first use with `env`.
    AppContext& App();
    bool HasApp() const { return app_ != nullptr; }
    // A store written before the program starts.
    SettingsStore& Store() { return store_; }

    // Writes the no-password lock record, as the install step does.
    void SeedNoPassword();
    // A seeded store, Main run: the main window as the user first sees it.
    frmMain& StartProgram();

    // The log text of the main window.
    QString Log();

    QString Path(const QString& name) const { return tmp.filePath(name); }

private:
    std::unique_ptr<AppContext> app_;
    SettingsStore store_;
};

// The header the fixed clock gives every log entry, the entry each start writes,
// and the entry of a message.
inline const QString kStamp =
    QStringLiteral("%1 - %2\r\n")
        .arg(LogDate(AppFixture::FixedNow()), LogTime(AppFixture::FixedNow()));
inline const QString kStartEntry =
    kStamp + QStringLiteral("Zandrel Started Successfully - Waiting For Input\r\n");
inline QString Entry(const QString& message) {
    return kStamp + message + QStringLiteral("\r\n");
}

}  // namespace zandrel::test
