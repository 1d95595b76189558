/*
 * Tests the main window's File tab: browsing for paths, the ordered emptiness checks, file runs of
 * crypt and decrypt, cancelling, failures, output truncation, password handling, closing mid-run,
 * the duration clock and drag and drop. Every test starts the program through FileTabTest, which
 * builds on AppFixture, selects tab 1 and fills the input, output and key boxes. It then clicks a
 * button and checks the files against ByteWiseRc4, the log against text rebuilt by StartBlock and
 * EndBlock, the messages recorded by the fixture's dialogs and the folder's entries. A run
 * finishes inside the click, so DuringRun and timers are the only way to observe or disturb one
 * while it is going.
 */
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QAction>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "frmMain.h"
#include "logformat.h"
#include "textbox.h"
#include "support/appfixture.h"
#include "support/bytewise.h"

namespace zandrel::test {
namespace {

// The fixture pins the clock, so every START TIME and END TIME line carries this same date, a tab,
// then the time, and whole log texts can be compared exactly.
const QString kBlockStamp = LogDate(AppFixture::FixedNow()) + u'\t' + LogTime(AppFixture::FixedNow());

// Fills n bytes that are not periodic at 256: for example k = 1 gives 131, and k = 512 gives
// (67072 XOR 1), whose low byte is 1. The k >> 9 term changes the sequence every 512 bytes, so a
// lost, repeated or swapped block shows in the output.
QByteArray Pattern(qsizetype n) {
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype k = 0; k < n; ++k) b[k] = char((k * 131) ^ (k >> 9));
    return b;
}

// What the File tab's controls show in one phase of a run.
struct Phase {
    // Each flag summarises one control group. runButtons needs both File-tab crypt and decrypt
    // buttons enabled, browseButtons needs both browse buttons, and progressShown needs both the
    // bar and its label.
    bool runButtons, browseButtons, cancelShown, timerOn, hourglass, progressShown;
    // The defaulted equality lets EXPECT_EQ compare a whole snapshot at once. The operator<< below
    // prints the six flags when such a check fails.
    bool operator==(const Phase&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Phase& p) {
    return os << "run " << p.runButtons << " browse " << p.browseButtons << " cancel " << p.cancelShown
              << " timer " << p.timerOn << " hourglass " << p.hourglass << " progress " << p.progressShown;
}

// Idle: runs and browsing are allowed, and Cancel, the timer, the wait cursor and progress are all
// off. kLoop is the exact opposite and is what a run shows while its loop serves events.
constexpr Phase kIdle{true, true, false, false, false, false};
constexpr Phase kLoop{false, false, true, true, true, true};

class FileTabTest : public AppFixture {
protected:
    // The defaults leave all three boxes empty. EmptinessChecksComeInOrder and the failure test
    // rely on this, because they fill the boxes themselves per case.
    frmMain& Ready(const QString& in = {}, const QString& out = {}, const QString& key = {}) {
        frmMain& m = StartProgram();
        m.Tabs->setCurrentIndex(1);
        m.txtInput->setText(in);
        m.txtOutput->setText(out);
        m.txtFKey->setText(key);
        return m;
    }
    // isVisibleTo(&m) asks whether a control would show together with the window, so the answer
    // does not depend on whether the window itself is on screen. The hourglass is read from the
    // window's own cursor shape.
    static Phase Now(frmMain& m) {
        return {m.cmdCrypt[1]->isEnabled() && m.cmdDecrypt[1]->isEnabled(),
                m.cmdBrowse[0]->isEnabled() && m.cmdBrowse[1]->isEnabled(),
                m.cmdCancel->isVisibleTo(&m),
                m.tmrDuration->isActive(),
                m.cursor().shape() == Qt::WaitCursor,
                m.barProgress->isVisibleTo(&m) && m.lblProgress->isVisibleTo(&m)};
    }
    // Runs `action` at the run's first serving of the event loop.
    static void DuringRun(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

    // Hidden files are listed too, so a leftover temporary or partial output would make the
    // equality checks against the expected names fail.
    QStringList Entries() const {
        return QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // Rebuilds the lines a run logs before it touches data, each ended by kCrLf. chars is the
    // password length, so "key" gives "PASSWORD: 3 Characters". The space before the colon in
    // "OUTPUT : " is matched as written.
    static QString StartBlock(const QString& in, const QString& out, int chars, bool decrypt) {
        return QStringLiteral("START TIME: ") + kBlockStamp + kCrLf + QStringLiteral("INPUT: ") + in + kCrLf +
               QStringLiteral("OUTPUT : ") + out + kCrLf + QStringLiteral("PASSWORD: %1 Characters").arg(chars) +
               kCrLf + (decrypt ? QStringLiteral("OPERATION: Decrypting") : QStringLiteral("OPERATION: Crypting")) +
               kCrLf;
    }
    // END TIME is followed by an empty line before DURATION. The default duration is what the
    // tests expect of their short runs.
    static QString EndBlock(const QString& duration = QStringLiteral("00:00:00")) {
        return QStringLiteral("END TIME: ") + kBlockStamp + kCrLf + kCrLf + QStringLiteral("DURATION: ") +
               duration + kCrLf;
    }
};

TEST_F(FileTabTest, BrowseFillsTheBoxesAndACancelledDialogEmptiesThem) {
    // The boxes start non-empty and cd keeps an old name, so the checks below show that browsing
    // overwrites the boxes and clears that name.
    frmMain& m = Ready(QStringLiteral("typed in"), QStringLiteral("typed out"));
    m.cd.fileName = QStringLiteral("left over");
    // The fake dialogs answer in this order, one answer per call. The two nullopt values act as
    // cancelled dialogs, which must leave the boxes empty rather than unchanged.
    dialogs.answers = {Path("a.bin"), Path("b.bin"), std::nullopt, std::nullopt};
    m.cmdBrowse[0]->click();
    m.cmdBrowse[1]->click();
    EXPECT_EQ(m.txtInput->text(), Path("a.bin"));
    EXPECT_EQ(m.txtOutput->text(), Path("b.bin"));
    m.cmdBrowse[0]->click();
    m.cmdBrowse[1]->click();
    EXPECT_TRUE(m.txtInput->text().isEmpty());
    EXPECT_TRUE(m.txtOutput->text().isEmpty());
    ASSERT_EQ(dialogs.fileCalls.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        // The calls alternate between the input and output buttons, so only the odd-numbered calls
        // (the output side) use a save dialog.
        EXPECT_EQ(dialogs.fileCalls[k].save, k % 2 == 1) << k;
        EXPECT_TRUE(dialogs.fileCalls[k].proposedName.isEmpty()) << k;  // cd's name is cleared first
        EXPECT_EQ(dialogs.fileCalls[k].filter, QStringLiteral("All Files (*.*)|*.*")) << k;
    }
    // Browsing adds nothing to the log beyond the start entry.
    EXPECT_EQ(Log(), kStartEntry);
}

// Each case leaves out a different mix of fields. Only the first empty field in the order input,
// output, key is reported, whatever the later fields hold, and this holds for crypt and decrypt
// alike.
TEST_F(FileTabTest, EmptinessChecksComeInOrder) {
    const struct {
        const char* in;
        const char* out;
        const char* key;
        const char* message;
    } cases[] = {
        {"", "", "", "No Input!"},
        {"", "out", "key", "No Input!"},
        {"in", "", "", "No Output File Selected!"},
        {"in", "", "key", "No Output File Selected!"},
        {"in", "out", "", "No Key Defined!"},
    };
    frmMain& m = Ready();
    WriteAll(Path("in"), "data");
    for (const auto& c : cases) {
        for (bool decrypt : {false, true}) {
            dialogs.messages.clear();
            // An empty literal means an empty box rather than the folder path Path would build
            // from it.
            m.txtInput->setText(*c.in ? Path(c.in) : QString());
            m.txtOutput->setText(*c.out ? Path(c.out) : QString());
            m.txtFKey->setText(QString::fromLatin1(c.key));
            decrypt ? m.cmdDecrypt[1]->click() : m.cmdCrypt[1]->click();
            EXPECT_EQ(dialogs.messages, QStringList{QString::fromLatin1(c.message)}) << c.message;
        }
    }
    EXPECT_EQ(Log(), kStartEntry);
    // A refused run neither logs anything nor creates an output file.
    EXPECT_EQ(Entries(), QStringList{"in"});
}

TEST_F(FileTabTest, CryptAndDecryptWriteTheirBlocksAndTheCipher) {
    // The extra 17 bytes keep the size off a power-of-two boundary, so the last stretch of the
    // file is shorter than the others.
    const QByteArray data = Pattern(3 * 1024 * 1024 + 17);  // several blocks
    WriteAll(Path("plain"), data);
    frmMain& m = Ready(Path("plain"), Path("crypted"), QStringLiteral("s3cret"));
    m.cmdCrypt[1]->click();
    EXPECT_EQ(ReadAll(Path("crypted")), ByteWiseRc4(data, "s3cret"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    m.txtInput->setText(Path("crypted"));
    m.txtOutput->setText(Path("restored"));
    m.cmdDecrypt[1]->click();
    EXPECT_EQ(ReadAll(Path("restored")), data);

    // Two runs give two start and end block pairs in order after the start entry. Both passwords
    // are 6 characters long, and only the OPERATION line tells crypt from decrypt.
    EXPECT_EQ(Log(), kStartEntry + StartBlock(Path("plain"), Path("crypted"), 6, false) + EndBlock() +
                         StartBlock(Path("crypted"), Path("restored"), 6, true) + EndBlock());
    EXPECT_EQ(Now(m), kIdle);
    EXPECT_EQ(m.Duration, QStringLiteral("00:00:00"));
    EXPECT_EQ(Entries(), QStringList({"crypted", "plain", "restored"}));
}

TEST_F(FileTabTest, PhasesOfARun) {
    WriteAll(Path("in"), Pattern(5000));
    frmMain& m = Ready(Path("in"), Path("out"), QStringLiteral("k"));
    EXPECT_EQ(Now(m), kIdle);
    Phase inLoop{};
    // This action runs while the crypt loop is serving events, so its snapshot is the mid-run
    // state. The path edits check that the run already took its paths.
    DuringRun([&] {
        inLoop = Now(m);
        // Boxes stay usable, and later edits do not reach the run.
        m.txtInput->setText(Path("elsewhere"));
        m.txtOutput->setText(Path("elsewhere"));
    });
    m.cmdCrypt[1]->click();
    EXPECT_EQ(inLoop, kLoop);
    EXPECT_EQ(Now(m), kIdle);
    EXPECT_EQ(ReadAll(Path("out")), ByteWiseRc4(Pattern(5000), "k"));
    // Had the run re-read the boxes, it would have written to "elsewhere".
    EXPECT_FALSE(QFile::exists(Path("elsewhere")));
}

TEST_F(FileTabTest, CancelLogsItsLineBetweenTheBlocksAndKeepsAnOlderOutput) {
    WriteAll(Path("in"), Pattern(100000));
    // The second pass reuses the window left by the first pass, and this time an older output
    // already exists. The cancel must not touch that older output.
    for (bool older : {false, true}) {
        if (older) WriteAll(Path("out"), "older output");
        frmMain& m = older ? App().MainForm() : Ready(Path("in"), Path("out"), QStringLiteral("key"));
        const QString before = Log();
        // The click inside DuringRun lands at the run's first serving of the event loop, so the
        // cancel line sits between the start and end blocks.
        DuringRun([&] { m.cmdCancel->click(); });
        m.cmdCrypt[1]->click();
        EXPECT_EQ(Log(), before + StartBlock(Path("in"), Path("out"), 3, false) +
                             QStringLiteral("User Cancelled Crypting\r\n") + EndBlock());
        // The flag is cleared only when a run starts, so the second pass checks that a fresh run
        // resets it.
        EXPECT_TRUE(App().flags.CancelRun);  // kept until the next run starts
        EXPECT_EQ(Now(m), kIdle);
        if (older) {
            EXPECT_EQ(ReadAll(Path("out")), QByteArray("older output"));
        } else {
            EXPECT_FALSE(QFile::exists(Path("out")));
        }
        EXPECT_EQ(ReadAll(Path("in")), Pattern(100000));
    }
    EXPECT_EQ(Entries(), QStringList({"in", "out"}));  // nothing partial left
}

TEST_F(FileTabTest, CancelInTheMiddleOfALargeFile) {
    // 48 MiB is large enough that the cancel at the third serving of the event loop still falls
    // partway through the file.
    const qsizetype size = 48 * 1024 * 1024;
    WriteAll(Path("big"), QByteArray(size, 'z'));
    frmMain& m = Ready(Path("big"), Path("out"), QStringLiteral("key"));
    // Cancel at the third serving of the event loop: some blocks are done by then.
    int servings = 0;
    QTimer ticker;
    // A zero-interval timer fires on each serving of the event loop. Counting its timeouts is how
    // the third serving is found.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        if (++servings == 3) m.cmdCancel->click();
    });
    ticker.start(0);
    m.cmdCrypt[1]->click();
    ticker.stop();
    // At least three servings prove the run really reached the cancel point rather than finishing
    // first.
    EXPECT_GE(servings, 3);
    EXPECT_TRUE(Log().endsWith(QStringLiteral("User Cancelled Crypting\r\n") + EndBlock()));
    // A run cancelled mid-file removes its partial output and leaves no temporary file, so only
    // the input remains.
    EXPECT_FALSE(QFile::exists(Path("out")));
    EXPECT_EQ(Entries(), QStringList{"big"});
    QFile::remove(Path("big"));
}

TEST_F(FileTabTest, FailuresShowTheirMessageLogTheErrorAndReturnToIdle) {
    WriteAll(Path("in"), Pattern(1000));
    // There are three failure kinds. The "/./in" path names the input file through a different
    // spelling, so only a check of file identity, not of the strings, can catch it.
    const struct {
        const char* name;
        QString in, out;
        const char* mentions;
    } cases[] = {
        {"output folder missing", Path("in"), Path("no/such/out"), "does not exist"},
        {"missing input", Path("nothing"), Path("out"), "does not exist"},
        {"same file", Path("in"), tmp.path() + QStringLiteral("/./in"), "same file"},
    };
    frmMain& m = Ready();
    m.txtFKey->setText(QStringLiteral("key"));
    for (const auto& c : cases) {
        for (bool decrypt : {false, true}) {
            dialogs.messages.clear();
            const QString before = Log();
            m.txtInput->setText(c.in);
            m.txtOutput->setText(c.out);
            decrypt ? m.cmdDecrypt[1]->click() : m.cmdCrypt[1]->click();
            ASSERT_EQ(dialogs.messages.size(), 1) << c.name;
            // The message head depends on the operation: crypt failures show "Max Key Value = 139"
            // and decrypt failures show "Key Error!". A blank line and the error description
            // follow.
            const QString fixed = decrypt ? QStringLiteral("Key Error!") : QStringLiteral("Max Key Value = 139");
            const QString message = dialogs.messages[0];
            ASSERT_TRUE(message.startsWith(fixed + QStringLiteral("\n\n"))) << message.toStdString();
            // The offset skips the fixed head plus its two newline characters; for "Key Error!"
            // the description therefore starts at index 12.
            const QString description = message.mid(fixed.size() + 2);
            EXPECT_TRUE(description.contains(QLatin1String(c.mentions))) << c.name << description.toStdString();
            // The same description is logged as a stamped error line right after the start block,
            // and no end block follows.
            EXPECT_EQ(Log(), before + StartBlock(c.in, c.out, 3, decrypt) + kStamp +
                                 QStringLiteral("ERROR !!! --- ") + description + kCrLf)
                << c.name;
            EXPECT_EQ(Now(m), kIdle) << c.name;
            // A missing input must not be created by the run, and a failed run must leave no
            // output behind.
            EXPECT_EQ(Entries(), QStringList{"in"}) << c.name;  // the missing input is not created
            EXPECT_EQ(ReadAll(Path("in")), Pattern(1000));
        }
    }
    // The next run starts as usual.
    m.txtInput->setText(Path("in"));
    m.txtOutput->setText(Path("out"));
    // After the errors, a normal run works with the same window and key.
    m.cmdCrypt[1]->click();
    EXPECT_EQ(ReadAll(Path("out")), ByteWiseRc4(Pattern(1000), "key"));
}

TEST_F(FileTabTest, ExistingOutputEndsExactlyAsLongAsTheInput) {
    const QByteArray data = Pattern(4096);
    WriteAll(Path("in"), data);
    frmMain& m = Ready(Path("in"), Path("out"), QStringLiteral("pw"));
    // One older output is shorter than the 4096-byte input and one is longer. Both must end
    // exactly as the cipher of the input, so the longer one is truncated.
    for (qsizetype older : {qsizetype(5), qsizetype(100000)}) {
        WriteAll(Path("out"), QByteArray(older, 'o'));
        m.cmdCrypt[1]->click();
        EXPECT_EQ(ReadAll(Path("out")), ByteWiseRc4(data, "pw")) << older;
    }
}

TEST_F(FileTabTest, EmptyInputGivesEmptyOutputAndBothBlocks) {
    WriteAll(Path("empty"), QByteArray());
    // An empty input still yields an existing, empty output and a full start and end block pair.
    // The key "pw" is logged as 2 characters.
    frmMain& m = Ready(Path("empty"), Path("out"), QStringLiteral("pw"));
    m.cmdCrypt[1]->click();
    EXPECT_TRUE(QFile::exists(Path("out")));
    EXPECT_EQ(QFileInfo(Path("out")).size(), 0);
    EXPECT_EQ(Log(), kStartEntry + StartBlock(Path("empty"), Path("out"), 2, false) + EndBlock());
}

TEST_F(FileTabTest, LongPasswordIsCountedWholeAndKeyedOnItsFirst256Characters) {
    const QByteArray data = Pattern(777);
    WriteAll(Path("in"), data);
    QString password;
    // 300 letters cycling from a to z. The cipher uses only the first 256 as Latin-1 bytes, while
    // the log counts all 300.
    for (int k = 0; k < 300; ++k) password += QChar(u'a' + k % 26);
    frmMain& m = Ready(Path("in"), Path("out"), password);
    m.cmdCrypt[1]->click();
    EXPECT_EQ(ReadAll(Path("out")), ByteWiseRc4(data, password.left(256).toLatin1()));
    EXPECT_TRUE(Log().contains(QStringLiteral("PASSWORD: 300 Characters\r\n")));
    EXPECT_FALSE(Log().contains(password.left(20)));  // the password never enters the log
}

TEST_F(FileTabTest, PasswordWithoutCodesIsRefusedBeforeAnything) {
    WriteAll(Path("in"), Pattern(10));
    // U+4E2D has no 8-bit code. The refusal names position 3 and comes before any logging, file
    // creation or change of controls.
    frmMain& m = Ready(Path("in"), Path("out"), QStringLiteral("pw\u4e2d"));
    m.cmdCrypt[1]->click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("position 3")));
    EXPECT_EQ(Log(), kStartEntry);
    EXPECT_EQ(Entries(), QStringList{"in"});
    EXPECT_EQ(Now(m), kIdle);
}

TEST_F(FileTabTest, ClosingTheWindowDuringARunStopsItCleanly) {
    const QByteArray data = Pattern(8 * 1024 * 1024);
    WriteAll(Path("in"), data);
    WriteAll(Path("out"), "older output");
    // An older output is present so the test can check that a run interrupted by closing keeps it
    // intact.
    frmMain& m = Ready(Path("in"), Path("out"), QStringLiteral("pw"));
    DuringRun([&] { m.close(); });
    m.cmdCrypt[1]->click();
    // Closing mid-run ends the program: the run and the timer stop, the termination entry is the
    // last log line, and no end block is written.
    EXPECT_TRUE(App().Ended());
    EXPECT_FALSE(m.RunActive());
    EXPECT_FALSE(m.tmrDuration->isActive());
    EXPECT_TRUE(Log().endsWith(kStamp + QStringLiteral("Zandrel Terminated Successfully\r\n")));
    EXPECT_FALSE(Log().contains(QStringLiteral("END TIME")));
    EXPECT_EQ(ReadAll(Path("in")), data);
    EXPECT_EQ(ReadAll(Path("out")), QByteArray("older output"));
    EXPECT_EQ(Entries(), QStringList({"in", "out"}));
}

TEST_F(FileTabTest, TheClockTicksWithItsTimer) {
    frmMain& m = Ready();
    // With a 1 ms interval, Seconds is expected to reach 3 long before the 5 s guard ends the
    // loop.
    m.tmrDuration->setInterval(1);
    m.tmrDuration->start();
    QElapsedTimer t;
    t.start();
    while (m.Seconds < 3 && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    m.tmrDuration->stop();
    // CalcTime turns Seconds into Duration. A value starting "00:00:0" means the count stayed
    // under ten seconds.
    m.CalcTime();
    EXPECT_GE(m.Seconds, 3);
    EXPECT_TRUE(m.Duration.startsWith(QStringLiteral("00:00:0")));
}

TEST_F(FileTabTest, DroppedFileFillsThePathBox) {
    frmMain& m = Ready(QStringLiteral("old"), QStringLiteral("old"));
    for (QLineEdit* box : {m.txtInput, m.txtOutput}) {
        // The space in each name checks that a dropped local path is taken as it is.
        const QString path = Path(box == m.txtInput ? "dropped in.bin" : "dropped out.bin");
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        // The drag-enter event must be accepted first, and the drop must then be accepted and
        // replace the old text with the local path.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &drop);
        EXPECT_TRUE(drop.isAccepted());
        EXPECT_EQ(box->text(), path);
    }
    // Something that is no local file leaves the box alone.
    QMimeData web;
    // A web URL is not a local file. Its drop must leave the path from the earlier drop in the
    // input box.
    web.setUrls({QUrl(QStringLiteral("https://example.org/x"))});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m.txtInput, &drop);
    EXPECT_EQ(m.txtInput->text(), Path("dropped in.bin"));
}

}  // namespace
}  // namespace zandrel::test

