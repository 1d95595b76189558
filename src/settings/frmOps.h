#pragma once

#include <QDialog>

namespace zandrel {

class AppContext;

class frmOps : public QDialog {
    Q_OBJECT
public:
    explicit frmOps(AppContext& app);
    void Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& app_;
};

}  // namespace zandrel
