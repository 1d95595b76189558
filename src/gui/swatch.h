#pragma once
// A clickable colour swatch: a small sunken box filled with its back colour.
// It takes keyboard focus and is pressed with Space as well as with the mouse,
// and screen readers see it as a button under its accessible name.

#include <QFrame>
#include <QString>

namespace zandrel {

class Swatch : public QFrame {
    Q_OBJECT
public:
    explicit Swatch(QWidget* parent);

    // Free text the owner keeps with the swatch (the palette keeps the colour here).
    QString Tag;

    // What a mouse click or Space does; also the accessible press action.
    void click() { emit clicked(); }

signals:
    // A mouse button pressed and released over the swatch.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace zandrel
