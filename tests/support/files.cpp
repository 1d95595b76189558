#include "support/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <thread>

namespace zandrel::test {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot write " << path.toStdString();
    f.write(bytes);
}

QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

bool BlocksOnFifo(const QString& fifo, const std::function<void()>& body) {
    std::atomic<bool> returned{false}, blocked{false};
    std::thread watchdog([&] {
        for (int k = 0; k < 200 && !returned; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!returned) {
            blocked = true;
            const int fd =
                ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) ::close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    body();
    returned = true;
    watchdog.join();
    return blocked;
}

void MakeFifo(const QString& path) {
    if (::mkfifo(QFile::encodeName(path).constData(), 0644) != 0)
        ADD_FAILURE() << "cannot make FIFO " << path.toStdString();
}

bool RunningAsRoot() {
    return geteuid() == 0;
}

}  // namespace zandrel::test
