#pragma once
// Keyboard focus in a window under test: activating it, and checking that the
// focused control is marked on screen.

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

namespace zandrel::test {

inline void Activate(QWidget& window) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// Pixels just outside `control` that differ between the two pictures of `window`.
inline int MarkPixels(QWidget& window, QWidget* control, const QImage& a, const QImage& b) {
    const QRect inner(control->mapTo(&window, QPoint(0, 0)), control->size());
    const QRect ring = inner.adjusted(-3, -3, 3, 3) & a.rect();
    int differing = 0;
    for (int y = ring.top(); y <= ring.bottom(); ++y)
        for (int x = ring.left(); x <= ring.right(); ++x)
            if (!inner.contains(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++differing;
    return differing;
}

// Goes through `count` controls with Tab from the focused one: each shows a mark
// around it while it has the focus, and none once the focus has left it.
inline void ExpectFocusMarkedAlongTab(QWidget& window, int count) {
    Activate(window);
    for (int i = 0; i < count; ++i) {
        QWidget* f = window.focusWidget();
        ASSERT_NE(f, nullptr) << i;
        const QImage marked = window.grab().toImage();
        f->clearFocus();
        const QImage plain = window.grab().toImage();
        EXPECT_GT(MarkPixels(window, f, marked, plain), 0)
            << f->metaObject()->className() << " " << i;
        f->setFocus(Qt::TabFocusReason);
        QTest::keyClick(f, Qt::Key_Tab);
        ASSERT_NE(window.focusWidget(), f) << i;
    }
}

}  // namespace zandrel::test
