#pragma once

#include <QDialog>

namespace zandrel {

class AppContext;

class frmInput : public QDialog {
    Q_OBJECT
public:
    explicit frmInput(AppContext& app);
    void Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& app_;
};

}  // namespace zandrel
