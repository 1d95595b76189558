#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "frmInput.h"
#include "frmMain.h"
#include "logformat.h"
#include "mLoad.h"
#include "shifttext.h"
#include "startgate.h"
#include "support/appfixture.h"
#include "support/focus.h"

namespace zandrel::test {
namespace {

const QString kAccess = QStringLiteral("Access");
const QString kDenied = QStringLiteral("Access Denied!");
const QString kGranted = QStringLiteral("Access Granted, User Authenticated, Loading Zandrel");

QString HashRecord(const QString& password) {
    QString record;
    QString error;
    EXPECT_TRUE(HashPasswordRecord(password, record, &error)) << error.toStdString();
    return record;
}

// The entries' messages, without their date-and-time lines.
QStringList Messages(const QString& log) {
    QStringList out;
    const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); i += 2) out << lines[i];
    return out;
}

class GateTest : public AppFixture {
protected:
    GateTest() { Store().WriteSetting(QStringLiteral("First"), QStringLiteral("No")); }

    // Starts the program on a store that holds `record` and returns the prompt.
    frmInput& StartLocked(const QString& record) {
        Store().WriteSetting(kAccess, record);
        EXPECT_TRUE(Main(App()));
        EXPECT_NE(App().InputIfExists(), nullptr);
        return App().InputForm();
    }

    void Type(QLineEdit* box, const QString& text) {
        box->clear();
        box->insert(text);
    }
};

TEST_F(GateTest, MissingRecordShowsTheMessageAndNoWindow) {
    // Absent, then present but empty.
    for (bool present : {false, true}) {
        if (present) Store().WriteSetting(kAccess, QString());
        AppContext app(dialogs, env);
        EXPECT_FALSE(Main(app));
        EXPECT_EQ(app.MainIfExists(), nullptr);
        EXPECT_EQ(app.OpsIfExists(), nullptr);
        EXPECT_EQ(app.InputIfExists(), nullptr);
    }
    EXPECT_EQ(dialogs.messages,
              QStringList(2, QStringLiteral("Registry Has Been Edited! Zandrel Is Now Disabled!")));
    EXPECT_TRUE(Store().ReadSetting(kAccess).isEmpty());
}

TEST_F(GateTest, NoPasswordRecordOpensTheMainWindow) {
    frmMain& m = StartProgram();
    EXPECT_TRUE(m.isVisible());
    ASSERT_NE(App().InputIfExists(), nullptr);
    EXPECT_FALSE(App().InputIfExists()->isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GateTest, PasswordOpensThePromptWithTheMainWindowHidden) {
    frmInput& prompt = StartLocked(HashRecord(QStringLiteral("pw")));
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_FALSE(prompt.isModal());
    EXPECT_EQ(prompt.windowTitle(), QStringLiteral("Password Protected"));
    EXPECT_EQ(prompt.lblHeader[0]->text(), QStringLiteral("Enter Password"));
    EXPECT_EQ(prompt.txtInput->echoMode(), QLineEdit::Password);
    EXPECT_EQ(prompt.OuterHeight(), frmInput::kVerifyHeight);
    EXPECT_TRUE(prompt.InVerifyMode());
    // Only the first header, box and OK lie in the client area.
    EXPECT_LE(prompt.txtInput->geometry().bottom(), prompt.height());
    EXPECT_GT(prompt.lblHeader[1]->geometry().top(), prompt.height());
    EXPECT_EQ(prompt.width(), 287);
    ASSERT_NE(App().MainIfExists(), nullptr);
    EXPECT_FALSE(App().MainIfExists()->isVisible());
    EXPECT_TRUE(App().flags.QuietStart);
}

TEST_F(GateTest, WrongThenRightPasswordLogsInOrder) {
    frmInput& prompt = StartLocked(HashRecord(QStringLiteral("Right One")));
    Type(prompt.txtInput, QStringLiteral("right one"));
    QTest::keyClick(prompt.txtInput, Qt::Key_Return);
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Incorrect Password!")});
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_EQ(prompt.txtInput->text(), QStringLiteral("right one"));
    EXPECT_FALSE(App().MainForm().isVisible());

    Type(prompt.txtInput, QStringLiteral("Right One"));
    QTest::mouseClick(prompt.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(App().MainForm().isVisible());
    EXPECT_FALSE(App().flags.QuietStart);
    EXPECT_EQ(App().InputIfExists(), nullptr);
    EXPECT_FALSE(App().Ended());
    EXPECT_EQ(Messages(Log()),
              (QStringList{QStringLiteral("Zandrel Started Successfully - Waiting For Input"),
                           kDenied, kGranted}));
    EXPECT_FALSE(Log().contains(QStringLiteral("Successfully Decrypted")));
    EXPECT_FALSE(Log().contains(QStringLiteral("Successfully Encrypted")));
}

TEST_F(GateTest, EscWithAnEmptyBoxPressesOk) {
    frmInput& prompt = StartLocked(HashRecord(QStringLiteral("pw")));
    QTest::keyClick(prompt.txtInput, Qt::Key_Escape);
    QTest::keyClick(&prompt, Qt::Key_Escape);
    EXPECT_EQ(dialogs.messages, QStringList(2, QStringLiteral("Incorrect Password!")));
    EXPECT_EQ(Log().count(kDenied), 2);
    EXPECT_TRUE(prompt.isVisible());
    EXPECT_FALSE(App().Ended());
}

TEST_F(GateTest, OlderShiftedRecordOpensWithItsPassword) {
    frmInput& prompt = StartLocked(ShiftCodes(QStringLiteral("Legacy!"), -kScrambleOffset).text);
    Type(prompt.txtInput, QStringLiteral("Legacy!"));
    prompt.cmdOK->click();
    EXPECT_TRUE(App().MainForm().isVisible());
    EXPECT_TRUE(Log().contains(kGranted));
}

TEST_F(GateTest, ClosingThePromptEndsTheProgram) {
    frmInput& prompt = StartLocked(HashRecord(QStringLiteral("pw")));
    prompt.close();
    EXPECT_TRUE(App().Ended());
    EXPECT_FALSE(App().MainForm().isVisible());
    EXPECT_EQ(App().InputIfExists(), nullptr);
    EXPECT_FALSE(Log().contains(kGranted));
}

// A store that cannot be read: its file is named, the start goes on as without a
// lock record, and neither the store nor the hand-off file is touched.
TEST_F(GateTest, DamagedStoreIsNamedAndUnlocksNothing) {
    const QByteArray intact =
        "[Settings]\nAccess=" + NoPasswordRecord().toLatin1() + "\nI-Color=255\n";
    const QByteArray damaged[] = {"x\"y\n" + intact,
                                  QByteArray("\x8f\x02\xfe\xc1\x00\x7f", 6) + "\n" + intact};
    const QString handOff = env.configDir + QStringLiteral("/ZandrelTemp.dat");
    for (const QByteArray& bytes : damaged) {
        WriteAll(env.settingsFile, bytes);
        WriteAll(handOff, "/opt/zandrel\n");
        dialogs.messages.clear();
        AppContext app(dialogs, env);
        EXPECT_FALSE(Main(app));
        EXPECT_EQ(app.MainIfExists(), nullptr);
        ASSERT_EQ(dialogs.messages.size(), 2);
        EXPECT_TRUE(dialogs.messages[0].contains(env.settingsFile));
        EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("could not be read")));
        EXPECT_EQ(dialogs.messages[1],
                  QStringLiteral("Registry Has Been Edited! Zandrel Is Now Disabled!"));
        EXPECT_EQ(ReadAll(env.settingsFile), bytes);
        EXPECT_TRUE(QFile::exists(handOff));
    }
}

