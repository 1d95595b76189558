#pragma once

#include <QWidget>

namespace zandrel {

class AppContext;

class frmHelp : public QWidget {
    Q_OBJECT
public:
    explicit frmHelp(AppContext& app);
    void Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& app_;
};

}  // namespace zandrel
