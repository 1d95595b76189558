/*
 * Drives the Options dialog, the Palette that its two colour swatches open, and the password box,
 * all backed by the settings store. Tests seed settings, open Options from the main menu and act
 * on its controls. They then read the store, the log, the main window and the app flags to see
 * what was applied. OK writes every setting and then applies them; if the store cannot be written,
 * it shows one message, logs an ERROR entry and applies nothing. The Palette is non-modal and
 * targets whichever swatch last opened it, and a pick can arrive while Options is closed.
 * Out-of-range stored values show unchecked boxes and the default colours.
 */
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "frmInput.h"
#include "frmMain.h"
#include "frmOps.h"
#include "frmPal.h"
#include "shifttext.h"
#include "startgate.h"
#include "support/appfixture.h"
#include "support/focus.h"
#include "support/unwritable.h"
#include "swatch.h"
#include "textbox.h"
#include "uicommon.h"

namespace zandrel::test {
namespace {

// Settings key of the password record; tests compare it with NoPasswordRecord or with a password
// shifted by -kScrambleOffset.
const QString kAccess = QStringLiteral("Access");

// Empty parts are skipped so that the blank lines after entries don't hide the last message; an
// empty log gives an empty string.
QString LastMessage(const QString& log) {
    const QStringList lines = log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

class OptionsTest : public AppFixture {
protected:
    // Runs in the constructor, before any StartProgram, so the setting is in place when the
    // program first reads the store.
    OptionsTest() { Store().WriteSetting(QStringLiteral("First"), QStringLiteral("No")); }

    // The program started, then Options chosen from the menu.
    frmOps& OpenOptions() {
        // Starts the program only if no main window exists, so tests that start it themselves, or
        // open Options twice, stay in one run.
        if (!HasApp() || !App().MainIfExists()) StartProgram();
        App().MainForm().mnuOps->trigger();
        frmOps* ops = App().OpsIfExists();
        EXPECT_TRUE(ops && ops->isVisible());
        return *ops;
    }
};

TEST_F(OptionsTest, LoadStepShowsTheStoredState) {
    Store().WriteSetting(QStringLiteral("Mask Key"), QStringLiteral("1"));
    Store().WriteSetting(QStringLiteral("Log"), QStringLiteral("2"));
    Store().WriteSetting(QStringLiteral("ToFile"), QStringLiteral("1"));
    Store().WriteSetting(QStringLiteral("I-Color"), QStringLiteral("255"));
    frmOps& ops = OpenOptions();
    EXPECT_FALSE(ops.isModal());
    EXPECT_EQ(ops.windowTitle(), QStringLiteral("Zandrel - Options"));
    EXPECT_EQ(ops.size(), QSize(344, 152));
    EXPECT_EQ(ops.chkHideKey->checkState(), Qt::Checked);
    // A box loaded as plain checked is not tristate, so clicks cycle only between checked and
    // unchecked.
    EXPECT_FALSE(ops.chkHideKey->isTristate());
    // A stored 2 shows as the gray third state, and a stored 1 as checked.
    EXPECT_EQ(ops.chkLog->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(ops.chkCryptToFile->checkState(), Qt::Checked);
    EXPECT_EQ(ops.chkPass->checkState(), Qt::Unchecked);
    EXPECT_FALSE(ops.PassClicked);
    // I-Color 255 colours the first swatch; the second shows the F-Color default 8388608 because
    // no F-Color was seeded.
    EXPECT_EQ(BackColor(ops.picC[0]), BgrColor(255));
    EXPECT_EQ(BackColor(ops.picC[1]), BgrColor(8388608));
    // Prepared during the quiet start: no decode entry.
    EXPECT_FALSE(Log().contains(QStringLiteral("Successfully Decrypted")));
}

// 7 and -1 lie outside the 0, 1 and 2 used elsewhere, and both read as unchecked.
TEST_F(OptionsTest, CheckStatesOutOfRangeReadUnchecked) {
    Store().WriteSetting(QStringLiteral("Mask Key"), QStringLiteral("7"));
    Store().WriteSetting(QStringLiteral("Log"), QStringLiteral("-1"));
    frmOps& ops = OpenOptions();
    EXPECT_EQ(ops.chkHideKey->checkState(), Qt::Unchecked);
    EXPECT_EQ(ops.chkLog->checkState(), Qt::Unchecked);
}

TEST_F(OptionsTest, OkWritesEveryKeyAppliesAndLogs) {
    frmOps& ops = OpenOptions();
    ops.chkHideKey->click();
    ops.chkLog->click();
    // The flag is cleared before OK to show that OK sets it from the Log box, which the click made
    // checked.
    App().flags.AutoSaveLog = false;
    QTest::mouseClick(ops.cmdOK, Qt::LeftButton);
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("Mask Key")), QStringLiteral("1"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("Log")), QStringLiteral("1"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("ToFile")), QStringLiteral("0"));
    // Untouched colours are written back as their defaults, in decimal.
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("I-Color")), QStringLiteral("12648384"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("F-Color")), QStringLiteral("8388608"));
    EXPECT_EQ(Store().ReadSetting(kAccess), NoPasswordRecord());
    // The log entry names only Mask Key and Crypt To File, separated by a tab.
    EXPECT_EQ(LastMessage(Log()), QStringLiteral("Options Set (Mask Key = 1\tCrypt To File = 0)"));
    EXPECT_EQ(App().MainForm().txtKey->echoMode(), QLineEdit::Password);
    EXPECT_EQ(App().MainForm().txtFKey->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(App().flags.AutoSaveLog);
    EXPECT_EQ(App().OpsIfExists(), nullptr);
    // With the password box unchanged, OK does not open the password input.
    EXPECT_FALSE(App().InputForm().isVisible());
}

TEST_F(OptionsTest, EnterAndEscPressOk) {
    // Esc and Return both act as OK here. Each pass toggles Crypt To File, so after the two passes
    // it is back to 0.
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        frmOps& ops = OpenOptions();
        ops.chkCryptToFile->click();
        QTest::keyClick(ops.chkCryptToFile, key);
        EXPECT_EQ(App().OpsIfExists(), nullptr) << key;
        EXPECT_TRUE(LastMessage(Log()).startsWith(
            QStringLiteral("Options Set (Mask Key = 0\tCrypt To File = ")));
        // AlwaysExport follows whatever ToFile was stored on that pass.
        EXPECT_EQ(App().flags.AlwaysExport,
                  Store().ReadSetting(QStringLiteral("ToFile")) == QStringLiteral("1"));
    }
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("ToFile")), QStringLiteral("0"));
}

