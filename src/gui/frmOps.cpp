/*
 * Builds and runs the Options dialog: four option boxes, two colour swatches that open the shared
 * palette, and an OK button. Load fills the boxes from the settings store and the program flags,
 * so it must run each time the dialog is shown. OK, Enter and Esc all end in cmdOK_Click, which
 * writes every option to the store in one batch and applies and logs them only when that write
 * succeeds. The event filter on the password box sets PassClicked, and OK touches the stored
 * password only when it is set. Closing hands the window back to the program, which deletes it, so
 * the next use builds it and loads it again.
 */
#include "frmOps.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "accessnames.h"
#include "appearance.h"
#include "focusmark.h"
#include "frmInput.h"
#include "frmPal.h"
#include "lockrecord.h"
#include "program.h"
#include "readingrules.h"
#include "swatch.h"
#include "uicommon.h"

namespace zandrel {
namespace {

// Every option box is made here, so each gets the same font and back colour and the same rule for
// leaving the grayed state.
QCheckBox* MakeCheck(QWidget* parent, const QString& caption, QRect place) {
    auto* c = new QCheckBox(caption, parent);
    c->setGeometry(place);
    c->setFont(Verdana(8.25));
    SetBackColor(c, kWindowBack);
    // Drawn on the frame's own face, which the style shades a little.
    c->setAutoFillBackground(false);
    // The grayed state is only ever shown for a stored "2"; once the user changes
    // such a box it goes back to plain checked and unchecked.
    QObject::connect(c, &QCheckBox::clicked, c, [c] {
        // Example: a stored 2 shows grayed; one click moves the tristate cycle on to checked, this
        // turns tristate off, and later clicks only toggle between checked and unchecked.
        if (c->checkState() != Qt::PartiallyChecked) c->setTristate(false);
    });
    return c;
}

// The stored states: 0 unchecked, 1 checked, 2 grayed.
void SetCheck(QCheckBox* box, int state) {
    // Tristate is turned on only for 2, so a box loaded as 0 or 1 can never be clicked into
    // grayed; any value other than 1 or 2 shows unchecked.
    box->setTristate(state == 2);
    box->setCheckState(state == 1   ? Qt::Checked
                       : state == 2 ? Qt::PartiallyChecked
                                    : Qt::Unchecked);
}

// The inverse of SetCheck, so a grayed box the user never touched is saved as 2 again.
int StateOf(const QCheckBox* box) {
    switch (box->checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

// The text form of the state, used both for the store and for the log entry.
QString StateText(const QCheckBox* box) {
    return QString::number(StateOf(box));
}

}  // namespace

frmOps::frmOps(Program& app) : app_(app) {
    setObjectName(QStringLiteral("frmOps"));
    setWindowTitle(QStringLiteral("Zandrel - Options"));
    setWindowIcon(ProgramIcon());
    MakeToolWindow(this);
    setModal(false);
    setFixedSize(Px(5160), Px(2280));
    SetBackColor(this, kWindowBack);

    // All controls are children of this group box, so their places are measured from its corner,
    // not from the dialog's.
    fraOps = new QGroupBox(QStringLiteral("Options"), this);
    fraOps->setGeometry(Twips(75, 90, 5040, 2145));
    fraOps->setFont(Verdana(9, true));
    SetBackColor(fraOps, kWindowBack);

    QWidget* f = fraOps;
    chkHideKey = MakeCheck(f, QStringLiteral("Mask Key"), Twips(105, 285, 1215, 285));
    chkCryptToFile =
        MakeCheck(f, QStringLiteral("Always Export Text To File"), Twips(105, 570, 2895, 285));
    chkPass = MakeCheck(f, QStringLiteral("Password Protect Zandrel"), Twips(105, 855, 2580, 285));
    chkLog = MakeCheck(f, QStringLiteral("Auto Save Log"), Twips(90, 1770, 1650, 285));
    // The filter sees presses on the password box before the box itself does; that is the only
    // place PassClicked becomes true.
    chkPass->installEventFilter(this);

    lblColor[0] = new QLabel(QStringLiteral("Interface Color"), f);
    lblColor[0]->setGeometry(Twips(3210, 1020, 1365, 240));
    lblColor[1] = new QLabel(QStringLiteral("Font Color"), f);
    lblColor[1]->setGeometry(Twips(3210, 1380, 1365, 240));
    for (QLabel* l : lblColor) {
        l->setFont(Verdana(8.25));
        l->setAttribute(Qt::WA_TranslucentBackground);
    }

    picC[0] = new Swatch(f);
    picC[0]->setGeometry(Twips(4620, 1020, 315, 285));
    picC[1] = new Swatch(f);
    picC[1]->setGeometry(Twips(4620, 1350, 315, 285));
    // Each outline is 15 units larger than its swatch on every side: 4605 against 4620, and 345
    // wide against 315.
    shpBorder[0] = MakeOutline(f, Twips(4605, 1005, 345, 315));
    shpBorder[2] = MakeOutline(f, Twips(4605, 1335, 345, 315));

    cmdOK = MakeButton(f, QStringLiteral("OK"), Twips(3645, 210, 1260, 345), Verdana(9.75, true));
    // As the default button, OK is what Enter presses anywhere in the dialog.
    cmdOK->setDefault(true);

    connect(cmdOK, &QPushButton::clicked, this, &frmOps::cmdOK_Click);
    new FocusMark(this);
    // Both swatches share one handler; the index chooses whether the palette's pick goes to the
    // interface or the font colour.
    connect(picC[0], &Swatch::clicked, this, [this] { picC_Click(0); });
    connect(picC[1], &Swatch::clicked, this, [this] { picC_Click(1); });
    SetUpAccessibility(*this);
}

void frmOps::Load() {
    // Reset on every load, so a press during an earlier showing does not make OK act on the
    // password.
    PassClicked = false;
    SetCheck(chkHideKey, CheckState(app_.ReadSetting(Setting::MaskKey)));
    SetCheck(chkLog, CheckState(app_.ReadSetting(Setting::Log)));
    // This box is filled from the program flag, not from the store, although OK writes it to the
    // ToFile setting.
    SetCheck(chkCryptToFile, app_.flags.AlwaysExport ? 1 : 0);
    // The state test of the lock record; the decode logs once the program runs.
    const ShiftResult decoded = app_.ShiftText(app_.ReadSetting(Setting::Access), -kScrambleOffset);
    // The box shows unchecked only when the decode succeeds and gives the no-password marker; any
    // other stored value, including one that cannot be decoded, shows as password on.
    SetCheck(chkPass, decoded.ok && decoded.text == kNoPasswordMarker ? 0 : 1);
    ApplyColors(app_);
}

// A press and a double-click both count; the event is only noted here and goes on to the base
// class filter.
bool frmOps::eventFilter(QObject* watched, QEvent* event) {
    if (watched == chkPass &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick))
        PassClicked = true;
    return QDialog::eventFilter(watched, event);
}

void frmOps::picC_Click(int index) {
    frmPal& pal = app_.PalForm();
    // Target must be set before the palette is shown, because SetColor reads it when the user
    // picks.
    pal.Target = index == 0 ? PaletteTarget::Interface : PaletteTarget::Font;
    ShowModeless(pal);
}

void frmOps::cmdOK_Click() {
    SettingsStore::Values values;
    if (PassClicked) {
        // A checked box adds no Access value to this batch; the input form is opened in Set mode
        // instead.
        if (chkPass->checkState() == Qt::Checked) {
            app_.InputForm().ShowInput(
                QStringLiteral("Password"), QStringLiteral("Enter New Password"),
                QStringLiteral("Confirm Password"), QStringLiteral("*"), InputMode::Set);
        } else {
            // Unchecked stores the marker shifted by +kScrambleOffset, the same shift Load takes
            // back with the negative offset.
            values.append(
                {Setting::Access, app_.ShiftText(kNoPasswordMarker, kScrambleOffset).text});
        }
    }
    values.append({Setting::MaskKey, StateText(chkHideKey)});
    values.append({Setting::Log, StateText(chkLog)});
    values.append({Setting::ToFile, StateText(chkCryptToFile)});
    // The colours are saved from what the swatches show, so a palette pick made since Load is
    // saved here.
    values.append({Setting::InterfaceColor, QString::number(ToBgr(BackColor(picC[0])))});
    values.append({Setting::FontColor, QString::number(ToBgr(BackColor(picC[1])))});
    // All or nothing: options that did not reach the store are neither applied nor
    // logged as set, and the next Options dialog shows what the store holds.
    if (!app_.Settings().WriteSettings(values)) {
        // The failure is shown over this dialog under the headline, and the dialog closes without
        // applying anything.
        app_.ReportFailure(app_.Settings().WriteFailure(), QStringLiteral("Options Not Set!"),
                           this);
        close();
        return;
    }
    ApplyColors(app_);
    ApplyOptions(app_);
    app_.AddLog(QStringLiteral("Options Set (Mask Key = ") + StateText(chkHideKey) + u'\t' +
                QStringLiteral("Crypt To File = ") + StateText(chkCryptToFile) + u')');
    // A grayed log box leaves AutoSaveLog as it was; only a definite checked or unchecked state
    // changes it.
    if (chkLog->checkState() == Qt::Unchecked)
        app_.flags.AutoSaveLog = false;
    else if (chkLog->checkState() == Qt::Checked)
        app_.flags.AutoSaveLog = true;
    close();
}

void frmOps::reject() {
    // Esc saves exactly as OK does instead of discarding the changes.
    cmdOK->click();
}

void frmOps::closeEvent(QCloseEvent* event) {
    // After this the program deletes the dialog, so none of its state survives to the next
    // showing.
    app_.Release(this);
    event->accept();
}

}  // namespace zandrel
