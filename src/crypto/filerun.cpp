#include "crypto/filerun.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace zandrel {
namespace {

std::filesystem::path FsPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString Quoted(const QString& path) { return u'"' + QDir::toNativeSeparators(path) + u'"'; }

}  // namespace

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
        return Fail(QStringLiteral("The input file %1 does not exist").arg(Quoted(input)));
    if (inInfo.isDir())
        return Fail(QStringLiteral("The input %1 is a folder, not a file").arg(Quoted(input)));
    in_.setFileName(input);
    if (!in_.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return Fail(QStringLiteral("Cannot open the input file %1: %2").arg(Quoted(input), in_.errorString()));

    if (SameFile(input, output))
        return Fail(QStringLiteral("The input and the output are the same file: %1").arg(Quoted(output)));

    // A link is followed, so the file it points to gets the new content.
    QFileInfo outInfo(output);
    target_ = outInfo.isSymLink() ? outInfo.symLinkTarget() : outInfo.absoluteFilePath();
    outInfo = QFileInfo(target_);
    if (outInfo.isDir())
        return Fail(QStringLiteral("The output %1 is a folder, not a file").arg(Quoted(output)));
    const QDir folder = outInfo.absoluteDir();
    if (!folder.exists())
        return Fail(QStringLiteral("Cannot create the output file %1: the folder %2 does not exist")
                        .arg(Quoted(output), Quoted(folder.path())));
    if (!CreateTemporary(folder.path(), outInfo.fileName())) return false;

    total_ = in_.size();
    buffer_.resize(std::size_t(std::min<std::int64_t>(std::int64_t(blockSize_), std::max<std::int64_t>(total_, 1))));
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
                            .arg(Quoted(folder + u'/' + name), file->errorString()));
    }
    return Fail(QStringLiteral("Cannot create a temporary file in %1").arg(Quoted(folder)));
}

FileRun::Step FileRun::Process(std::chrono::nanoseconds budget) {
    if (!out_) return Step::Failed;
    const auto start = std::chrono::steady_clock::now();
    do {
        const std::int64_t remaining = total_ - done_;
        if (remaining <= 0) return Step::Done;
        const auto n = std::size_t(std::min<std::int64_t>(remaining, std::int64_t(buffer_.size())));
        std::size_t got = 0;
        while (got < n) {
            const qint64 r = in_.read(reinterpret_cast<char*>(buffer_.data()) + got, qint64(n - got));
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
        cipher_.CryptBlock(buffer_.data(), buffer_.data(), n);
        if (out_->write(reinterpret_cast<const char*>(buffer_.data()), qint64(n)) != qint64(n)) {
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
    if (QFileInfo::exists(target_)) out_->setPermissions(QFile(target_).permissions());
    out_->close();
    if (out_->error() != QFileDevice::NoError)
        return Fail(QStringLiteral("Writing the output file failed: %1").arg(out_->errorString()));
    std::error_code ec;
    std::filesystem::rename(FsPath(out_->fileName()), FsPath(target_), ec);
    if (ec)
        return Fail(QStringLiteral("Cannot replace the output file %1: %2")
                        .arg(Quoted(target_), QString::fromLocal8Bit(ec.message())));
    out_.reset();
    return true;
}

void FileRun::Abort() {
    in_.close();
    if (out_) {
        out_->close();
        out_->remove();
        out_.reset();
    }
}

}  // namespace zandrel
