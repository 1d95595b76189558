/*
 * Tests the main window apart from File-tab runs: its start state, the Log setting, menu captions
 * and tab switching, clearing, pasting, copying, AddLog and closing. It also tests the Text tab's
 * shift cipher with its error cases, its text box's editing and undo behaviour, and keyboard
 * handling across the boxes and buttons. MainWindowTest starts the program through AppFixture, and
 * TextTabTest does so once in SetUp. TextTabTest's Crypt sets the text and key and clicks tab 0's
 * crypt or decrypt button. Results are read back from the text box, the log, the clipboard and the
 * messages recorded by the fixture's dialogs. Press delivers key presses and releases straight to
 * a widget with QApplication::sendEvent.
 */
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "codepage.h"
#include "logformat.h"
#include "mLoad.h"
#include "support/appfixture.h"
#include "textbox.h"
#include "textio.h"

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
    // The log uses a 7 pt font, the key box takes at most 3 characters, the log is read-only, and
    // the shared dialog state starts with the all-files filter.
    EXPECT_DOUBLE_EQ(m.txtLog->font().pointSizeF(), 7.0);
    EXPECT_FALSE(App().flags.QuietStart);
    EXPECT_FALSE(m.cmdCancel->isVisibleTo(&m));
    EXPECT_EQ(m.txtKey->maxLength(), 3);
    EXPECT_TRUE(m.txtLog->isReadOnly());
    EXPECT_EQ(m.cd.filter, QStringLiteral("All Files (*.*)|*.*"));
}

TEST_F(MainWindowTest, AutoSaveLogFollowsTheLogSetting) {
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"1", true},  {"01", true}, {"0", false},
                 {"2", false}, {"", false},  {"yes", false}};
    for (const auto& c : cases) {
        Store().WriteSetting(QStringLiteral("Log"), QString::fromLatin1(c.stored));
        SeedNoPassword();
        // Each case stores the setting, builds a fresh context and runs Main, so the flag is read
        // at start-up from that case's stored value.
        AppContext app(dialogs, env);
        Main(app);
        EXPECT_EQ(app.flags.AutoSaveLog, c.on) << c.stored;
    }
}

TEST_F(MainWindowTest, MenusHoldEveryItem) {
    frmMain& m = Started();
    const QList<QAction*> actions = {m.mnuImport, m.mnuExport, m.mnuSL,    m.mnuExit,
                                     m.mnuCopy,   m.mnuClear,  m.mnuPaste, m.mnuTextC,
                                     m.mnuFileC,  m.mnuOps,    m.mnuFAQ,   m.mnuAbout};
    // The captions are compared exactly, including the trailing space in "Exit ".
    const QStringList captions = {"Import Text From File",
                                  "Export Text To File",
                                  "Save Log",
                                  "Exit ",
                                  "Copy Text To Clipboard",
                                  "Clear Text Data",
                                  "Paste",
                                  "Text Zandrel",
                                  "File Zandrel",
                                  "Options",
                                  "FAQ",
                                  "About"};
    for (int i = 0; i < actions.size(); ++i) EXPECT_EQ(actions[i]->text(), captions[i]);
    // The two tab menu items switch the current tab to File (1) and back to Text (0).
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
    // The caret sits inside "first", yet the paste must still land after "second".
    m.txtText->SetCaret(2);
    // The clipboard's line ends are kept as they are.
    QApplication::clipboard()->setText(QStringLiteral("+more\nlines\rend"));
    m.mnuPaste->trigger();
    EXPECT_EQ(m.txtText->Text(), QStringLiteral("first\r\nsecond+more\nlines\rend"));

    // With an empty clipboard, Paste leaves the text unchanged.
    QApplication::clipboard()->clear();
    m.mnuPaste->trigger();
    EXPECT_EQ(m.txtText->Text(), QStringLiteral("first\r\nsecond+more\nlines\rend"));
}

TEST_F(MainWindowTest, CopyOfAnEmptyBoxPutsTheEmptyText) {
    frmMain& m = Started();
    QApplication::clipboard()->setText(QStringLiteral("old"));
    // Copying an empty box replaces the clipboard's "old" text with the empty text rather than
    // leaving it in place.
    m.mnuCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    m.txtText->SetText(QStringLiteral("a\r\nb"));
    m.mnuCopy->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\r\nb"));
}

TEST_F(MainWindowTest, AddLogAppendsTwoLinesAndPutsTheCaretBeforeTheLastLineFeed) {
    frmMain& m = Started();
    // The entry is the timestamp, the text and a CR LF, appended after the start entry.
    m.AddLog(QStringLiteral("Second"));
    EXPECT_EQ(m.LogText(), kStartEntry + kStamp + QStringLiteral("Second\r\n"));
    // Before the final CR LF: the caret cannot stand between the two.
    EXPECT_EQ(m.txtLog->CaretPosition(), m.LogText().size() - 2);
}