TEST_F(OptionsTest, KeyboardToggleOfThePasswordBoxLeavesTheRecord) {
    frmOps& ops = OpenOptions();
    // Space toggles the box without setting PassClicked. OK then leaves the record alone and opens
    // no input, unlike the mouse cases below.
    QTest::keyClick(ops.chkPass, Qt::Key_Space);
    ASSERT_EQ(ops.chkPass->checkState(), Qt::Checked);
    EXPECT_FALSE(ops.PassClicked);
    ops.cmdOK->click();
    EXPECT_EQ(Store().ReadSetting(kAccess), NoPasswordRecord());
    EXPECT_FALSE(App().InputForm().isVisible());
    EXPECT_FALSE(Log().contains(QStringLiteral("Successfully Encrypted")));
}

TEST_F(OptionsTest, MousePressTwiceStillOpensSetMode) {
    StartProgram();
    // A password set by an earlier run; the dialog prepared afresh reads it.
    Store().WriteSetting(kAccess, ShiftCodes(QStringLiteral("old"), -kScrambleOffset).text);
    App().OpsForm().close();
    frmOps& ops = OpenOptions();
    EXPECT_TRUE(
        LastMessage(Log()).startsWith(QStringLiteral("Successfully Decrypted 3 characters.")));
    ASSERT_EQ(ops.chkPass->checkState(), Qt::Checked);
    // Two mouse clicks bring the box back to checked but leave PassClicked set, so OK still goes
    // to set mode for a new password.
    QTest::mouseClick(ops.chkPass, Qt::LeftButton);
    QTest::mouseClick(ops.chkPass, Qt::LeftButton);
    ASSERT_EQ(ops.chkPass->checkState(), Qt::Checked);
    EXPECT_TRUE(ops.PassClicked);
    ops.cmdOK->click();
    frmInput& d = App().InputForm();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.InSetMode());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Password"));
    EXPECT_EQ(d.lblHeader[0]->text(), QStringLiteral("Enter New Password"));
    EXPECT_EQ(d.txtInput2->echoMode(), QLineEdit::Password);
    // The Options steps went on: the dialog closed, the record waits for set mode.
    EXPECT_EQ(App().OpsIfExists(), nullptr);
    // The old record stays until a new password is confirmed in the input dialog.
    EXPECT_EQ(Store().ReadSetting(kAccess),
              ShiftCodes(QStringLiteral("old"), -kScrambleOffset).text);
}

