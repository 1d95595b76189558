/*
 * Tests the settings store that AppFixture hands out through Store(). The tests cover absent keys,
 * values that must round-trip, hand-written lines that a program write must leave byte for byte,
 * and files the store must neither read nor write: damaged stores, special files and writes that
 * fail. Most checks read the file again in two ways, through a new SettingsStore on the same path
 * and through ReadAll, so they cover what the store returns and what stays on disk. A second
 * SettingsStore opened on env.settingsFile shows what a later start of the program would read.
 */
#include <sys/stat.h>

#include <QFile>
#include <QFileDevice>
#include <QSettings>

#include "codepage.h"
#include "lockrecord.h"
#include "support/appfixture.h"
#include "support/unwritable.h"

namespace zandrel::test {
namespace {

// Adds nothing to AppFixture; the store, the env paths and the file helpers all come from it.
class StoreTest : public AppFixture {};

TEST_F(StoreTest, AbsentKeysReadEmptyAndWritesReplace) {
    // An absent key reads as an empty string rather than failing.
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("First")), QString());
    Store().WriteSetting(QStringLiteral("First"), QStringLiteral("No"));
    // The second write with the same key replaces the value instead of adding another entry, so
    // the read below gets the later one.
    Store().WriteSetting(QStringLiteral("First"), QStringLiteral("Again"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("First")), QStringLiteral("Again"));
    // Another store on the same file sees it: values persist.
    EXPECT_EQ(SettingsStore(env.settingsFile).ReadSetting(QStringLiteral("First")),
              QStringLiteral("Again"));
}

TEST_F(StoreTest, EveryEightBitCharacterSurvives) {
    QString all;
    // CodeToChar maps each byte 0 to 255 to one character, so `all` holds 256 characters, the
    // control codes and NUL among them.
    for (int i = 0; i < 256; ++i) all += CodeToChar(std::uint8_t(i));
    const QString tricky[] = {all,
                              QStringLiteral("a, b"),
                              QStringLiteral("@Variant(x)"),
                              QStringLiteral(" lead and trail "),
                              QStringLiteral("\"quoted\""),
                              QStringLiteral(";#=[]\\"),
                              QStringLiteral("&H00C0FFC0&")};
    for (const QString& value : tricky) {
        Store().WriteSetting(QStringLiteral("Access"), value);
        // The read goes through a new store, so the value must come from the file and not from
        // anything Store() keeps in memory.
        EXPECT_EQ(SettingsStore(env.settingsFile).ReadSetting(QStringLiteral("Access")), value);
    }
}

TEST_F(StoreTest, UnwritableOrGarbledStoreDoesNotCrash) {
    // The file mixes control and high bytes, a dangling quote, an unfinished @Variant( value, a
    // line without '=' and NUL bytes; the test passes if the reads below return at all.
    static const char garbled[] =
        "[Settings]\nLog=\x01\xff\xfe,,\"\nI-Color=@Variant(\\0\\0\nbroken line\n\0\0";
    // sizeof counts the terminating NUL that the literal adds, so -1 drops it while the two NULs
    // written in the text stay.
    WriteAll(env.settingsFile, QByteArray(garbled, sizeof garbled - 1));
    (void)Store().ReadSetting(QStringLiteral("Log"));
    (void)Store().ReadSetting(QStringLiteral("I-Color"));
    // A directory under /proc that does not exist and cannot be made, so every write to this path
    // fails.
    SettingsStore nowhere(QStringLiteral("/proc/zandrel-no-such-dir/Zandrel.conf"));
    // WriteSetting reports the failure through its bool result, and the read after it finds no
    // file and gives empty.
    EXPECT_FALSE(nowhere.WriteSetting(QStringLiteral("Log"), QStringLiteral("1")));
    EXPECT_EQ(nowhere.ReadSetting(QStringLiteral("Log")), QString());
}

