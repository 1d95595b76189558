#pragma once
// Where zandrel-cli takes its password from: the first line of a file, or of
// standard input (asked for without echo when that is a terminal). Both read the
// same way, so the same bytes give the same key from either.

#include <QByteArray>
#include <QString>
#include <cstddef>

namespace zandrel::cli {

// A password line longer than this is refused: a source that never ends a line
// (such as /dev/zero) fails at once instead of filling memory.
constexpr std::size_t kMaxPasswordLine = std::size_t(1) << 20;

enum class LineStatus { Ok, TooLong, Failed };

// The first line from a file descriptor, without its line end (LF or CR LF), every
// byte kept (a NUL too). Reads at most `limit` bytes plus one read's worth. On
// Failed, `errorNumber` holds errno.
LineStatus ReadFirstLine(int fd, QByteArray& line, std::size_t limit, int& errorNumber);

// The password: the first line of `passwordFile`, or of standard input when that is
// empty, decoded as UTF-8. False with `error` set when there is none or it cannot be
// read. At a terminal the prompt hides the typing, and the terminal echoes again
// afterwards, also when the prompt is ended by Ctrl-C or another signal.
bool ReadPassword(const QString& passwordFile, QString& password, QString& error);

}  // namespace zandrel::cli
