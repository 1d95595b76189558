#pragma once
// Small file chores of the tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zandrel::test {

// The file's bytes; empty when it cannot be read.
QByteArray ReadAll(const QString& path);
// Creates or replaces the file; a failure fails the test.
void WriteAll(const QString& path, const QByteArray& bytes);
// Everything in a folder, hidden entries included, by name.
QStringList FolderEntries(const QString& folder);
// Permission checks do not stop root, so cases of unwritable files are left out then.
bool RunningAsRoot();

}  // namespace zandrel::test
