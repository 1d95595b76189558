/*
 * Runs the whole program through AppFixture and checks its text export, its text import, the
 * automatic export after encryption and the import of a file named on the command line. A test
 * queues dialog answers in dialogs.answers before it triggers a menu action. The fixture records
 * each file dialog call in dialogs.fileCalls and each error message in dialogs.messages, so a test
 * can check what the user was asked and what was reported. Results are judged by the bytes on
 * disk, the main text box and the log, where each test expects an exact sequence of entries built
 * with Entry. Export is expected to add a final CR LF and write one byte per character, and import
 * to drop empty lines.
 */
#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "frmMain.h"
#include "logformat.h"
#include "mLoad.h"
#include "textbox.h"
#include "support/appfixture.h"
#include "textio.h"

namespace zandrel::test {
namespace {

// The two filters differ only in "File" and "Files", and the tests compare them exactly. Save
// dialogs must get the first filter and open dialogs the second.
const QString kExportFilter = QStringLiteral("Zandrel Exports (*.zdl)|*.zdl|Text File (*.txt)|*.txt");
const QString kImportFilter = QStringLiteral("Zandrel Exports (*.zdl)|*.zdl|Text Files (*.txt)|*.txt");

// The log entry expected after a successful export or import, with the path quoted in single
// quotes.
QString Exported(const QString& path) { return Entry(QStringLiteral("Exported data to '") + path + u'\''); }
QString Imported(const QString& path) { return Entry(QStringLiteral("Imported data from '") + path + u'\''); }


class TextFilesTest : public AppFixture {
protected:
    void SetUp() override { m = &StartProgram(); }

    // The answer is queued first so that the dialog opened by the action finds it. std::nullopt
    // answers the dialog as a cancel.
    void Export(const std::optional<QString>& answer) {
        dialogs.answers.push_back(answer);
        m->mnuExport->trigger();
    }
    void Import(const std::optional<QString>& answer) {
        dialogs.answers.push_back(answer);
        m->mnuImport->trigger();
    }
    // The log after the start entry.
    QString NewEntries() { return Log().mid(kStartEntry.size()); }

