#pragma once
// Moving the Text tab's text to and from files.

#include <QString>

namespace zandrel {

class Program;

// An empty path asks for one in a save dialog.
void ExportText(Program& app, const QString& path);

// An empty argument asks for a file; otherwise it is a path in command-line form.
void ImportText(Program& app, const QString& argument);

}  // namespace zandrel