TEST_F(OptionsTest, MousePressOffRemovesThePassword) {
    StartProgram();
    Store().WriteSetting(kAccess, ShiftCodes(QStringLiteral("old"), -kScrambleOffset).text);
    App().OpsForm().close();
    frmOps& ops = OpenOptions();
    QTest::mouseClick(ops.chkPass, Qt::LeftButton);
    ASSERT_EQ(ops.chkPass->checkState(), Qt::Unchecked);
    ops.cmdOK->click();
    EXPECT_EQ(Store().ReadSetting(kAccess), NoPasswordRecord());
    // Clearing the box writes the no-password record, which is logged as 8 encrypted characters.
    EXPECT_TRUE(Log().contains(QStringLiteral("Successfully Encrypted 8 characters.")));
    EXPECT_FALSE(App().InputForm().isVisible());
}

TEST_F(OptionsTest, GrayedBoxesWriteTwoBackAndLeaveAutoSaveLog) {
    Store().WriteSetting(QStringLiteral("Mask Key"), QStringLiteral("2"));
    Store().WriteSetting(QStringLiteral("Log"), QStringLiteral("2"));
    // A gray Log box writes 2 back and leaves AutoSaveLog as it was; both flag values are tried on
    // the same stored state.
    for (bool autoSave : {true, false}) {
        frmOps& ops = OpenOptions();
        EXPECT_EQ(ops.chkHideKey->checkState(), Qt::PartiallyChecked);
        App().flags.AutoSaveLog = autoSave;
        ops.cmdOK->click();
        EXPECT_EQ(App().flags.AutoSaveLog, autoSave);
        EXPECT_EQ(Store().ReadSetting(QStringLiteral("Mask Key")), QStringLiteral("2"));
        EXPECT_EQ(Store().ReadSetting(QStringLiteral("Log")), QStringLiteral("2"));
        // A gray Mask Key box does not mask the key field.
        EXPECT_EQ(App().MainForm().txtKey->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(LastMessage(Log()),
                  QStringLiteral("Options Set (Mask Key = 2\tCrypt To File = 0)"));
    }
}

TEST_F(OptionsTest, GrayedBoxLeavesTheGrayOnceChanged) {
    Store().WriteSetting(QStringLiteral("Mask Key"), QStringLiteral("2"));
    frmOps& ops = OpenOptions();
    QList<Qt::CheckState> seen;
    // Starting from gray, clicks alternate between checked and unchecked and never return to gray.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(ops.chkHideKey, Qt::LeftButton);
        seen << ops.chkHideKey->checkState();
    }
    EXPECT_EQ(seen,
              (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
    // A box that never showed gray never offers it.
    QTest::mouseClick(ops.chkLog, Qt::LeftButton);
    QTest::mouseClick(ops.chkLog, Qt::LeftButton);
    EXPECT_EQ(ops.chkLog->checkState(), Qt::Unchecked);
}

class PaletteTest : public OptionsTest {};

TEST_F(PaletteTest, SwatchesHoldTheirColoursAndTags) {
    frmOps& ops = OpenOptions();
    QTest::mouseClick(ops.picC[0], Qt::LeftButton);
    frmPal* pal = App().PalIfExists();
    ASSERT_NE(pal, nullptr);
    EXPECT_TRUE(pal->isVisible());
    EXPECT_FALSE(pal->isModal());
    EXPECT_EQ(pal->Target, PaletteTarget::Interface);
    EXPECT_EQ(pal->windowTitle(), QStringLiteral("Palette"));
    // Tags of the 40 palette swatches in order; each swatch's colour must equal its tag read as a
    // BGR number.
    const char* tags[40] = {
        "16777215", "12632319", "12640511", "12648447", "12648384", "16777152", "16761024",
        "16761087", "14737632", "8421631",  "8438015",  "8454143",  "8454016",  "16777088",
        "16744576", "16744703", "12632256", "255",      "33023",    "65535",    "65280",
        "16776960", "16711680", "16711935", "8421504",  "192",      "16576",    "49344",
        "49152",    "12632064", "12582912", "12583104", "4210752",  "128",      "16512",
        "32896",    "32768",    "8421376",  "8388608",  "8388736",
    };
    for (int i = 0; i < 40; ++i) {
        const Swatch* s = pal->picColor[std::size_t(i)];
        EXPECT_EQ(s->Tag, QString::fromLatin1(tags[i])) << i;
        EXPECT_EQ(BackColor(s), BgrColor(s->Tag.toUInt())) << i;
    }
    // Eight columns and five rows that fill the window exactly.
    EXPECT_EQ(pal->picColor[7]->geometry().right() + 1, pal->width());
    EXPECT_EQ(pal->picColor[39]->geometry().bottom() + 1, pal->height());
    EXPECT_EQ(pal->picColor[9]->geometry().topLeft(), QPoint(24, 24));

    // Esc closes the palette without a pick.
    QTest::keyClick(pal, Qt::Key_Escape);
    EXPECT_EQ(App().PalIfExists(), nullptr);
    // Esc closes the palette without a pick, so the swatch keeps its default 12648384.
    EXPECT_EQ(BackColor(ops.picC[0]), BgrColor(12648384));
    EXPECT_FALSE(Log().contains(QStringLiteral("color changed")));
}

TEST_F(PaletteTest, PickLogsChangesTheSwatchAndClosesThePalette) {
    frmOps& ops = OpenOptions();
    QTest::mouseClick(ops.picC[1], Qt::LeftButton);
    // Swatch 38 carries tag 8388608; the font swatch already had that colour, yet the pick is
    // still logged.
    QTest::mouseClick(App().PalForm().picColor[38], Qt::LeftButton);
    EXPECT_EQ(LastMessage(Log()), QStringLiteral("Font color changed to 8388608"));
    EXPECT_EQ(BackColor(ops.picC[1]), BgrColor(8388608));
    EXPECT_EQ(App().PalIfExists(), nullptr);

    QTest::mouseClick(ops.picC[1], Qt::LeftButton);
    QTest::mouseClick(App().PalForm().picColor[17], Qt::LeftButton);
    // Swatch 17 carries tag 255. After OK the text box shows it as the foreground and keeps the
    // untouched interface colour as the background.
    ops.cmdOK->click();
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("F-Color")), QStringLiteral("255"));
    EXPECT_EQ(ForeColor(App().MainForm().txtText), BgrColor(255));
    EXPECT_EQ(BackColor(App().MainForm().txtText), BgrColor(12648384));
}