TEST_F(MainWindowTest, ClosingWritesItsEntryLastAndEndsTheProgram) {
    frmMain& m = Started();
    m.AddLog(QStringLiteral("Something"));
    // Exit ends the program and hides the window. The termination entry is written once, as the
    // log's last line.
    m.mnuExit->trigger();
    EXPECT_TRUE(App().Ended());
    EXPECT_FALSE(m.isVisible());
    EXPECT_TRUE(
        m.LogText().endsWith(kStamp + QStringLiteral("Zandrel Terminated Successfully\r\n")));
    EXPECT_EQ(m.LogText().count(QStringLiteral("Terminated")), 1);
}

class TextTabTest : public MainWindowTest {
protected:
    void SetUp() override { m = &Started(); }
    // Sets the text and key, then clicks the crypt or decrypt button of tab 0.
    void Crypt(const QString& text, const QString& key, bool decrypt = false) {
        m->txtText->SetText(text);
        m->txtKey->setText(key);
        (decrypt ? m->cmdDecrypt[0] : m->cmdCrypt[0])->click();
    }
    frmMain* m = nullptr;
};

TEST_F(TextTabTest, CryptAndDecryptRoundTripAndLogEach) {
    // Key 5 shifts each code up by 5: 'A' (65) becomes 70 and 'z' (122) becomes 127. The decrypt
    // click reuses the key still in the box.
    Crypt(QStringLiteral("Az"), QStringLiteral("5"));
    EXPECT_EQ(m->txtText->Text(), QString(QChar(70)) + QChar(127));
    m->cmdDecrypt[0]->click();
    EXPECT_EQ(m->txtText->Text(), QStringLiteral("Az"));
    EXPECT_EQ(m->LogText(),
              kStartEntry + kStamp + QStringLiteral("Successfully Encrypted 2 characters.\r\n") +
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

// An empty text is reported before a missing key. Each refusal leaves the text and the log
// untouched for crypt and decrypt alike.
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

// There are four rejections: a non-numeric key, "-5" used for decrypt, '8' (56) plus 200 giving
// 256 at position 2, and a character with no 8-bit code. Each keeps the text and logs the
// description.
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
    // Three mebicharacters with a CR at every 61st position, crypted and then decrypted with key
    // 9, must come back exactly.
    QString text(3 * 1024 * 1024, QChar(u'a'));
    for (qsizetype i = 0; i < text.size(); i += 61) text[i] = u'\r';
    Crypt(text, QStringLiteral("9"));
    Crypt(m->txtText->Text(), QStringLiteral("9"), true);
    EXPECT_EQ(m->txtText->Text(), text);
}

}  // namespace
}  // namespace zandrel::test

