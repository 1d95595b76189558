#include "setup/firstrun.h"

#include "app/appcontext.h"

namespace zandrel {

void FirstRunSetup(AppContext&) {}

}  // namespace zandrel
