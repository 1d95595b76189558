/*
 * Tests the text conversions of textrules.h. ExportBytes turns text into code-page bytes and adds
 * a final CR LF, refusing any character without an 8-bit code. ImportedText turns file bytes back
 * into text: it ends lines at CR LF or a lone CR, writes each break as CR LF and drops empty lines
 * and the final break. CommandLinePath strips one matching pair of quotes, and LogFileBytes writes
 * ? for characters the code page lacks. The round-trip test pins down which texts come back
 * unchanged.
 */
#include "textrules.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

// With a count the array keeps NUL bytes; without one it stops at the first NUL.
QByteArray Bytes(const char* s, qsizetype n = -1) {
    return n < 0 ? QByteArray(s) : QByteArray(s, n);
}

TEST(ExportBytes, TextThroughTheCodePageThenCrLf) {
    // The fourth case shows the code page is not a plain copy of the low code points: U+20AC
    // becomes 0x80 while U+0081 stays 0x81.
    const struct {
        QString text;
        QByteArray bytes;
    } cases[] = {
        {QString(), Bytes("\r\n")},
        {QStringLiteral("a\r\n\r\nb\r\n"), Bytes("a\r\n\r\nb\r\n\r\n")},
        {QStringLiteral("lone\rCR and\nLF"), Bytes("lone\rCR and\nLF\r\n")},
        {QString::fromUtf16(u"\u00E9\u20AC\u0081\u00FF"), Bytes("\xE9\x80\x81\xFF\r\n")},
        {QString(QChar(u'\0')) + QChar(u'x'), Bytes("\0x\r\n", 4)},
    };
    for (const auto& c : cases) {
        QByteArray out;
        ASSERT_TRUE(ExportBytes(c.text, out)) << c.text.toStdString();
        EXPECT_EQ(out, c.bytes) << c.text.toStdString();
    }
}

TEST(ExportBytes, RefusesACharacterWithoutAnEightBitCode) {
    QByteArray out;
    CodePageError error;
    EXPECT_FALSE(ExportBytes(QString::fromUtf16(u"ab\u4E2Dc"), out, &error));
    // The unmapped character is at index 2, so the reported position counts from 1.
    EXPECT_EQ(error.position, 3);
    EXPECT_EQ(error.codePoint, char32_t(0x4E2D));
    EXPECT_TRUE(error.Description().contains(QStringLiteral("position 3")));
}

TEST(ImportedText, SplitsAtCrLfAndLoneCrButNotAtLoneLf) {
    // "\r\r\n\nx\r" traces as: the CR ends an empty line, the CR LF ends another, the LF is no
    // break so "\nx" is one line, and the final CR is dropped.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {Bytes("a\r\n\r\nb\r\n\r\n"), QStringLiteral("a\r\nb")},
        {Bytes("one\rtwo\rthree"), QStringLiteral("one\r\ntwo\r\nthree")},
        {Bytes("one\ntwo\n"), QStringLiteral("one\ntwo\n")},
        {Bytes("\r\r\n\nx\r"), QStringLiteral("\nx")},
        {Bytes("a\n\rb"), QStringLiteral("a\n\r\nb")},
        {Bytes(""), QString()},
        {Bytes("\r\n"), QString()},
        {Bytes("\r\n\r\r\n\r"), QString()},
        {Bytes("  \r\n"), QStringLiteral("  ")},
        {Bytes("no end"), QStringLiteral("no end")},
        {Bytes("\0a\0\r\n\x80\xE9", 7), QString::fromUtf16(u"\0a\0\r\n\u20AC\u00E9", 7)},
    };
    // The last case shows that a NUL byte passes through and that 0x80 imports as U+20AC.
    for (const auto& c : cases) EXPECT_EQ(ImportedText(c.bytes), c.text) << c.bytes.toStdString();
}

TEST(ImportedText, ExportThenImportDropsEmptyLinesAndTheFinalBreak) {
    QByteArray file;
    ASSERT_TRUE(ExportBytes(QStringLiteral("a\r\n\r\nb\r\n"), file));
    // Export makes "a\r\n\r\nb\r\n\r\n"; import drops the empty line and the final break, so the
    // empty line is lost.
    EXPECT_EQ(ImportedText(file), QStringLiteral("a\r\nb"));

    // Text without empty lines and with only CR LF breaks comes back unchanged,
    // whatever its 8-bit codes.
    QByteArray all;
    // CR and LF are skipped, so the only break is the CR LF added at 333 and the text has no empty
    // lines.
    for (int i = 0; i < 256; ++i)
        if (i != '\r' && i != '\n') all += char(i);
    const QString text = DecodeCodePage(all) + QStringLiteral("\r\n") + DecodeCodePage(all);
    ASSERT_TRUE(ExportBytes(text, file));
    EXPECT_EQ(ImportedText(file), text);
}

TEST(CommandLinePath, StripsOnlyAPairOfTheSameQuote) {
    // "\"\"\"\"" loses only its outer pair, mismatched quotes stay, and a single quote character
    // has no pair to strip.
    const struct {
        QString argument;
        QString path;
    } cases[] = {
        {QStringLiteral("\"/home/u/my notes.zdl\""), QStringLiteral("/home/u/my notes.zdl")},
        {QStringLiteral("'/home/u/notes.zdl'"), QStringLiteral("/home/u/notes.zdl")},
        {QStringLiteral("/home/u/my notes.zdl"), QStringLiteral("/home/u/my notes.zdl")},
        {QStringLiteral("\"/home/u/x.zdl'"), QStringLiteral("\"/home/u/x.zdl'")},
        {QStringLiteral("'/home/u/x.zdl\""), QStringLiteral("'/home/u/x.zdl\"")},
        {QStringLiteral("\"\"\"\""), QStringLiteral("\"\"")},
        {QStringLiteral("\"\""), QString()},
        {QStringLiteral("''"), QString()},
        {QStringLiteral("\""), QStringLiteral("\"")},
        {QStringLiteral("a"), QStringLiteral("a")},
        {QStringLiteral("ab"), QStringLiteral("ab")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommandLinePath(c.argument), c.path) << c.argument.toStdString();
}

TEST(LogFileBytes, LogTextThenCrLfWithQuestionMarksForForeignCharacters) {
    EXPECT_EQ(LogFileBytes(QString()), Bytes("\r\n"));
    // The emoji is one code point made of two UTF-16 units and becomes a single ?, while the euro
    // sign maps to 0x80 and the CR LF inside the text is kept before the added one.
    EXPECT_EQ(LogFileBytes(QString::fromUtf16(u"x\u4E2Dy\U0001F600z\u20AC\r\n")),
              Bytes("x?y?z\x80\r\n\r\n"));
}

}  // namespace
}  // namespace zandrel