TEST_F(PaletteTest, LaterSwatchClickRetargetsTheOpenPalette) {
    frmOps& ops = OpenOptions();
    QTest::mouseClick(ops.picC[0], Qt::LeftButton);
    // The second swatch click retargets the open palette to Font rather than opening another, so
    // the pick changes only the font swatch.
    QTest::mouseClick(ops.picC[1], Qt::LeftButton);
    EXPECT_EQ(App().PalForm().Target, PaletteTarget::Font);
    QTest::mouseClick(App().PalForm().picColor[17], Qt::LeftButton);
    EXPECT_EQ(LastMessage(Log()), QStringLiteral("Font color changed to 255"));
    EXPECT_EQ(BackColor(ops.picC[0]), BgrColor(12648384));
    EXPECT_EQ(BackColor(ops.picC[1]), BgrColor(255));
}

TEST_F(PaletteTest, ClosingOptionsByTheTitleBarDropsThePick) {
    frmOps& ops = OpenOptions();
    QTest::mouseClick(ops.picC[0], Qt::LeftButton);
    QTest::mouseClick(App().PalForm().picColor[17], Qt::LeftButton);
    // Closing without OK drops the pick: it was logged but neither stored nor applied, and the
    // store still holds its earlier I-Color text.
    ops.close();
    EXPECT_EQ(App().OpsIfExists(), nullptr);
    EXPECT_TRUE(Log().contains(QStringLiteral("Interface color changed to 255")));
    EXPECT_FALSE(Log().contains(QStringLiteral("Options Set")));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("I-Color")), QStringLiteral("&H00C0FFC0&"));
    EXPECT_EQ(BackColor(App().MainForm().txtText), BgrColor(12648384));
    // Opened again, the dialog is prepared afresh from the store.
    frmOps& again = OpenOptions();
    EXPECT_EQ(BackColor(again.picC[0]), BgrColor(12648384));
}

