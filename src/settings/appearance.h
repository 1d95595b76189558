#pragma once
// What the stored settings look like on screen.

namespace zandrel {

class AppContext;

// Interface and font colours of the text boxes, swatches and password boxes.
void ApplyColors(AppContext& app);

// Key masking and the always-export flag.
void ApplyOptions(AppContext& app);

}  // namespace zandrel
