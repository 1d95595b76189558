#pragma once
// Moving the Text tab's text to and from files.

#include <QString>

namespace zandrel {

class AppContext;

// An empty path asks for one in a save dialog.
void ExportText(AppContext& app, const QString& path);

// An empty argument asks for a file; otherwise it is a path in command-line form.
void ImportText(AppContext& app, const QString& argument);

}  // namespace zandrel
