#include "textfiles/textio.h"

#include "app/appcontext.h"

namespace zandrel {

void ExportText(AppContext&, const QString&) {}

void ImportText(AppContext&, const QString&) {}

}  // namespace zandrel
