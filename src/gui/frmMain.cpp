/*
 * Builds the main window and handles the Text tab's commands, the Edit menu and the window's
 * closing. The constructor sizes a fixed client area, creates the two tab pages, and places their
 * controls in twips measured on the whole tab control, which OnPage shifts onto a page. Load must
 * run after construction: it sets the shared dialog filter, applies the options and writes the
 * first log entry. Closing runs a one-time sequence that stops any file run, closes the other
 * forms, logs the end, optionally saves the log and ends the program.
 */
#include "frmMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "accessnames.h"
#include "appearance.h"
#include "filerun.h"
#include "frmAbout.h"
#include "frmHelp.h"
#include "frmInput.h"
#include "frmOps.h"
#include "logfiles.h"
#include "logformat.h"
#include "program.h"
#include "textbox.h"
#include "textio.h"
#include "uicommon.h"

namespace zandrel {
namespace {

// Captions are bold unless italic is asked for, never both, because the two flags passed to
// Verdana are each other's opposite.
QLabel* MakeLabel(QWidget* parent, const QString& caption, QRect place, bool italic = false) {
    auto* l = new QLabel(caption, parent);
    l->setGeometry(place);
    l->setFont(Verdana(8.25, !italic, italic));
    return l;
}

// A thin rectangle drawn one pixel outside a box; it does nothing else.
QFrame* MakeBorder(QWidget* around) {
    // The outline goes on the box's parent, so the box must already be placed: it copies the
    // geometry as it is at this call and does not follow later moves.
    return MakeOutline(around->parentWidget(), around->geometry().adjusted(-1, -1, 1, 1));
}

// The program's style with another colour for group box captions.
class GroupCaptionStyle : public QProxyStyle {
public:
    // Proxies a fresh instance of the application's current style, created by its name, and keeps
    // only the caption colour to apply.
    explicit GroupCaptionStyle(QColor caption)
        : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), caption_(caption) {}
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        // Only group box drawing is changed: a copy of the option gets the caption colour as text
        // colour and as both palette text roles, and the copy is drawn instead. Every other
        // control falls through to the base style unchanged.
        if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
            box && control == CC_GroupBox) {
            QStyleOptionGroupBox caption(*box);
            caption.textColor = caption_;
            caption.palette.setColor(QPalette::WindowText, caption_);
            caption.palette.setColor(QPalette::Text, caption_);
            return QProxyStyle::drawComplexControl(control, &caption, painter, widget);
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

private:
    QColor caption_;
};

// The style is parented to the widget that uses it, so it is deleted together with that widget.
QStyle* CaptionStyle(QWidget* owner, QColor caption) {
    auto* style = new GroupCaptionStyle(caption);
    style->setParent(owner);
    return style;
}

}  // namespace

frmMain::frmMain(Program& app) : app_(app) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Zandrel"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    // The client size is fixed in twips, and the window is later fixed to its size hint, so the
    // window cannot be resized.
    auto* client = new QWidget(this);
    client->setFixedSize(Px(7275), Px(4695));
    SetBackColor(client, kWindowBack);
    setCentralWidget(client);

    Tabs = new QTabWidget(client);
    Tabs->setGeometry(Twips(0, 45, 7290, 4680));
    Tabs->tabBar()->setFont(Verdana(8.25));
    auto* textPage = new QWidget;
    auto* filePage = new QWidget;
    Tabs->addTab(textPage, QStringLiteral("Text Zandrel"));
    Tabs->addTab(filePage, QStringLiteral("File Zandrel"));
    // Places are given relative to the whole tab control; the pages start below the tabs.
    pageOrigin_ = QPoint(1, Tabs->tabBar()->sizeHint().height() + 1);
    // Both pages are built after pageOrigin_ is set, because every OnPage call depends on it.
    BuildTextTab(textPage);
    BuildFileTab(filePage);
    Tabs->setCurrentIndex(0);

    // Ticks once a second; it is started and stopped by the file run, not here.
    tmrDuration = new QTimer(this);
    tmrDuration->setInterval(1000);
    BuildFileRunParts(filePage);

    BuildMenus();
    // adjustSize first lets the menu bar and central widget settle, so the fixed size includes the
    // menu bar.
    adjustSize();
    setFixedSize(sizeHint());
    SetUpAccessibility(*this);
}

