/*
 * Drives a TextBox through synthetic key and mouse events and a few direct setters, then checks
 * its text, caret, clipboard and scroll bar. The helpers turn a Key value into a press and release
 * pair sent straight to the widget. Each table-driven test resets the text, caret and clipboard
 * before every case, so the cases don't depend on each other. The fixture shows the box at a fixed
 * size, because wrapping, clicking and paging need a laid-out viewport. The texts mix lone CR,
 * lone LF, CR LF and NUL to check that every break kind is kept exactly as written.
 */
#include "textbox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <functional>

namespace zandrel {
namespace {

using namespace std::literals;

// Passes the view's length explicitly, so embedded NULs survive. A literal without the sv suffix
// would stop at its first NUL when turned into a u16string_view.
QString Codes(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// One key stroke. Text is what the event reports as typed, and it is left empty for command keys
// such as kCtrlV.
struct Key {
    int key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = QString();
};

// sendEvent delivers synchronously, so the widget has handled both the press and the release
// before this returns, and the caller can read the result at once.
void Press(QWidget* w, const Key& k) {
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
    QApplication::sendEvent(w, &release);
}

// Sends each UTF-16 unit as its own event with Qt::Key_unknown, so the box has to insert from the
// event text rather than from the key code.
void Type(QWidget* w, const QString& text) {
    for (QChar c : text) Press(w, {Qt::Key_unknown, Qt::NoModifier, QString(c)});
}

const Key kBackspace{Qt::Key_Backspace};
const Key kDelete{Qt::Key_Delete};
// Enter reports only "\r" as its text, yet the "enter types CR LF" case expects a full CR LF pair
// to be inserted.
const Key kEnter{Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r")};
const Key kCtrlV{Qt::Key_V, Qt::ControlModifier};
const Key kShiftInsert{Qt::Key_Insert, Qt::ShiftModifier};
const Key kCtrlX{Qt::Key_X, Qt::ControlModifier};
const Key kCtrlC{Qt::Key_C, Qt::ControlModifier};
const Key kCtrlZ{Qt::Key_Z, Qt::ControlModifier};
const Key kCtrlY{Qt::Key_Y, Qt::ControlModifier};
const Key kCtrlA{Qt::Key_A, Qt::ControlModifier};
const Key kShiftRight{Qt::Key_Right, Qt::ShiftModifier};
const Key kLeft{Qt::Key_Left};
const Key kRight{Qt::Key_Right};

class TextBoxTest : public ::testing::Test {
protected:
    // Resizing and showing the box gives the viewport a real size, which the wrap, click and page
    // tests need. Clearing the clipboard keeps one test's clipboard from reaching the next.
    void SetUp() override {
        box.resize(300, 200);
        box.show();
        QApplication::clipboard()->clear();
    }
    TextBox box;
};

TEST_F(TextBoxTest, EveryEditChangesOnlyTheCharactersItTouches) {
    // Holds every break kind and a NUL. It is set again before each case, because the cut and copy
    // cases overwrite the clipboard.
    const QString clip = Codes(u"p\nq\rr\0s\r\n"sv);
    const struct {
        const char* name;
        std::u16string_view text;
        // Positions count UTF-16 units, so in u"a\r\nb" position 3 lies just after the LF.
        qsizetype caret, anchor;  // anchor -1: no selection
        std::function<void(TextBox&)> edit;
        std::u16string_view expected;
        std::u16string_view clipboardAfter = u"-";  // "-": not looked at
    } cases[] = {
        {"typed and deleted", u"a\nb\rc\0d\r\ne"sv, 12, -1,
         [](TextBox& b) {
             // Typing and then backspacing must give back every break unit for unit, which shows
             // that an edit never rewrites breaks it did not touch.
             Type(&b, QStringLiteral("x"));
             Press(&b, kBackspace);
         },
         u"a\nb\rc\0d\r\ne"sv},
        {"typed in the middle", u"a\nb\rc", 2, -1,
         [](TextBox& b) { Type(&b, QStringLiteral("xy")); }, u"a\nxyb\rc"},
        {"backspace after a lone LF", u"a\nb", 2, -1, [](TextBox& b) { Press(&b, kBackspace); },
         u"ab"},
        {"backspace after a lone CR", u"a\rb", 2, -1, [](TextBox& b) { Press(&b, kBackspace); },
         u"ab"},
        {"backspace after CR LF takes both", u"a\r\nb", 3, -1,
         [](TextBox& b) { Press(&b, kBackspace); }, u"ab"},
        {"backspace after NUL", u"x\0y\nz"sv, 2, -1, [](TextBox& b) { Press(&b, kBackspace); },
         u"xy\nz"},
        {"delete before a lone LF", u"a\nb", 1, -1, [](TextBox& b) { Press(&b, kDelete); }, u"ab"},
        {"delete before a lone CR then LF", u"a\r\rb\n", 1, -1,
         [](TextBox& b) {
             // In "a\r\rb\n" from position 1, the first Delete removes one lone CR and gives
             // "a\rb\n". The second removes the next CR, which is also lone. The final LF stays.
             Press(&b, kDelete);
             Press(&b, kDelete);
         },
         u"ab\n"},
        {"delete before NUL", u"a\0\nb"sv, 1, -1, [](TextBox& b) { Press(&b, kDelete); }, u"a\nb"},
        {"enter types CR LF", u"a\nb", 1, -1, [](TextBox& b) { Press(&b, kEnter); }, u"a\r\n\nb"},
        {"a selection over breaks is replaced by typing", u"a\n\0\rb"sv, 1, 4,
         [](TextBox& b) { Type(&b, QStringLiteral("z")); }, u"azb"},
        {"cut", u"a\n\0\rb"sv, 1, 4, [](TextBox& b) { Press(&b, kCtrlX); }, u"ab", u"\n\0\r"sv},
        {"copy", u"a\r\0\nb"sv, 1, 4, [](TextBox& b) { Press(&b, kCtrlC); }, u"a\r\0\nb"sv,
         u"\r\0\n"sv},
        {"select by keys and copy", u"\r\n\n\r", 0, -1,
         [](TextBox& b) {
             // From position 0 in "\r\n\n\r", the first step covers CR LF as one unit and ends at
             // 2, then the LF ends at 3 and the CR at 4, so all four units are selected.
             for (int i = 0; i < 3; ++i) Press(&b, kShiftRight);
             Press(&b, kCtrlC);
         },
         u"\r\n\n\r", u"\r\n\n\r"},
        {"ctrl+v", u"a\nb", 2, -1, [](TextBox& b) { Press(&b, kCtrlV); }, u"a\np\nq\rr\0s\r\nb"sv},
        {"shift+insert over a selection", u"a\nb", 0, 1,
         [](TextBox& b) { Press(&b, kShiftInsert); }, u"p\nq\rr\0s\r\n\nb"sv},
        {"paste after a lone CR keeps both", u"a\r", 2, -1,
         [](TextBox& b) {
             // The text ends in a lone CR and the clipboard starts with LF. The expected "a\r\nb"
             // shows that the pasted LF goes in right after the CR, and nothing is dropped or
             // doubled.
             QApplication::clipboard()->setText(QStringLiteral("\nb"));
             Press(&b, kCtrlV);
         },
         u"a\r\nb"},
        {"undo of typing", u"a\nb\r", 3, -1,
         [](TextBox& b) {
             // A single Ctrl+Z removes all three typed characters, so consecutive typing is
             // expected to form one undo step.
             Type(&b, QStringLiteral("xyz"));
             Press(&b, kCtrlZ);
         },
         u"a\nb\r"},
        {"undo of select all and delete", u"a\nb\r\0c"sv, 0, -1,
         [](TextBox& b) {
             // Deleting the whole selection and undoing it must restore the NUL and the lone CR
             // too.
             Press(&b, kCtrlA);
             Press(&b, kDelete);
             Press(&b, kCtrlZ);
         },
         u"a\nb\r\0c"sv},
        {"undo and redo of a paste", u"\n\r", 1, -1,
         [](TextBox& b) {
             // The expected text is the text after the paste alone, so redo must reinsert exactly
             // what undo removed.
             Press(&b, kCtrlV);
             Press(&b, kCtrlZ);
             Press(&b, kCtrlY);
         },
         u"\np\nq\rr\0s\r\n\r"sv},
        {"undo of backspace over CR LF", u"a\r\nb", 3, -1,
         [](TextBox& b) {
             // Backspace took CR and LF together, and one undo must bring both back.
             Press(&b, kBackspace);
             Press(&b, kCtrlZ);
         },
         u"a\r\nb"},
        {"arrows step over CR LF as one", u"a\r\nb", 0, -1,
         [](TextBox& b) {
             // The first Right lands after "a", the second skips CR LF in one step, so "x" goes in
             // before "b".
             Press(&b, kRight);
             Press(&b, kRight);
             Type(&b, QStringLiteral("x"));
         },
         u"a\r\nxb"},
        {"arrow left from a selection goes to its start", u"abc\nd", 1, 4,
         [](TextBox& b) {
             // With the selection 1..4, Left collapses to position 1, its start, instead of moving
             // one more to the left.
             Press(&b, kLeft);
             Type(&b, QStringLiteral("x"));
         },
         u"axbc\nd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::clipboard()->setText(clip);
        box.SetText(Codes(c.text));
        box.SetCaret(c.caret, c.anchor);
        c.edit(box);
        EXPECT_EQ(box.Text(), Codes(c.expected));
        // "-" marks a case whose clipboard is not checked.
        if (c.clipboardAfter != u"-") {
            EXPECT_EQ(QApplication::clipboard()->text(), Codes(c.clipboardAfter));
        }
    }
}

// Every clipboard without plain text is tried through every paste route while a selection exists.
// A paste that inserted an empty string would still show up, because the selection would vanish.
TEST_F(TextBoxTest, PasteWithoutPlainTextChangesNothing) {
    const struct {
        const char* name;
        std::function<QMimeData*()> data;  // nullptr: an empty clipboard
    } clipboards[] = {
        {"empty", [] { return nullptr; }},
        {"no formats", [] { return new QMimeData; }},
        {"image only",
         [] {
             // A red 4x4 image gives the clipboard image data but no text form.
             auto* d = new QMimeData;
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             d->setImageData(image);
             return d;
         }},
        {"HTML only",
         [] {
             auto* d = new QMimeData;
             d->setHtml(QStringLiteral("<b>bold</b>"));
             return d;
         }},
    };
    const struct {
        const char* name;
        std::function<void(TextBox&)> paste;
    } paths[] = {
        {"ctrl+v", [](TextBox& b) { Press(&b, kCtrlV); }},
        {"shift+insert", [](TextBox& b) { Press(&b, kShiftInsert); }},
        {"middle button",
         [](TextBox& b) { QTest::mouseClick(b.viewport(), Qt::MiddleButton, {}, QPoint(5, 5)); }},
        {"command", [](TextBox& b) { b.Paste(); }},
    };
    for (const auto& clip : clipboards) {
        for (const auto& path : paths) {
            SCOPED_TRACE(std::string(clip.name) + " / " + path.name);
            box.SetText(Codes(u"a\nb\r"));
            box.SetCaret(1, 3);  // a selection, which a paste would replace
            QClipboard* cb = QApplication::clipboard();
            cb->clear();
            // A middle-button paste reads the selection clipboard where the platform has one, so
            // that clipboard is cleared and filled as well.
            if (cb->supportsSelection()) cb->clear(QClipboard::Selection);
            // clip.data() is called again for the selection, because QClipboard::setMimeData takes
            // ownership of the object and each clipboard needs its own.
            if (QMimeData* d = clip.data()) {
                cb->setMimeData(d);
                if (cb->supportsSelection()) cb->setMimeData(clip.data(), QClipboard::Selection);
            }
            path.paste(box);
            EXPECT_EQ(box.Text(), Codes(u"a\nb\r"));
        }
    }
}

// Text placed by SetText or AppendText must not be undoable. Ctrl+Z must neither bring back
// "typed" nor remove "!" or "+appended".
TEST_F(TextBoxTest, UndoNeverGoesBehindATextTheProgramSet) {
    Type(&box, QStringLiteral("typed"));
    box.SetText(Codes(u"set\nby\rprogram"));
    Press(&box, kCtrlZ);
    EXPECT_EQ(box.Text(), Codes(u"set\nby\rprogram"));
    // SetCaret with only a position sets the caret at the end of the text without a selection.
    box.SetCaret(box.Text().size());
    Type(&box, QStringLiteral("!"));
    box.AppendText(QStringLiteral("+appended"));
    Press(&box, kCtrlZ);
    EXPECT_EQ(box.Text(), Codes(u"set\nby\rprogram!+appended"));
}

TEST_F(TextBoxTest, CommandKeysTypeNothing) {
    // Each key carries text that a naive box would insert. Alt and Ctrl combinations and Escape
    // report characters, and F5 reports none.
    const Key keys[] = {
        {Qt::Key_F, Qt::AltModifier, QStringLiteral("f")},
        {Qt::Key_F, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("F")},
        {Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11")},
        {Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b")},
        {Qt::Key_F5, Qt::NoModifier},
    };
    for (const Key& k : keys) {
        box.SetText(Codes(u"a\nb"));
        box.SetCaret(1);
        Press(&box, k);
        EXPECT_EQ(box.Text(), Codes(u"a\nb")) << k.key;
    }
}

TEST_F(TextBoxTest, ReadOnlyBoxSelectsAndCopiesButTakesNoEdit) {
    // Every editing route is tried, including paste with "x" on the clipboard, so any edit that
    // went through would change the text.
    box.setReadOnly(true);
    box.SetText(Codes(u"log\r\nline"));
    QApplication::clipboard()->setText(QStringLiteral("x"));
    for (const Key& k : {Key{Qt::Key_Z, Qt::NoModifier, QStringLiteral("z")}, kBackspace, kDelete,
                         kEnter, kCtrlV, kCtrlX})
        Press(&box, k);
    EXPECT_EQ(box.Text(), Codes(u"log\r\nline"));
    // Selecting all and copying must still work, and the copy keeps the CR LF.
    Press(&box, kCtrlA);
    Press(&box, kCtrlC);
    EXPECT_EQ(QApplication::clipboard()->text(), Codes(u"log\r\nline"));
}

// Each 50000-character line is far wider than the 300-pixel box. LineCount sees the two lines
// split by CR LF, while RowCount counts the wrapped rows.
TEST_F(TextBoxTest, LongLinesWrapAndReadBackExactly) {
    // One line far wider than the box, as a shifted text without line breaks is.
    const QString line = QString(50000, QChar(u'w'));
    box.SetText(line + QStringLiteral("\r\n") + line);
    EXPECT_EQ(box.LineCount(), 2);
    EXPECT_GT(box.RowCount(), 20);
    box.SetCaret(box.Text().size());
    Type(&box, QStringLiteral("!"));
    EXPECT_EQ(box.Text(), line + QStringLiteral("\r\n") + line + u'!');
    // Clicking anywhere puts the caret on a real position, never inside CR LF.
    for (int y = 0; y < box.viewport()->height(); y += 7) {
        QTest::mouseClick(box.viewport(), Qt::LeftButton, {}, QPoint(150, y));
        const qsizetype at = box.CaretPosition();
        ASSERT_FALSE(at > 0 && box.Text()[at - 1] == u'\r' && box.Text()[at] == u'\n');
    }
}

TEST_F(TextBoxTest, PageKeysTurnThePageAndKeepTheCaretInView) {
    QString text;
    // 300 short lines make the text many pages tall.
    for (int i = 0; i < 300; ++i) text += QStringLiteral("line %1\n").arg(i);
    box.SetText(text);
    QScrollBar* bar = box.verticalScrollBar();
    Press(&box, {Qt::Key_PageDown});
    Press(&box, {Qt::Key_PageDown});
    const int page = bar->pageStep();
    EXPECT_EQ(bar->value(), 2 * page);
    // The caret went down as many lines and is on screen.
    EXPECT_EQ(box.CaretPosition(), box.Text().indexOf(QStringLiteral("line %1\n").arg(2 * page)));
    Press(&box, {Qt::Key_PageUp});
    EXPECT_EQ(bar->value(), page);
    // Ctrl+End must put the caret after the last character and scroll to the bottom.
    Press(&box, {Qt::Key_End, Qt::ControlModifier});
    EXPECT_EQ(box.CaretPosition(), box.Text().size());
    EXPECT_EQ(bar->value(), bar->maximum());
}

}  // namespace
}  // namespace zandrel