    frmMain* m = nullptr;
};

TEST_F(TextFilesTest, ExportThenImportGivesBackTheTextWithoutEmptyLines) {
    const QString file = Path(QStringLiteral("out.zdl"));
    // The text has a blank line and a trailing CR LF. Export adds one more CR LF, giving the bytes
    // checked below, and import drops both empty lines and the final break.
    m->txtText->SetText(QStringLiteral("a\r\n\r\nb\r\n"));
    Export(file);
    EXPECT_EQ(ReadAll(file), QByteArray("a\r\n\r\nb\r\n\r\n"));
    EXPECT_EQ(m->txtText->Text(), QStringLiteral("a\r\n\r\nb\r\n"));

    m->txtText->SetText(QStringLiteral("something else"));
    Import(file);
    EXPECT_EQ(m->txtText->Text(), QStringLiteral("a\r\nb"));
    EXPECT_EQ(NewEntries(), Exported(file) + Imported(file));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TextFilesTest, EmptyTextExportsOnlyCrLfAndImportsAsEmpty) {
    const QString file = Path(QStringLiteral("empty.zdl"));
    Export(file);
    // Even an empty text gets the final CR LF, and reading that file back gives an empty text.
    EXPECT_EQ(ReadAll(file), QByteArray("\r\n"));
    m->txtText->SetText(QStringLiteral("old"));
    Import(file);
    EXPECT_TRUE(m->txtText->Text().isEmpty());
    EXPECT_EQ(NewEntries(), Exported(file) + Imported(file));
}

TEST_F(TextFilesTest, ExportReplacesAnExistingFileWholly) {
    const QString file = Path(QStringLiteral("old.txt"));
    // The old file is 1000 bytes long. Checking the exact new bytes shows the file is truncated,
    // not overwritten in place, and that U+20AC is written as the single byte 0x80.
    WriteAll(file, QByteArray(1000, 'x'));
    m->txtText->SetText(QString::fromUtf16(u"short \u20AC"));
    Export(file);
    EXPECT_EQ(ReadAll(file), QByteArray("short \x80\r\n"));
}

TEST_F(TextFilesTest, ImportReadsEachKindOfFile) {
    // Uses an explicit length of 7, because the data holds NULs and the char* constructor would
    // stop at the first one.
    QByteArray binary("\0\x01\xFF\r\n\0\0", 7);
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"lone-cr.txt", "one\rtwo\r", QStringLiteral("one\r\ntwo")},
        {"lone-lf.txt", "one\ntwo\n", QStringLiteral("one\ntwo\n")},
        {"empty.txt", "", QString()},
        {"blank-lines.txt", "\r\n\r\n\r\r\n", QString()},
        {"binary.bin", binary, QString::fromUtf16(u"\0\u0001\u00FF\r\n\0\0", 7)},
        {"with blanks and 'quotes' \".txt", "x", QStringLiteral("x")},
        {"gr\xC3\xBC\xC3\x9F \xE4\xB8\xAD.zdl", "y", QStringLiteral("y")},
        {"no-extension", "z\r\n", QStringLiteral("z")},
    };
    // Lone CR becomes CR LF and the empty tail is dropped, while lone LF is kept as it is. A file
    // of only blank lines gives an empty text. Binary bytes map one to one, and a line of NULs
    // does not count as empty. The last three names test spaces, quotes, non-ASCII names and a
    // name without an extension.
    for (const auto& c : cases) {
        const QString file = Path(QString::fromUtf8(c.name));
        WriteAll(file, c.bytes);
        m->txtText->SetText(QStringLiteral("before"));
        const QString logBefore = Log();
        Import(file);
        EXPECT_EQ(m->txtText->Text(), c.text) << c.name;
        // The whole log is compared, so the import must add exactly one entry.
        EXPECT_EQ(Log(), logBefore + Imported(file)) << c.name;
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TextFilesTest, FailedImportKeepsTheTextAndReportsWhy) {
    // The failure paths are a missing file, a directory, a missing name with non-ASCII characters
    // and quotes, and a file with all permissions removed.
    QDir(tmp.path()).mkdir(QStringLiteral("folder"));
    const QString locked = Path(QStringLiteral("locked.txt"));
    WriteAll(locked, "secret");
    QFile::setPermissions(locked, QFileDevice::Permissions());
    const struct {
        QString path;
        bool needsNonRoot;
    } cases[] = {
        {Path(QStringLiteral("missing.zdl")), false},
        {Path(QStringLiteral("folder")), false},
        {Path(QString::fromUtf16(u"missing \u4E2D 'q'.zdl")), false},
        {locked, true},
    };
    for (const auto& c : cases) {
        if (c.needsNonRoot && RunningAsRoot()) continue;  // root reads any file
        dialogs.messages.clear();
        // The text holds blank lines, so a failed import that still changed the text in any way
        // would show.
        m->txtText->SetText(QStringLiteral("keep me\r\n\r\n"));
        const QString logBefore = Log();
        Import(c.path);
        EXPECT_EQ(m->txtText->Text(), QStringLiteral("keep me\r\n\r\n")) << c.path.toStdString();
        ASSERT_EQ(dialogs.messages.size(), 1) << c.path.toStdString();
        const QString why = dialogs.messages.front();
        // The message must name the path, and its log entry is the message after the "ERROR !!!
        // --- " prefix.
        EXPECT_TRUE(why.contains(c.path)) << why.toStdString();
        EXPECT_EQ(Log(), logBefore + Entry(QStringLiteral("ERROR !!! --- ") + why));
    }
}

TEST_F(TextFilesTest, CancelledDialogsChangeNothing) {
    const QString file = Path(QStringLiteral("kept.zdl"));
    WriteAll(file, "kept");
    m->txtText->SetText(QStringLiteral("text"));
    Export(file);
    // The file is rewritten after the first export, so any later write by a cancelled export would
    // show.
    WriteAll(file, "kept");
    Export(std::nullopt);  // proposes kept.zdl, then cancelled
    Import(std::nullopt);
    EXPECT_EQ(ReadAll(file), QByteArray("kept"));
    EXPECT_EQ(m->txtText->Text(), QStringLiteral("text"));
    EXPECT_EQ(NewEntries(), Exported(file));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(TextFilesTest, TheDialogsRememberTheLastChosenFile) {
    const QString a = Path(QStringLiteral("a.zdl"));
    const QString b = Path(QStringLiteral("b.txt"));
    WriteAll(b, "from b");
    m->txtText->SetText(QStringLiteral("text"));

    Export(a);               // 0: proposes nothing yet
    Export(a);               // 1: proposes a
    Import(b);               // 2: the open dialog starts empty
    Export(std::nullopt);    // 3: proposes b
    Import(std::nullopt);    // 4: starts empty; cancelling leaves the name cleared
    Export(std::nullopt);    // 5: proposes nothing

    const struct {
        bool save;
        QString proposed;
    } expected[] = {{true, QString()}, {true, a}, {false, QString()},
                    {true, b},         {false, QString()}, {true, QString()}};
    // fileCalls holds one record per dialog in call order, so the six actions above must have
    // opened exactly six dialogs.
    ASSERT_EQ(dialogs.fileCalls.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialogs.fileCalls[i].save, expected[i].save) << i;
        EXPECT_EQ(dialogs.fileCalls[i].proposedName, expected[i].proposed) << i;
        EXPECT_EQ(dialogs.fileCalls[i].filter, expected[i].save ? kExportFilter : kImportFilter) << i;
    }
    // The cancelled import at step 4 is expected to have cleared cd1.fileName for good.
    EXPECT_TRUE(m->cd1.fileName.isEmpty());
}

TEST_F(TextFilesTest, ExportRefusesACharacterWithoutAnEightBitCode) {
    const QString file = Path(QStringLiteral("existing.zdl"));
    WriteAll(file, "old content\r\n");
    // U+4E2D has no one-byte code. "ok " is 3 characters, so the refused character is at position
    // 4, counting from 1.
    m->txtText->SetText(QString::fromUtf16(u"ok \u4E2D"));
    Export(file);
    EXPECT_EQ(ReadAll(file), QByteArray("old content\r\n"));
    EXPECT_EQ(m->txtText->Text(), QString::fromUtf16(u"ok \u4E2D"));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.front().contains(QStringLiteral("position 4")));
    EXPECT_EQ(NewEntries(), Entry(QStringLiteral("ERROR !!! --- ") + dialogs.messages.front()));
    // Nothing to write, so the user is not asked for a file.
    EXPECT_TRUE(dialogs.fileCalls.empty());
    // Only one file matches "existing*", so no temporary or backup copy was left beside the
    // target.
    ASSERT_EQ(QDir(tmp.path()).entryList({QStringLiteral("existing*")}, QDir::Files).size(), 1);
}

