#include <QFile>
#include <QFileDevice>

#include "codepage.h"
#include "support/appfixture.h"

namespace zandrel::test {
namespace {

class StoreTest : public AppFixture {};

TEST_F(StoreTest, AbsentKeysReadEmptyAndWritesReplace) {
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("First")), QString());
    Store().WriteSetting(QStringLiteral("First"), QStringLiteral("No"));
    Store().WriteSetting(QStringLiteral("First"), QStringLiteral("Again"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("First")), QStringLiteral("Again"));
    // Another store on the same file sees it: values persist.
    EXPECT_EQ(SettingsStore(env.settingsFile).ReadSetting(QStringLiteral("First")), QStringLiteral("Again"));
}

TEST_F(StoreTest, EveryEightBitCharacterSurvives) {
    QString all;
    for (int i = 0; i < 256; ++i) all += CodeToChar(std::uint8_t(i));
    const QString tricky[] = {all, QStringLiteral("a, b"), QStringLiteral("@Variant(x)"),
                              QStringLiteral(" lead and trail "), QStringLiteral("\"quoted\""),
                              QStringLiteral(";#=[]\\"), QStringLiteral("&H00C0FFC0&")};
    for (const QString& value : tricky) {
        Store().WriteSetting(QStringLiteral("Access"), value);
        EXPECT_EQ(SettingsStore(env.settingsFile).ReadSetting(QStringLiteral("Access")), value);
    }
}

TEST_F(StoreTest, UnwritableOrGarbledStoreDoesNotCrash) {
    static const char garbled[] = "[Settings]\nLog=\x01\xff\xfe,,\"\nI-Color=@Variant(\\0\\0\nbroken line\n\0\0";
    WriteAll(env.settingsFile, QByteArray(garbled, sizeof garbled - 1));
    (void)Store().ReadSetting(QStringLiteral("Log"));
    (void)Store().ReadSetting(QStringLiteral("I-Color"));
    SettingsStore nowhere(QStringLiteral("/proc/zandrel-no-such-dir/Zandrel.conf"));
    EXPECT_FALSE(nowhere.WriteSetting(QStringLiteral("Log"), QStringLiteral("1")));
    EXPECT_EQ(nowhere.ReadSetting(QStringLiteral("Log")), QString());
}

}  // namespace
}  // namespace zandrel::test
