/*
 * Enciphers one regular file into another through a temporary file that takes the output's name
 * only once complete and on disk. Open checks both files, creates the temporary and starts a Pipe,
 * whose reader and writer threads cycle a fixed set of buffers. The caller calls Process with a
 * time budget until it returns Done, then calls Finish, which syncs and names or renames the
 * temporary over the resolved output. Abort, reached from every failure, from Open and from the
 * destructor, stops the threads, closes both descriptors and removes a named temporary.
 */
#include "filerun.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "errors.h"

namespace zandrel {
namespace {

QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// Setting fd to -1 makes a second call do nothing, so Abort can run any number of times.
void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// A kernel interface that looks like a regular file: its size says nothing about
// what a read gives, which may be nothing at all or may never end.
bool OnPseudoFilesystem(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
            return true;
        default:
            return false;
    }
}

// Follows a chain of symbolic links at the end of `path` to the name the chain
// finally reaches (which may not exist yet). The links themselves stay as they are.
bool ResolveLinks(const QString& path, QString& resolved, int& error) {
    // The path is made absolute first, so a relative link target can be resolved against its
    // link's folder.
    QString current = QFileInfo(path).absoluteFilePath();
    // After 40 links without reaching a non-link, the chain counts as a loop and ELOOP is
    // reported.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        // lstat sees the link itself. ENOENT ends the chain at a name that does not exist yet,
        // which is then the file to create.
        if (::lstat(Native(current).constData(), &st) != 0) {
            if (errno != ENOENT) {
                error = errno;
                return false;
            }
            resolved = current;
            return true;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = current;
            return true;
        }
        std::array<char, 4096> target{};
        // readlink adds no terminator, so only the n bytes it returns are used.
        const ssize_t n = ::readlink(Native(current).constData(), target.data(), target.size() - 1);
        if (n < 0) {
            error = errno;
            return false;
        }
        const QString next = QFile::decodeName(QByteArray(target.data(), n));
        // A relative target counts from the link's folder: /a/b/link pointing to ../c resolves to
        // /a/c.
        current = QDir::cleanPath(
            QFileInfo(next).isAbsolute() ? next : QFileInfo(current).absolutePath() + u'/' + next);
    }
    error = ELOOP;
    return false;
}

// Links an unnamed file into the filesystem. Through /proc, which needs no
// privilege; directly where /proc is not mounted.
int GiveName(int fd, const QByteArray& name) {
    // Linking the /proc entry with AT_SYMLINK_FOLLOW names the file the descriptor refers to.
    // ENOENT there is taken to mean /proc is absent, and it triggers the direct AT_EMPTY_PATH
    // form. Failure returns -1 with errno set.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT) return -1;
    return ::linkat(fd, "", AT_FDCWD, name.constData(), AT_EMPTY_PATH);
}

}  // namespace

QString FileKindName(unsigned mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return QStringLiteral("a regular file");
        case S_IFDIR:
            return QStringLiteral("a folder");
        case S_IFIFO:
            return QStringLiteral("a FIFO (named pipe)");
        case S_IFCHR:
            return QStringLiteral("a character device");
        case S_IFBLK:
            return QStringLiteral("a block device");
        case S_IFSOCK:
            return QStringLiteral("a socket");
        case S_IFLNK:
            return QStringLiteral("a symbolic link");
        default:
            return QStringLiteral("a special file");
    }
}

