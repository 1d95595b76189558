#include "app/logfiles.h"

#include "app/appcontext.h"

namespace zandrel {

void SaveLog(AppContext&) {}

void SaveLogAtExit(AppContext&) {}

}  // namespace zandrel