TEST_F(TextFilesTest, UnwritableExportTargetIsReportedAndLeftAsItWas) {
    // The failing targets are a path under a regular file, an existing directory, an existing file
    // in a read-only directory and a new file in that directory.
    const QString plain = Path(QStringLiteral("plain"));
    WriteAll(plain, "a file, not a folder");
    const QString roDir = Path(QStringLiteral("ro"));
    QDir(tmp.path()).mkdir(QStringLiteral("ro"));
    const QString roFile = roDir + QStringLiteral("/old.zdl");
    WriteAll(roFile, "old");
    QFile::setPermissions(roDir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const struct {
        QString path;
        bool needsNonRoot;
    } cases[] = {
        {plain + QStringLiteral("/inside.zdl"), false},
        {Path(QStringLiteral("folder-target")), false},
        {roFile, true},
        {roDir + QStringLiteral("/new.zdl"), true},
    };
    QDir(tmp.path()).mkdir(QStringLiteral("folder-target"));
    m->txtText->SetText(QStringLiteral("new text"));
    for (const auto& c : cases) {
        if (c.needsNonRoot && RunningAsRoot()) continue;  // root writes anywhere
        dialogs.messages.clear();
        const QString logBefore = Log();
        Export(c.path);
        ASSERT_EQ(dialogs.messages.size(), 1) << c.path.toStdString();
        EXPECT_TRUE(dialogs.messages.front().contains(c.path)) << dialogs.messages.front().toStdString();
        EXPECT_EQ(Log(), logBefore + Entry(QStringLiteral("ERROR !!! --- ") + dialogs.messages.front()));
        EXPECT_EQ(m->txtText->Text(), QStringLiteral("new text"));
    }
    EXPECT_EQ(ReadAll(roFile), QByteArray("old"));
    EXPECT_EQ(ReadAll(plain), QByteArray("a file, not a folder"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("folder-target"))).isDir());
    if (!RunningAsRoot()) {
        EXPECT_EQ(QDir(roDir).entryList(QDir::Files | QDir::Hidden).size(), 1);  // no temporary left
    }
    // Gives back write permission on the directory so that the test directory can be removed
    // afterwards.
    QFile::setPermissions(roDir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(TextFilesTest, ATensOfMegabytesFileImportsWhole) {
    const QString file = Path(QStringLiteral("big.txt"));
    // The bytes E9 and 80 are expected to read back as U+00E9 and U+20AC, one character per byte,
    // as the startsWith check shows.
    QByteArray line("The quick brown fox jumps over the lazy dog 0123456789 \xE9\x80\r\n");
    QByteArray big;
    // 20 << 20 is 20 MiB. The loop adds whole lines until the size reaches it, so the last line
    // may run past that size.
    big.reserve(20 << 20);
    while (big.size() < (20 << 20)) big += line;
    big += QByteArray(1 << 16, 'L');  // and one long line without a break
    WriteAll(file, big);
    Import(file);
    const QString text = m->txtText->Text();
    // The number of whole lines, found by taking away the 65536-byte tail. Every line ends in CR
    // LF and none is empty, so no break is dropped.
    const qsizetype lines = (big.size() - (1 << 16)) / line.size();
    EXPECT_EQ(text.size(), big.size());  // no line is empty, so every break stays
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), lines);
    EXPECT_TRUE(text.startsWith(QString::fromUtf16(u"The quick brown fox jumps over the lazy dog 0123456789 \u00E9\u20AC\r\n")));
    EXPECT_TRUE(text.endsWith(QString(1 << 16, u'L')));
    EXPECT_EQ(NewEntries(), Imported(file));
}

