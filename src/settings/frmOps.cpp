#include "settings/frmOps.h"

#include <QCloseEvent>

#include "app/appcontext.h"
#include "app/uicommon.h"

namespace zandrel {

frmOps::frmOps(AppContext& app) : app_(app) {
    setWindowTitle(QStringLiteral("Zandrel - Options"));
    setWindowIcon(ProgramIcon());
}

void frmOps::Load() {}

void frmOps::closeEvent(QCloseEvent* event) {
    app_.Forget(this);
    deleteLater();
    event->accept();
}

}  // namespace zandrel
