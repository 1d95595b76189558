#pragma once
// The About box: the program's name, version and what it does.

#include <QDialog>

class QLabel;
class QPushButton;

namespace zandrel {

class Program;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Program& app);
    void Load();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QPushButton* cmdOK = nullptr;

    // Esc (and any other rejection) closes the box like OK.
    void reject() override;
    void accept() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cmdOK_Click();
    Program& app_;
};

}  // namespace zandrel
