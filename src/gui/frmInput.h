#pragma once
// The password dialog: the start-up prompt (verify mode) and the dialog that sets
// a new password (set mode). Each mode has its own outer height.

#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zandrel {

class Program;

enum class InputMode { None, Verify, Set };

class frmInput : public QDialog {
    Q_OBJECT
public:
    // Outer heights in twips, title bar and borders included.
    static constexpr int kVerifyHeight = 1335;
    static constexpr int kSetHeight = 2190;
    // Title bar and borders assumed until the window system reports its own.
    static constexpr int kFrameTwips = 480;
    static constexpr int kClientWidth = 4305;

    explicit frmInput(Program& app);
    void Load();

    // Sets caption, password characters, headers and the mode with its outer height,
    // then shows the dialog without blocking its caller. What was typed stays.
    void ShowInput(const QString& caption, const QString& header1, const QString& header2,
                   const QString& passwordChar, InputMode mode);

    // The outer height of the last mode set by ShowInput, in twips (0 before).
    int OuterHeight() const;
    bool InSetMode() const { return mode_ == InputMode::Set; }
    bool InVerifyMode() const;

    std::array<QLabel*, 2> lblHeader{};
    QLineEdit* txtInput = nullptr;
    QLineEdit* txtInput2 = nullptr;
    QPushButton* cmdOK = nullptr;
    std::array<QFrame*, 4> shpBorder{};

    // Runs on OK, Enter and Esc.
    void cmdOK_Click();

public slots:
    // Esc presses OK.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void SetModeOK();
    void VerifyModeOK();
    void Message(const QString& text);
    void ApplyHeight(int outerHeight);
    void CloseByOk();

    Program& app_;
    InputMode mode_ = InputMode::None;
    QString passwordChar_;
    bool closingByOk_ = false;
};

}  // namespace zandrel
