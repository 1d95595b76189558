#include "accessnames.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>

#include "frmAbout.h"
#include "frmHelp.h"
#include "frmInput.h"
#include "frmMain.h"
#include "frmOps.h"
#include "frmPal.h"
#include "swatch.h"
#include "textbox.h"
#include "uicommon.h"

namespace zandrel {

void SetUpAccessibility(frmMain& w) {
    w.Tabs->setAccessibleName(QStringLiteral("Tabs"));
    w.txtText->setAccessibleName(QStringLiteral("Text"));
    w.txtKey->setAccessibleName(QStringLiteral("Key"));
    w.txtKey->setAccessibleDescription(w.lblKey[1]->text());
    w.txtInput->setAccessibleName(QStringLiteral("Input File"));
    w.cmdBrowse[0]->setAccessibleName(QStringLiteral("Browse for Input File"));
    w.txtOutput->setAccessibleName(QStringLiteral("Output File"));
    w.cmdBrowse[1]->setAccessibleName(QStringLiteral("Browse for Output File"));
    w.txtFKey->setAccessibleName(QStringLiteral("Password"));
    w.txtFKey->setAccessibleDescription(w.lblKey[3]->text());
    w.txtLog->setAccessibleName(QStringLiteral("Activity log"));
    w.barProgress->setAccessibleName(QStringLiteral("Progress"));

    // Reading order on the File tab: Cancel stands left of Crypt and Decrypt.
    QWidget::setTabOrder(w.txtLog, w.cmdCancel);
    QWidget::setTabOrder(w.cmdCancel, w.cmdCrypt[1]);
    QWidget::setTabOrder(w.cmdCrypt[1], w.cmdDecrypt[1]);
    // The menus have no access keys; F10 opens the first one, as desktops do.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), &w);
    QObject::connect(menuKey, &QShortcut::activated, &w, [&w] {
        w.menuBar()->setFocus(Qt::ShortcutFocusReason);
        w.menuBar()->setActiveAction(w.mnuFile->menuAction());
    });
}

void SetUpAccessibility(frmOps& w) {
    // The swatches are named by the labels beside them.
    for (std::size_t i = 0; i < w.picC.size(); ++i) {
        w.picC[i]->setAccessibleName(w.lblColor[i]->text());
        w.picC[i]->setAccessibleDescription(QStringLiteral("Opens the palette"));
    }
}

void SetUpAccessibility(frmInput& w) {
    // The headers change with the dialog's mode; a buddy lends its current text.
    w.lblHeader[0]->setBuddy(w.txtInput);
    w.lblHeader[1]->setBuddy(w.txtInput2);
}

void SetUpAccessibility(frmPal& w) {
    for (std::size_t i = 0; i < w.picColor.size(); ++i) {
        const QColor c = BgrColor(frmPal::kColors[i]);
        w.picColor[i]->setAccessibleName(QStringLiteral("Color red %1, green %2, blue %3")
                                             .arg(c.red())
                                             .arg(c.green())
                                             .arg(c.blue()));
    }
}

void SetUpAccessibility(frmHelp& w) {
    w.wb->setAccessibleName(QStringLiteral("Help"));
}

void SetUpAccessibility(frmAbout& w) {
    w.picIcon->setAccessibleName(QStringLiteral("Zandrel icon"));
}

}  // namespace zandrel
