#include "frmInput.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "accessnames.h"
#include "appearance.h"
#include "focusmark.h"
#include "frmMain.h"
#include "lockrecord.h"
#include "program.h"
#include "uicommon.h"

namespace zandrel {
namespace {

QLabel* MakeHeader(QWidget* parent, QRect place) {
    auto* l = new QLabel(parent);
    l->setGeometry(place);
    l->setFont(Verdana(8.25, true));
    SetBackColor(l, kWindowBack);
    return l;
}

}  // namespace

frmInput::frmInput(Program& app) : app_(app) {
    setObjectName(QStringLiteral("frmInput"));
    setWindowTitle(QStringLiteral("Password Protected"));
    setWindowIcon(ProgramIcon());
    MakeToolWindow(this);
    setModal(false);
    SetBackColor(this, kWindowBack);

    lblHeader[0] = MakeHeader(this, Twips(120, 150, 3885, 225));
    txtInput = MakeTextBox(this, Twips(75, 450, 2835, 285));
    txtInput->setObjectName(QStringLiteral("txtInput"));
    cmdOK =
        MakeButton(this, QStringLiteral("OK"), Twips(3000, 450, 1260, 270), Verdana(9.75, true));
    cmdOK->setDefault(true);
    lblHeader[1] = MakeHeader(this, Twips(60, 1020, 3885, 225));
    txtInput2 = MakeTextBox(this, Twips(60, 1350, 2835, 285));
    txtInput2->setObjectName(QStringLiteral("txtInput2"));
    shpBorder[0] = MakeOutline(this, Twips(60, 435, 2865, 315));
    shpBorder[3] = MakeOutline(this, Twips(45, 1335, 2865, 315));

    connect(cmdOK, &QPushButton::clicked, this, &frmInput::cmdOK_Click);

    // Typing goes from the new password to its confirmation, then to the button.
    setTabOrder(txtInput, txtInput2);
    setTabOrder(txtInput2, cmdOK);
    new FocusMark(this);

    ApplyHeight(kVerifyHeight);
    SetUpAccessibility(*this);
}

// Nothing to prepare: the colours come from ApplyColors, the texts from ShowInput.
void frmInput::Load() {}

int frmInput::OuterHeight() const {
    switch (mode_) {
        case InputMode::Verify:
            return kVerifyHeight;
        case InputMode::Set:
            return kSetHeight;
        case InputMode::None:
            break;
    }
    return 0;
}

bool frmInput::InVerifyMode() const {
    return mode_ == InputMode::Verify && passwordChar_ == QStringLiteral("*");
}

void frmInput::ShowInput(const QString& caption, const QString& header1, const QString& header2,
                         const QString& passwordChar, InputMode mode) {
    setWindowTitle(caption);
    passwordChar_ = passwordChar;
    SetPasswordChar(txtInput, !passwordChar.isEmpty());
    SetPasswordChar(txtInput2, !passwordChar.isEmpty());
    lblHeader[0]->setText(header1);
    lblHeader[1]->setText(header2);
    mode_ = mode;
    ApplyHeight(OuterHeight());

    CenterOnScreen(*this);
    ShowModeless(*this);
    txtInput->setFocus();
}

// The client area is what the outer height leaves below the title bar and above
// the lower border; the frame is the window system's once the window has been shown.
void frmInput::ApplyHeight(int outerHeight) {
    int frame = frameGeometry().height() - geometry().height();
    if (frame <= 0) frame = Px(kFrameTwips);
    setFixedSize(Px(kClientWidth), std::max(1, Px(outerHeight) - frame));
    // What the height cuts off is hidden, so that Tab never takes the focus there
    // (the second box of the start-up prompt).
    for (QWidget* w : {static_cast<QWidget*>(lblHeader[1]), static_cast<QWidget*>(txtInput2),
                       static_cast<QWidget*>(shpBorder[3])})
        w->setVisible(w->geometry().bottom() < height());
}

void frmInput::cmdOK_Click() {
    if (InSetMode())
        SetModeOK();
    else if (InVerifyMode())
        VerifyModeOK();
}

void frmInput::SetModeOK() {
    const QString first = txtInput->text();
    const QString second = txtInput2->text();
    if (first.isEmpty() || second.isEmpty())
        return Message(QStringLiteral("All Fields Are Required!"));
    if (first != second) return Message(QStringLiteral("Passwords Do Not Match!"));

    // Nothing changes unless the new record is really in the store.
    QString record;
    QString error;
    if (HashPasswordRecord(first, record, &error) &&
        !app_.Settings().WriteSetting(Setting::Access, record))
        error = app_.Settings().WriteFailure();
    if (!error.isEmpty()) {
        app_.ReportFailure(error, QStringLiteral("Password Not Set!"), this);
        return;
    }
    app_.AddLog(QStringLiteral("Password Set"));
    CloseByOk();
}

void frmInput::VerifyModeOK() {
    if (VerifyPassword(app_.ReadSetting(Setting::Access), txtInput->text())) {
        app_.AddLog(QStringLiteral("Access Granted, User Authenticated, Loading Zandrel"));
        app_.ShowMain();
        CloseByOk();
        return;
    }
    Message(QStringLiteral("Incorrect Password!"));
    app_.AddLog(QStringLiteral("Access Denied!"));
}

void frmInput::Message(const QString& text) {
    app_.Dialogs().Message(this, text);
}

void frmInput::CloseByOk() {
    closingByOk_ = true;
    close();
}

void frmInput::reject() {
    cmdOK->click();
}

void frmInput::closeEvent(QCloseEvent* event) {
    // The start-up prompt closed without the right password: the main window must
    // never appear, and nothing else would be left on screen, so the program ends.
    // During the main window's own closing sequence that window is still visible.
    const frmMain* main = app_.MainIfExists();
    const bool endProgram =
        !closingByOk_ && isVisible() && InVerifyMode() && !(main && main->isVisible());
    app_.Release(this);
    event->accept();
    if (endProgram) app_.EndProgram();
}

}  // namespace zandrel
