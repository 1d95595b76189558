#pragma once
// The exact text of a multi-line text box, with its line index and its undo history.
//
// Every code is kept as it is: CR LF, a lone CR and a lone LF each end a line for the
// display, but the text itself is never rewritten. An edit replaces one range by
// another text and touches nothing else.

#include <QString>
#include <vector>

namespace zandrel {

class TextBuffer {
public:
    enum class EditKind {
        Typing,  // consecutive typed characters undo together
        Other,
    };

    // Which offsets an edit's new line starts (or any index built the same way)
    // replaced: the starts in [from, oldEnd) of the old text are now those in
    // [from, newEnd) of the new one, and every start from oldEnd on moved by
    // newEnd - oldEnd. An end of -1 means "to the end of the text".
    struct Region {
        bool none = false;  // nothing changed
        qsizetype from = 0;
        qsizetype oldEnd = -1;
        qsizetype newEnd = -1;
    };

    TextBuffer() = default;

    const QString& Text() const { return text_; }
    qsizetype Size() const { return text_.size(); }

    // A text set by the program: the undo history starts afresh.
    void SetText(const QString& text);

    // Replaces `length` characters at `position` by `with` (both clamped to the text).
    // Returns the region of the line index that changed.
    Region Replace(qsizetype position, qsizetype length, const QString& with,
                   EditKind kind = EditKind::Other);

    // Undo and redo give the caret after the step, or -1 when there is nothing to do;
    // `region` tells what changed.
    qsizetype Undo(Region* region = nullptr);
    qsizetype Redo(Region* region = nullptr);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The program set the text: its earlier edits cannot be undone any more.
    void ForgetHistory();
    // Ends the current run of typing: the next typed character starts a new undo step.
    void CloseTyping() { typingOpen_ = false; }

    // Lines: split at CR LF, lone CR and lone LF; the text of a line holds no break.
    qsizetype LineCount() const { return qsizetype(lineStarts_.size()); }
    qsizetype LineStart(qsizetype line) const { return lineStarts_[size_t(line)]; }
    // Where the line's characters end, before its break.
    qsizetype LineEnd(qsizetype line) const;
    qsizetype LineOf(qsizetype position) const;

    // A position that does not split a CR LF pair or a surrogate pair: moved back.
    qsizetype Valid(qsizetype position) const;
    // The neighbouring caret positions: a CR LF pair and a surrogate pair count as one.
    qsizetype Next(qsizetype position) const;
    qsizetype Previous(qsizetype position) const;

    // Line starts of `text` at or after `from` and before `end` (-1: to the end, the
    // end's own start included), `from` itself first.
    static void ScanLineStarts(const QString& text, qsizetype from, qsizetype end,
                               std::vector<qsizetype>& starts);
    // Replaces the starts of `index` in [region.from, region.oldEnd) by `fresh` and
    // moves the later ones.
    static void Splice(std::vector<qsizetype>& index, const Region& region,
                       const std::vector<qsizetype>& fresh);

private:
    struct Step {
        qsizetype position;
        QString removed;
        QString inserted;
    };
    Region Apply(qsizetype position, qsizetype length, const QString& with);

    QString text_;
    std::vector<qsizetype> lineStarts_{0};
    std::vector<Step> undo_;
    std::vector<Step> redo_;
    bool typingOpen_ = false;
};

}  // namespace zandrel
