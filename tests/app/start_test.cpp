#include "frmMain.h"
#include "mLoad.h"
#include "support/appfixture.h"

namespace zandrel::test {
namespace {

class StartTest : public AppFixture {};

TEST_F(StartTest, QuietStartHoldsUntilTheWindowIsShown) {
    SeedNoPassword();
    AppContext& app = App();
    app.flags.QuietStart = true;
    const ShiftResult quiet = app.ShiftText(QStringLiteral("abc"), QStringLiteral("1"));
    EXPECT_TRUE(quiet.ok);
    EXPECT_FALSE(app.MainForm().LogText().contains(QStringLiteral("Successfully Encrypted")));
    app.flags.QuietStart = false;
    app.ShiftText(QStringLiteral("abc"), QStringLiteral("1"));
    EXPECT_TRUE(
        app.MainForm().LogText().contains(QStringLiteral("Successfully Encrypted 3 characters.")));
}

TEST_F(StartTest, MainWindowIsCreatedOnceAndLoadsOnce) {
    StartProgram();
    frmMain* first = &App().MainForm();
    EXPECT_EQ(&App().MainForm(), first);
    EXPECT_EQ(first->LogText().count(QStringLiteral("Zandrel Started")), 1);
}

}  // namespace
}  // namespace zandrel::test
