#include "lockrecord.h"

#include <gtest/gtest.h>

#include "codepage.h"
#include "shifttext.h"

namespace zandrel {
namespace {

// The older form of a password record: every code lowered by the offset.
QString ShiftedRecord(const QString& password) {
    const ShiftResult r = ShiftCodes(password, -kScrambleOffset);
    EXPECT_TRUE(r.ok) << password.toStdString();
    return r.text;
}

QString Hashed(const QString& password) {
    QString record;
    QString error;
    EXPECT_TRUE(HashPasswordRecord(password, record, &error)) << error.toStdString();
    return record;
}

TEST(LockRecord, NoPasswordRecordIsTheMarkerRaisedByTheOffset) {
    EXPECT_EQ(kScrambleOffset, 9);
    EXPECT_EQ(NoPasswordRecord(), QStringLiteral("~yhxynw*"));
    EXPECT_EQ(LockStateOf(NoPasswordRecord()), LockState::NoPassword);
}

TEST(LockRecord, StateOfEveryKindOfRecord) {
    // The marker raised by twice the offset, stored in the older form, decodes to
    // the marker: the older form cannot tell that password from no password.
    QString markerPlusTwice;
    for (QChar c : kNoPasswordMarker)
        markerPlusTwice += CodeToChar(std::uint8_t(CharToCode(c) + 2 * kScrambleOffset));
    const struct {
        QString record;
        LockState state;
    } cases[] = {
        {QString(), LockState::Missing},
        {NoPasswordRecord(), LockState::NoPassword},
        {ShiftedRecord(QStringLiteral("secret")), LockState::PasswordSet},
        {ShiftedRecord(markerPlusTwice), LockState::NoPassword},
        // A password equal to the marker is a password like any other.
        {ShiftedRecord(kNoPasswordMarker), LockState::PasswordSet},
        // Codes below the offset cannot be decoded: not the marker.
        {QStringLiteral("\x01\x02"), LockState::PasswordSet},
        {QStringLiteral("~yhxynw* "), LockState::PasswordSet},
        {QStringLiteral("\u4E2D"), LockState::PasswordSet},
        {QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"), LockState::PasswordSet},
    };
    for (const auto& c : cases) EXPECT_EQ(LockStateOf(c.record), c.state) << c.record.toStdString();
}

TEST(LockRecord, HashRecordVerifiesOnlyTheSamePassword) {
    const QString record = Hashed(QStringLiteral("Open Sesame"));
    EXPECT_TRUE(IsHashRecord(record));
    EXPECT_TRUE(record.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(record.contains(QStringLiteral("Sesame")));
    EXPECT_EQ(LockStateOf(record), LockState::PasswordSet);
    EXPECT_TRUE(VerifyPassword(record, QStringLiteral("Open Sesame")));
    for (const QString& wrong : {QStringLiteral("open sesame"), QStringLiteral("Open Sesame "),
                                 QStringLiteral("Open Sesam"), QString()})
        EXPECT_FALSE(VerifyPassword(record, wrong)) << wrong.toStdString();
    // A fresh salt each time: the same password never gives the same record.
    EXPECT_NE(Hashed(QStringLiteral("Open Sesame")), record);
}

TEST(LockRecord, AnyCharacterCanBePartOfAPassword) {
    QString low;
    for (int i = 1; i < 32; ++i) low += CodeToChar(std::uint8_t(i));
    const QString passwords[] = {low, QStringLiteral("\u00E9t\u00E9 \u20AC"),
                                 QStringLiteral("\u4E2D\u6587"), QStringLiteral("\U0001F511 key"),
                                 kNoPasswordMarker};
    for (const QString& p : passwords) {
        const QString record = Hashed(p);
        EXPECT_EQ(LockStateOf(record), LockState::PasswordSet);
        EXPECT_TRUE(VerifyPassword(record, p));
    }
    // Characters with an 8-bit code and characters without one never share bytes:
    // "\u4E2D" is E4 B8 AD in UTF-8, which are also the codes of these three.
    EXPECT_FALSE(
        VerifyPassword(Hashed(QStringLiteral("\u4E2D")), QStringLiteral("\u00E4\u00B8\u00AD")));
}

TEST(LockRecord, OlderShiftedRecordStillVerifies) {
    const QString record = ShiftedRecord(QStringLiteral("Secret1"));
    EXPECT_FALSE(IsHashRecord(record));
    EXPECT_TRUE(VerifyPassword(record, QStringLiteral("Secret1")));
    const QString wrong[] = {QStringLiteral("secret1"), QStringLiteral("Secret"),
                             QStringLiteral("Secret12"), QString()};
    for (const QString& w : wrong) EXPECT_FALSE(VerifyPassword(record, w)) << w.toStdString();
    // Every printable character survives the older form.
    QString printable;
    for (int c = 32; c < 127; ++c) printable += QChar(c);
    EXPECT_TRUE(VerifyPassword(ShiftedRecord(printable), printable));
}

TEST(LockRecord, RecordsThatHoldNoUsablePasswordNeverVerify) {
    const QString records[] = {
        QString(),
        // Raised above 255 by the decode.
        QStringLiteral("\u00FF\u00FA"),
        // Not in the code page at all.
        QStringLiteral("\u4E2D"),
        // A damaged or foreign hash text.
        QStringLiteral("$argon2id$"),
        QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA"),
        QStringLiteral("$argon2id$") + QString(4000, u'A'),
    };
    for (const QString& r : records) {
        EXPECT_FALSE(VerifyPassword(r, QString())) << r.left(60).toStdString();
        EXPECT_FALSE(VerifyPassword(r, QStringLiteral("x"))) << r.left(60).toStdString();
    }
}

}  // namespace
}  // namespace zandrel
