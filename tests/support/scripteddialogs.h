#pragma once
// Dialogs that answer from a script and remember what they were asked.

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

#include "dialogs.h"

namespace zandrel::test {

class ScriptedDialogs : public UserDialogs {
public:
    struct FileCall {
        bool save = false;
        QString proposedName;  // the file name the dialog started with
        QString filter;
    };

    // Next file dialog answers: a path confirms, nullopt cancels. An empty queue cancels.
    std::deque<std::optional<QString>> answers;
    QStringList messages;
    std::vector<FileCall> fileCalls;

    void Message(QWidget*, const QString& text) override { messages << text; }
    bool ShowOpen(QWidget*, FileDialogState& state) override { return Answer(false, state); }
    bool ShowSave(QWidget*, FileDialogState& state) override { return Answer(true, state); }

private:
    bool Answer(bool save, FileDialogState& state);
};

}  // namespace zandrel::test
