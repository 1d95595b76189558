/*
 * Checks how the log reaches disk, both through the Save Log menu with a file dialog answered by
 * the fixture and through the log.dat file written at exit. The saved bytes are the log in Latin-1
 * plus a trailing CRLF, so each block ends in an empty line, and characters outside Latin-1 become
 * question marks. A failed save shows one message naming the path and adds an ERROR entry to the
 * log, leaving any existing file unchanged. AppendLogBlock is also tested directly with a scripted
 * writer to pin down its single recovery. On a failed append it recreates the file with an empty
 * line and appends once more.
 */
#include "logfiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

#include "fileio.h"
#include "frmMain.h"
#include "logformat.h"
#include "mLoad.h"
#include "store.h"
#include "support/appfixture.h"

namespace zandrel::test {
namespace {

// Encodes text one byte per character, as the saved files are expected to be, so expected bytes
// can be built from the log text.
QByteArray Latin(const QString& s) {
    return s.toLatin1();
}

class SaveLogTest : public AppFixture {
protected:
    // Every save test needs a running main window, so one is started before each test body and
    // kept in m.
    void SetUp() override { m = &StartProgram(); }
    // Queues the answer for the next file dialog, where nullopt means the user cancelled, and then
    // fires the Save Log menu item that asks for it.
    void SaveLogAs(const std::optional<QString>& answer) {
        dialogs.answers.push_back(answer);
        m->mnuSL->trigger();
    }
    frmMain* m = nullptr;
};

TEST_F(SaveLogTest, CancelledDialogWritesAndLogsNothing) {
    // An earlier name on the dialog state shows that it is cleared rather than proposed, and that
    // a cancelled save does not write to it.
    m->cd.fileName = Path(QStringLiteral("earlier.log"));
    const QString before = Log();
    SaveLogAs(std::nullopt);
    ASSERT_EQ(dialogs.fileCalls.size(), 1u);
    EXPECT_TRUE(dialogs.fileCalls[0].save);
    EXPECT_EQ(dialogs.fileCalls[0].proposedName, QString());  // the name is cleared first
    EXPECT_EQ(dialogs.fileCalls[0].filter, QStringLiteral("All Files (*.*)|*.*"));
    EXPECT_EQ(Log(), before);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("earlier.log"))));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SaveLogTest, ReplacesAFileWithTheLogAndThenLogsTheSave) {
    const QString file = Path(QStringLiteral("saved.log"));
    // A 5000-byte file, longer than the log, shows that the save replaces the contents rather than
    // overwriting only a prefix.
    WriteAll(file, QByteArray(5000, 'o'));
    const QString before = Log();
    SaveLogAs(file);
    // The file holds the log as it stood before the save, because the Saved Log entry is added
    // only after writing; it is in the log but not in the file.
    EXPECT_EQ(ReadAll(file), Latin(before + QStringLiteral("\r\n")));
    EXPECT_TRUE(ReadAll(file).endsWith("Waiting For Input\r\n\r\n"));
    EXPECT_EQ(Log(), before + Entry(QStringLiteral("Saved Log To ") + file));
}

TEST_F(SaveLogTest, SavingTwiceWritesTheFirstSaveEntryOnly) {
    const QString file = Path(QStringLiteral("twice.log"));
    SaveLogAs(file);
    SaveLogAs(file);
    const QByteArray saved = ReadAll(file);
    EXPECT_EQ(saved.count("Saved Log To "), 1);
    EXPECT_EQ(Log().count(QStringLiteral("Saved Log To ")), 2);
    // The second save writes everything up to its own entry. That is the whole log minus its last
    // entry plus the closing CRLF, so the file holds the first save's entry only.
    EXPECT_EQ(saved, Latin(Log().left(Log().size() -
                                      Entry(QStringLiteral("Saved Log To ") + file).size()) +
                           QStringLiteral("\r\n")));
}

