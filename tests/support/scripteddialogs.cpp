#include "support/scripteddialogs.h"

namespace zandrel::test {

bool ScriptedDialogs::Answer(bool save, FileDialogState& state) {
    fileCalls.push_back({save, state.fileName, state.filter});
    if (answers.empty()) return false;
    const std::optional<QString> answer = answers.front();
    answers.pop_front();
    if (!answer) return false;
    state.fileName = *answer;
    return true;
}

}  // namespace zandrel::test
