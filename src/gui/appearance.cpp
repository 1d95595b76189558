#include "appearance.h"

#include <QLineEdit>
#include <array>

#include "frmInput.h"
#include "frmMain.h"
#include "frmOps.h"
#include "program.h"
#include "readingrules.h"
#include "swatch.h"
#include "textbox.h"
#include "uicommon.h"

namespace zandrel {
namespace {

QColor StoredColor(Program& app, Setting key, std::uint32_t fallback) {
    return BgrColor(ColorValue(app.ReadSetting(key), fallback));
}

// The main window's boxes that take the settings' colours, in the order they get them.
std::array<QWidget*, 5> ColouredBoxes(frmMain& m) {
    return {m.txtFKey, m.txtInput, m.txtKey, m.txtOutput, m.txtText};
}

}  // namespace

void ApplyColors(Program& app) {
    // Making the Options dialog runs this routine again inside itself; a failure is
    // told once, by the outer call.
    static int depth = 0;
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } nested;
    SettingsStore::Values initial;
    for (Setting key : {Setting::InterfaceColor, Setting::FontColor})
        if (app.ReadSetting(key).isEmpty()) initial.append({key, SettingInitial(key)});
    // An unreadable store has been named to the user already and is left alone.
    if (!initial.isEmpty() && app.Settings().Readable() && !app.Settings().WriteSettings(initial) &&
        depth == 1)
        app.ReportFailure(app.Settings().WriteFailure(), QStringLiteral("Colors Not Saved!"));

    // Each window is touched in turn, so the main window, the Options dialog and the
    // password dialog come into being in that order; the Options dialog's load step
    // runs this routine again on windows that already exist.
    const QColor back = StoredColor(app, Setting::InterfaceColor, kDefaultInterfaceColor);
    for (QWidget* w : ColouredBoxes(app.MainForm())) SetBackColor(w, back);
    SetBackColor(app.OpsForm().picC[0], back);
    {
        frmInput& in = app.InputForm();
        SetBackColor(in.txtInput, back);
        SetBackColor(in.txtInput2, back);
    }

    const QColor fore = StoredColor(app, Setting::FontColor, kDefaultFontColor);
    for (QWidget* w : ColouredBoxes(app.MainForm())) SetForeColor(w, fore);
    SetBackColor(app.OpsForm().picC[1], fore);
    {
        frmInput& in = app.InputForm();
        SetForeColor(in.txtInput, fore);
        SetForeColor(in.txtInput2, fore);
    }
}

void ApplyOptions(Program& app) {
    const bool mask = IsOn(app.ReadSetting(Setting::MaskKey));
    frmMain& m = app.MainForm();
    SetPasswordChar(m.txtFKey, mask);
    SetPasswordChar(m.txtKey, mask);
    app.flags.AlwaysExport = IsOn(app.ReadSetting(Setting::ToFile));
}

}  // namespace zandrel
