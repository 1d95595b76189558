/*
 * Holds an editable text together with lineStarts_, the sorted offset at which each line begins;
 * LF, CR LF and a lone CR each end a line. Replace records undo steps and merges consecutive
 * typing into one step. Apply makes every change, rescans only the lines the change touched, and
 * splices the new starts into the index. Undo and Redo replay stored steps through Apply and
 * return the caret. Valid, Next and Previous keep positions out of the middle of a CR LF pair or a
 * surrogate pair.
 */
#include "textbuffer.h"

#include <algorithm>

namespace zandrel {
namespace {

// A CR followed by LF is not itself a line end: the pair ends its line once, at the LF.
bool EndsLine(const QString& t, qsizetype i) {
    const QChar c = t[i];
    return c == u'\n' || (c == u'\r' && (i + 1 >= t.size() || t[i + 1] != u'\n'));
}

}  // namespace

void TextBuffer::SetText(const QString& text) {
    text_ = text;
    ScanLineStarts(text_, 0, -1, lineStarts_);
    ForgetHistory();
}

// With end >= 0, a break whose next start would fall at end or beyond is not added, because that
// start is already in the index, shifted by Splice.
void TextBuffer::ScanLineStarts(const QString& text, qsizetype from, qsizetype end,
                                std::vector<qsizetype>& starts) {
    starts.clear();
    starts.push_back(from);
    const qsizetype limit = end < 0 ? text.size() : end;
    const QChar* d = text.constData();
    for (qsizetype i = from; i < limit; ++i) {
        const char16_t c = d[i].unicode();
        if (c > u'\r' || (c != u'\n' && c != u'\r')) continue;
        if (!EndsLine(text, i)) continue;
        if (end < 0 || i + 1 < end) starts.push_back(i + 1);
    }
}

// Overwrites the entries in [from, oldEnd) with fresh, and shifts every entry from oldEnd on by
// the change in length. A negative oldEnd replaces everything from from onward, with no shift.
void TextBuffer::Splice(std::vector<qsizetype>& index, const Region& region,
                        const std::vector<qsizetype>& fresh) {
    const auto first = std::lower_bound(index.begin(), index.end(), region.from);
    const auto last =
        region.oldEnd < 0 ? index.end() : std::lower_bound(first, index.end(), region.oldEnd);
    const qsizetype delta = region.oldEnd < 0 ? 0 : region.newEnd - region.oldEnd;
    if (delta != 0)
        for (auto it = last; it != index.end(); ++it) *it += delta;
    const auto at = first - index.begin();
    const auto replaced = last - first;
    const auto common = std::min<std::ptrdiff_t>(replaced, std::ptrdiff_t(fresh.size()));
    std::copy(fresh.begin(), fresh.begin() + common, index.begin() + at);
    if (replaced > common)
        index.erase(index.begin() + at + common, index.begin() + at + replaced);
    else
        index.insert(index.begin() + at + common, fresh.begin() + common, fresh.end());
}

TextBuffer::Region TextBuffer::Apply(qsizetype position, qsizetype length, const QString& with) {
    // Starts one character early, on the line holding a CR that an inserted LF could join. In
    // "a\rb", inserting "\n" at 2 rescans from 0, so the old start 2 becomes 3.
    const qsizetype firstLine = LineOf(std::max<qsizetype>(position - 1, 0));
    Region r;
    r.from = lineStarts_[size_t(firstLine)];
    // Starts after the edited span only move by the length change; when there is no such start,
    // the rescan runs to the end of the text.
    const auto later = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position + length);
    if (later != lineStarts_.end()) {
        r.oldEnd = *later;
        r.newEnd = r.oldEnd + with.size() - length;
    }
    text_.replace(position, length, with);
    std::vector<qsizetype> fresh;
    ScanLineStarts(text_, r.from, r.newEnd, fresh);
    Splice(lineStarts_, r, fresh);
    return r;
}