// Hand-written store files: what the program reads from each, and that a program
// write leaves every other line as the person wrote it.
TEST_F(StoreTest, HandWrittenLinesReadExactlyAsWritten) {
    // CR and LF are left out because either one would end the line and cut the value in two.
    QByteArray everyByte;  // every code but the two that end a line, as raw bytes
    QString everyChar;
    for (int b = 0; b < 256; ++b) {
        if (b == '\n' || b == '\r') continue;
        everyByte += char(b);
        // everyChar is what everyByte must read as: each raw byte taken through CodeToChar.
        everyChar += CodeToChar(std::uint8_t(b));
    }
    // A hash record full of $, = and , signs, written without quotes.
    const QByteArray hash =
        "$argon2id$v=19$m=65536,t=2,p=1$c2FsdHNhbHRzYWx0$aGFzaGhhc2hoYXNoaGFzaA";
    // Each case is one line as a person might type it, with the key and value it must read as.
    const struct {
        const char* name;
        QByteArray line;  // under [Settings]
        QString key;
        QString value;
    } cases[] = {
        {"unquoted Argon2id record", "Access=" + hash, QStringLiteral("Access"),
         QString::fromLatin1(hash)},
        {"commas, $, =, ; and blanks", "Path=/opt/a, b; c=d $HOME  e", QStringLiteral("Path"),
         QStringLiteral("/opt/a, b; c=d $HOME  e")},
        {"backslashes, one at the end too", "Path=C:\\Apps\\Zandrel\\", QStringLiteral("Path"),
         QStringLiteral("C:\\Apps\\Zandrel\\")},
        {"blanks around the = sign", "  I-Color  =  255  ", QStringLiteral("I-Color"),
         QStringLiteral("255")},
        {"a key as a person writes it", "Mask Key=1", QStringLiteral("Mask Key"),
         QStringLiteral("1")},
        {"a key as Qt writes it", "Mask%20Key=2", QStringLiteral("Mask Key"), QStringLiteral("2")},
        {"quotes inside", "Path=say \"hi\" and \"bye", QStringLiteral("Path"),
         QStringLiteral("say \"hi\" and \"bye")},
        {"quoted value with Qt escapes", "Path=\"a, b\\\\c\\x41\"", QStringLiteral("Path"),
         QStringLiteral("a, b\\cA")},
        {"UTF-8 text", "Path=/home/j\xC3\xBCrgen/\xE4\xB8\xAD", QStringLiteral("Path"),
         QStringLiteral("/home/j\u00FCrgen/\u4E2D")},
        {"every 8-bit code as a raw byte", "Access=" + everyByte, QStringLiteral("Access"),
         everyChar},
        {"every 8-bit character in UTF-8", "Access=" + everyChar.toUtf8(), QStringLiteral("Access"),
         everyChar},
        {"400 nines", "I-Color=" + QByteArray(400, '9'), QStringLiteral("I-Color"),
         QString(400, u'9')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CR LF endings, a comment line and keys before and after the case line, so the check at
        // 109 shows whether any of them changed.
        const QByteArray file =
            "; written by hand\r\n[Settings]\r\nFirst=No\r\n" + c.line + "\r\nLog=1\r\n";
        WriteAll(env.settingsFile, file);
        // ASSERT ends this case at once if the file is rejected, since none of the value checks
        // would mean anything.
        ASSERT_TRUE(Store().Readable());
        EXPECT_EQ(Store().ReadSetting(c.key), c.value);
        EXPECT_EQ(Store().ReadSetting(QStringLiteral("Log")), QStringLiteral("1"));

        // A write of another key leaves this line, and every other, byte for byte.
        ASSERT_TRUE(Store().WriteSetting(QStringLiteral("ToFile"), QStringLiteral("1")));
        const QByteArray after = ReadAll(env.settingsFile);
        // The new key is added after the last line with the same CR LF ending, and no other byte
        // of the file is rewritten.
        EXPECT_EQ(after, file + "ToFile=1\r\n");
        EXPECT_EQ(Store().ReadSetting(c.key), c.value);

        // Written by the program, the same value reads back the same, in this
        // reader and in Qt's.
        ASSERT_TRUE(Store().WriteSetting(c.key, c.value));
        EXPECT_EQ(Store().ReadSetting(c.key), c.value);
        // QSettings reads the same file; its keys sit under the Settings group, hence the
        // "Settings/" prefix at 118.
        QSettings qt(env.settingsFile, QSettings::IniFormat);
        EXPECT_EQ(qt.status(), QSettings::NoError);
        EXPECT_EQ(qt.value(QStringLiteral("Settings/") + c.key).toString(), c.value);
    }
}

// Store files that cannot be read as a whole: they read as empty and are never
// written, so the user can still repair them.
TEST_F(StoreTest, DamagedStoresAreNeverWritten) {
    // The intact part reads fine on its own, so in each case the damage added to it is what makes
    // the file unreadable.
    const QByteArray intact =
        "[Settings]\nAccess=" + NoPasswordRecord().toLatin1() + "\nFirst=No\nI-Color=255\n";
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a stray quote first", "x\"y\n" + intact},
        {"random bytes first", QByteArray("\x8f\x02\xfe\xc1\x00\x7f", 6) + "\n" + intact},
        {"an unclosed section", "[Settings\n" + intact},
        {"a line without a key", intact + "just words\n"},
        {"a lone CR splitting a line", intact + "Log=1\rToFile\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteAll(env.settingsFile, c.bytes);
        QString why;
        // Readable also fills `why` with a reason, which must not be empty.
        EXPECT_FALSE(Store().Readable(&why));
        EXPECT_FALSE(why.isEmpty());
        // Keys from the intact part read empty too: the whole file is rejected, not only the
        // damaged line.
        EXPECT_EQ(Store().ReadSetting(QStringLiteral("Access")), QString());
        EXPECT_EQ(Store().ReadSetting(QStringLiteral("I-Color")), QString());
        EXPECT_FALSE(Store().WriteSetting(QStringLiteral("First"), QStringLiteral("No")));
        // The failure text names the file, so the user knows which file to repair.
        EXPECT_TRUE(Store().WriteFailure().contains(env.settingsFile));

        // The refused write left every byte of the damaged file as it was.
        EXPECT_EQ(ReadAll(env.settingsFile), c.bytes);
    }
}

