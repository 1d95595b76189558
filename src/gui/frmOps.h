#pragma once
// The Options dialog: key masking, automatic export, the start-up password,
// automatic saving of the log, and the two colours.

#include <QDialog>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace zandrel {

class Program;
class Swatch;

class frmOps : public QDialog {
    Q_OBJECT
public:
    explicit frmOps(Program& app);
    void Load();

    // Set by a mouse press on chkPass, and only by that: OK acts on the password
    // box only when the user pressed it.
    bool PassClicked = false;

    QGroupBox* fraOps = nullptr;
    QCheckBox* chkHideKey = nullptr;
    QCheckBox* chkCryptToFile = nullptr;
    QCheckBox* chkPass = nullptr;
    QCheckBox* chkLog = nullptr;
    std::array<QLabel*, 2> lblColor{};
    std::array<Swatch*, 2> picC{};
    std::array<QFrame*, 3> shpBorder{};
    QPushButton* cmdOK = nullptr;

    // Runs on OK, Enter and Esc.
    void cmdOK_Click();
    void picC_Click(int index);

public slots:
    // Esc presses OK.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Program& app_;
};

}  // namespace zandrel
