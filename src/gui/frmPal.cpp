/*
 * Builds the colour palette of 40 swatches and sends a picked colour to one of the Options
 * dialog's two swatches. The constructor colours each swatch from kColors; Load copies each
 * swatch's colour into its Tag as text, and a click passes that Tag and the current Target to
 * SetColor. SetColor sets the Options swatch, logs the change and closes the palette. Closing
 * releases the window, so the next use creates it anew.
 */
#include "frmPal.h"

#include <QCloseEvent>

#include "accessnames.h"
#include "appearance.h"
#include "focusmark.h"
#include "frmOps.h"
#include "program.h"
#include "readingrules.h"
#include "swatch.h"
#include "uicommon.h"

namespace zandrel {

const std::array<std::uint32_t, 40> frmPal::kColors = {
    0x00FFFFFF, 0x00C0C0FF, 0x00C0E0FF, 0x00C0FFFF, 0x00C0FFC0, 0x00FFFFC0, 0x00FFC0C0, 0x00FFC0FF,
    0x00E0E0E0, 0x008080FF, 0x0080C0FF, 0x0080FFFF, 0x0080FF80, 0x00FFFF80, 0x00FF8080, 0x00FF80FF,
    0x00C0C0C0, 0x000000FF, 0x000080FF, 0x0000FFFF, 0x0000FF00, 0x00FFFF00, 0x00FF0000, 0x00FF00FF,
    0x00808080, 0x000000C0, 0x000040C0, 0x0000C0C0, 0x0000C000, 0x00C0C000, 0x00C00000, 0x00C000C0,
    0x00404040, 0x00000080, 0x00004080, 0x00008080, 0x00008000, 0x00808000, 0x00800000, 0x00800080,
};

frmPal::frmPal(Program& app) : app_(app) {
    setObjectName(QStringLiteral("frmPal"));
    setWindowTitle(QStringLiteral("Palette"));
    setWindowIcon(ProgramIcon());
    MakeToolWindow(this);
    setModal(false);
    setFixedSize(Px(2895), Px(1815));
    // Each swatch overlaps its right and lower neighbours by 15 twips.
    for (int i = 0; i < int(picColor.size()); ++i) {
        auto* s = new Swatch(this);
        // Index i goes to column i % 8 and row i / 8 at a pitch of 360; for example i = 9 sits at
        // (360, 360).
        s->setGeometry(Twips(360 * (i % 8), 360 * (i / 8), 375, 375));
        SetBackColor(s, BgrColor(kColors[std::size_t(i)]));
        // i is captured by value, so each swatch's lambda keeps its own index.
        connect(s, &Swatch::clicked, this, [this, i] { picColor_Click(i); });
        picColor[std::size_t(i)] = s;
    }
    SetUpAccessibility(*this);
    new FocusMark(this);
}

void frmPal::Load() {
    // Tag is filled only here, so a click before Load passes an empty colour text to SetColor.
    for (Swatch* s : picColor) s->Tag = QString::number(ToBgr(BackColor(s)));
}

void frmPal::picColor_Click(int index) {
    SetColor(app_, Target, picColor[std::size_t(index)]->Tag);
}

void frmPal::reject() {
    close();
}

void frmPal::closeEvent(QCloseEvent* event) {
    app_.Release(this);
    event->accept();
}

// OpsForm creates the Options dialog when it is gone; with Target None nothing is set or logged,
// but the palette still closes.
void SetColor(Program& app, PaletteTarget target, const QString& colorText) {
    if (target == PaletteTarget::Interface) {
        SetBackColor(app.OpsForm().picC[0],
                     BgrColor(ColorValue(colorText, kDefaultInterfaceColor)));
        app.AddLog(QStringLiteral("Interface color changed to ") + colorText);
    } else if (target == PaletteTarget::Font) {
        SetBackColor(app.OpsForm().picC[1], BgrColor(ColorValue(colorText, kDefaultFontColor)));
        app.AddLog(QStringLiteral("Font color changed to ") + colorText);
    }
    // PalIfExists avoids creating a palette only to close it.
    if (frmPal* pal = app.PalIfExists()) pal->close();
}

}  // namespace zandrel
