/*
 * Implements the shared helpers of Program: log entries through the main window, the character
 * shift with its optional log entry, and message and failure reporting through the dialogs
 * interface.
 */
#include "program.h"

#include "frmMain.h"

namespace zandrel {

void Program::AddLog(const QString& message) {
    MainForm().AddLog(message);
}

ShiftResult Program::Logged(ShiftResult r) {
    // A failed shift is never logged; a successful one is logged unless QuietStart is on.
    if (r.ok && !flags.QuietStart) AddLog(r.logMessage);
    return r;
}

ShiftResult Program::ShiftText(const QString& text, const QString& keyText) {
    return Logged(ShiftCodes(text, keyText));
}

ShiftResult Program::ShiftText(const QString& text, int key) {
    return Logged(ShiftCodes(text, key));
}

void Program::Message(const QString& text) {
    frmMain* main = MainIfExists();
    // The box is parented to the main window only when it exists and is visible; otherwise it
    // stands alone and no main window is created for it.
    QWidget* parent = (main && main->isVisible()) ? static_cast<QWidget*>(main) : nullptr;
    Dialogs().Message(parent, text);
}

void Program::ReportFailure(const QString& description, const QString& headline, QWidget* over) {
    const QString text =
        headline.isEmpty() ? description : headline + QStringLiteral("\n\n") + description;
    if (over)
        Dialogs().Message(over, text);
    else
        Message(text);
    // The log entry carries only the description, never the headline.
    AddLog(QStringLiteral("ERROR !!! --- ") + description);
}

}  // namespace zandrel
