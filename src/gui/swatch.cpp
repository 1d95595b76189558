#include "swatch.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zandrel {

Swatch::Swatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    // Reachable with Tab, and Space or Enter picks it as a click does.
    setFocusPolicy(Qt::StrongFocus);
}

void Swatch::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat()) emit clicked();
            event->accept();
            return;
        default:
            QFrame::keyPressEvent(event);
    }
}

void Swatch::mousePressEvent(QMouseEvent* event) {
    pressed_ = true;
    event->accept();
}

void Swatch::mouseReleaseEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && inside) emit clicked();
}

}  // namespace zandrel
