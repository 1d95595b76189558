/*
 * Tests the line index that TextBuffer keeps: its line starts after SetText, after thousands of
 * random Replace edits and after undoing and redoing all of them. Each result is compared with a
 * fresh count from the static ScanLineStarts. A CR LF pair, a lone CR and a lone LF each end a
 * line, and an edit can join or split such a pair at its borders.
 */
#include "textbuffer.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <string_view>

namespace zandrel {
namespace {

using namespace std::literals;

// fromUtf16 with an explicit length keeps NUL code units that a read up to the first NUL would cut
// off.
QString Codes(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The line starts of a text, counted afresh.
std::vector<qsizetype> Starts(const QString& text) {
    std::vector<qsizetype> starts;
    TextBuffer::ScanLineStarts(text, 0, -1, starts);
    return starts;
}

std::vector<qsizetype> Starts(const TextBuffer& b) {
    std::vector<qsizetype> starts;
    // Reads the index the buffer keeps rather than counting the lines again.
    for (qsizetype i = 0; i < b.LineCount(); ++i) starts.push_back(b.LineStart(i));
    return starts;
}

TEST(TextBuffer, LinesEndAtCrLfLoneCrAndLoneLf) {
    // For "\r\r\n\n" the lone CR at 0 starts a line at 1, the CR LF at 1 and 2 starts one at 3,
    // and the LF at 3 starts one at 4; the sv suffix keeps the NUL of the last text inside the
    // view's length.
    const struct {
        std::u16string_view text;
        std::vector<qsizetype> starts;
    } cases[] = {
        {u"", {0}},
        {u"ab", {0}},
        {u"a\r\nb", {0, 3}},
        {u"a\rb\nc", {0, 2, 4}},
        {u"\n\r", {0, 1, 2}},
        {u"\r\r\n\n", {0, 1, 3, 4}},
        {u"a\0b\r\n"sv, {0, 5}},
    };
    for (const auto& c : cases) {
        TextBuffer b;
        b.SetText(Codes(c.text));
        EXPECT_EQ(Starts(b), c.starts) << b.Text().toStdString();
    }
}

TEST(TextBuffer, EditsKeepTheLineIndexAsAFreshCountWouldGiveIt) {
    // Random edits made of line-break codes and letters: every pairing of CR and LF
    // across an edit's borders comes up.
    const QString pieces[] = {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n"),
                              QStringLiteral("x"),  QString(QChar(0)),    QString()};
    QRandomGenerator random(7);
    TextBuffer b;
    b.SetText(Codes(u"a\rb\nc\r\nd"));
    QString expected = b.Text();
    for (int step = 0; step < 3000; ++step) {
        // `at` may equal the size, so some edits insert at the very end; `length` is 0 to 3 and
        // never runs past the text.
        const qsizetype at = random.bounded(int(expected.size()) + 1);
        const qsizetype length =
            random.bounded(int(std::min<qsizetype>(3, expected.size() - at)) + 1);
        QString with;
        // Zero to two pieces per edit, so some edits only delete.
        for (int n = random.bounded(3); n > 0; --n) with += pieces[random.bounded(6)];
        b.Replace(at, length, with);
        expected.replace(at, length, with);
        // The plain QString `expected` gets each edit too, so any difference in text or line
        // starts fails at the step where it appears.
        ASSERT_EQ(b.Text(), expected);
        ASSERT_EQ(Starts(b), Starts(expected)) << "step " << step;
    }
    // Undoing every step goes back to the first text, with its line index.
    while (b.CanUndo()) b.Undo();
    // Undo must bring back the first text exactly, and the index must match a fresh count of it.
    EXPECT_EQ(b.Text(), Codes(u"a\rb\nc\r\nd"));
    EXPECT_EQ(Starts(b), Starts(b.Text()));
    while (b.CanRedo()) b.Redo();
    EXPECT_EQ(b.Text(), expected);
    EXPECT_EQ(Starts(b), Starts(expected));
}

}  // namespace
}  // namespace zandrel
