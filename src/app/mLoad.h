#pragma once
// The start of the program.

namespace zandrel {

class AppContext;

// Decides what the user gets: the main window, the password prompt, or only a
// message. Returns false when the program should end without running its event loop.
bool Main(AppContext& app);

// The only way the main window becomes visible; runs at most once.
void ShowMain(AppContext& app);

}  // namespace zandrel
