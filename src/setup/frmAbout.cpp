#include "setup/frmAbout.h"

#include <QCloseEvent>

#include "app/appcontext.h"
#include "app/uicommon.h"

namespace zandrel {

frmAbout::frmAbout(AppContext& app) : app_(app) {
    setWindowTitle(QStringLiteral("Zandrel - About"));
    setWindowIcon(ProgramIcon());
}

void frmAbout::Load() {}

void frmAbout::closeEvent(QCloseEvent* event) {
    app_.Forget(this);
    deleteLater();
    event->accept();
}

}  // namespace zandrel