TEST_F(StoreTest, SpecialFilesAreNoStore) {
    // A directory and a character device: neither is a regular file, so the store must refuse
    // both.
    for (const QString& path : {env.configDir, QStringLiteral("/dev/null")}) {
        SettingsStore s(path);
        EXPECT_FALSE(s.Readable()) << path.toStdString();
        EXPECT_EQ(s.ReadSetting(QStringLiteral("Access")), QString());
        EXPECT_FALSE(s.WriteSetting(QStringLiteral("Access"), QStringLiteral("x")));
    }
    const QString fifo = Path(QStringLiteral("fifo.conf"));
    // mkfifo returns 0 on success; the test cannot go on without the pipe, hence ASSERT.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    SettingsStore s(fifo);
    EXPECT_FALSE(s.Readable());  // and does not wait for a writer
    EXPECT_FALSE(s.WriteSetting(QStringLiteral("Access"), QStringLiteral("x")));
}

// A read returns what the file holds, also after a write that failed.
TEST_F(StoreTest, FailedWriteLeavesNothingBehindInTheProgram) {
    // This first write makes sure the file exists and holds Log=0 to compare against.
    Store().WriteSetting(QStringLiteral("Log"), QStringLiteral("0"));
    const QByteArray before = ReadAll(env.settingsFile);
    {
        // The write runs while `limit` is in scope, and the test expects it to fail; the block
        // ends before the checks below run.
        FileSizeLimit limit;
        EXPECT_FALSE(
            Store().WriteSetting(QStringLiteral("Log"), QStringLiteral("1") + QString(100, u'1')));
    }
    EXPECT_TRUE(Store().WriteFailure().contains(env.settingsFile));
    // The read still gives 0, so the store kept no value from the write that failed.
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("Log")), QStringLiteral("0"));
    EXPECT_EQ(ReadAll(env.settingsFile), before);
    // The settings file is the only entry left in the folder, so the failed write left no
    // temporary or backup file behind.
    EXPECT_EQ(FolderEntries(env.configDir), QStringList{QStringLiteral("Zandrel.conf")});
}

}  // namespace
}  // namespace zandrel::test
