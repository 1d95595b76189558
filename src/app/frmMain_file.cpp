// The File tab's commands: browsing, file runs and Cancel.
#include "app/appcontext.h"
#include "app/frmMain.h"

namespace zandrel {

void frmMain::cmdBrowse_Click(int) {}

void frmMain::cmdCancel_Click() {}

void frmMain::RunFile(bool) {}

void frmMain::StopRunForExit() {}

}  // namespace zandrel
