#pragma once
// What the stored settings look like on screen.

#include <cstdint>

class QString;
class QWidget;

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

// Tells the user that a write to the settings store failed, with `headline` above
// the reason (over `parent`, or over the main window when it is null), and logs
// the reason as an error entry.
void ReportWriteFailure(Program& app, QWidget* parent, const QString& headline);

}  // namespace zandrel