// Returns an open descriptor or -1 with a message built from noun, such as "The input file "a.bin"
// does not exist". When size is given, it receives the size of the file actually opened.
int OpenRegularForReading(const QString& path, const QString& noun, QString& error,
                          std::int64_t* size) {
    const QString named = noun + u' ' + QuotedPath(path);
    if (path.isEmpty()) {
        error = QStringLiteral("No file name given");
        return -1;
    }
    const auto refuse = [&](unsigned mode, const QString& what) {
        error = S_ISDIR(mode)
                    ? QStringLiteral("The %1 is a folder, not a file").arg(named)
                    : QStringLiteral("The %1 is not a regular file: it is %2").arg(named, what);
        return -1;
    };
    const auto cannot = [&](int e) {
        error = e == ENOENT ? QStringLiteral("The %1 does not exist").arg(named)
                            : QStringLiteral("Cannot open the %1: %2").arg(named, SystemError(e));
        return -1;
    };
    // Looked at before opening: opening some devices does something by itself.
    struct stat st {};
    if (::stat(Native(path).constData(), &st) != 0) return cannot(errno);
    if (!S_ISREG(st.st_mode)) return refuse(st.st_mode, FileKindName(st.st_mode));
    // Without blocking, in case it was swapped for a FIFO meanwhile; then checked on
    // what was really opened.
    int fd = ::open(Native(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return cannot(errno);
    // The type is checked again on the descriptor, since the path may name something else by now
    // than at stat.
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        CloseFd(fd);
        return cannot(e);
    }
    if (!S_ISREG(st.st_mode)) {
        CloseFd(fd);
        return refuse(st.st_mode, FileKindName(st.st_mode));
    }
    if (OnPseudoFilesystem(fd)) {
        CloseFd(fd);
        return refuse(st.st_mode,
                      QStringLiteral("a system file of the kernel (/proc or /sys), whose size says "
                                     "nothing about its content"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (size) *size = st.st_size;
    return fd;
}

// data holds capacity bytes, of which the first size are valid after a read.
struct FileRun::Buffer {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t capacity = 0;
    std::size_t size = 0;
};

// The reader and the writer. Buffers go round: free -> read -> enciphered by the
// caller in place -> written -> free. Each buffer belongs to one side at a time.
class FileRun::Pipe {
public:
    using Buffer = FileRun::Buffer;

    // Each buffer is the block size, or the total when that is smaller, but at least 1 byte. A
    // total of 100 bytes gives 100-byte buffers, and an empty input gives 1-byte ones. The threads
    // start last, once every buffer is on free_.
    Pipe(int in, int out, std::int64_t total, std::size_t block)
        : in_(in), out_(out), total_(total) {
        const auto size = std::size_t(std::clamp<std::int64_t>(total, 1, std::int64_t(block)));
        for (auto& b : buffers_) {
            b.data = std::make_unique<std::uint8_t[]>(size);
            b.capacity = size;
            free_.push_back(&b);
        }
        reader_ = std::thread([this] { ReadLoop(); });
        writer_ = std::thread([this] { WriteLoop(); });
    }
    // Both loops test stop_ after every wait, so they return once a read or write already under
    // way completes. The writer has no other way to end.
    ~Pipe() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        reader_.join();
        writer_.join();
    }

    // The next block read, waiting until `deadline` at most. Null when none is
    // ready or the run failed (then Failure() says why).
    Buffer* NextRead(std::chrono::steady_clock::time_point deadline) {
        std::unique_lock lock(mutex_);
        changed_.wait_until(lock, deadline,
                            [this] { return !read_.empty() || !failure_.isEmpty(); });
        // A failure makes this return null even when read buffers are waiting.
        if (!failure_.isEmpty() || read_.empty()) return nullptr;
        Buffer* b = read_.front();
        read_.pop_front();
        return b;
    }
    void Enciphered(Buffer* b) {
        {
            std::lock_guard lock(mutex_);
            toWrite_.push_back(b);
        }
        changed_.notify_all();
    }
    // Waits until all `total` bytes are written. False when a read or write failed.
    bool WaitWritten() {
        // With an empty input, written_ >= total_ already holds, so this returns at once.
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return written_ >= total_ || !failure_.isEmpty(); });
        return failure_.isEmpty();
    }
    QString Failure() {
        std::lock_guard lock(mutex_);
        return failure_;
    }

private:
    void SetFailure(const QString& why) {
        {
            std::lock_guard lock(mutex_);
            // Only the first failure is kept, so the earlier cause is reported rather than what it
            // set off.
            if (failure_.isEmpty()) failure_ = why;
        }
        changed_.notify_all();
    }

    // Reads exactly the total_ bytes measured at open and then ends, so bytes added to the input
    // later are not read. Buffers reach read_ in file order, which keeps the order in which
    // Process enciphers them.
    void ReadLoop() {
        std::int64_t offset = 0;
        while (offset < total_) {
            Buffer* b = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock,
                              [this] { return stop_ || !free_.empty() || !failure_.isEmpty(); });
                if (stop_ || !failure_.isEmpty()) return;
                b = free_.front();
                free_.pop_front();
            }
            // The last block may be short: with a 10 MiB input and 4 MiB buffers, blocks are 4, 4
            // and 2 MiB.
            const std::size_t want =
                std::size_t(std::min<std::int64_t>(total_ - offset, std::int64_t(b->capacity)));
            std::size_t got = 0;
            while (got < want) {
                const ssize_t r = ::read(in_, b->data.get() + got, want - got);
                if (r < 0 && errno == EINTR) continue;
                if (r < 0)
                    return SetFailure(QStringLiteral("Reading the input file failed: %1")
                                          .arg(SystemError(errno)));
                // End of file before want bytes means the input shrank after its size was taken.
                if (r == 0)
                    return SetFailure(
                        QStringLiteral("The input file became shorter during the run: it ended "
                                       "after %1 of its %2 bytes")
                            .arg(offset + std::int64_t(got))
                            .arg(total_));
                got += std::size_t(r);
            }
            offset += std::int64_t(got);
            b->size = got;
            {
                std::lock_guard lock(mutex_);
                read_.push_back(b);
            }
            changed_.notify_all();
        }
    }

    // Loops until stopped or failed. Once all data is written it stays waiting until the
    // destructor sets stop_.
    void WriteLoop() {
        std::int64_t offset = 0;
        for (;;) {
            Buffer* b = nullptr;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock,
                              [this] { return stop_ || !toWrite_.empty() || !failure_.isEmpty(); });
                if (stop_ || !failure_.isEmpty()) return;
                b = toWrite_.front();
                toWrite_.pop_front();
            }
            const std::uint8_t* data = b->data.get();
            std::size_t left = b->size;
            while (left > 0) {
                const ssize_t w = ::write(out_, data, left);
                if (w < 0 && errno == EINTR) continue;
                // A write that accepts nothing is reported as a full disk.
                if (w <= 0)
                    return SetFailure(QStringLiteral("Writing the output file failed: %1")
                                          .arg(SystemError(w < 0 ? errno : ENOSPC)));
                data += w;
                left -= std::size_t(w);
            }
            offset += std::int64_t(b->size);
            // started_ is used only by this thread, so it needs no lock. With 4 MiB blocks, the
            // fourth block brings offset to 16 MiB and starts writeback of bytes 0..16 MiB.
            if (offset - started_ >= kWritebackWindow) StartWriteback(offset);
            {
                std::lock_guard lock(mutex_);
                // written_ is set only after the bytes are written, so WaitWritten never returns
                // before they are.
                written_ = offset;
                free_.push_back(b);
            }
            changed_.notify_all();
        }
    }

    const int in_, out_;
    const std::int64_t total_;
    // The deques hold pointers into buffers_. A buffer sits in at most one of them, or is held by
    // one side, provided the caller passes each buffer from NextRead to Enciphered exactly once.
    std::array<Buffer, kBuffers> buffers_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Buffer*> free_, read_, toWrite_;
    std::int64_t written_ = 0;
    // Writeback goes on while the run does: each window of output is sent to disk
    // once written, without waiting for it, so the flush at the end has little
    // left to do. (Waiting for the window before made runs slower and Cancel later.)
    static constexpr std::int64_t kWritebackWindow = std::int64_t(16) << 20;
    std::int64_t started_ = 0;
    void StartWriteback(std::int64_t upTo) {
        ::sync_file_range(out_, started_, off_t(upTo - started_), SYNC_FILE_RANGE_WRITE);
        started_ = upTo;
    }
    bool stop_ = false;
    QString failure_;
    std::thread reader_, writer_;
};