TEST_F(GateTest, PromptTabNeverReachesTheHiddenBox) {
    frmInput& prompt = StartLocked(HashRecord(QStringLiteral("pw")));
    Activate(prompt);
    EXPECT_FALSE(prompt.txtInput2->isVisible());
    ASSERT_EQ(prompt.focusWidget(), prompt.txtInput);
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(prompt.focusWidget(), Qt::Key_Tab);
        EXPECT_NE(prompt.focusWidget(), prompt.txtInput2) << i;
    }
    // Typing after an even number of Tabs goes into the box that Enter checks.
    ASSERT_EQ(prompt.focusWidget(), prompt.txtInput);
    QTest::keyClicks(prompt.focusWidget(), QStringLiteral("pw"));
    QTest::keyClick(prompt.focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(App().MainForm().isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(GateTest, PromptMarksTheFocusedControl) {
    ExpectFocusMarkedAlongTab(StartLocked(HashRecord(QStringLiteral("pw"))), 2);
}

// A record written by hand, without quotes, as the install step writes values.
TEST_F(GateTest, HandWrittenUnquotedHashOpensWithItsPassword) {
    const QString record = HashRecord(QStringLiteral("pw"));
    WriteAll(env.settingsFile, "[Settings]\nFirst=No\nAccess=" + record.toLatin1() + "\n");
    EXPECT_TRUE(Main(App()));
    frmInput& prompt = App().InputForm();
    ASSERT_TRUE(prompt.isVisible());
    prompt.txtInput->setText(QStringLiteral("pw"));
    prompt.cmdOK->click();
    EXPECT_TRUE(App().MainForm().isVisible());
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

class SetModeTest : public GateTest {
protected:
    frmInput& OpenSetMode() {
        StartProgram();
        frmInput& d = App().InputForm();
        d.ShowInput(QStringLiteral("Password"), QStringLiteral("Enter New Password"),
                    QStringLiteral("Confirm Password"), QStringLiteral("*"), InputMode::Set);
        return d;
    }
};

TEST_F(SetModeTest, ChecksEmptyBeforeMismatchAndLetterCase) {
    frmInput& d = OpenSetMode();
    EXPECT_TRUE(d.InSetMode());
    EXPECT_LE(d.txtInput2->geometry().bottom(), d.height());
    EXPECT_EQ(d.lblHeader[1]->text(), QStringLiteral("Confirm Password"));
    const struct {
        const char* first;
        const char* second;
        const char* message;
    } cases[] = {
        {"", "", "All Fields Are Required!"},      {"abc", "", "All Fields Are Required!"},
        {"", "abd", "All Fields Are Required!"},   {"abc", "abd", "Passwords Do Not Match!"},
        {"abc", "ABC", "Passwords Do Not Match!"}, {"abc", "abc ", "Passwords Do Not Match!"},
    };
    for (const auto& c : cases) {
        Type(d.txtInput, QString::fromLatin1(c.first));
        Type(d.txtInput2, QString::fromLatin1(c.second));
        dialogs.messages.clear();
        QTest::keyClick(d.txtInput2, Qt::Key_Return);
        EXPECT_EQ(dialogs.messages, QStringList{QString::fromLatin1(c.message)})
            << c.first << "/" << c.second;
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.txtInput->text(), QString::fromLatin1(c.first));
        EXPECT_EQ(Store().ReadSetting(kAccess), NoPasswordRecord());
    }
    EXPECT_FALSE(Log().contains(QStringLiteral("Password Set")));
}

TEST_F(SetModeTest, StoresAHashThatTheNextStartAsksFor) {
    frmInput& d = OpenSetMode();
    const QString password = QStringLiteral("N\u00E9w \u4E2D pass");
    Type(d.txtInput, password);
    Type(d.txtInput2, password);
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(App().InputIfExists(), nullptr);
    EXPECT_FALSE(App().Ended());
    const QString record = Store().ReadSetting(kAccess);
    EXPECT_TRUE(IsHashRecord(record));
    EXPECT_TRUE(VerifyPassword(record, password));
    EXPECT_EQ(Messages(Log()).last(), QStringLiteral("Password Set"));
    EXPECT_FALSE(Log().contains(QStringLiteral("Successfully Decrypted")));

    AppContext next(dialogs, env);
    next.now = &FixedNow;
    EXPECT_TRUE(Main(next));
    ASSERT_NE(next.InputIfExists(), nullptr);
    EXPECT_TRUE(next.InputIfExists()->isVisible());
    EXPECT_FALSE(next.MainForm().isVisible());
    next.InputForm().txtInput->setText(password);
    next.InputForm().cmdOK->click();
    EXPECT_TRUE(next.MainForm().isVisible());
}

TEST_F(SetModeTest, ClosingByTheTitleBarLeavesTheRecord) {
    frmInput& d = OpenSetMode();
    Type(d.txtInput, QStringLiteral("abc"));
    Type(d.txtInput2, QStringLiteral("abc"));
    d.close();
    EXPECT_EQ(Store().ReadSetting(kAccess), NoPasswordRecord());
    EXPECT_FALSE(App().Ended());
    EXPECT_TRUE(App().MainForm().isVisible());
}

TEST_F(SetModeTest, UnwritableStoreShowsAMessageAndKeepsTheRecord) {
    frmInput& d = OpenSetMode();
    App().Settings() = SettingsStore(QStringLiteral("/proc/zandrel-no-such-dir/Zandrel.conf"));
    Type(d.txtInput, QStringLiteral("abc"));
    Type(d.txtInput2, QStringLiteral("abc"));
    d.cmdOK->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Password Not Set!\n\n")));
    EXPECT_TRUE(Messages(Log()).last().startsWith(QStringLiteral("ERROR !!! --- ")));
    EXPECT_FALSE(Log().contains(QStringLiteral("Password Set")));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(Store().ReadSetting(kAccess), NoPasswordRecord());
}

TEST_F(SetModeTest, MainWindowClosingWithTheDialogOpenEndsCleanly) {
    OpenSetMode();
    App().MainForm().close();
    EXPECT_TRUE(App().Ended());
    EXPECT_EQ(App().InputIfExists(), nullptr);
    EXPECT_EQ(Messages(Log()).last(), QStringLiteral("Zandrel Terminated Successfully"));
    EXPECT_EQ(Store().ReadSetting(kAccess), NoPasswordRecord());
}

TEST_F(SetModeTest, TabGoesFromNewPasswordToConfirmToTheButton) {
    frmInput& d = OpenSetMode();
    Activate(d);
    ASSERT_EQ(d.focusWidget(), d.txtInput);
    QTest::keyClicks(d.focusWidget(), QStringLiteral("pw"));
    QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(d.focusWidget(), d.txtInput2);
    QTest::keyClicks(d.focusWidget(), QStringLiteral("pw"));
    QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(d.focusWidget(), d.cmdOK);
    QTest::keyClick(d.focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(d.focusWidget(), d.txtInput);
    QTest::keyClick(d.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(d.focusWidget(), d.cmdOK);
    EXPECT_EQ(d.txtInput->text(), QStringLiteral("pw"));
    EXPECT_EQ(d.txtInput2->text(), QStringLiteral("pw"));
    QTest::keyClick(d.txtInput2, Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(VerifyPassword(Store().ReadSetting(kAccess), QStringLiteral("pw")));
}

TEST_F(SetModeTest, MarksTheFocusedControl) {
    ExpectFocusMarkedAlongTab(OpenSetMode(), 3);
}

}  // namespace
}  // namespace zandrel::test
