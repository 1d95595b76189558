#include "settings/frmInput.h"

#include <QCloseEvent>

#include "app/appcontext.h"
#include "app/uicommon.h"

namespace zandrel {

frmInput::frmInput(AppContext& app) : app_(app) {
    setWindowTitle(QStringLiteral("Password Protected"));
    setWindowIcon(ProgramIcon());
}

void frmInput::Load() {}

void frmInput::closeEvent(QCloseEvent* event) {
    app_.Forget(this);
    deleteLater();
    event->accept();
}

}  // namespace zandrel
