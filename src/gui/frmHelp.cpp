#include "frmHelp.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QResizeEvent>
#include <QTextBrowser>
#include <QUrl>

#include "accessnames.h"
#include "program.h"
#include "uicommon.h"

namespace zandrel {

frmHelp::frmHelp(Program& app) : app_(app) {
    setWindowTitle(QStringLiteral("Zandrel - Help"));
    setWindowIcon(ProgramIcon());
    setWindowFlags(Qt::Window);

    wb = new QTextBrowser(this);
    wb->setObjectName(QStringLiteral("wb"));
    // Links to the web belong in the user's browser, not in this view.
    wb->setOpenExternalLinks(true);

    resize(Px(7890), Px(6930));
    CenterOnScreen(*this);
    SetUpAccessibility(*this);
}

QString frmHelp::HelpFile() const {
    return app_.Env().programDir + QStringLiteral("/help.htm");
}

void frmHelp::Load() {
    const QString file = HelpFile();
    QFile probe(file);
    if (QFileInfo(file).isFile() && probe.open(QIODevice::ReadOnly)) {
        probe.close();
        wb->setSource(QUrl::fromLocalFile(file));
        return;
    }
    // A blank page would leave the user guessing; say what is missing and where.
    wb->setHtml(QStringLiteral("<h3>Help is not available</h3>"
                               "<p>The help page could not be opened:</p><p><tt>%1</tt></p>"
                               "<p>Reinstalling Zandrel puts it back.</p>")
                    .arg(file.toHtmlEscaped()));
}

void frmHelp::resizeEvent(QResizeEvent* event) {
    // The view covers the whole client area at every size, minimised included.
    const QSize client = event->size();
    wb->setGeometry(0, 0, qMax(0, client.width()), qMax(0, client.height()));
    QWidget::resizeEvent(event);
}

void frmHelp::closeEvent(QCloseEvent* event) {
    app_.Release(this);
    event->accept();
}

}  // namespace zandrel
