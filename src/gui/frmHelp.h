#pragma once
// The help window: help.htm from the program's folder in a view that always fills
// the window.

#include <QWidget>

class QTextBrowser;

namespace zandrel {

class Program;

class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(Program& app);
    // Loads help.htm anew (each opening of the window).
    void Load();

    QTextBrowser* wb = nullptr;

    // The page's full path.
    QString HelpFile() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Program& app_;
};

}  // namespace zandrel
