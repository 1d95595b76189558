#pragma once
// A file dropped from the desktop onto a path box puts its local path there.

#include <QObject>

class QLineEdit;

namespace zandrel {

class FileDropFilter : public QObject {
public:
    using QObject::QObject;
    // Makes `box` take dropped files; the filter is owned by the box.
    static void Install(QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace zandrel
