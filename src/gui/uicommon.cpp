/*
 * Creates the program's widgets with its own look and behaviour: grey buttons, frameless coloured
 * line edits, outlines, tool windows and a star password mask. The Enter and Alt event filters and
 * the mask style are each created on first use, parented to qApp and shared by every widget that
 * installs them. The colour setters choose palette roles by widget kind through RolesOf, so one
 * call colours a button's face, a box's base or a label's window. The QApplication must exist
 * before any of these helpers runs.
 */
#include "uicommon.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

// The icon lives in this library; a static library's resources must be registered.
static void RegisterResources() {
    // Called outside the namespace, as Q_INIT_RESOURCE requires, and only from ProgramIcon before
    // the icon's resource path is loaded.
    Q_INIT_RESOURCE(zandrel);
}

namespace zandrel {
namespace {

// Qt draws a bullet for hidden text; the program masks with "*".
class StarMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        // Only widgets given this style through SetPasswordChar draw the star; every other hint
        // goes to the base style.
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Qt presses a focused button on Space only; Enter must press it too, in the main
// window as well as in dialogs.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keypad Enter carries KeypadModifier, so that modifier is ignored; Shift, Ctrl or Alt
        // with Enter lets the key pass on unhandled.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        // Returning true after the click keeps the button, or a dialog above it, from also acting
        // on the same Enter.
        if (!button || !button->isEnabled()) return false;
        button->click();
        return true;
    }
};

QObject* EnterFilter() {
    // Created on the first call and owned by qApp, so every button shares one filter.
    static QObject* filter = new EnterPressesButton(qApp);
    return filter;
}

// The menus have no access keys, so Alt+letter means nothing; a text box must not
// type the letter either.
class AltTypesNothing : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Swallows only keys that would type a printable character with Alt held; Ctrl+Alt
        // combinations and keys without text still reach the box.
        return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
               !key->text().isEmpty() && key->text().front().isPrint();
    }
};

QObject* AltFilter() {
    static QObject* filter = new AltTypesNothing(qApp);
    return filter;
}

QStyle* MaskStyle() {
    static QStyle* style = [] {
        auto* s = new StarMaskStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

// The palette roles that hold a widget's back and fore colour.
struct ColorRoles {
    QPalette::ColorRole back, fore;
};
ColorRoles RolesOf(const QWidget* w) {
    // Buttons are tested first; line edits and scroll areas (such as TextBox) colour their text
    // area, everything else its window.
    if (w->inherits("QAbstractButton")) return {QPalette::Button, QPalette::ButtonText};
    if (w->inherits("QLineEdit") || w->inherits("QAbstractScrollArea"))
        return {QPalette::Base, QPalette::Text};
    return {QPalette::Window, QPalette::WindowText};
}

}  // namespace

QFont Verdana(double points, bool bold, bool italic) {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect place, const QFont& font) {
    auto* b = new QPushButton(caption, parent);
    b->setGeometry(place);
    b->setFont(font);
    SetBackColor(b, kGreyFace);
    // Keeps a focused button from becoming a dialog's default; Enter on it is handled by the event
    // filter instead.
    b->setAutoDefault(false);
    b->installEventFilter(EnterFilter());
    return b;
}

QLineEdit* MakeTextBox(QWidget* parent, QRect place) {
    auto* e = new QLineEdit(parent);
    e->setGeometry(place);
    e->setFont(Verdana(8.25, true));
    e->setFrame(false);
    SetBackColor(e, kBoxBack);
    SetForeColor(e, kBoxFore);
    e->installEventFilter(AltFilter());
    return e;
}

QFrame* MakeOutline(QWidget* parent, QRect place) {
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::Box);
    f->setLineWidth(1);
    f->setGeometry(place);
    // Stacks the outline below its siblings so the box it surrounds is drawn on top.
    f->lower();
    return f;
}

void MakeToolWindow(QWidget* window) {
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

void SetBackColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(RolesOf(w).back, c);
    w->setPalette(p);
    // Without this, a widget that does not fill its own background would not show the colour.
    w->setAutoFillBackground(true);
}

void SetForeColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(RolesOf(w).fore, c);
    w->setPalette(p);
}

QColor BackColor(const QWidget* w) {
    return w->palette().color(RolesOf(w).back);
}
QColor ForeColor(const QWidget* w) {
    return w->palette().color(RolesOf(w).fore);
}

void SetPasswordChar(QLineEdit* box, bool masked) {
    box->setStyle(MaskStyle());
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = window.frameGeometry();
    // Uses the frame geometry, title bar included, so the whole window is centred, not only its
    // client area.
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void ShowModeless(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

QIcon ProgramIcon() {
    static const QIcon icon = [] {
        RegisterResources();
        return QIcon(QStringLiteral(":/zandrel.png"));
    }();
    return icon;
}

}  // namespace zandrel
