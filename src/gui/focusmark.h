#pragma once
// A dotted rectangle around the control that has the keyboard focus in a window,
// whatever the style draws: the user always sees where typing and Space go.

#include <QPointer>
#include <QWidget>

namespace zandrel {

class FocusMark : public QWidget {
    Q_OBJECT
public:
    // Follows the focus among the controls of `window` for the window's lifetime.
    explicit FocusMark(QWidget* window);

    // The control the mark surrounds, or null while it is hidden.
    QWidget* Marked() const { return target_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow(QWidget* focused);
    void Place();

    QPointer<QWidget> target_;
};

}  // namespace zandrel
