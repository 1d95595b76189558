#pragma once
// Every message box and file dialog of the program goes through UserDialogs, so
// tests can script the user's answers.

#include <QString>

class QWidget;

namespace zandrel {

// A file dialog that keeps its file name and file-type list between uses.
// The list is "description|pattern|description|pattern...".
struct FileDialogState {
    QString fileName;
    QString filter;
};

class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    // A box titled "Zandrel" with the text and one OK button; returns when closed.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // Open and save dialogs. They start with state.fileName; on confirm they store
    // the chosen path there and return true; on cancel they leave it and return false.
    // The open dialog also returns a typed name of a file that does not exist.
    virtual bool ShowOpen(QWidget* parent, FileDialogState& state) = 0;
    virtual bool ShowSave(QWidget* parent, FileDialogState& state) = 0;
};

// "desc (patterns)|pattern|..." to Qt's "desc (pattern);;...": Qt filters by the
// description's parentheses, so they get the entry's patterns ("*.*" becomes "*").
QString QtFilter(const QString& filterList);

class QtDialogs : public UserDialogs {
public:
    void Message(QWidget* parent, const QString& text) override;
    bool ShowOpen(QWidget* parent, FileDialogState& state) override;
    bool ShowSave(QWidget* parent, FileDialogState& state) override;
};

}  // namespace zandrel