class AutoExportTest : public TextFilesTest {
protected:
    // Sets the text and the key, then clicks the first Decrypt or Crypt button.
    void Shift(const QString& text, const QString& key, bool decrypt) {
        m->txtText->SetText(text);
        m->txtKey->setText(key);
        (decrypt ? m->cmdDecrypt[0] : m->cmdCrypt[0])->click();
    }
};

TEST_F(AutoExportTest, FollowsOnlyASuccessfulCrypt) {
    // The answer is queued before the crypt, because the automatic export opens a save dialog
    // right after a successful encryption.
    App().flags.AlwaysExport = true;
    const QString file = Path(QStringLiteral("auto.zdl"));
    dialogs.answers.push_back(file);
    Shift(QStringLiteral("Az"), QStringLiteral("5"), false);
    ASSERT_EQ(dialogs.fileCalls.size(), 1u);
    EXPECT_TRUE(dialogs.fileCalls[0].save);
    EXPECT_EQ(dialogs.fileCalls[0].filter, kExportFilter);
    // The file holds the two encrypted characters followed by the CR LF that export adds.
    EXPECT_EQ(ReadAll(file), QByteArray("F\x7F\r\n"));
    EXPECT_EQ(NewEntries(), Entry(QStringLiteral("Successfully Encrypted 2 characters.")) + Exported(file));

    // Decrypt, a failing Crypt and an empty box export nothing.
    Shift(QStringLiteral("F"), QStringLiteral("5"), true);
    Shift(QStringLiteral("\xFF"), QStringLiteral("5"), false);
    Shift(QString(), QStringLiteral("5"), false);
    // A crypt with an empty key is another case the test expects to fail.
    Shift(QStringLiteral("abc"), QString(), false);
    EXPECT_EQ(dialogs.fileCalls.size(), 1u);

    // With the flag off, even a successful crypt must open no dialog.
    App().flags.AlwaysExport = false;
    Shift(QStringLiteral("abc"), QStringLiteral("1"), false);
    EXPECT_EQ(dialogs.fileCalls.size(), 1u);
}

TEST_F(AutoExportTest, AFailedExportLeavesTheEncryptionDone) {
    App().flags.AlwaysExport = true;
    const QString plain = Path(QStringLiteral("plain"));
    WriteAll(plain, "x");
    // The path lies under a regular file, so the export cannot create it.
    dialogs.answers.push_back(plain + QStringLiteral("/auto.zdl"));
    Shift(QStringLiteral("Az"), QStringLiteral("5"), false);
    // The encrypted text stays in the box, and it holds the same two characters the previous test
    // found in the file.
    EXPECT_EQ(m->txtText->Text(), QString(QChar(70)) + QChar(127));
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(NewEntries(), Entry(QStringLiteral("Successfully Encrypted 2 characters.")) +
                                Entry(QStringLiteral("ERROR !!! --- ") + dialogs.messages.front()));
}

