#include "support/appfixture.h"

#include <QDir>
#include <QFile>

#include "frmMain.h"
#include "mLoad.h"
#include "startgate.h"

namespace zandrel::test {

AppFixture::AppFixture() : store_(QString()) {
    const QString root = tmp.path();
    QDir(root).mkpath(QStringLiteral("prog"));
    QDir(root).mkpath(QStringLiteral("config/Zandrel"));
    QDir(root).mkpath(QStringLiteral("data"));
    env.programDir = root + QStringLiteral("/prog");
    env.programFile = env.programDir + QStringLiteral("/zandrel");
    env.settingsFile = root + QStringLiteral("/config/Zandrel/Zandrel.conf");
    env.configDir = root + QStringLiteral("/config/Zandrel");
    env.dataHome = root + QStringLiteral("/data");
    store_ = SettingsStore(env.settingsFile);
}

AppFixture::~AppFixture() = default;

AppContext& AppFixture::App() {
    if (!app_) {
        app_ = std::make_unique<AppContext>(dialogs, env);
        app_->now = &FixedNow;
    }
    return *app_;
}

void AppFixture::SeedNoPassword() {
    store_.WriteSetting(QStringLiteral("Access"), NoPasswordRecord());
}

frmMain& AppFixture::StartProgram() {
    SeedNoPassword();
    EXPECT_TRUE(Main(App()));
    return App().MainForm();
}

QString AppFixture::Log() {
    return App().MainForm().LogText();
}

QDateTime AppFixture::FixedNow() {
    return QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26));
}

}  // namespace zandrel::test
