#include <gtest/gtest.h>

#include <QTextCursor>

#include "app/textbox.h"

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

TEST(TextBox, AppendJoinsACrAndAnLfIntoOneBreak) {
    TextBox box;
    box.SetText(QStringLiteral("a\r"));
    box.AppendText(QStringLiteral("\nb"));
    EXPECT_EQ(box.Text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(box.blockCount(), 2);
}

}  // namespace
}  // namespace zandrel
