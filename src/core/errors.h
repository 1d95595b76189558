#pragma once
// How failures are described. Functions of this library that can fail return
// false (or an empty result) and, when given somewhere to put it, a description
// for the user; classes keep theirs in Error().

#include <QDir>
#include <QString>
#include <cstring>

namespace zandrel {

// A path as a message names it: in double quotes, with the system's separators.
inline QString QuotedPath(const QString& path) {
    return u'"' + QDir::toNativeSeparators(path) + u'"';
}

// The system's own description of an errno value, in the user's language.
inline QString SystemError(int errorNumber) {
    return QString::fromLocal8Bit(std::strerror(errorNumber));
}

// Stores a failure's description where the caller asked for it; returns false.
inline bool Fail(QString* error, const QString& description) {
    if (error) *error = description;
    return false;
}

}  // namespace zandrel
