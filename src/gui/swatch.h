#pragma once
// A clickable colour swatch: a small sunken box filled with its back colour.
// Screen readers see it as a button under its accessible name.

#include <QFrame>
#include <QString>

namespace zandrel {

class Swatch : public QFrame {
    Q_OBJECT
public:
    explicit Swatch(QWidget* parent);

    // Free text the owner keeps with the swatch (the palette keeps the colour here).
    QString Tag;

    // What a click does; also the accessible press action.
    void click() { emit clicked(); }

signals:
    // A mouse button pressed and released over the swatch.
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

}  // namespace zandrel
