#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>

#include "frmMain.h"
#include "logformat.h"
#include "mLoad.h"
#include "textbox.h"
#include "codepage.h"
#include "support/appfixture.h"

namespace zandrel::test {
namespace {


class MainWindowTest : public AppFixture {
protected:
    frmMain& Started() { return StartProgram(); }
};

TEST_F(MainWindowTest, StartShowsTextTabAndOnlyTheStartEntry) {
    frmMain& m = Started();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Zandrel"));
    EXPECT_FALSE(m.windowIcon().isNull());
    EXPECT_EQ(m.Tabs->currentIndex(), 0);
    EXPECT_EQ(m.Tabs->tabText(0), QStringLiteral("Text Zandrel"));
    EXPECT_EQ(m.Tabs->tabText(1), QStringLiteral("File Zandrel"));
    EXPECT_EQ(m.LogText(), kStartEntry);
    EXPECT_DOUBLE_EQ(m.txtLog->font().pointSizeF(), 7.0);
    EXPECT_FALSE(App().flags.QuietStart);
    EXPECT_FALSE(m.cmdCancel->isVisibleTo(&m));
    EXPECT_EQ(m.txtKey->maxLength(), 3);
    EXPECT_TRUE(m.txtLog->isReadOnly());
    EXPECT_TRUE(m.txtLog->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_EQ(m.cd.filter, QStringLiteral("All Files (*.*)|*.*"));
}

TEST_F(MainWindowTest, AutoSaveLogFollowsTheLogSetting) {
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"1", true}, {"01", true}, {"0", false}, {"2", false}, {"", false}, {"yes", false}};
    for (const auto& c : cases) {
        Store().WriteSetting(QStringLiteral("Log"), QString::fromLatin1(c.stored));
        SeedNoPassword();
        AppContext app(dialogs, env);
        Main(app);
        EXPECT_EQ(app.flags.AutoSaveLog, c.on) << c.stored;
    }
}

TEST_F(MainWindowTest, MenusHoldEveryItem) {
    frmMain& m = Started();
    const QList<QAction*> actions = {m.mnuImport, m.mnuExport, m.mnuSL, m.mnuExit,  m.mnuCopy,
                                     m.mnuClear,  m.mnuPaste,  m.mnuTextC, m.mnuFileC, m.mnuOps,
                                     m.mnuFAQ,    m.mnuAbout};
    const QStringList captions = {"Import Text From File", "Export Text To File", "Save Log",
                                  "Exit ", "Copy Text To Clipboard", "Clear Text Data", "Paste",
                                  "Text Zandrel", "File Zandrel", "Options", "FAQ", "About"};
    for (int i = 0; i < actions.size(); ++i) EXPECT_EQ(actions[i]->text(), captions[i]);
    m.mnuFileC->trigger();
    EXPECT_EQ(m.Tabs->currentIndex(), 1);
    m.mnuTextC->trigger();
    EXPECT_EQ(m.Tabs->currentIndex(), 0);
}

TEST_F(MainWindowTest, ClearEmptiesTextAndKey) {
    frmMain& m = Started();
    m.txtText->SetText(QStringLiteral("some text"));
    m.txtKey->setText(QStringLiteral("5"));
    m.mnuClear->trigger();
    EXPECT_TRUE(m.txtText->Text().isEmpty());
    EXPECT_TRUE(m.txtKey->text().isEmpty());
}

TEST_F(MainWindowTest, PasteAppendsAtTheEndWhateverTheCaret) {
    frmMain& m = Started();
    m.txtText->SetText(QStringLiteral("first\r\nsecond"));
    QTextCursor c = m.txtText->textCursor();
    c.setPosition(2);
    m.txtText->setTextCursor(c);
    QApplication::clipboard()->setText(QStringLiteral("+more\nlines"));
    m.mnuPaste->trigger();
    EXPECT_EQ(m.txtText->Text(), QStringLiteral("first\r\nsecond+more\r\nlines"));

    QApplication::clipboard()->clear();
    m.mnuPaste->trigger();
    EXPECT_EQ(m.txtText->Text(), QStringLiteral("first\r\nsecond+more\r\nlines"));
}

TEST_F(MainWindowTest, CopyOfAnEmptyBoxPutsTheEmptyText) {
    frmMain& m = Started();
    QApplication::clipboard()->setText(QStringLiteral("old"));
    m.mnuCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    m.txtText->SetText(QStringLiteral("a\r\nb"));
    m.mnuCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\r\nb"));
}

TEST_F(MainWindowTest, AddLogAppendsTwoLinesAndPutsTheCaretBeforeTheLastLineFeed) {
    frmMain& m = Started();
    m.AddLog(QStringLiteral("Second"));
    EXPECT_EQ(m.LogText(), kStartEntry + kStamp + QStringLiteral("Second\r\n"));
    const QTextCursor c = m.txtLog->textCursor();
    EXPECT_EQ(c.block().text(), QStringLiteral("Second"));
    EXPECT_TRUE(c.atBlockEnd());
    EXPECT_TRUE(c.block().next().isValid());
    EXPECT_TRUE(c.block().next().text().isEmpty());
    EXPECT_FALSE(c.block().next().next().isValid());
}

TEST_F(MainWindowTest, ClosingWritesItsEntryLastAndEndsTheProgram) {
    frmMain& m = Started();
    m.AddLog(QStringLiteral("Something"));
    m.mnuExit->trigger();
    EXPECT_TRUE(App().Ended());
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(m.LogText().endsWith(kStamp + QStringLiteral("Zandrel Terminated Successfully\r\n")));
    EXPECT_EQ(m.LogText().count(QStringLiteral("Terminated")), 1);
}

class TextTabTest : public MainWindowTest {
protected:
    void SetUp() override { m = &Started(); }
    void Crypt(const QString& text, const QString& key, bool decrypt = false) {
        m->txtText->SetText(text);
        m->txtKey->setText(key);
        (decrypt ? m->cmdDecrypt[0] : m->cmdCrypt[0])->click();
    }
    frmMain* m = nullptr;
};

TEST_F(TextTabTest, CryptAndDecryptRoundTripAndLogEach) {
    Crypt(QStringLiteral("Az"), QStringLiteral("5"));
    EXPECT_EQ(m->txtText->Text(), QString(QChar(70)) + QChar(127));
    m->cmdDecrypt[0]->click();
    EXPECT_EQ(m->txtText->Text(), QStringLiteral("Az"));
    EXPECT_EQ(m->LogText(), kStartEntry + kStamp + QStringLiteral("Successfully Encrypted 2 characters.\r\n") +
                                kStamp + QStringLiteral("Successfully Decrypted 2 characters.\r\n"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TextTabTest, TextThatShiftsIntoLineBreakCodesComesBackExactly) {
    // 13 and 10 after the shift: the box must not fold them into one line break.
    const QString text = QStringLiteral("\x10\x0D\x13\x10");
    Crypt(text, QStringLiteral("-3"));
    Crypt(m->txtText->Text(), QStringLiteral("3"));
    EXPECT_EQ(m->txtText->Text(), text);
}

TEST_F(TextTabTest, EmptinessChecksComeInOrderAndLogNothing) {
    const struct {
        QString text, key, message;
    } cases[] = {
        {QString(), QString(), QStringLiteral("No Data To Crypt/Decrypt")},
        {QString(), QStringLiteral("5"), QStringLiteral("No Data To Crypt/Decrypt")},
        {QStringLiteral("abc"), QString(), QStringLiteral("No Key Defined!")},
    };
    for (bool decrypt : {false, true}) {
        for (const auto& c : cases) {
            dialogs.messages.clear();
            Crypt(c.text, c.key, decrypt);
            EXPECT_EQ(dialogs.messages, QStringList{c.message});
            EXPECT_EQ(m->txtText->Text(), c.text);
        }
    }
    EXPECT_EQ(m->LogText(), kStartEntry);
}

TEST_F(TextTabTest, FailuresKeepTheTextAndLogTheDescription) {
    const struct {
        QString text, key;
        bool decrypt;
        QString said;
    } cases[] = {
        {QStringLiteral("hello"), QStringLiteral("abc"), false, QStringLiteral("not a number")},
        {QStringLiteral("hello"), QStringLiteral("-5"), true, QStringLiteral("not a number")},
        {QStringLiteral("\x30\x38"), QStringLiteral("200"), false, QStringLiteral("position 2")},
        {QStringLiteral("ok \u4E2D"), QStringLiteral("1"), false, QStringLiteral("8-bit code")},
    };
    for (const auto& c : cases) {
        dialogs.messages.clear();
        const QString logBefore = m->LogText();
        Crypt(c.text, c.key, c.decrypt);
        EXPECT_EQ(m->txtText->Text(), c.text);
        ASSERT_EQ(dialogs.messages.size(), 1);
        EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Key Error!\n\n")));
        EXPECT_TRUE(dialogs.messages[0].contains(c.said)) << dialogs.messages[0].toStdString();
        const QString added = m->LogText().mid(logBefore.size());
        EXPECT_TRUE(added.startsWith(kStamp + QStringLiteral("ERROR !!! --- ")));
        EXPECT_TRUE(added.contains(c.said));
        EXPECT_FALSE(added.contains(QStringLiteral("Successfully")));
    }
}

TEST_F(TextTabTest, SeveralMegabytesShiftWithoutTrouble) {
    QString text(3 * 1024 * 1024, QChar(u'a'));
    for (qsizetype i = 0; i < text.size(); i += 61) text[i] = u'\r';
    Crypt(text, QStringLiteral("9"));
    Crypt(m->txtText->Text(), QStringLiteral("9"), true);
    EXPECT_EQ(m->txtText->Text(), text);
}

}  // namespace
}  // namespace zandrel::test
