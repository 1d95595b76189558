#pragma once
// The main window: the Text tab, the File tab with the activity log, four menus.

#include <QMainWindow>
#include <array>

#include "dialogs.h"
#include "runclock.h"

class QAction;
class QCloseEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace zandrel {

class Program;
class FileRun;
class TextBox;

// The run clock's members (Hours, Minutes, Seconds, Duration, CalcTime) are the window's own.
class frmMain : public QMainWindow, public RunClock {
    Q_OBJECT
public:
    explicit frmMain(Program& app);
    ~frmMain() override;

    // Runs once, when the window is created (hidden or not).
    void Load();

    // Appends a time-stamped entry to the activity log.
    void AddLog(const QString& message);
    // Appends text without an entry header (the file run's blocks); caret as AddLog.
    void AppendLog(const QString& text);
    QString LogText() const;

    // Controls, named as the program has always named them.
    QTabWidget* Tabs = nullptr;
    TextBox* txtText = nullptr;
    QLineEdit* txtKey = nullptr;
    std::array<QLabel*, 6> lblKey{};
    std::array<QPushButton*, 2> cmdCrypt{};
    std::array<QPushButton*, 2> cmdDecrypt{};
    QGroupBox* fraFile = nullptr;
    QLineEdit* txtInput = nullptr;
    QLineEdit* txtOutput = nullptr;
    QLineEdit* txtFKey = nullptr;
    std::array<QPushButton*, 2> cmdBrowse{};
    TextBox* txtLog = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::array<QFrame*, 5> shpBorder{};
    QTimer* tmrDuration = nullptr;
    // Shown only while a file run processes its input: percentage, bytes done, speed.
    QLabel* lblProgress = nullptr;
    QProgressBar* barProgress = nullptr;

    // The two file dialogs: cd for Save Log and browsing, cd1 for import and export.
    FileDialogState cd;
    FileDialogState cd1;

    QMenu* mnuFile = nullptr;
    QAction* mnuImport = nullptr;
    QAction* mnuExport = nullptr;
    QAction* mnuSL = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* mnuCopy = nullptr;
    QAction* mnuClear = nullptr;
    QAction* mnuPaste = nullptr;
    QMenu* mnuView = nullptr;
    QAction* mnuTextC = nullptr;
    QAction* mnuFileC = nullptr;
    QAction* mnuOps = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuFAQ = nullptr;
    QAction* mnuAbout = nullptr;

    // Handlers.
    void cmdBrowse_Click(int index);
    void cmdCancel_Click();
    void mnuCopy_Click();
    void mnuClear_Click();
    void mnuPaste_Click();
    void tmrDuration_Timer();

    // Whether a file run holds its files now.
    bool RunActive() const { return run_ != nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A place in twips on the tab control, given on a page.
    QRect OnPage(int left, int top, int width, int height) const;
    void BuildTextTab(QWidget* page);
    void BuildFileTab(QWidget* page);
    void BuildMenus();
    // Crypt and Decrypt on the Text tab: the shift of the text box by the key.
    void ShiftTextBox(bool decrypt);
    // File tab runs.
    enum class RunEnd { Completed, Failed, StoppedForExit };
    void BuildFileRunParts(QWidget* page);
    // Crypt and Decrypt on the File tab: a run of the input file into the output.
    void RunFile(bool decrypt);
    RunEnd CryptFile(const QString& input, const QString& output, const QByteArray& keyCodes,
                     QString& error);
    void ShowProgress(std::int64_t done, std::int64_t total, double seconds);
    // A run still going when the window closes is stopped and its output removed.
    void StopRunForExit();
    void ClosingSequence();

    Program& app_;
    QPoint pageOrigin_;  // where the pages start on the tab control
    bool closing_ = false;
    FileRun* run_ = nullptr;   // the run in progress, if any
    bool stopRun_ = false;     // the window is closing: the run must end now
};

}  // namespace zandrel
