#include "frmAbout.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "accessnames.h"
#include "program.h"
#include "uicommon.h"

namespace zandrel {
namespace {

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, const QFont& font,
                  const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetBackColor(label, kWindowBack);
    SetForeColor(label, Qt::black);
    return label;
}
}  // namespace

frmAbout::frmAbout(Program& app) : app_(app) {
    setWindowTitle(QStringLiteral("Zandrel - About"));
    setWindowIcon(ProgramIcon());
    // Fixed dialog border: no minimise or maximise button, no resizing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    SetBackColor(this, kWindowBack);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setGeometry(Twips(240, 240, 510, 510));
    picIcon->setPixmap(ProgramIcon().pixmap(picIcon->size()));
    picIcon->setAlignment(Qt::AlignCenter);
    SetBackColor(picIcon, kWindowBack);

    lblTitle = MakeLabel(this, QStringLiteral("lblTitle"), QStringLiteral("Zandrel"),
                         Verdana(9, true), Twips(1050, 240, 3885, 240));
    lblVersion = MakeLabel(this, QStringLiteral("lblVersion"), QStringLiteral("Version 1.2"),
                           Verdana(8.25, true), Twips(1050, 780, 3885, 225));
    lblDescription = MakeLabel(
        this, QStringLiteral("lblDescription"),
        QStringLiteral("This is a small yet powerful utility that allows you to encrypt and "
                       "decrypt both plain text and ANY data file."),
        Verdana(9), Twips(1050, 1125, 3885, 720));
    lblDescription->setWordWrap(true);

    cmdOK = MakeButton(this, QStringLiteral("OK"), Twips(4425, 90, 1260, 345), Verdana(9.75, true));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses OK; Esc reaches reject(), which closes the box the same way.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // The client area's place and size, counted from the screen's top-left corner.
    QRect client = Twips(2340, 1935, 5730, 2520);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        client.translate(screen->geometry().topLeft());
    setGeometry(client);
    setFixedSize(client.size());
    SetUpAccessibility(*this);
}

void frmAbout::Load() {}

void frmAbout::cmdOK_Click() {
    close();
}

void frmAbout::reject() {
    close();
}

void frmAbout::accept() {
    close();
}

void frmAbout::closeEvent(QCloseEvent* event) {
    app_.Release(this);
    event->accept();
}

}  // namespace zandrel
