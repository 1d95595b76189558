/*
 * Tests a single-byte code page conversion in both directions. Every one of the 256 bytes must
 * decode to one character and encode back to the same byte. Fixed byte and character pairs are
 * checked in both directions, including bytes that 1252 leaves unassigned, which map to the C1
 * control of the same number. A character with no byte must make encoding fail and report the
 * character's 1-based position and its full code point, including one above the 16-bit range.
 */
#include "codepage.h"

#include <gtest/gtest.h>

namespace zandrel {
namespace {

TEST(CodePage, EveryByteMapsToOneCharacterAndBack) {
    QByteArray all(256, '\0');
    // The array holds each byte value once, in ascending order, so a failed round trip shows in
    // which byte differs.
    for (int i = 0; i < 256; ++i) all[i] = char(i);
    const QString text = DecodeCodePage(all);
    ASSERT_EQ(text.size(), 256);
    QByteArray back;
    ASSERT_TRUE(EncodeCodePage(text, back));
    EXPECT_EQ(back, all);
    // This checks the single-character functions over the same range, independently of the
    // whole-array functions above.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(CharToCode(CodeToChar(std::uint8_t(i))), i) << i;
}

TEST(CodePage, WindowsCharactersAndUnassignedBytes) {
    const struct {
        int code;
        char16_t ch;
    } cases[] = {
        {0x41, u'A'},      {0x80, u'\u20AC'}, {0x81, u'\u0081'}, {0x8D, u'\u008D'},
        {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'}, {0x92, u'\u2019'},
        {0x9F, u'\u0178'}, {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
    };
    // Each pair is checked both ways: the byte decodes to the character, and the character encodes
    // back to that byte.
    for (const auto& c : cases) {
        EXPECT_EQ(CodeToChar(std::uint8_t(c.code)), QChar(c.ch)) << c.code;
        EXPECT_EQ(CharToCode(QChar(c.ch)), c.code) << c.code;
    }
}

TEST(CodePage, CharactersWithoutCodeAreNamedWithTheirPosition) {
    const struct {
        QString text;
        qsizetype position;
        char32_t codePoint;
    } cases[] = {
        {QStringLiteral("ab\u4E2Dc"), 3, 0x4E2D},
        {QStringLiteral("\U0001F600x\u4E2D"), 1, 0x1F600},
        // A surrogate pair counts as one character for the positions after it.
        {QStringLiteral("\U0001F600\u0100"), 1, 0x1F600},
        {QStringLiteral("a\u0100"), 2, 0x100},
        {QStringLiteral("\u0080"), 1, 0x80},  // a C1 control that 1252 gives to the euro
    };
    // Each text is checked only for the first character that has no byte, even when later
    // characters would also fail.
    for (const auto& c : cases) {
        QByteArray out;
        CodePageError error;
        EXPECT_FALSE(EncodeCodePage(c.text, out, &error));
        EXPECT_EQ(error.position, c.position);
        EXPECT_EQ(error.codePoint, c.codePoint);
        // The description must include the same 1-based position as the field, so a user can find
        // the character in the text.
        EXPECT_TRUE(error.Description().contains(QStringLiteral("position %1").arg(c.position)))
            << error.Description().toStdString();
    }
}

}  // namespace
}  // namespace zandrel
