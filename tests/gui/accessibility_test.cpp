// What a screen reader reads and where the keyboard goes, in every window.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>

#include "frmAbout.h"
#include "frmHelp.h"
#include "frmInput.h"
#include "frmMain.h"
#include "frmOps.h"
#include "frmPal.h"
#include "support/appfixture.h"
#include "swatch.h"
#include "textbox.h"
#include "uicommon.h"

namespace zandrel::test {
namespace {

// A widget without an accessible interface reads as the marker text, so the failure output shows
// why no name matched.
QString AccessibleName(QObject* o) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

QAccessible::Role AccessibleRole(QObject* o) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(o);
    return iface ? iface->role() : QAccessible::NoRole;
}

// Every control the keyboard can reach in a window, shown or not.
QList<QWidget*> Controls(QWidget& window) {
    QList<QWidget*> out;
    // findChildren searches the whole tree; the TabFocus bit is also set in StrongFocus, so both
    // policies count.
    for (QWidget* w : window.findChildren<QWidget*>())
        if (w->focusPolicy() & Qt::TabFocus) out << w;
    return out;
}

void Activate(QWidget& window) {
    window.show();
    window.activateWindow();
    // Key events need an active window, and the wait returns false if it never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The controls Tab visits from `first` until it comes back to it.
QList<QWidget*> TabCycle(QWidget* first) {
    first->setFocus(Qt::TabFocusReason);
    QList<QWidget*> seen{first};
    // The limit of 100 ends a cycle that never returns to `first`; the loop also ends if focus is
    // lost.
    for (int i = 0; i < 100; ++i) {
        // Each Tab goes to whatever has focus now, so the cycle follows the real focus chain.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == first || !now) break;
        seen << now;
    }
    return seen;
}

// The names in order, as one readable text.
std::string Names(const QList<QWidget*>& widgets) {
    QStringList out;
    for (QWidget* w : widgets) out << AccessibleName(w);
    // The names joined with " | " let one comparison check the whole order and print it on
    // failure.
    return out.join(QStringLiteral(" | ")).toStdString();
}

class AccessibilityTest : public AppFixture {};

TEST_F(AccessibilityTest, MainWindowControlsAreNamedFromTheirLabels) {
    frmMain& m = StartProgram();
    const struct {
        QObject* control;
        const char* name;
    } cases[] = {
        {m.txtText, "Text"},
        {m.txtKey, "Key"},
        {m.cmdCrypt[0], "Crypt"},
        {m.cmdDecrypt[0], "Decrypt"},
        {m.txtInput, "Input File"},
        {m.cmdBrowse[0], "Browse for Input File"},
        {m.txtOutput, "Output File"},
        {m.cmdBrowse[1], "Browse for Output File"},
        {m.txtFKey, "Password"},
        {m.txtLog, "Activity log"},
        {m.cmdCrypt[1], "Crypt"},
        {m.cmdDecrypt[1], "Decrypt"},
        {m.cmdCancel, "Cancel"},
        {m.fraFile, "File Zandrel"},
        {m.barProgress, "Progress"},
        {m.Tabs->tabBar(), "Text Zandrel"},  // the tab bar says which tab is open
    };
    for (const auto& c : cases) EXPECT_EQ(AccessibleName(c.control), QString::fromLatin1(c.name));
    // The hints beside the boxes are their descriptions.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m.txtKey)->text(QAccessible::Description),
              QStringLiteral("Must be numerical"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(m.txtFKey)->text(QAccessible::Description),
              QStringLiteral("Text Or Numerical"));
    // Every control the keyboard can reach, on the hidden tab too, must have a non-empty name.
    for (QWidget* w : Controls(m))
        EXPECT_FALSE(AccessibleName(w).isEmpty()) << w->metaObject()->className();
}

TEST_F(AccessibilityTest, KeyboardReachesEveryMainWindowControlInReadingOrder) {
    frmMain& m = StartProgram();
    Activate(m);
    // Text is put in the box before tabbing, so the check at 481 can tell whether a Tab was typed
    // into it.
    m.txtText->SetText(QStringLiteral("a"));
    // Starting on the tab bar, Tab visits only the five controls of the open Text tab before
    // coming back.
    EXPECT_EQ(Names(TabCycle(m.Tabs->tabBar())), "Text Zandrel | Text | Key | Crypt | Decrypt");
    EXPECT_EQ(m.txtText->Text(), QStringLiteral("a"));  // Tab moved on, typed nothing

    // The tabs switch with the arrow keys.
    m.Tabs->tabBar()->setFocus(Qt::TabFocusReason);
    // Right arrow on the tab bar moves from the first tab to the second.
    QTest::keyClick(m.Tabs->tabBar(), Qt::Key_Right);
    ASSERT_EQ(m.Tabs->currentIndex(), 1);
    EXPECT_EQ(Names(TabCycle(m.Tabs->tabBar())),
              "File Zandrel | Input File | Browse for Input File | Output File | "
              "Browse for Output File | Password | Activity log | Crypt | Decrypt");
    // During a run Cancel stands first, left of the disabled run buttons.
    m.cmdCancel->show();
    // Starting from the log, Tab reaches Cancel, then the run buttons, then wraps round to the tab
    // bar.
    EXPECT_EQ(Names(TabCycle(m.txtLog)),
              "Activity log | Cancel | Crypt | Decrypt | File Zandrel | Input File | "
              "Browse for Input File | Output File | Browse for Output File | Password");
}

TEST_F(AccessibilityTest, F10OpensTheMenus) {
    frmMain& m = StartProgram();
    Activate(m);
    m.txtKey->setFocus();
    // F10 goes to the window while the focus is in the key box.
    QTest::keyClick(&m, Qt::Key_F10);
    // The File menu's action becomes the menu bar's active one.
    EXPECT_EQ(m.menuBar()->activeAction(), m.mnuFile->menuAction());
}

TEST_F(AccessibilityTest, OptionsAreNamedAndReachedAndWorkFromTheKeyboard) {
    StartProgram();
    frmOps& ops = App().OpsForm();
    Activate(ops);
    const struct {
        QWidget* control;
        const char* name;
    } cases[] = {
        {ops.chkHideKey, "Mask Key"},
        {ops.chkCryptToFile, "Always Export Text To File"},
        {ops.chkPass, "Password Protect Zandrel"},
        {ops.chkLog, "Auto Save Log"},
        {ops.picC[0], "Interface Color"},
        {ops.picC[1], "Font Color"},
        {ops.cmdOK, "OK"},
    };
    // The cycle starts at OK; at 526 its size must equal the number of controls Tab can reach, so
    // no control is skipped.
    const QList<QWidget*> cycle = TabCycle(ops.cmdOK);
    for (const auto& c : cases) {
        EXPECT_EQ(AccessibleName(c.control), QString::fromLatin1(c.name));
        EXPECT_TRUE(cycle.contains(c.control)) << c.name;
    }
    EXPECT_EQ(cycle.size(), Controls(ops).size());
    // The colour swatch exposes itself as a button, which is what lets Space and screen readers
    // press it.
    EXPECT_EQ(AccessibleRole(ops.picC[0]), QAccessible::Button);

    // Space on a swatch opens the palette for it, as a click does.
    ops.picC[1]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ops.picC[1], Qt::Key_Space);
    ASSERT_NE(App().PalIfExists(), nullptr);
    EXPECT_TRUE(App().PalForm().isVisible());
    // picC[1] is the font swatch, so the palette opens with Font as its target.
    EXPECT_EQ(App().PalForm().Target, PaletteTarget::Font);
}

TEST_F(AccessibilityTest, PaletteSwatchesAreButtonsInReadingOrder) {
    StartProgram();
    frmOps& ops = App().OpsForm();
    // Opens the palette for the font swatch, so the colour picked at 554 lands on picC[1].
    ops.picC_Click(1);
    frmPal& pal = App().PalForm();
    Activate(pal);
    const QList<QWidget*> cycle = TabCycle(pal.picColor[0]);
    // The 40 swatches are visited in index order, and only they are in the cycle.
    ASSERT_EQ(cycle.size(), 40);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(cycle[i], pal.picColor[std::size_t(i)]) << i;
    EXPECT_EQ(AccessibleName(pal.picColor[0]),
              QStringLiteral("Color red 255, green 255, blue 255"));
    EXPECT_EQ(AccessibleName(pal.picColor[38]), QStringLiteral("Color red 0, green 0, blue 128"));
    EXPECT_EQ(AccessibleRole(pal.picColor[38]), QAccessible::Button);

    // The accessible press action picks the colour, as a click does.
    QAccessibleInterface* swatch = QAccessible::queryAccessibleInterface(pal.picColor[38]);
    ASSERT_NE(swatch->actionInterface(), nullptr);
    swatch->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Swatch 38 is red 0, green 0, blue 128; BgrColor(0x00800000) is that colour in BGR order, and
    // 0x800000 is the 8388608 in the log entry.
    EXPECT_EQ(BackColor(ops.picC[1]), BgrColor(0x00800000));
    EXPECT_TRUE(Log().endsWith(Entry(QStringLiteral("Font color changed to 8388608"))));
}

TEST_F(AccessibilityTest, PasswordBoxesTakeTheirHeadersAsNames) {
    StartProgram();
    frmInput& d = App().InputForm();
    // The two header texts become the names of the two password boxes.
    d.ShowInput(QStringLiteral("Password"), QStringLiteral("Enter New Password"),
                QStringLiteral("Confirm Password"), QStringLiteral("*"), InputMode::Set);
    EXPECT_EQ(AccessibleName(d.txtInput), QStringLiteral("Enter New Password"));
    EXPECT_EQ(AccessibleName(d.txtInput2), QStringLiteral("Confirm Password"));
    EXPECT_EQ(AccessibleName(d.cmdOK), QStringLiteral("OK"));
    // Verify mode passes no second header, so only the first box's name is checked.
    d.ShowInput(QStringLiteral("Password Protected"), QStringLiteral("Enter Password"), QString(),
                QStringLiteral("*"), InputMode::Verify);
    EXPECT_EQ(AccessibleName(d.txtInput), QStringLiteral("Enter Password"));
}

TEST_F(AccessibilityTest, HelpAndAboutAreNamed) {
    StartProgram();
    EXPECT_EQ(AccessibleName(App().HelpForm().wb), QStringLiteral("Help"));
    frmAbout& about = App().AboutForm();
    EXPECT_EQ(AccessibleName(about.cmdOK), QStringLiteral("OK"));
    EXPECT_EQ(AccessibleName(about.picIcon), QStringLiteral("Zandrel icon"));
    // Every control the keyboard can reach in Help and About must also have a name.
    for (QWidget* window :
         {static_cast<QWidget*>(&App().HelpForm()), static_cast<QWidget*>(&about)})
        for (QWidget* w : Controls(*window))
            EXPECT_FALSE(AccessibleName(w).isEmpty()) << w->metaObject()->className();
}

}  // namespace
}  // namespace zandrel::test
