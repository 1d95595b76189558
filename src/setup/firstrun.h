#pragma once
// The first start for a user: the installation folder and the ".zdl" registration.

namespace zandrel {

class AppContext;

void FirstRunSetup(AppContext& app);

}  // namespace zandrel
