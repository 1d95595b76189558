#include "setup/frmHelp.h"

#include <QCloseEvent>

#include "app/appcontext.h"
#include "app/uicommon.h"

namespace zandrel {

frmHelp::frmHelp(AppContext& app) : app_(app) {
    setWindowTitle(QStringLiteral("Zandrel - Help"));
    setWindowIcon(ProgramIcon());
}

void frmHelp::Load() {}

void frmHelp::closeEvent(QCloseEvent* event) {
    app_.Forget(this);
    deleteLater();
    event->accept();
}

}  // namespace zandrel