namespace zandrel::test {
namespace {

// Sends a press and then a release directly to w, so the widget does not need focus for the keys
// to reach it.
void Press(QWidget* w, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(w, &release);
}

// With key 1, 'a' (97) becomes 'b', the Tab (9) becomes LF (10) and 'b' becomes 'c'. Each edit
// must leave the lone LF as it is, so the decrypt restores "a\tb" and logs 3 characters.
TEST_F(TextTabTest, ShiftedLineBreakCodesSurviveEditsAndDecryptExactly) {
    // "a", Tab, "b" with key 1 is "b", LF, "c": the LF must stay a lone LF.
    const QString plain = QStringLiteral("a\tb");
    const struct {
        const char* name;
        std::function<void(TextBox&)> edit;
    } edits[] = {
        {"a typed and deleted character",
         [](TextBox& b) {
             b.SetCaret(b.Text().size());
             Press(&b, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
             Press(&b, Qt::Key_Backspace);
         }},
        {"a paste undone",
         [](TextBox& b) {
             QApplication::clipboard()->setText(QStringLiteral("q\r"));
             Press(&b, Qt::Key_V, Qt::ControlModifier);
             Press(&b, Qt::Key_Z, Qt::ControlModifier);
         }},
        {"cut all and pasted back",
         [](TextBox& b) {
             Press(&b, Qt::Key_A, Qt::ControlModifier);
             Press(&b, Qt::Key_X, Qt::ControlModifier);
             Press(&b, Qt::Key_V, Qt::ControlModifier);
         }},
        {"the menu's paste of an empty clipboard",
         [this](TextBox&) {
             QApplication::clipboard()->clear();
             m->mnuPaste->trigger();
         }},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.name);
        Crypt(plain, QStringLiteral("1"));
        ASSERT_EQ(m->txtText->Text(), QStringLiteral("b\nc"));
        e.edit(*m->txtText);
        EXPECT_EQ(m->txtText->Text(), QStringLiteral("b\nc"));
        m->cmdDecrypt[0]->click();
        EXPECT_EQ(m->txtText->Text(), plain);
        EXPECT_TRUE(
            m->LogText().endsWith(QStringLiteral("Successfully Decrypted 3 characters.\r\n")));
    }
}

TEST_F(TextTabTest, MenuPasteTakesPlainTextOnly) {
    const struct {
        const char* name;
        std::function<QMimeData*()> data;
        QString expected;
    } cases[] = {
        {"image only",
         [] {
             // The clipboard takes ownership of the QMimeData passed to setMimeData, so each case
             // allocates a new one.
             auto* d = new QMimeData;
             QImage image(2, 2, QImage::Format_RGB32);
             image.fill(Qt::blue);
             d->setImageData(image);
             return d;
         },
         QStringLiteral("x\ry")},
        {"HTML only",
         [] {
             auto* d = new QMimeData;
             d->setHtml(QStringLiteral("<i>it</i>"));
             return d;
         },
         QStringLiteral("x\ry")},
        {"HTML and text",
         [] {
             auto* d = new QMimeData;
             d->setHtml(QStringLiteral("<i>it</i>"));
             d->setText(QStringLiteral("it\n"));
             return d;
         },
         QStringLiteral("x\ryit\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Image-only or HTML-only clipboard data leaves the text as it is. When plain text is
        // present, only that text is appended, with its LF kept.
        m->txtText->SetText(QStringLiteral("x\ry"));
        QApplication::clipboard()->setMimeData(c.data());
        m->mnuPaste->trigger();
        EXPECT_EQ(m->txtText->Text(), c.expected);
    }
}

TEST_F(TextTabTest, UndoAfterATextTheProgramSetKeepsThatText) {
    WriteAll(Path(QStringLiteral("in.txt")), QByteArray("imported\r\ntext"));
    const struct {
        const char* name;
        std::function<void()> action;
    } actions[] = {
        {"crypt", [this] { m->cmdCrypt[0]->click(); }},
        {"decrypt", [this] { m->cmdDecrypt[0]->click(); }},
        {"clear", [this] { m->mnuClear->trigger(); }},
        {"menu paste",
         [this] {
             QApplication::clipboard()->setText(QStringLiteral("+p"));
             m->mnuPaste->trigger();
         }},
        {"import",
         [this] {
             // The file path is given in double quotes, as this test passes it to ImportText.
             ImportText(App(),
                        QLatin1Char('"') + Path(QStringLiteral("in.txt")) + QLatin1Char('"'));
         }},
    };
    for (const auto& a : actions) {
        SCOPED_TRACE(a.name);
        m->txtText->SetText(QString());
        // Typing "hi" first gives the box an undo history. After a program-set change, Ctrl+Z must
        // not restore the typed text.
        Press(m->txtText, Qt::Key_H, Qt::NoModifier, QStringLiteral("h"));
        Press(m->txtText, Qt::Key_I, Qt::NoModifier, QStringLiteral("i"));
        m->txtKey->setText(QStringLiteral("2"));
        a.action();
        const QString set = m->txtText->Text();
        Press(m->txtText, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(m->txtText->Text(), set);
    }
}

TEST_F(TextTabTest, TabMovesTheFocusOutOfTheTextBox) {
    m->activateWindow();
    QApplication::processEvents();
    m->txtText->SetText(QStringLiteral("a"));
    for (auto modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        m->txtText->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(m->focusWidget(), m->txtText);
        // Shift+Tab arrives as Backtab. Either key must move the focus away and insert no tab
        // character.
        Press(m->txtText, modifiers ? Qt::Key_Backtab : Qt::Key_Tab, modifiers,
              QStringLiteral("\t"));
        EXPECT_NE(m->focusWidget(), m->txtText);
        EXPECT_EQ(m->txtText->Text(), QStringLiteral("a"));
    }
}

TEST_F(TextTabTest, AltLetterTypesNothingInAnyTextBox) {
    for (QWidget* box : std::initializer_list<QWidget*>{m->txtText, m->txtKey, m->txtInput,
                                                        m->txtOutput, m->txtFKey}) {
        // A plain 'a' is typed into each box, while Alt and Alt+Shift letters must add nothing.
        Press(box, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        Press(box, Qt::Key_F, Qt::AltModifier, QStringLiteral("f"));
        Press(box, Qt::Key_X, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("X"));
        const QString text =
            box == m->txtText ? m->txtText->Text() : static_cast<QLineEdit*>(box)->text();
        EXPECT_EQ(text, QStringLiteral("a")) << box->objectName().toStdString();
    }
}

TEST_F(TextTabTest, EnterAndSpacePressAFocusedButton) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Return, Qt::NoModifier},
                {Qt::Key_Enter, Qt::KeypadModifier},
                {Qt::Key_Space, Qt::NoModifier}};
    // Return, keypad Enter and Space must each click the focused button exactly once. The counter
    // connection is removed after each key.
    for (QPushButton* button : {m->cmdCrypt[0], m->cmdDecrypt[0]}) {
        for (const auto& k : keys) {
            int clicks = 0;
            const auto counter = QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
            button->setFocus();
            Press(button, k.key, k.modifiers,
                  k.key == Qt::Key_Space ? QStringLiteral(" ") : QStringLiteral("\r"));
            QObject::disconnect(counter);
            EXPECT_EQ(clicks, 1) << button->text().toStdString() << " key " << k.key;
        }
    }
    // The press did the button's work: an empty text box says so.
    EXPECT_TRUE(dialogs.messages.contains(QStringLiteral("No Data To Crypt/Decrypt")));
}

}  // namespace
}  // namespace zandrel::test