// Two paths name the same file when both stat calls succeed and device and inode match. Links are
// followed.
bool SameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(Native(a).constData(), &sa) == 0 && ::stat(Native(b).constData(), &sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

FileRun::FileRun(Rc4& cipher, std::size_t blockSize)
    : cipher_(cipher), blockSize_(std::max<std::size_t>(blockSize, 1)) {}

FileRun::~FileRun() {
    Abort();
}

// error_ is set after Abort, which leaves it alone, so the message survives the teardown.
bool FileRun::Fail(const QString& description) {
    Abort();
    error_ = description;
    return false;
}

// The order matters: CheckOutput compares the target with the already-open input, and
// CreateTemporary needs the folder that CheckOutput resolved. Any failure leaves no pipe, so
// Process returns Failed.
bool FileRun::Open(const QString& input, const QString& output, const QByteArray& keyCodes) {
    Abort();
    error_.clear();
    total_ = done_ = 0;
    flushTime_ = {};
    if (output.isEmpty()) return Fail(QStringLiteral("No output file given"));
    if (!cipher_.Start(keyCodes))
        return Fail(QStringLiteral("No key defined: the password is empty"));
    if (!OpenInput(input) || !CheckOutput(output) || !CreateTemporary()) return false;
    ::posix_fadvise(in_, 0, 0, POSIX_FADV_SEQUENTIAL);
    pipe_ = std::make_unique<Pipe>(in_, out_, total_, blockSize_);
    return true;
}

bool FileRun::OpenInput(const QString& input) {
    QString why;
    std::int64_t size = 0;
    in_ = OpenRegularForReading(input, QStringLiteral("input file"), why, &size);
    if (in_ < 0) return Fail(why);
    total_ = size;
    return true;
}

// Links in the output path are resolved, so the file they finally reach is replaced and the links
// stay as they are.
bool FileRun::CheckOutput(const QString& output) {
    shownOutput_ = output;
    int e = 0;
    if (!ResolveLinks(output, target_, e))
        return Fail(QStringLiteral("Cannot use the output file %1: %2")
                        .arg(QuotedPath(output), SystemError(e)));
    struct stat st {};
    targetExists_ = ::lstat(Native(target_).constData(), &st) == 0;
    if (targetExists_) {
        if (S_ISDIR(st.st_mode))
            return Fail(
                QStringLiteral("The output %1 is a folder, not a file").arg(QuotedPath(output)));
        if (!S_ISREG(st.st_mode))
            return Fail(QStringLiteral(
                            "The output %1 is not a regular file: it is %2; it was left as it is")
                            .arg(QuotedPath(output), FileKindName(st.st_mode)));
        // Refused exactly where opening it for writing would be refused.
        if (::faccessat(AT_FDCWD, Native(target_).constData(), W_OK, AT_EACCESS) != 0)
            return Fail(QStringLiteral("Cannot write the output file %1: %2")
                            .arg(QuotedPath(output), SystemError(errno)));
        struct stat in {};
        // The comparison goes through the open input descriptor, so it still holds when the input
        // was reached by another path.
        if (::fstat(in_, &in) == 0 && in.st_dev == st.st_dev && in.st_ino == st.st_ino)
            return Fail(QStringLiteral("The input and the output are the same file: %1")
                            .arg(QuotedPath(output)));
        // The mode, owner and group are kept so that Finish can carry them over to the
        // replacement.
        targetMode_ = st.st_mode & 07777;
        targetUid_ = st.st_uid;
        targetGid_ = st.st_gid;
    }
    const QString folder = QFileInfo(target_).absolutePath();
    if (!QFileInfo(folder).isDir())
        return Fail(QStringLiteral("Cannot create the output file %1: the folder %2 does not exist")
                        .arg(QuotedPath(output), QuotedPath(folder)));
    return true;
}

bool FileRun::CreateTemporary() {
    const QString folder = QFileInfo(target_).absolutePath();
    // Unnamed: it vanishes by itself if the process dies before it is complete.
    out_ = ::open(Native(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (out_ >= 0) return true;
    const int e = errno;
    // These errors are taken to mean that unnamed files are unavailable here. Any other error ends
    // the run.
    if (e != EOPNOTSUPP && e != EISDIR && e != EINVAL)
        return Fail(QStringLiteral("Cannot create the output file %1: %2")
                        .arg(QuotedPath(shownOutput_), SystemError(e)));
    // No unnamed files on this filesystem: a hidden name beside the output.
    const QString name = QFileInfo(target_).fileName().left(120);
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString candidate = folder + QStringLiteral("/.") + name + u'.' +
                                  QString::number(QRandomGenerator::global()->generate64(), 36) +
                                  QStringLiteral(".part");
        out_ = ::open(Native(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (out_ >= 0) {
            tempName_ = candidate;
            return true;
        }
        if (errno != EEXIST)
            return Fail(QStringLiteral("Cannot create the output file %1: %2")
                            .arg(QuotedPath(shownOutput_), SystemError(errno)));
    }
    return Fail(QStringLiteral("Cannot create a temporary file in %1").arg(QuotedPath(folder)));
}

// Each call enciphers at least one step, even when the budget is zero, and returns More while
// input remains.
FileRun::Step FileRun::Process(std::chrono::nanoseconds budget) {
    if (!pipe_) return Step::Failed;
    // Enciphered in steps well under a millisecond, so that a caller's budget is
    // kept even with large blocks.
    constexpr std::size_t kStep = std::size_t(256) << 10;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    while (done_ < total_) {
        if (!current_) {
            // Waits only until the deadline, so a slow reader shortens the call rather than
            // blocking it.
            current_ = pipe_->NextRead(deadline);
            if (!current_) {
                const QString failure = pipe_->Failure();
                if (!failure.isEmpty()) {
                    Fail(failure);
                    return Step::Failed;
                }
                return Step::More;  // the reader is behind; the budget is spent
            }
            currentDone_ = 0;
        }
        const std::size_t n = std::min(kStep, current_->size - currentDone_);
        std::uint8_t* data = current_->data.get() + currentDone_;
        // Buffers are enciphered in place, in the order they were read, so cipher_ sees the
        // input's bytes in file order.
        cipher_.CryptBlock(data, data, n);
        currentDone_ += n;
        done_ += std::int64_t(n);
        if (currentDone_ == current_->size) {
            pipe_->Enciphered(current_);
            current_ = nullptr;
        }
        if (std::chrono::steady_clock::now() >= deadline) break;
    }
    // Done means every byte is enciphered. Some may still be unwritten, which Finish waits for.
    return done_ >= total_ ? Step::Done : Step::More;
}

bool FileRun::Finish() {
    if (!pipe_) return Fail(error_.isEmpty() ? QStringLiteral("The run is not open") : error_);
    if (done_ != total_)
        return Fail(QStringLiteral("The run ended before the whole input was processed"));
    if (!pipe_->WaitWritten()) return Fail(pipe_->Failure());
    // Resetting the pipe stops the writer, which otherwise waits for more buffers.
    pipe_.reset();
    CloseFd(in_);

    const auto writeFailed = [this](int e) {
        return Fail(QStringLiteral("Writing the output file failed: %1").arg(SystemError(e)));
    };
    if (targetExists_) {
        // The replaced file's owner (where allowed) and permissions carry over.
        (void)!::fchown(out_, targetUid_, targetGid_);
        if (::fchmod(out_, targetMode_) != 0) return writeFailed(errno);
    }
    const auto flushStart = std::chrono::steady_clock::now();
    if (::fdatasync(out_) != 0) return writeFailed(errno);
    flushTime_ = std::chrono::steady_clock::now() - flushStart;

    const QByteArray target = Native(target_);
    if (tempName_.isEmpty()) {
        // Named only now that it is complete and on disk.
        if (!targetExists_ && GiveName(out_, target) == 0) {
            // A new name: nothing was replaced.
        } else {
            if (!targetExists_ && errno != EEXIST) return writeFailed(errno);
            const QString folder = QFileInfo(target_).absolutePath();
            for (int attempt = 0; attempt < 16 && tempName_.isEmpty(); ++attempt) {
                const QString candidate =
                    folder + QStringLiteral("/.") + QFileInfo(target_).fileName().left(120) + u'.' +
                    QString::number(QRandomGenerator::global()->generate64(), 36) +
                    QStringLiteral(".part");
                if (GiveName(out_, Native(candidate)) == 0)
                    tempName_ = candidate;
                else if (errno != EEXIST)
                    return writeFailed(errno);
            }
            if (tempName_.isEmpty()) return writeFailed(EEXIST);
        }
    }
    // rename replaces the target in one step, so the old content stays until the new one takes its
    // place.
    if (!tempName_.isEmpty() && ::rename(Native(tempName_).constData(), target.constData()) != 0)
        return Fail(QStringLiteral("Cannot replace the output file %1: %2")
                        .arg(QuotedPath(shownOutput_), SystemError(errno)));
    // Cleared so that a later Abort does not unlink the name, which now belongs to the output.
    tempName_.clear();
    CloseFd(out_);
    // The new name itself reaches the disk.
    const int dir = ::open(Native(QFileInfo(target_).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void FileRun::Abort() {
    // The current buffer belongs to the pipe about to be destroyed.
    current_ = nullptr;
    pipe_.reset();  // lets a pending read or write end before the files go
    CloseFd(in_);
    // A named temporary is removed. An unnamed one is released by the close below.
    if (!tempName_.isEmpty()) ::unlink(Native(tempName_).constData());
    tempName_.clear();
    CloseFd(out_);  // an unnamed temporary file goes with its last descriptor
}

}  // namespace zandrel
