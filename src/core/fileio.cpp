/*
 * Whole-file operations whose failures read "Cannot <verb> "<path>": <reason>". ReadWholeFile
 * reads into a local array and moves it out only on success, so the caller's bytes stay untouched
 * on failure. ReplaceFile writes through QSaveFile, which puts the content under the final name
 * only at commit. AppendToFile and RecreateFile open the file in place and share WriteAll.
 */
#include "fileio.h"

#include <QFile>
#include <QSaveFile>

#include "errors.h"

namespace zandrel {
namespace {

bool Fail(QString* error, const QString& verb, const QString& path, const QString& why) {
    return zandrel::Fail(error, QStringLiteral("Cannot %1 %2: %3").arg(verb, QuotedPath(path), why));
}

// Closing is checked separately, because close can still fail on data the flush left buffered.
bool WriteAll(QFile& f, const QString& path, const QByteArray& bytes, QString* error) {
    if (f.write(bytes) != bytes.size() || !f.flush())
        return Fail(error, QStringLiteral("write"), path, f.errorString());
    f.close();
    if (f.error() != QFileDevice::NoError)
        return Fail(error, QStringLiteral("write"), path, f.errorString());
    return true;
}

}  // namespace

bool ReadWholeFile(const QString& path, QByteArray& bytes, QString* error) {
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("No file name given");
        return false;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Fail(error, QStringLiteral("read"), path, f.errorString());
    QByteArray all = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return Fail(error, QStringLiteral("read"), path, f.errorString());
    bytes = std::move(all);
    return true;
}

bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error) {
    if (path.isEmpty()) {
        if (error) *error = QStringLiteral("No file name given");
        return false;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return Fail(error, QStringLiteral("write"), path, f.errorString());
    if (f.write(bytes) != bytes.size()) {
        // The reason is taken before cancelWriting, which leaves nothing committed, so the message
        // names the write's own failure.
        const QString why = f.errorString();
        f.cancelWriting();
        return Fail(error, QStringLiteral("write"), path, why);
    }
    if (!f.commit()) return Fail(error, QStringLiteral("write"), path, f.errorString());
    return true;
}

bool AppendToFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return Fail(error, QStringLiteral("append to"), path, f.errorString());
    return WriteAll(f, path, bytes, error);
}

bool RecreateFile(const QString& path, const QByteArray& bytes, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return Fail(error, QStringLiteral("create"), path, f.errorString());
    return WriteAll(f, path, bytes, error);
}

}  // namespace zandrel
