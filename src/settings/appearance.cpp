#include "settings/appearance.h"

#include "app/appcontext.h"

namespace zandrel {

void ApplyColors(AppContext& app) { app.MainForm(); }

void ApplyOptions(AppContext&) {}

}  // namespace zandrel
