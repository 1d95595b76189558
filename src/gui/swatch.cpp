#include "swatch.h"

#include <QMouseEvent>

namespace zandrel {

Swatch::Swatch(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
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
