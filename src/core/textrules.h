#pragma once
// The byte-level rules of text files: export files, imported files, the path on
// the command line and the code of log files.

#include <QByteArray>
#include <QString>

#include "codepage.h"

namespace zandrel {

// The export file of a text: its characters through the code page, then CR LF.
// Fails at the first character without an 8-bit code; `out` is then unspecified.
bool ExportBytes(const QString& text, QByteArray& out, CodePageError* error = nullptr);

// The text an imported file gives: its bytes through the code page, split into lines
// at CR LF and at a lone CR (a lone LF stays inside its line), empty lines dropped,
// the rest joined with CR LF and no break after the last.
QString ImportedText(const QByteArray& bytes);

// The file an import from the command line reads. A path wrapped in one pair of the
// same quote character (" or ') loses the pair; anything else is the path as it is,
// so an unquoted path with blanks still names its file.
QString CommandLinePath(const QString& argument);

// A log file's bytes: the log text, then CR LF. The log is a record, not data that
// has to come back byte for byte, so a character without an 8-bit code (a pasted
// Chinese file name, say) is written as '?' rather than losing the whole save or
// mixing a second encoding into the file.
QByteArray LogFileBytes(const QString& logText);

}  // namespace zandrel
