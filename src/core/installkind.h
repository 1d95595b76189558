#pragma once
// How this copy of the program was installed, and what follows from it: where
// log.dat goes and whether a first start may write the no-password lock record.
// Widget-free, so the rules are checked without a window.

#include <QString>

namespace zandrel {

// The file a Debian package installs into the program's folder and nothing else
// does: its presence says the program was installed system-wide by the package.
inline const QString kPackageMarkerName = QStringLiteral("installed-by-package");

// Whether the program in `programDir` came from the package.
bool IsPackageInstall(const QString& programDir);

// Whether the current user may create and replace files in `folder`.
bool IsWritableFolder(const QString& folder);

// Where log.dat lives. A per-user install keeps it beside the program. A package
// install, or any program folder the user may not write, keeps it in the user's
// data folder instead ($XDG_DATA_HOME/Zandrel/log.dat): the program folder of a
// system install belongs to the package manager, even when root runs the program.
QString LogDatPath(const QString& programDir, const QString& dataHome, bool packageInstall,
                   bool programDirWritable);

// Whether a start should write the no-password lock record itself. Only a
// package install does, since a package cannot reach into its users' settings
// the way the per-user install step does, and only on a store that has never
// been through the first-run setup ("First" empty) and holds no record. A record
// deleted from a store that has been used keeps the program disabled.
bool ShouldSeedLockRecord(bool packageInstall, const QString& first, const QString& access);

}  // namespace zandrel
