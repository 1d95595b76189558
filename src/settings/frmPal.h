#pragma once

#include <QDialog>

namespace zandrel {

class AppContext;

class frmPal : public QDialog {
    Q_OBJECT
public:
    explicit frmPal(AppContext& app);
    void Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& app_;
};

}  // namespace zandrel