TEST_F(PaletteTest, PickAfterOptionsClosedPreparesTheDialogHidden) {
    frmOps& ops = OpenOptions();
    QTest::mouseClick(ops.picC[0], Qt::LeftButton);
    ops.cmdOK->click();
    ASSERT_EQ(App().OpsIfExists(), nullptr);
    // The palette stays open after OK. This pick prepares a hidden Options from the store, logging
    // the decrypt, and applies the pick to that dialog without storing it.
    QTest::mouseClick(App().PalForm().picColor[22], Qt::LeftButton);
    frmOps* hidden = App().OpsIfExists();
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(BackColor(hidden->picC[0]), BgrColor(16711680));
    const QStringList lines = Log().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // The decrypt entry is third from last, one entry before the colour change.
    EXPECT_EQ(lines[lines.size() - 3], QStringLiteral("Successfully Decrypted 8 characters."));
    EXPECT_EQ(lines.last(), QStringLiteral("Interface color changed to 16711680"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("I-Color")), QStringLiteral("12648384"));
    // The menu shows that same dialog, pick included.
    EXPECT_EQ(&OpenOptions(), hidden);
    EXPECT_EQ(BackColor(hidden->picC[0]), BgrColor(16711680));
}

TEST_F(OptionsTest, UnwritableStoreShowsNothingAsSaved) {
    frmOps& ops = OpenOptions();
    const QByteArray before = ReadAll(env.settingsFile);
    const bool autoSave = App().flags.AutoSaveLog;
    ops.chkHideKey->click();
    ops.chkLog->click();
    QTest::mouseClick(ops.picC[0], Qt::LeftButton);
    QTest::mouseClick(App().PalForm().picColor[17], Qt::LeftButton);
    {
        // The guard wraps only the OK click, so the store is writable again for the checks and the
        // reopen below.
        FileSizeLimit unwritable;
        QTest::mouseClick(ops.cmdOK, Qt::LeftButton);
    }
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Options Not Set!\n\n")));
    EXPECT_TRUE(dialogs.messages[0].contains(env.settingsFile));
    EXPECT_TRUE(LastMessage(Log()).startsWith(QStringLiteral("ERROR !!! --- ")));
    EXPECT_FALSE(Log().contains(QStringLiteral("Options Set")));
    // The settings file is byte-for-byte unchanged.
    EXPECT_EQ(ReadAll(env.settingsFile), before);
    // Nothing applied: the windows and the flags are as the store still says.
    EXPECT_EQ(App().MainForm().txtKey->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(BackColor(App().MainForm().txtText), BgrColor(12648384));
    EXPECT_EQ(App().flags.AutoSaveLog, autoSave);
    frmOps& again = OpenOptions();
    // Reopened, the dialog shows the stored state rather than the clicks that failed to save.
    EXPECT_EQ(again.chkHideKey->checkState(), Qt::Unchecked);
    EXPECT_EQ(again.chkLog->checkState(), Qt::Unchecked);
    EXPECT_EQ(BackColor(again.picC[0]), BgrColor(12648384));
}

TEST_F(OptionsTest, FailedPasswordSetLeavesTheBoxAsTheStoreSays) {
    frmOps& ops = OpenOptions();
    QTest::mouseClick(ops.chkPass, Qt::LeftButton);
    ops.cmdOK->click();
    frmInput& d = App().InputForm();
    ASSERT_TRUE(d.isVisible() && d.InSetMode());
    d.txtInput->setText(QStringLiteral("pw"));
    d.txtInput2->setText(QStringLiteral("pw"));
    {
        // Only the password confirmation runs under the guard.
        FileSizeLimit unwritable;
        d.cmdOK->click();
    }
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Password Not Set!\n\n")));
    EXPECT_TRUE(dialogs.messages[0].contains(env.settingsFile));
    EXPECT_TRUE(LastMessage(Log()).startsWith(QStringLiteral("ERROR !!! --- ")));
    EXPECT_EQ(Store().ReadSetting(kAccess), NoPasswordRecord());
    d.close();
    // After the failed set, the box reads the store's no-password record and shows unchecked.
    EXPECT_EQ(OpenOptions().chkPass->checkState(), Qt::Unchecked);
}

// Out-of-range numbers of any length show the default colours and unchecked
// boxes, and OK then stores those, not black.
TEST_F(OptionsTest, HugeStoredNumbersShowDefaults) {
    // 400 nines overflow any integer type and the negative form overflows the other way; the 23
    // nines for Log also exceed the 20 digits of the 64-bit range.
    const QString nines(400, u'9');
    Store().WriteSetting(QStringLiteral("I-Color"), nines);
    Store().WriteSetting(QStringLiteral("F-Color"), u'-' + nines);
    Store().WriteSetting(QStringLiteral("Mask Key"), nines);
    Store().WriteSetting(QStringLiteral("Log"), QString(23, u'9'));
    frmOps& ops = OpenOptions();
    EXPECT_EQ(BackColor(App().MainForm().txtText), BgrColor(12648384));
    EXPECT_EQ(ForeColor(App().MainForm().txtText), BgrColor(8388608));
    EXPECT_EQ(BackColor(ops.picC[0]), BgrColor(12648384));
    EXPECT_EQ(BackColor(ops.picC[1]), BgrColor(8388608));
    EXPECT_EQ(ops.chkHideKey->checkState(), Qt::Unchecked);
    EXPECT_EQ(ops.chkLog->checkState(), Qt::Unchecked);
    EXPECT_EQ(App().MainForm().txtKey->echoMode(), QLineEdit::Normal);
    ops.cmdOK->click();
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("I-Color")), QStringLiteral("12648384"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("F-Color")), QStringLiteral("8388608"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("Mask Key")), QStringLiteral("0"));
}

TEST_F(OptionsTest, FocusedControlIsMarked) {
    // Four check boxes, two swatches and OK.
    ExpectFocusMarkedAlongTab(OpenOptions(), 7);
}

TEST_F(PaletteTest, FocusedSwatchIsMarkedAndSpacePicksIt) {
    frmOps& ops = OpenOptions();
    QTest::mouseClick(ops.picC[0], Qt::LeftButton);
    frmPal& pal = App().PalForm();
    // Tab focus on the first swatch is the start; three tab steps must then land on swatch 3.
    pal.picColor[0]->setFocus(Qt::TabFocusReason);
    ExpectFocusMarkedAlongTab(pal, 3);
    EXPECT_EQ(pal.focusWidget(), pal.picColor[3]);
    // Space on the focused swatch picks it like a click: swatch 3's tag 12648447 is logged and the
    // palette closes.
    QTest::keyClick(pal.picColor[3], Qt::Key_Space);
    EXPECT_EQ(LastMessage(Log()), QStringLiteral("Interface color changed to 12648447"));
    EXPECT_EQ(App().PalIfExists(), nullptr);
}

}  // namespace
}  // namespace zandrel::test
