#pragma once
// Registers a document type with the desktop, per user, the freedesktop way:
// a shared-mime-info package that maps the extension to the type, and a desktop
// entry that opens the type with the running program. Every result is ignored:
// a desktop without these tools or an unwritable data folder must never stop
// the program from starting.

#include <QByteArray>
#include <QString>

namespace zandrel {

// Where the registration goes and which program it names.
struct AssociationTarget {
    QString dataHome;     // $XDG_DATA_HOME: mime/packages and applications lie below it
    QString configHome;   // $XDG_CONFIG_HOME: where the desktop records the default program
    QString programDir;   // the running program's folder
    QString programFile;  // the running program's full path
};

// Writes the MIME package and the desktop entry for files "*.<extension>", then
// asks the desktop's tools, where installed, to pick them up. Each file is replaced
// whole, so a reader never sees half a file.
void CreateAssociation(const AssociationTarget& target, const QString& typeName,
                       const QString& extension, const QString& description,
                       const QString& iconPath);

// The pieces, kept apart so they can be checked without a desktop.
QString MimeTypeName(const QString& typeName);  // "Zandrel" -> "application/x-zandrel"
QByteArray MimePackage(const QString& mimeType, const QString& extension,
                       const QString& description);
// The open command: the program's own folder and file, quoted where the Desktop
// Entry rules need it, followed by the field code of the opened file.
QString OpenCommand(const QString& programDir, const QString& programFile);
// One argument of an Exec line, quoted when it holds a blank or a reserved character.
QString QuoteExecArgument(const QString& argument);
// `tryExec`, when given, is the program file whose absence hides the entry.
QByteArray DesktopEntry(const QString& name, const QString& description, const QString& openCommand,
                        const QString& iconPath, const QString& mimeType,
                        const QString& tryExec = QString());

}  // namespace zandrel
