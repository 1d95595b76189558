#include "filerun.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <unistd.h>

#include "errors.h"

namespace zandrel {
namespace {

std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}


}  // namespace

// One write at a time on a thread of its own; the caller fills the other buffer
// meanwhile. Only the thread touches the file while a write is pending.
class FileRun::Writer {
public:
    explicit Writer(int fd) : fd_(fd), thread_([this] { Loop(); }) {}
    ~Writer() {
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return !pending_; });
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    // Waits for the write before, then queues this one. False when a write failed.
    bool Submit(const std::uint8_t* data, std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        if (!error_.isEmpty()) return false;
        data_ = data;
        size_ = n;
        pending_ = true;
        changed_.notify_all();
        return true;
    }

    // Waits until every queued write is done. False when one failed.
    bool Drain() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !pending_; });
        return error_.isEmpty();
    }

    QString Error() {
        std::unique_lock lock(mutex_);
        return error_;
    }

private:
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return pending_ || stop_; });
            if (!pending_) return;
            const std::uint8_t* data = data_;
            std::size_t left = size_;
            lock.unlock();
            QString failure;
            while (left > 0) {
                const ssize_t w = ::write(fd_, data, left);
                if (w < 0 && errno == EINTR) continue;
                if (w <= 0) {
                    failure = QString::fromLocal8Bit(std::strerror(w < 0 ? errno : ENOSPC));
                    break;
                }
                data += w;
                left -= std::size_t(w);
            }
            lock.lock();
            if (!failure.isEmpty() && error_.isEmpty()) error_ = failure;
            pending_ = false;
            changed_.notify_all();
        }
    }

    int fd_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    bool pending_ = false;
    bool stop_ = false;
    QString error_;
    std::thread thread_;  // last: starts once the members above exist
};

bool SameFile(const QString& a, const QString& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(FsPath(a), FsPath(b), ec);
    return !ec && same;
}

FileRun::FileRun(Rc4& cipher, std::size_t blockSize)
    : cipher_(cipher), blockSize_(std::max<std::size_t>(blockSize, 1)) {}

FileRun::~FileRun() { Abort(); }

bool FileRun::Fail(const QString& description) {
    Abort();
    error_ = description;
    return false;
}

bool FileRun::Open(const QString& input, const QString& output, const QByteArray& keyCodes) {
    Abort();
    error_.clear();
    total_ = done_ = 0;
    if (!cipher_.Start(keyCodes)) return Fail(QStringLiteral("No key defined: the password is empty"));

    const QFileInfo inInfo(input);
    if (!inInfo.exists())
        return Fail(QStringLiteral("The input file %1 does not exist").arg(QuotedPath(input)));
    if (inInfo.isDir())
        return Fail(QStringLiteral("The input %1 is a folder, not a file").arg(QuotedPath(input)));
    in_.setFileName(input);
    if (!in_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Fail(QStringLiteral("Cannot open the input file %1: %2").arg(QuotedPath(input), in_.errorString()));

    if (SameFile(input, output))
        return Fail(QStringLiteral("The input and the output are the same file: %1").arg(QuotedPath(output)));

    // A link is followed, so the file it points to gets the new content.
    QFileInfo outInfo(output);
    target_ = outInfo.isSymLink() ? outInfo.symLinkTarget() : outInfo.absoluteFilePath();
    outInfo = QFileInfo(target_);
    if (outInfo.isDir())
        return Fail(QStringLiteral("The output %1 is a folder, not a file").arg(QuotedPath(output)));
    const QDir folder = outInfo.absoluteDir();
    if (!folder.exists())
        return Fail(QStringLiteral("Cannot create the output file %1: the folder %2 does not exist")
                        .arg(QuotedPath(output), QuotedPath(folder.path())));
    if (!CreateTemporary(folder.path(), outInfo.fileName())) return false;

    total_ = in_.size();
    const auto size = std::size_t(std::min<std::int64_t>(std::int64_t(blockSize_), std::max<std::int64_t>(total_, 1)));
    buffers_[0].resize(size);
    current_ = 0;
    if (writeBehind_) {
        buffers_[1].resize(size);
        writer_ = std::make_unique<Writer>(out_->handle());
    }
    return true;
}

bool FileRun::CreateTemporary(const QString& folder, const QString& name) {
    // Created new, with the usual permissions for new files; a replaced output
    // keeps its own permissions (set at Finish).
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 36);
        auto file = std::make_unique<QFile>(folder + QStringLiteral("/.") + name.left(120) + u'.' + suffix + QStringLiteral(".part"));
        if (file->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            out_ = std::move(file);
            return true;
        }
        if (!file->exists())
            return Fail(QStringLiteral("Cannot create the output file %1: %2")
                            .arg(QuotedPath(folder + u'/' + name), file->errorString()));
    }
    return Fail(QStringLiteral("Cannot create a temporary file in %1").arg(QuotedPath(folder)));
}

