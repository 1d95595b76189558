#pragma once
// The activity log on disk: "Save Log" and the exit save to log.dat.

#include <QByteArray>
#include <QString>
#include <functional>

namespace zandrel {

class Program;

// File menu "Save Log": the log text plus CR LF into a file the user picks.
void SaveLog(Program& app);

// Appends the log text plus CR LF to log.dat.
void SaveLogAtExit(Program& app);

// Where this program keeps log.dat: beside the program for a per-user install,
// in the user's data folder for a package install or a read-only program folder.
QString LogDatPath(Program& app);

// How the exit save reaches the disk: append (or, when `recreate`, create afresh)
// `bytes` to the file at `path`; true on success.
using LogFileWriter =
    std::function<bool(const QString& path, const QByteArray& bytes, bool recreate)>;

// The exit save's steps: append the block; when that fails, recreate the file with
// one empty line and append once more. Returns whether the block was written.
bool AppendLogBlock(const QString& path, const QByteArray& block, const LogFileWriter& write);

}  // namespace zandrel