// The command line is imported while the main window is still hidden.
class CommandLineTest : public AppFixture {
protected:
    // A snapshot of the main window at its first Show. seen stays false if no Show event arrived.
    struct AtShow {
        bool seen = false;
        QString text;
        QString log;
        qsizetype messages = 0;
    };

    // Starts a program with `commandLine` and records what its window holds when it
    // is first shown.
    AtShow Start(const QString& commandLine) {
        // Destroys the previous program first. The shared dialogs record is cleared, so messages
        // and fileCalls hold only what this run produced.
        run.reset();
        dialogs.messages.clear();
        dialogs.fileCalls.clear();
        env.commandLine = commandLine;
        SeedNoPassword();
        // The command line is set before the context is built. now is pointed at FixedNow before
        // Main runs, so each run uses the same time source.
        run = std::make_unique<AppContext>(dialogs, env);
        run->now = &FixedNow;
        frmMain& main = run->MainForm();  // writes the start entry; Main finds the window
        // The filter is installed before Main, so the first Show is caught. It is removed
        // afterwards, because the watcher is a local object.
        Watcher watcher(*this, main);
        main.installEventFilter(&watcher);
        EXPECT_TRUE(Main(*run));
        main.removeEventFilter(&watcher);
        return watcher.atShow;
    }

    std::unique_ptr<AppContext> run;

private:
    class Watcher : public QObject {
    public:
        Watcher(CommandLineTest& test, frmMain& main) : test_(test), main_(main) {}
        // Records only the first Show of the main window. It returns false so the event still
        // reaches the window.
        bool eventFilter(QObject* o, QEvent* e) override {
            if (o == &main_ && e->type() == QEvent::Show && !atShow.seen)
                atShow = {true, main_.txtText->Text(), main_.LogText(), test_.dialogs.messages.size()};
            return false;
        }
        AtShow atShow;

    private:
        CommandLineTest& test_;
        frmMain& main_;
    };
};

TEST_F(CommandLineTest, QuotedAndUnquotedPathsAreImportedBeforeTheWindowShows) {
    const QString file = Path(QString::fromUtf16(u"my notes \u00E9.zdl"));
    WriteAll(file, "line 1\r\n\r\nline 2\r\n");
    // Gives the path in double quotes, in single quotes and bare. The path contains a space, so
    // the bare form must still be read as one path.
    const QString arguments[] = {u'"' + file + u'"', u'\'' + file + u'\'', file};
    for (const QString& argument : arguments) {
        AtShow shown = Start(argument);
        EXPECT_TRUE(shown.seen);
        EXPECT_EQ(shown.text, QStringLiteral("line 1\r\nline 2")) << argument.toStdString();
        EXPECT_EQ(shown.log, kStartEntry + Imported(file)) << argument.toStdString();
        EXPECT_EQ(shown.messages, 0);
        EXPECT_TRUE(dialogs.fileCalls.empty());
        EXPECT_TRUE(run->MainForm().isVisible());
        // A command-line import is expected to leave the dialog's remembered file name empty.
        EXPECT_EQ(run->MainForm().cd1.fileName, QString());
    }
}

TEST_F(CommandLineTest, UnreadableArgumentsFailBeforeTheWindowShows) {
    const QString missing = Path(QStringLiteral("missing.zdl"));
    // The arguments are empty double quotes, empty single quotes, a quoted missing file, a missing
    // file with an unclosed quote, and a lone quote.
    const QString arguments[] = {QStringLiteral("\"\""), QStringLiteral("''"), u'"' + missing + u'"',
                                 u'"' + missing, QStringLiteral("\"")};
    for (const QString& argument : arguments) {
        AtShow shown = Start(argument);
        EXPECT_TRUE(shown.seen);
        EXPECT_TRUE(shown.text.isEmpty());
        ASSERT_EQ(shown.messages, 1) << argument.toStdString();
        const QString why = dialogs.messages.front();
        EXPECT_EQ(shown.log, kStartEntry + Entry(QStringLiteral("ERROR !!! --- ") + why))
            << argument.toStdString();
        EXPECT_TRUE(run->MainForm().isVisible());
        // A failed command-line import is expected to leave QuietStart off.
        EXPECT_FALSE(run->flags.QuietStart);
    }
}

}  // namespace
}  // namespace zandrel::test