FileRun::Step FileRun::Process(std::chrono::nanoseconds budget) {
    if (!out_) return Step::Failed;
    const auto start = std::chrono::steady_clock::now();
    do {
        const std::int64_t remaining = total_ - done_;
        if (remaining <= 0) return Step::Done;
        std::vector<std::uint8_t>& buffer = buffers_[current_];
        const auto n = std::size_t(std::min<std::int64_t>(remaining, std::int64_t(buffer.size())));
        std::size_t got = 0;
        while (got < n) {
            const qint64 r = in_.read(reinterpret_cast<char*>(buffer.data()) + got, qint64(n - got));
            if (r < 0) {
                Fail(QStringLiteral("Reading the input file failed: %1").arg(in_.errorString()));
                return Step::Failed;
            }
            if (r == 0) {
                Fail(QStringLiteral("The input file became shorter during the run"));
                return Step::Failed;
            }
            got += std::size_t(r);
        }
        cipher_.CryptBlock(buffer.data(), buffer.data(), n);
        if (writer_) {
            if (!writer_->Submit(buffer.data(), n)) {
                Fail(QStringLiteral("Writing the output file failed: %1").arg(writer_->Error()));
                return Step::Failed;
            }
            current_ ^= 1;
        } else if (out_->write(reinterpret_cast<const char*>(buffer.data()), qint64(n)) != qint64(n)) {
            Fail(QStringLiteral("Writing the output file failed: %1").arg(out_->errorString()));
            return Step::Failed;
        }
        done_ += std::int64_t(n);
    } while (std::chrono::steady_clock::now() - start < budget);
    return done_ >= total_ ? Step::Done : Step::More;
}

bool FileRun::Finish() {
    if (!out_) return Fail(error_.isEmpty() ? QStringLiteral("The run is not open") : error_);
    if (done_ != total_) return Fail(QStringLiteral("The run ended before the whole input was processed"));
    in_.close();
    if (writer_) {
        const bool written = writer_->Drain();
        const QString failure = writer_->Error();
        writer_.reset();
        if (!written) return Fail(QStringLiteral("Writing the output file failed: %1").arg(failure));
    }
    if (QFileInfo::exists(target_)) out_->setPermissions(QFile(target_).permissions());
    // The data must be on disk before the rename makes it the output: a crash right
    // after the rename must not leave an empty or partial file under that name.
    if (::fsync(out_->handle()) != 0)
        return Fail(QStringLiteral("Writing the output file failed: %1")
                        .arg(QString::fromLocal8Bit(std::strerror(errno))));
    out_->close();
    if (out_->error() != QFileDevice::NoError)
        return Fail(QStringLiteral("Writing the output file failed: %1").arg(out_->errorString()));
    std::error_code ec;
    std::filesystem::rename(FsPath(out_->fileName()), FsPath(target_), ec);
    if (ec)
        return Fail(QStringLiteral("Cannot replace the output file %1: %2")
                        .arg(QuotedPath(target_), QString::fromLocal8Bit(ec.message())));
    out_.reset();
    return true;
}

void FileRun::Abort() {
    writer_.reset();  // lets a pending write end before the file goes
    in_.close();
    if (out_) {
        out_->close();
        out_->remove();
        out_.reset();
    }
}

}  // namespace zandrel
