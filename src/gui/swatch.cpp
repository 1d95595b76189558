#include "swatch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>

namespace zandrel {
namespace {

// A swatch acts as a push button, so it is announced and pressed as one.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(Swatch* swatch) : QAccessibleWidget(swatch, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<Swatch*>(widget())->click();
    }
};

QAccessibleInterface* SwatchFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("zandrel::Swatch") && object && object->isWidgetType())
        return new SwatchAccessible(static_cast<Swatch*>(object));
    return nullptr;
}

}  // namespace

Swatch::Swatch(QWidget* parent) : QFrame(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(SwatchFactory);
        return true;
    }();
    (void)factoryInstalled;
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setAutoFillBackground(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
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

void Swatch::keyPressEvent(QKeyEvent* event) {
    // Space, as for a button; Enter stays with the dialog's default button.
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Space &&
        !event->isAutoRepeat()) {
        event->accept();
        emit clicked();
        return;
    }
    QFrame::keyPressEvent(event);
}

void Swatch::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    if (!hasFocus()) return;
    // The keyboard user must see which colour is selected.
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contentsRect().adjusted(1, 1, -1, -1);
    focus.backgroundColor = palette().color(backgroundRole());
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

}  // namespace zandrel
