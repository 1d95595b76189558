#include <gtest/gtest.h>

#include <QTextCursor>

#include "textbox.h"

namespace zandrel {
namespace {

TEST(TextBox, KeepsExactTextAndLongLinesSurviveAnEdit) {
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"CR LF lines", QStringLiteral("one\r\ntwo\r\n")},
        {"lone CR and LF, NUL", QString::fromUtf16(u"a\rb\nc\0d", 7)},
        {"one huge line", QString(3 * TextBox::kRowLimit + 17, QChar(u'x'))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextBox box;
        box.SetText(c.text);
        EXPECT_EQ(box.Text(), c.text);
    }
    // After a user edit the box reads its rows back; rows that only split a long line
    // join again without a line break.
    TextBox box;
    const QString line(2 * TextBox::kRowLimit + 5, QChar(u'y'));
    box.SetText(line + QStringLiteral("\r\nend"));
    QTextCursor c(box.document());
    c.movePosition(QTextCursor::End);
    box.setTextCursor(c);
    box.insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(box.Text(), line + QStringLiteral("\r\nend!"));
}

TEST(TextBox, AppendedRowsContinueTheLastLineAcrossTheRowLimit) {
    // Appends that make one long line, with many short lines and NULs around it, read
    // back the same from the rows once a user edit has dropped the exact copy.
    TextBox box;
    const QString half(TextBox::kRowLimit / 2 + 3, QChar(u'h'));
    QString expected = QStringLiteral("start\r\n");
    box.SetText(expected);
    for (int i = 0; i < 5; ++i) {
        box.AppendText(half);
        expected += half;
    }
    const QString tail = QString::fromUtf16(u"\r\nx\0y\r\n\r\nz", 11);
    box.AppendText(tail);
    expected += tail;
    EXPECT_EQ(box.Text(), expected);
    QTextCursor c(box.document());
    c.movePosition(QTextCursor::End);
    box.setTextCursor(c);
    box.insertPlainText(QStringLiteral("!"));
    EXPECT_EQ(box.Text(), expected + u'!');
}

TEST(TextBox, AppendJoinsACrAndAnLfIntoOneBreak) {
    TextBox box;
    box.SetText(QStringLiteral("a\r"));
    box.AppendText(QStringLiteral("\nb"));
    EXPECT_EQ(box.Text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(box.blockCount(), 2);
}

}  // namespace
}  // namespace zandrel
