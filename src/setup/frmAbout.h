#pragma once

#include <QDialog>

namespace zandrel {

class AppContext;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(AppContext& app);
    void Load();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    AppContext& app_;
};

}  // namespace zandrel