TextBuffer::Region TextBuffer::Replace(qsizetype position, qsizetype length, const QString& with,
                                       EditKind kind) {
    position = std::clamp<qsizetype>(position, 0, text_.size());
    length = std::clamp<qsizetype>(length, 0, text_.size() - position);
    // An empty edit changes nothing and records no undo step.
    if (length == 0 && with.isEmpty()) {
        Region none;
        none.none = true;
        return none;
    }
    const bool typing = kind == EditKind::Typing;
    // Typing "a" at 5 and then "b" at 6 makes one step that inserts "ab". Any other kind of edit,
    // an Undo, a Redo or ForgetHistory ends the run.
    if (typing && typingOpen_ && length == 0 && !undo_.empty() &&
        undo_.back().position + undo_.back().inserted.size() == position) {
        undo_.back().inserted += with;
    } else {
        undo_.push_back({position, text_.mid(position, length), with});
    }
    typingOpen_ = typing;
    // A new edit makes the redo steps unreachable.
    redo_.clear();
    return Apply(position, length, with);
}

void TextBuffer::ForgetHistory() {
    undo_.clear();
    redo_.clear();
    typingOpen_ = false;
}

// Puts the removed text back in place of the inserted text, and returns the caret after it, or -1
// when there is nothing to undo.
qsizetype TextBuffer::Undo(Region* region) {
    typingOpen_ = false;
    if (undo_.empty()) return -1;
    Step step = std::move(undo_.back());
    undo_.pop_back();
    const Region r = Apply(step.position, step.inserted.size(), step.removed);
    if (region) *region = r;
    const qsizetype caret = step.position + step.removed.size();
    redo_.push_back(std::move(step));
    return caret;
}

qsizetype TextBuffer::Redo(Region* region) {
    typingOpen_ = false;
    if (redo_.empty()) return -1;
    Step step = std::move(redo_.back());
    redo_.pop_back();
    const Region r = Apply(step.position, step.removed.size(), step.inserted);
    if (region) *region = r;
    const qsizetype caret = step.position + step.inserted.size();
    undo_.push_back(std::move(step));
    return caret;
}

// The end before the line break; the last line ends at the text's size.
qsizetype TextBuffer::LineEnd(qsizetype line) const {
    if (line + 1 >= LineCount()) return text_.size();
    qsizetype end = lineStarts_[size_t(line + 1)];
    const qsizetype start = lineStarts_[size_t(line)];
    if (end > start && text_[end - 1] == u'\n') {
        --end;
        if (end > start && text_[end - 1] == u'\r') --end;
    } else if (end > start && text_[end - 1] == u'\r') {
        --end;
    }
    return end;
}

qsizetype TextBuffer::LineOf(qsizetype position) const {
    const auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), position);
    return std::max<qsizetype>(0, qsizetype(it - lineStarts_.begin()) - 1);
}

// A position between CR and LF, or inside a surrogate pair, moves back to the start of the pair.
qsizetype TextBuffer::Valid(qsizetype position) const {
    position = std::clamp<qsizetype>(position, 0, text_.size());
    if (position > 0 && position < text_.size()) {
        const QChar before = text_[position - 1], at = text_[position];
        if ((before == u'\r' && at == u'\n') || (before.isHighSurrogate() && at.isLowSurrogate()))
            --position;
    }
    return position;
}

qsizetype TextBuffer::Next(qsizetype position) const {
    position = Valid(position);
    if (position >= text_.size()) return text_.size();
    if (position + 1 < text_.size()) {
        const QChar at = text_[position], after = text_[position + 1];
        if ((at == u'\r' && after == u'\n') || (at.isHighSurrogate() && after.isLowSurrogate()))
            return position + 2;
    }
    return position + 1;
}

qsizetype TextBuffer::Previous(qsizetype position) const {
    position = Valid(position);
    if (position <= 0) return 0;
    // Steps back over a whole pair: from 2 after "\r\n", Valid(1) gives 0.
    return Valid(position - 1);
}

}  // namespace zandrel