namespace zandrel::test {
namespace {

// The Text-tab menus and edits to the path and key boxes while a file run is going must neither
// break the run nor be affected by it.
TEST_F(FileTabTest, TextFilesAndPathEditsDuringARunLeaveTheRunWhole) {
    const QByteArray input = Pattern(24 * 1024 * 1024);
    WriteAll(Path("in"), input);
    WriteAll(Path("notes.zdl"), "imported line\r\n");
    frmMain& m = Ready(Path("in"), Path("out"), QStringLiteral("key"));
    m.txtText->SetText(QStringLiteral("to export"));
    // The import, export and save-log menus use these answers in order: the import file, the
    // export target, then the log file.
    dialogs.answers = {Path("notes.zdl"), Path("export.zdl"), Path("saved.log")};
    DuringRun([&] {
        m.mnuImport->trigger();
        // The import replaced the text, so the text is set again to make the export content known.
        m.txtText->SetText(QStringLiteral("to export"));
        m.mnuExport->trigger();
        m.mnuSL->trigger();
        m.txtInput->setText(Path("elsewhere"));
        m.txtOutput->setText(Path("other"));
        m.txtFKey->setText(QStringLiteral("changed"));
    });
    m.cmdCrypt[1]->click();
    // The run keeps its original paths and key, so "other" is never created, and the saved log
    // already holds the run's start block.
    EXPECT_EQ(ReadAll(Path("out")), ByteWiseRc4(input, "key"));
    EXPECT_EQ(ReadAll(Path("in")), input);
    EXPECT_EQ(ReadAll(Path("export.zdl")), QByteArray("to export\r\n"));
    EXPECT_TRUE(ReadAll(Path("saved.log")).contains("OPERATION: Crypting"));
    EXPECT_TRUE(Log().contains(QStringLiteral("Imported data from '") + Path("notes.zdl")));
    EXPECT_TRUE(Log().contains(QStringLiteral("END TIME: ")));
    EXPECT_FALSE(Log().contains(QStringLiteral("ERROR")));
    EXPECT_FALSE(QFile::exists(Path("other")));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

}  // namespace
}  // namespace zandrel::test
