#include "app/uicommon.h"

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QProxyStyle>
#include <QWidget>

namespace zandrel {
namespace {

// Qt draws a bullet for hidden text; the program masks with "*".
class StarMaskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '*';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

QStyle* MaskStyle() {
    static QStyle* style = [] {
        auto* s = new StarMaskStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

QPalette::ColorRole BackRole(const QWidget* w) {
    return w->inherits("QAbstractButton") ? QPalette::Button
           : (w->inherits("QLineEdit") || w->inherits("QAbstractScrollArea")) ? QPalette::Base
                                                                                : QPalette::Window;
}
QPalette::ColorRole ForeRole(const QWidget* w) {
    return w->inherits("QAbstractButton") ? QPalette::ButtonText
           : (w->inherits("QLineEdit") || w->inherits("QAbstractScrollArea")) ? QPalette::Text
                                                                                : QPalette::WindowText;
}

}  // namespace

QFont Verdana(double points, bool bold, bool italic) {
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void SetBackColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(BackRole(w), c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void SetForeColor(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(ForeRole(w), c);
    w->setPalette(p);
}

QColor BackColor(const QWidget* w) { return w->palette().color(BackRole(w)); }
QColor ForeColor(const QWidget* w) { return w->palette().color(ForeRole(w)); }

void SetPasswordChar(QLineEdit* box, bool masked) {
    box->setStyle(MaskStyle());
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

void ShowModeless(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

QIcon ProgramIcon() {
    static const QIcon icon(QStringLiteral(":/zandrel.png"));
    return icon;
}

}  // namespace zandrel
