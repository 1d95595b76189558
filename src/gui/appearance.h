#pragma once
// What the stored settings look like on screen.

#include "settingkeys.h"

namespace zandrel {

class Program;

// Interface and font colours of the text boxes, swatches and password boxes.
// Creates the main window, the Options dialog and the password dialog, hidden,
// when they do not exist yet.
void ApplyColors(Program& app);

// Key masking and the always-export flag.
void ApplyOptions(Program& app);

}  // namespace zandrel