frmMain::~frmMain() = default;

// Twips are turned into pixels, then moved up and left by the page origin. With a tab bar hinted
// 20 pixels high, the origin is (1, 21), and a place 390 twips down the control lands 21 pixels
// higher on the page.
QRect frmMain::OnPage(int left, int top, int width, int height) const {
    return Twips(left, top, width, height).translated(-pageOrigin_);
}

void frmMain::BuildTextTab(QWidget* page) {
    txtText = new TextBox(page);
    txtText->setObjectName(QStringLiteral("txtText"));
    txtText->setGeometry(OnPage(150, 390, 6915, 3480));
    txtText->setFont(Verdana(8.25, true));
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtText->setFrameShape(QFrame::NoFrame);
    SetBackColor(txtText, kBoxBack);
    SetForeColor(txtText, kBoxFore);

    lblKey[0] = MakeLabel(page, QStringLiteral("Key:"), OnPage(150, 4170, 555, 315));
    txtKey = MakeTextBox(page, OnPage(585, 4170, 630, 285));
    txtKey->setObjectName(QStringLiteral("txtKey"));
    // At most three characters can be typed as the key.
    txtKey->setMaxLength(3);
    lblKey[1] =
        MakeLabel(page, QStringLiteral("Must be numerical"), OnPage(1230, 4185, 2400, 255), true);
    cmdCrypt[0] = MakeButton(page, QStringLiteral("Crypt"), OnPage(2820, 4125, 2145, 360));
    cmdDecrypt[0] = MakeButton(page, QStringLiteral("Decrypt"), OnPage(4965, 4125, 2145, 360));
    shpBorder[0] = MakeBorder(txtText);
    shpBorder[1] = MakeBorder(txtKey);

    // Both buttons share ShiftTextBox; Decrypt differs only by the flag, which negates the key.
    connect(cmdCrypt[0], &QPushButton::clicked, this, [this] { ShiftTextBox(false); });
    connect(cmdDecrypt[0], &QPushButton::clicked, this, [this] { ShiftTextBox(true); });
}

