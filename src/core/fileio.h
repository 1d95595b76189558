#pragma once
// Whole-file reads and writes that say what went wrong. Each call opens, uses and
// closes its own file, so they never touch files another operation holds open.

#include <QByteArray>
#include <QString>

namespace zandrel {

// Reads the whole file. On failure returns false with a description naming the path.
bool ReadWholeFile(const QString& path, QByteArray& bytes, QString* error = nullptr);

// Creates or replaces the file with `bytes` in one step: the new content goes to a
// temporary file beside it that is renamed over the old one only when complete, so
// a failure leaves any old file as it was. A file that exists but may not be
// written is refused, not replaced.
bool ReplaceFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Adds `bytes` at the end of the file, creating it when missing.
bool AppendToFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Creates the file afresh with `bytes`, discarding what it held.
bool RecreateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace zandrel
