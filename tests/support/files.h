#pragma once
// Small file chores of the tests.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace zandrel::test {

// The file's bytes; empty when it cannot be read.
QByteArray ReadAll(const QString& path);
// Creates or replaces the file; a failure fails the test.
void WriteAll(const QString& path, const QByteArray& bytes);
// Everything in a folder, hidden entries included, by name.
QStringList FolderEntries(const QString& folder);
// Runs `body`; should it still be waiting after two seconds, the FIFO is opened
// for writing from another thread, so that a reader blocked on it is let go.
// Returns whether that was needed, that is whether `body` blocked on the FIFO.
bool BlocksOnFifo(const QString& fifo, const std::function<void()>& body);
// Makes a FIFO; a failure fails the test.
void MakeFifo(const QString& path);
// Permission checks do not stop root, so cases of unwritable files are left out then.
bool RunningAsRoot();

}  // namespace zandrel::test