void frmMain::BuildFileTab(QWidget* page) {
    fraFile = new QGroupBox(QStringLiteral("File Zandrel"), page);
    fraFile->setGeometry(OnPage(195, 435, 6885, 3585));
    fraFile->setFont(Verdana(8.25, true));
    // Only the caption is dark red; the controls inside keep their own colours. A
    // widget's style is not passed on to its children (a style sheet would be, and
    // would hide the palette colours of the boxes inside).
    fraFile->setStyle(CaptionStyle(fraFile, BgrColor(0x000000C0)));

    QWidget* f = fraFile;
    lblKey[4] = MakeLabel(f, QStringLiteral("Input File:"), Twips(135, 285, 1290, 270));
    txtInput = MakeTextBox(f, Twips(75, 555, 5985, 255));
    txtInput->setObjectName(QStringLiteral("txtInput"));
    cmdBrowse[0] = MakeButton(f, QStringLiteral("..."), Twips(6255, 525, 420, 300));
    lblKey[5] = MakeLabel(f, QStringLiteral("Output File:"), Twips(120, 840, 1290, 270));
    txtOutput = MakeTextBox(f, Twips(75, 1110, 5985, 255));
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    cmdBrowse[1] = MakeButton(f, QStringLiteral("..."), Twips(6255, 1080, 420, 300));
    lblKey[2] = MakeLabel(f, QStringLiteral("Password:"), Twips(120, 1605, 1095, 315));
    txtFKey = MakeTextBox(f, Twips(1140, 1605, 1950, 255));
    txtFKey->setObjectName(QStringLiteral("txtFKey"));
    lblKey[3] =
        MakeLabel(f, QStringLiteral("Text Or Numerical"), Twips(3225, 1650, 1740, 315), true);
    // These four labels take the main window's own text colour explicitly.
    for (QLabel* l : {lblKey[2], lblKey[3], lblKey[4], lblKey[5]}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        l->setPalette(p);
    }

    txtLog = new TextBox(f);
    txtLog->setObjectName(QStringLiteral("txtLog"));
    txtLog->setGeometry(Twips(135, 1980, 6600, 1485));
    txtLog->setFont(Verdana(8.25));
    txtLog->setReadOnly(true);
    txtLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLog->setStyleSheet(QString());  // the platform's own colours, never the settings'

    // The File tab's Crypt and Decrypt sit on the page, outside the frame, at the same places as
    // the Text tab's pair.
    cmdCrypt[1] = MakeButton(page, QStringLiteral("Crypt"), OnPage(2820, 4125, 2145, 360));
    cmdDecrypt[1] = MakeButton(page, QStringLiteral("Decrypt"), OnPage(4965, 4125, 2145, 360));
    // Cancel stays hidden until a file run is under way.
    cmdCancel = MakeButton(page, QStringLiteral("Cancel"), OnPage(225, 4125, 1635, 315));
    cmdCancel->hide();

    shpBorder[2] = MakeBorder(txtInput);
    shpBorder[3] = MakeBorder(txtOutput);
    shpBorder[4] = MakeBorder(txtFKey);

    connect(cmdCrypt[1], &QPushButton::clicked, this, [this] { RunFile(false); });
    connect(cmdDecrypt[1], &QPushButton::clicked, this, [this] { RunFile(true); });
    connect(cmdBrowse[0], &QPushButton::clicked, this, [this] { cmdBrowse_Click(0); });
    connect(cmdBrowse[1], &QPushButton::clicked, this, [this] { cmdBrowse_Click(1); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmMain::BuildMenus() {
    mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuImport = mnuFile->addAction(QStringLiteral("Import Text From File"));
    mnuExport = mnuFile->addAction(QStringLiteral("Export Text To File"));
    mnuSL = mnuFile->addAction(QStringLiteral("Save Log"));
    mnuFile->addSeparator();
    mnuExit = mnuFile->addAction(QStringLiteral("Exit "));

    mnuEdit = menuBar()->addMenu(QStringLiteral("Edit"));
    mnuCopy = mnuEdit->addAction(QStringLiteral("Copy Text To Clipboard"));
    mnuClear = mnuEdit->addAction(QStringLiteral("Clear Text Data"));
    mnuPaste = mnuEdit->addAction(QStringLiteral("Paste"));

    mnuView = menuBar()->addMenu(QStringLiteral("View"));
    mnuTextC = mnuView->addAction(QStringLiteral("Text Zandrel"));
    mnuFileC = mnuView->addAction(QStringLiteral("File Zandrel"));
    mnuOps = mnuView->addAction(QStringLiteral("Options"));

    mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuFAQ = mnuHelp->addAction(QStringLiteral("FAQ"));
    mnuAbout = mnuHelp->addAction(QStringLiteral("About"));

    connect(mnuImport, &QAction::triggered, this, [this] { ImportText(app_, QString()); });
    connect(mnuExport, &QAction::triggered, this, [this] { ExportText(app_, QString()); });
    connect(mnuSL, &QAction::triggered, this, [this] { SaveLog(app_); });
    // Exit goes through close(), so it takes the same closing sequence as the title bar's close
    // button.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuCopy, &QAction::triggered, this, &frmMain::mnuCopy_Click);
    connect(mnuClear, &QAction::triggered, this, &frmMain::mnuClear_Click);
    connect(mnuPaste, &QAction::triggered, this, &frmMain::mnuPaste_Click);
    connect(mnuTextC, &QAction::triggered, this, [this] { Tabs->setCurrentIndex(0); });
    connect(mnuFileC, &QAction::triggered, this, [this] { Tabs->setCurrentIndex(1); });
    // The option, help and about forms come from the program object and are shown without blocking
    // the main window.
    connect(mnuOps, &QAction::triggered, this, [this] { ShowModeless(app_.OpsForm()); });
    connect(mnuFAQ, &QAction::triggered, this, [this] { ShowModeless(app_.HelpForm()); });
    connect(mnuAbout, &QAction::triggered, this, [this] { ShowModeless(app_.AboutForm()); });
}

void frmMain::Load() {
    // The filter is given as a description and a pattern separated by a pipe.
    cd.filter = QStringLiteral("All Files (*.*)|*.*");
    ApplyOptions(app_);
    AddLog(QStringLiteral("Zandrel Started Successfully - Waiting For Input"));
}

void frmMain::AddLog(const QString& message) {
    AppendLog(FormatLogEntry(app_.now(), message));
}

void frmMain::AppendLog(const QString& text) {
    txtLog->AppendText(text);
    // The caret goes before the final line feed, which brings the last lines into view.
    const QString& log = txtLog->Text();
    // For a log "ab\n", of size 3, the caret goes to 2, just before the line feed. A log without a
    // final line feed puts the caret at its end.
    txtLog->SetCaret(log.size() - (log.endsWith(u'\n') ? 1 : 0));
    txtLog->EnsureCaretVisible();
}

QString frmMain::LogText() const {
    return txtLog->Text();
}

void frmMain::ShiftTextBox(bool decrypt) {
    const QString text = txtText->Text();
    // The text is checked before the key, so an empty box reports missing data even when the key
    // is also empty.
    if (text.isEmpty()) return app_.Message(QStringLiteral("No Data To Crypt/Decrypt"));
    if (txtKey->text().isEmpty()) return app_.Message(QStringLiteral("No Key Defined!"));
    // Decrypting is the same shift with the key negated: key "12" becomes "-12".
    const QString key = decrypt ? QStringLiteral("-") + txtKey->text() : txtKey->text();
    const ShiftResult r = app_.ShiftText(text, key);
    if (!r.ok) {
        app_.ReportFailure(r.error, QStringLiteral("Key Error!"));
        return;
    }
    txtText->SetText(r.text);
    // Automatic export follows only a successful crypt, never a decrypt or a failure.
    if (!decrypt && app_.flags.AlwaysExport) ExportText(app_, QString());
}

void frmMain::mnuCopy_Click() {
    QApplication::clipboard()->setText(txtText->Text());
}

void frmMain::mnuClear_Click() {
    // Clear empties the key as well as the text.
    txtText->SetText(QString());
    txtKey->clear();
}

void frmMain::mnuPaste_Click() {
    // Plain text only, exactly as the clipboard holds it; nothing when it holds none.
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && data->hasText()) txtText->AppendText(data->text());
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Every close request is accepted, even a repeated one, but only the first starts the
    // sequence.
    event->accept();
    // The sequence itself closes other forms and ends the program, which can bring more close
    // requests here; the flag keeps it from running twice.
    if (closing_) return;
    closing_ = true;
    ClosingSequence();
}

void frmMain::ClosingSequence() {
    // The run is stopped first, so its files are closed and its partial output removed before
    // anything else happens.
    StopRunForExit();
    if (QWidget* w = app_.AboutIfExists()) w->close();
    if (QWidget* w = app_.HelpIfExists()) w->close();
    if (QWidget* w = app_.OpsIfExists()) w->close();
    // The password form is closed while this window is still visible, so its own close handler
    // does not end the program on its own.
    if (QWidget* w = app_.InputIfExists()) w->close();
    // The last entry is written before any automatic save, so the saved log includes it.
    AddLog(QStringLiteral("Zandrel Terminated Successfully"));
    if (app_.flags.AutoSaveLog) SaveLogAtExit(app_);
    // Ending the program comes last, after the log has been saved.
    app_.EndProgram();
}

}  // namespace zandrel
