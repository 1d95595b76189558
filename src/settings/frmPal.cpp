#include "settings/frmPal.h"

#include <QCloseEvent>

#include "app/appcontext.h"
#include "app/uicommon.h"

namespace zandrel {

frmPal::frmPal(AppContext& app) : app_(app) {
    setWindowTitle(QStringLiteral("Palette"));
    setWindowIcon(ProgramIcon());
}

void frmPal::Load() {}

void frmPal::closeEvent(QCloseEvent* event) {
    app_.Forget(this);
    deleteLater();
    event->accept();
}

}  // namespace zandrel
