#pragma once
// What the stored settings look like on screen.

#include <cstdint>

namespace zandrel {

class Program;

// First-use colours, in blue-green-red order: pale green boxes with dark blue text.
constexpr std::uint32_t kDefaultInterfaceColor = 0x00C0FFC0;
constexpr std::uint32_t kDefaultFontColor = 0x00800000;

// Interface and font colours of the text boxes, swatches and password boxes.
// Creates the main window, the Options dialog and the password dialog, hidden,
// when they do not exist yet.
void ApplyColors(Program& app);

// Key masking and the always-export flag.
void ApplyOptions(Program& app);

}  // namespace zandrel