TEST_F(SaveLogTest, CharactersWithoutAnEightBitCodeAreSavedAsQuestionMarks) {
    m->AddLog(QString::fromUtf16(u"Imported data from '/home/u/\u4E2D\u6587 caf\u00E9.txt'"));
    const QString file = Path(QStringLiteral("foreign.log"));
    SaveLogAs(file);
    // Each of the two characters outside Latin-1 becomes one '?', while é keeps its single Latin-1
    // byte 0xE9.
    EXPECT_TRUE(ReadAll(file).contains("'/home/u/?? caf\xE9.txt'\r\n"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SaveLogTest, UnwritableTargetIsReportedAndLeftAsItWas) {
    const QString plain = Path(QStringLiteral("plain"));
    WriteAll(plain, "not a folder");
    QDir(tmp.path()).mkdir(QStringLiteral("folder"));
    QDir(tmp.path()).mkdir(QStringLiteral("ro"));
    const QString roFile = Path(QStringLiteral("ro/old.log"));
    WriteAll(roFile, "old log");
    QFile::setPermissions(Path(QStringLiteral("ro")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // There are four unwritable targets: a file under a plain file, a folder itself, an existing
    // file in a read-only folder, and a new file in that folder. The last two rely on permissions
    // that root ignores.
    const struct {
        QString path;
        bool needsNonRoot;
    } cases[] = {
        {plain + QStringLiteral("/x.log"), false},
        {Path(QStringLiteral("folder")), false},
        {roFile, true},
        {Path(QStringLiteral("ro/new.log")), true},
    };
    for (const auto& c : cases) {
        if (c.needsNonRoot && RunningAsRoot()) continue;  // root writes anywhere
        // Messages are cleared for each case so the count checks this save alone.
        dialogs.messages.clear();
        const QString before = Log();
        SaveLogAs(c.path);
        ASSERT_EQ(dialogs.messages.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(dialogs.messages.front().contains(c.path));
        // The log entry repeats the shown message after the ERROR prefix.
        EXPECT_EQ(Log(),
                  before + Entry(QStringLiteral("ERROR !!! --- ") + dialogs.messages.front()));
    }
    EXPECT_EQ(ReadAll(plain), QByteArray("not a folder"));
    EXPECT_EQ(ReadAll(roFile), QByteArray("old log"));
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ro/new.log"))));
    // Gives the owner write permission back on the folder the read-only cases locked.
    QFile::setPermissions(Path(QStringLiteral("ro")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Runs of the program over one program folder and settings file.
class LogDatTest : public AppFixture {
protected:
    // log.dat sits in the program folder unless the install is marked as a package, which the last
    // LogDat test covers.
    QString LogDat() const { return env.programDir + QStringLiteral("/log.dat"); }

    // Starts a program with the setting "Log", lets `during` act on it, closes its
    // window and returns the log it had at exit.
    QString Run(const char* logSetting, const std::function<void(AppContext&)>& during = {}) {
        // The Log setting is written before the context is built, so the new run reads it at
        // start-up.
        Store().WriteSetting(QStringLiteral("Log"), QString::fromLatin1(logSetting));
        SeedNoPassword();
        AppContext app(dialogs, env);
        app.now = &FixedNow;
        EXPECT_TRUE(Main(app));
        // during runs after start-up and before Exit, so any flag it changes is what the exit step
        // sees.
        if (during) during(app);
        frmMain& main = app.MainForm();
        main.mnuExit->trigger();
        EXPECT_TRUE(app.Ended());
        // The log is read after Exit so that it includes the termination entry that also goes into
        // log.dat.
        return main.LogText();
    }
};

TEST_F(LogDatTest, FirstExitSaveCreatesTheFile) {
    const QString log = Run("1");
    // log.dat did not exist before, so the first exit creates it with exactly this run's log and
    // its empty line.
    EXPECT_EQ(ReadAll(LogDat()), Latin(log + QStringLiteral("\r\n")));
    EXPECT_TRUE(ReadAll(LogDat()).endsWith("Zandrel Terminated Successfully\r\n\r\n"));
}

TEST_F(LogDatTest, RunsAppendInOrderEachFollowedByAnEmptyLine) {
    const QString first =
        Run("1", [](AppContext& app) { app.AddLog(QStringLiteral("first run")); });
    const QString second =
        Run("1", [](AppContext& app) { app.AddLog(QStringLiteral("second run")); });
    // Each run appends its own log plus CRLF, so the runs appear in order, separated by an empty
    // line.
    EXPECT_EQ(ReadAll(LogDat()),
              Latin(first + QStringLiteral("\r\n") + second + QStringLiteral("\r\n")));
}

TEST_F(LogDatTest, TheFlagAtExitDecides) {
    // The stored Log setting only seeds the flag; the file is written only when AutoSaveLog is
    // true at exit, whichever way it got there.
    Run("1", [](AppContext& app) { app.flags.AutoSaveLog = false; });
    EXPECT_FALSE(QFile::exists(LogDat()));
    Run("0");
    EXPECT_FALSE(QFile::exists(LogDat()));
    const QString log = Run("0", [](AppContext& app) { app.flags.AutoSaveLog = true; });
    EXPECT_EQ(ReadAll(LogDat()), Latin(log + QStringLiteral("\r\n")));
}

TEST_F(LogDatTest, UnwritableLogDatStillEndsTheProgram) {
    // A folder where log.dat should be: the append and the recovery both fail.
    QDir(env.programDir).mkdir(QStringLiteral("log.dat"));
    // Even with log.dat a folder, the run must end normally and show no message.
    Run("1");
    EXPECT_TRUE(QFileInfo(LogDat()).isDir());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    if (!RunningAsRoot()) {  // root writes into any folder
        QDir(env.programDir).rmdir(QStringLiteral("log.dat"));
        // A read-only program folder blocks creating log.dat at all.
        QFile::setPermissions(env.programDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Run("1");
        EXPECT_FALSE(QFile::exists(LogDat()));
        QFile::setPermissions(env.programDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
    }
}

TEST_F(LogDatTest, PackageInstallKeepsItInTheUsersDataFolder) {
    // An empty marker file in the program folder moves log.dat into the user's data folder.
    WriteAll(env.programDir + QStringLiteral("/installed-by-package"), "");
    const QString userLogDat = env.dataHome + QStringLiteral("/Zandrel/log.dat");
    const QString first = Run("1");
    const QString second = Run("1");
    // Same rules as beside the program: one block per run, each with an empty line.
    EXPECT_EQ(ReadAll(userLogDat),
              Latin(first + QStringLiteral("\r\n") + second + QStringLiteral("\r\n")));
    EXPECT_FALSE(QFile::exists(LogDat()));
    Run("0");
    // With Log = 0 the third run adds nothing, so the size stays at both logs plus two CRLFs,
    // which is 4 bytes more.
    EXPECT_EQ(ReadAll(userLogDat).size(), Latin(first + second).size() + 4);
}

// Each case lists what successive writer calls return; the writer records its bytes and recreate
// flag. For example, {false, true, true} fails the append, recreates with CRLF and appends the
// block again, making 3 calls and returning true. {false, false} stops after the failed recreate,
// with 2 calls and false.
TEST(AppendLogBlock, RecoversOnceByStartingTheFileAgain) {
    struct Call {
        QByteArray bytes;
        bool recreate;
    };
    const struct {
        const char* name;
        std::vector<bool> results;  // what each write returns, in order
        std::size_t calls;
        bool written;
    } cases[] = {
        {"append works", {true}, 1, true},
        {"recovered", {false, true, true}, 3, true},
        {"recreate fails", {false, false}, 2, false},
        {"second append fails", {false, true, false}, 3, false},
    };
    for (const auto& c : cases) {
        std::vector<Call> calls;
        const bool written =
            AppendLogBlock(QStringLiteral("/x/log.dat"), "block\r\n",
                           [&](const QString& path, const QByteArray& bytes, bool recreate) {
                               EXPECT_EQ(path, QStringLiteral("/x/log.dat"));
                               calls.push_back({bytes, recreate});
                               // The call just recorded picks its scripted result by position.
                               return c.results[calls.size() - 1];
                           });
        EXPECT_EQ(written, c.written) << c.name;
        ASSERT_EQ(calls.size(), c.calls) << c.name;
        EXPECT_EQ(calls[0].bytes, QByteArray("block\r\n"));
        EXPECT_FALSE(calls[0].recreate);
        if (c.calls > 1) {
            EXPECT_EQ(calls[1].bytes, QByteArray("\r\n")) << c.name;
            EXPECT_TRUE(calls[1].recreate) << c.name;
        }
        if (c.calls > 2) {
            EXPECT_EQ(calls[2].bytes, QByteArray("block\r\n")) << c.name;
            EXPECT_FALSE(calls[2].recreate) << c.name;
        }
    }
}

TEST_F(LogDatTest, AfterRecoveryTheFileHoldsAnEmptyLineAndTheBlock) {
    // The first append fails as it would on a damaged file; the rest reach the disk.
    WriteAll(LogDat(), "older runs\r\n\r\n");
    bool firstAppend = true;
    EXPECT_TRUE(AppendLogBlock(LogDat(), "block\r\n",
                               [&](const QString& p, const QByteArray& b, bool recreate) {
                                   // exchange returns true only on the first call, so only the
                                   // first append fails.
                                   if (std::exchange(firstAppend, false)) return false;
                                   return recreate ? RecreateFile(p, b) : AppendToFile(p, b);
                               }));
    // The recreate wrote a lone CRLF and the block was appended after it; the older runs are gone.
    EXPECT_EQ(ReadAll(LogDat()), QByteArray("\r\nblock\r\n"));
}

}  // namespace
}  // namespace zandrel::test
