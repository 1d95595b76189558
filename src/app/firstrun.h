#pragma once
// The first start for a user: the installation folder and the ".zdl" registration.

#include <QByteArray>
#include <QString>

namespace zandrel {

class AppContext;

// Name of the file the install step leaves in the program's config folder.
inline const QString kHandOffFileName = QStringLiteral("ZandrelTemp.dat");

// Runs when "First" is empty: records the installation folder from the hand-off
// file (or the program's own folder without one) as "Path", registers ".zdl"
// files with the desktop and writes "No" under "First". A package install also
// writes the no-password lock record when the store holds none. Shows and logs
// nothing.
void FirstRunSetup(AppContext& app);

// The first line of the hand-off file's bytes: it ends at CR LF, a lone CR, a lone
// LF or the end. Text written in UTF-8 (as the file system names folders) is read
// as such; anything else through the 8-bit code page.
QString HandOffLine(const QByteArray& bytes);

}  // namespace zandrel
