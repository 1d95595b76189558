#include "filedrop.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

namespace zandrel {
namespace {

// The local path of the first dropped item, or the empty text when it is none.
QString DroppedPath(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return {};
    const QList<QUrl> urls = mime->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile()) return {};
    return QDir::toNativeSeparators(urls.first().toLocalFile());
}

}  // namespace

void FileDropFilter::Install(QLineEdit* box) {
    box->setAcceptDrops(true);
    box->installEventFilter(new FileDropFilter(box));
}

bool FileDropFilter::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box) return false;
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (DroppedPath(e->mimeData()).isEmpty())
                return false;  // plain text: the box's own way
            e->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            const QString path = DroppedPath(e->mimeData());
            if (path.isEmpty()) return false;
            box->setText(path);
            box->setFocus(Qt::OtherFocusReason);
            e->acceptProposedAction();
            return true;
        }
        default:
            return false;
    }
}

}  // namespace zandrel
