/*
 * Drives the main window's FAQ and About menu items and checks the windows they open. FAQ opens
 * one non-modal help window that loads help.htm from the program folder. Triggering FAQ again
 * keeps that window and its content. After the window is closed and deleted, the page is reloaded
 * from disk. The view fills the window at any size, and a missing page shows a notice instead of a
 * message box. About opens one non-modal box of fixed size that closes on Esc, Return, keypad
 * Enter or OK. Each test starts the program itself, and posted deferred deletes are flushed before
 * a window is expected to be gone.
 */
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "frmAbout.h"
#include "frmHelp.h"
#include "frmMain.h"
#include "support/appfixture.h"

namespace zandrel::test {
namespace {

class HelpTest : public AppFixture {
protected:
    // The page is looked up in the fixture's program folder, so tests write it before StartProgram
    // and the first trigger finds it.
    QString HelpFile() const { return env.programDir + QStringLiteral("/help.htm"); }
};

TEST_F(HelpTest, FaqTwiceGivesOneWindowAndDoesNotReload) {
    WriteAll(HelpFile(), "<html><body><p>What does the Text tab do?</p></body></html>");
    frmMain& main = StartProgram();
    main.mnuFAQ->trigger();
    frmHelp* help = App().HelpIfExists();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_TRUE(help->wb->toPlainText().contains(QStringLiteral("What does the Text tab do?")));

    // Overwriting the view's text marks the loaded state; if the second trigger reloaded the file,
    // this marker would be replaced by the file's text.
    help->wb->setPlainText(QStringLiteral("scrolled somewhere"));
    main.mnuFAQ->trigger();
    EXPECT_EQ(App().HelpIfExists(), help);
    EXPECT_EQ(help->wb->toPlainText(), QStringLiteral("scrolled somewhere"));
    // The second trigger reuses the open window and does not block the main window.
    EXPECT_TRUE(main.isEnabled());
}

TEST_F(HelpTest, ReopeningLoadsThePageAnew) {
    WriteAll(HelpFile(), "<p>first edition</p>");
    frmMain& main = StartProgram();
    main.mnuFAQ->trigger();
    App().HelpIfExists()->close();
    // close() is expected to schedule deletion; flushing deferred deletes lets HelpIfExists report
    // the window gone before the next trigger.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(App().HelpIfExists(), nullptr);

    // The file is rewritten only after the first window is gone, so the new window must read the
    // disk again rather than reuse the earlier text.
    WriteAll(HelpFile(), "<p>second edition</p>");
    main.mnuFAQ->trigger();
    ASSERT_NE(App().HelpIfExists(), nullptr);
    EXPECT_TRUE(App().HelpIfExists()->wb->toPlainText().contains(QStringLiteral("second edition")));
}

TEST_F(HelpTest, ViewFillsTheWindowAtEverySize) {
    WriteAll(HelpFile(), "<p>x</p>");
    frmMain& main = StartProgram();
    main.mnuFAQ->trigger();
    frmHelp& help = *App().HelpIfExists();
    EXPECT_EQ(help.size(), QSize(526, 462));  // 7890 x 6930 twips
    // At the initial size the view covers the whole client rect with no margin; the loop checks
    // the same after growing, after shrinking below the initial size and after restoring.
    EXPECT_EQ(help.wb->geometry(), help.rect());
    for (const QSize size : {QSize(900, 700), QSize(200, 120), QSize(640, 480)}) {
        help.resize(size);
        EXPECT_EQ(help.wb->geometry(), QRect(QPoint(0, 0), size));
    }
}

TEST_F(HelpTest, MissingPageShowsANotice) {
    frmMain& main = StartProgram();
    // No help file is written in this test, yet the window must still open, name the missing path
    // and raise no message box.
    main.mnuFAQ->trigger();
    const QString shown = App().HelpIfExists()->wb->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Help is not available"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(HelpFile())) << shown.toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
}

class AboutTest : public AppFixture {};

TEST_F(AboutTest, EnterEscAndOkCloseIt) {
    frmMain& main = StartProgram();
    // Each entry is one way to dismiss the box; keypad Enter is sent with KeypadModifier, as a
    // real keypad press carries it.
    const std::vector<std::function<void(frmAbout&)>> closers = {
        [](frmAbout& a) { QTest::keyClick(&a, Qt::Key_Escape); },
        [](frmAbout& a) { QTest::keyClick(&a, Qt::Key_Return); },
        [](frmAbout& a) { QTest::keyClick(&a, Qt::Key_Enter, Qt::KeypadModifier); },
        [](frmAbout& a) { QTest::mouseClick(a.cmdOK, Qt::LeftButton); },
    };
    for (size_t i = 0; i < closers.size(); ++i) {
        SCOPED_TRACE(i);
        main.mnuAbout->trigger();
        frmAbout* about = App().AboutIfExists();
        ASSERT_NE(about, nullptr);
        ASSERT_TRUE(about->isVisible());
        EXPECT_FALSE(about->isModal());
        closers[i](*about);
        // The box must be gone from the app's view right after the closer; the flush then clears
        // the widget before the next pass opens a fresh one.
        EXPECT_EQ(App().AboutIfExists(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(AboutTest, OneInstanceWithTheFixedLayout) {
    frmMain& main = StartProgram();
    main.mnuAbout->trigger();
    frmAbout* about = App().AboutIfExists();
    main.mnuAbout->trigger();
    EXPECT_EQ(App().AboutIfExists(), about);
    EXPECT_EQ(about->size(), QSize(382, 168));  // 5730 x 2520 twips
    // Equal minimum and maximum sizes mean the box cannot be resized.
    EXPECT_EQ(about->minimumSize(), about->maximumSize());
    EXPECT_EQ(about->lblVersion->text(), QStringLiteral("Version 1.2"));
    EXPECT_TRUE(about->lblDescription->wordWrap());
    EXPECT_TRUE(about->cmdOK->isDefault());
    EXPECT_FALSE(about->picIcon->pixmap().isNull());
}

}  // namespace
}  // namespace zandrel::test
