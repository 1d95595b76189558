#include "focusmark.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>

namespace zandrel {
namespace {
constexpr int kMargin = 2;  // pixels between the control and the mark
}

FocusMark::FocusMark(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("focusMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
}

void FocusMark::Follow(QWidget* focused) {
    if (target_) target_->removeEventFilter(this);
    target_ = (focused && focused != parentWidget() && parentWidget()->isAncestorOf(focused))
                  ? focused
                  : nullptr;
    if (!target_) {
        hide();
        return;
    }
    target_->installEventFilter(this);
    Place();
}

void FocusMark::Place() {
    if (!target_ || !target_->isVisible()) {
        hide();
        return;
    }
    const QPoint topLeft = target_->mapTo(parentWidget(), QPoint(0, 0));
    setGeometry(QRect(topLeft, target_->size()).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    raise();
    show();
    update();
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event) {
    if (watched == target_) {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
                Place();
                break;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(palette().color(QPalette::WindowText));
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    p.setPen(pen);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace zandrel
