/*
 * Implements Swatch, a sunken frame that emits clicked on a mouse press and release inside it, or
 * on Space, Return or Enter. The first swatch built installs an accessibility factory, so screen
 * readers treat every swatch as a button whose press action clicks it.
 */
#include "swatch.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace zandrel {
namespace {

// A swatch acts as a push button, so it is announced and pressed as one.
class SwatchAccessible : public QAccessibleWidget {
public:
    explicit SwatchAccessible(Swatch* swatch) : QAccessibleWidget(swatch, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // The press action is refused while the swatch is disabled.
    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled())
            static_cast<Swatch*>(widget())->click();
    }
};

QAccessibleInterface* SwatchFactory(const QString& className, QObject* object) {
    // The name must carry the namespace as the meta-object reports it; for any other class the
    // factory returns null so Qt tries its other factories.
    if (className == QLatin1String("zandrel::Swatch") && object && object->isWidgetType())
        return new SwatchAccessible(static_cast<Swatch*>(object));
    return nullptr;
}

}  // namespace

Swatch::Swatch(QWidget* parent) : QFrame(parent) {
    // A function-local static runs its initializer once, so the factory is installed by the first
    // swatch and never again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(SwatchFactory);
        return true;
    }();
    (void)factoryInstalled;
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
            // Auto-repeat is ignored so holding a key gives one click; the key is accepted even
            // then so it does not reach the dialog, where Enter would press the default button.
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
    // A release outside the swatch cancels the click, and pressed_ is cleared on every release, so
    // a release whose press began elsewhere never clicks.
    const bool inside = rect().contains(event->position().toPoint());
    const bool wasPressed = pressed_;
    pressed_ = false;
    event->accept();
    if (wasPressed && inside) emit clicked();
}

}  // namespace zandrel
