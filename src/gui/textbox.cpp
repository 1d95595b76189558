/*
 * Implements TextBox, a plain-text editor painted by hand on a scroll area's viewport. The text
 * and its undo history live in buffer_; rows_ holds the start position of every wrapped display
 * row, rebuilt in full by RebuildRows or spliced by Changed for just the lines an edit touched.
 * Caret and anchor are positions in the buffer, the selection lies between them, and wantedX_
 * keeps the column for up, down and page moves. The vertical scroll bar counts rows, and glyph
 * widths are cached per UTF-16 unit in advances_ until the font changes.
 */
#include "textbox.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

namespace zandrel {
namespace {

// Pixel margins between the viewport edge and the text.
constexpr int kMarginX = 3;
constexpr int kMarginY = 1;
// A tab is drawn and measured as this many spaces, whatever its column.
constexpr int kTabSpaces = 4;

// What double-click and the word moves treat as part of a word.
bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Typed text that goes into the box: no control codes (Escape, Ctrl+letter).
bool Typeable(const QString& text) {
    // Example: Ctrl+C arrives as the single code 0x03 and is refused, so it types nothing.
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    return true;
}

}  // namespace

// One cache slot for each of the 0x10000 UTF-16 units; -1 means not yet measured. The horizontal
// bar is off because lines wrap to the view's width.
TextBox::TextBox(QWidget* parent) : QAbstractScrollArea(parent), advances_(0x10000, -1.0f) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

// ---- the text ----

void TextBox::SetText(const QString& text) {
    // Unlike Edit, this ignores readOnly_; caret, anchor and scroll go back to the start and every
    // row is rebuilt.
    buffer_.SetText(text);
    caret_ = anchor_ = 0;
    wantedX_ = -1;
    RebuildRows();
    verticalScrollBar()->setValue(0);
    emit textChanged();
}

void TextBox::AppendText(const QString& text) {
    if (text.isEmpty()) return;
    // Also ignores readOnly_ and leaves the caret where it was; the buffer's history is dropped
    // right after.
    const TextBuffer::Region r = buffer_.Replace(buffer_.Size(), 0, text);
    buffer_.ForgetHistory();
    Changed(r);
}

void TextBox::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    // A read-only box takes no input method text and shows an arrow instead of the text cursor.
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TextBox::Edit(qsizetype position, qsizetype length, const QString& with,
                   TextBuffer::EditKind kind) {
    if (readOnly_) return;
    const TextBuffer::Region r = buffer_.Replace(position, length, with, kind);
    // The caret lands after the inserted text: replacing 2 units at 5 with "abc" puts it at 8.
    caret_ = anchor_ = std::clamp<qsizetype>(position + with.size(), 0, buffer_.Size());
    wantedX_ = -1;
    Changed(r);
}

void TextBox::ReplaceSelection(const QString& with, TextBuffer::EditKind kind) {
    const qsizetype from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    Edit(from, to - from, with, kind);
}

void TextBox::Changed(const TextBuffer::Region& region) {
    if (region.none) return;
    std::vector<qsizetype> fresh;
    // A negative newEnd means the edit reaches the end; Size() + 1 keeps the loop going to an
    // empty last line that starts at Size().
    const qsizetype end = region.newEnd < 0 ? buffer_.Size() + 1 : region.newEnd;
    // Only the lines from the one holding region.from up to the edit's end are wrapped again, and
    // Splice puts those rows in place of the old ones.
    for (qsizetype line = buffer_.LineOf(region.from);
         line < buffer_.LineCount() && buffer_.LineStart(line) < end; ++line)
        WrapLine(buffer_.LineStart(line), buffer_.LineEnd(line), fresh);
    TextBuffer::Splice(rows_, region, fresh);
    // Caret and anchor are checked again because the edit may have moved the end or split a
    // surrogate pair under them.
    caret_ = buffer_.Valid(caret_);
    anchor_ = buffer_.Valid(anchor_);
    UpdateScrollBar();
    EnsureCaretVisible();
    RestartBlink();
    viewport()->update();
    emit textChanged();
}

// ---- rows ----

double TextBox::Advance(qsizetype position) const {
    const QString& t = buffer_.Text();
    const char16_t c = t[position].unicode();
    // A surrogate pair is measured as one glyph on its high half and counts 0 on its low half, so
    // the pair's width is added once; pairs never use the cache.
    if (QChar::isSurrogate(c)) {
        if (QChar::isHighSurrogate(c) && position + 1 < t.size() &&
            t[position + 1].isLowSurrogate())
            return QFontMetricsF(font()).horizontalAdvance(t.mid(position, 2));
        if (QChar::isLowSurrogate(c) && position > 0 && t[position - 1].isHighSurrogate()) return 0;
    }
    float& a = advances_[c];
    // Control codes are measured as the symbol Shown draws for them, not as the raw unit.
    if (a < 0) a = float(QFontMetricsF(font()).horizontalAdvance(Shown(position)));
    return a;
}

QString TextBox::Shown(qsizetype position) const {
    const QString& t = buffer_.Text();
    const QChar c = t[position];
    const char16_t u = c.unicode();
    // Example: 0x01 shows as U+2401; DEL and the codes 0x80 to 0x9F also get a visible sign, and a
    // lone surrogate becomes U+FFFD.
    if (u == u'\t') return QString(kTabSpaces, u' ');
    if (u < 0x20) return QChar(char16_t(0x2400 + u));  // the control pictures
    if (u == 0x7F) return QChar(char16_t(0x2421));
    if (u >= 0x80 && u < 0xA0) return QChar(char16_t(0xFFFD));
    if (c.isHighSurrogate() && position + 1 < t.size() && t[position + 1].isLowSurrogate())
        return t.mid(position, 2);
    if (c.isSurrogate()) return QChar(char16_t(0xFFFD));
    return c;
}

// Greedy wrap: a row breaks when the next unit would pass the width, but never before the row's
// first unit, never at a space (spaces hang past the edge) and never inside a surrogate pair.
void TextBox::WrapLine(qsizetype start, qsizetype end, std::vector<qsizetype>& rows) {
    rows.push_back(start);
    const QString& t = buffer_.Text();
    const QChar* d = t.constData();
    const double width = wrapWidth_;
    qsizetype rowStart = start, lastBreak = -1;
    double x = 0, xAtBreak = 0;
    for (qsizetype i = start; i < end; ++i) {
        const char16_t c = d[i].unicode();
        const float cached = advances_[c];
        const double w = cached >= 0 && !QChar::isSurrogate(c) ? cached : Advance(i);
        if (x + w > width && i > rowStart && c != u' ' && !QChar::isLowSurrogate(c)) {
            // Example with width 50 and 10 per unit, "ab cdef": after the space lastBreak is 3 and
            // xAtBreak 30; e would reach 60, so the row restarts at 3 and x becomes 50 - 30 = 20.
            if (lastBreak > rowStart) {
                rowStart = lastBreak;
                x -= xAtBreak;
            } else {
                // No space in this row, so the word is cut right at this unit.
                rowStart = i;
                x = 0;
            }
            rows.push_back(rowStart);
            lastBreak = -1;
        }
        x += w;
        if (c == u' ' || c == u'\t') {
            lastBreak = i + 1;
            xAtBreak = x;
        }
    }
}

void TextBox::RebuildRows() {
    // The width is at least 1, so a collapsed viewport puts one unit per row instead of looping on
    // zero.
    wrapWidth_ = std::max(1, viewport()->width() - 2 * kMarginX);
    rows_.clear();
    for (qsizetype line = 0; line < buffer_.LineCount(); ++line)
        WrapLine(buffer_.LineStart(line), buffer_.LineEnd(line), rows_);
    caret_ = buffer_.Valid(caret_);
    anchor_ = buffer_.Valid(anchor_);
    UpdateScrollBar();
    viewport()->update();
}

qsizetype TextBox::RowOf(qsizetype position) const {
    // The row before the first row starting after position holds it, so a position equal to a
    // wrapped row's start belongs to the later row.
    const auto it = std::upper_bound(rows_.begin(), rows_.end(), position);
    return std::max<qsizetype>(0, qsizetype(it - rows_.begin()) - 1);
}

// The row's end leaves out a trailing LF, CR LF or lone CR, so painting and the End key stop
// before the line break; the last row ends at the text's end.
qsizetype TextBox::RowEnd(qsizetype row) const {
    if (row + 1 >= RowCount()) return buffer_.Size();
    const QString& t = buffer_.Text();
    const qsizetype start = rows_[size_t(row)];
    qsizetype end = rows_[size_t(row + 1)];
    if (end > start && t[end - 1] == u'\n') {
        --end;
        if (end > start && t[end - 1] == u'\r') --end;
    } else if (end > start && t[end - 1] == u'\r') {
        --end;
    }
    return end;
}

double TextBox::XOf(qsizetype position) const {
    double x = 0;
    // Sums widths from the row start, so each call costs one row's length.
    for (qsizetype i = RowStart(RowOf(position)); i < position; ++i) x += Advance(i);
    return x;
}

// Returns the boundary nearest to x: with units 10 wide, x = 14 passes the first midpoint at 5 but
// not the second at 15, giving start + 1.
qsizetype TextBox::PositionInRow(qsizetype row, double x) const {
    const qsizetype start = RowStart(row), end = RowEnd(row);
    double at = 0;
    for (qsizetype i = start; i < end; i = buffer_.Next(i)) {
        const double w = buffer_.Next(i) - i == 2 ? Advance(i) + Advance(i + 1) : Advance(i);
        if (at + w / 2 > x) return i;
        at += w;
    }
    // Past a wrapped row's end: the end shows on the next row, so stay before it.
    const bool wrapped = row + 1 < RowCount() && end == RowStart(row + 1);
    return wrapped && end > start ? buffer_.Previous(end) : end;
}

int TextBox::LineHeight() const {
    // Rounded up and at least 1, since VisibleRows and PositionAt divide by it.
    return std::max(1, int(std::ceil(QFontMetricsF(font()).lineSpacing())));
}

int TextBox::VisibleRows() const {
    return std::max(1, (viewport()->height() - kMarginY) / LineHeight());
}

qsizetype TextBox::PositionAt(const QPoint& point) const {
    const qsizetype row = std::clamp<qsizetype>(
        verticalScrollBar()->value() + (point.y() - kMarginY) / LineHeight(), 0, RowCount() - 1);
    // A point above the top margin with row 0 in view goes to the text's start rather than into
    // the first row.
    if (point.y() < kMarginY && row == 0) return 0;
    return PositionInRow(row, point.x() - kMarginX);
}

QRect TextBox::CaretRect() const {
    // The row is taken relative to the scroll position, so the rectangle is in viewport
    // coordinates.
    const qsizetype row = RowOf(caret_) - verticalScrollBar()->value();
    return QRect(kMarginX + int(std::lround(XOf(caret_))), kMarginY + int(row) * LineHeight(), 1,
                 LineHeight());
}

void TextBox::UpdateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const int visible = VisibleRows();
    // Example: 30 rows and 10 visible gives the range 0 to 20, where the last ten rows fill the
    // view.
    bar->setRange(0, int(std::max<qsizetype>(0, RowCount() - visible)));
    bar->setPageStep(visible);
    bar->setSingleStep(1);
}

void TextBox::EnsureCaretVisible() {
    QScrollBar* bar = verticalScrollBar();
    const qsizetype row = RowOf(caret_);
    const int visible = VisibleRows();
    // Scrolls only as far as needed: up to the caret's row, or down until it is the last visible
    // row.
    if (row < bar->value())
        bar->setValue(int(row));
    else if (row >= bar->value() + visible)
        bar->setValue(int(row - visible + 1));
}

// ---- caret and selection ----

void TextBox::SetCaret(qsizetype position, qsizetype anchor) {
    caret_ = buffer_.Valid(position);
    // An anchor below 0 collapses the selection onto the caret; the buffer's typing run is closed,
    // so the next typing starts a new undo step.
    anchor_ = anchor < 0 ? caret_ : buffer_.Valid(anchor);
    wantedX_ = -1;
    buffer_.CloseTyping();
    RestartBlink();
    viewport()->update();
}

QString TextBox::SelectedText() const {
    const qsizetype from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    return buffer_.Text().mid(from, to - from);
}

void TextBox::SelectAll() {
    SetCaret(buffer_.Size(), 0);
    PublishSelection();
}

void TextBox::MoveCaret(qsizetype position, bool select) {
    const double wanted = wantedX_;
    SetCaret(position, select ? anchor_ : -1);
    // wantedX_ survives the move, since SetCaret always clears it.
    wantedX_ = wanted;
    EnsureCaretVisible();
    if (select) PublishSelection();
}

void TextBox::PublishSelection() const {
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Only on systems with a selection clipboard, and never for an empty selection.
    if (caret_ != anchor_ && clipboard->supportsSelection())
        clipboard->setText(SelectedText(), QClipboard::Selection);
}

qsizetype TextBox::WordStart(qsizetype position) const {
    const QString& t = buffer_.Text();
    while (position > 0 && IsWordChar(t[position - 1])) --position;
    return position;
}

qsizetype TextBox::WordEnd(qsizetype position) const {
    const QString& t = buffer_.Text();
    while (position < t.size() && IsWordChar(t[position])) ++position;
    return position;
}

// ---- commands ----

void TextBox::Copy() const {
    // With nothing selected the clipboard keeps what it had.
    if (caret_ != anchor_) QGuiApplication::clipboard()->setText(SelectedText());
}

void TextBox::Cut() {
    if (readOnly_ || caret_ == anchor_) return;
    Copy();
    ReplaceSelection(QString());
}

void TextBox::Paste(QClipboard::Mode mode) {
    if (readOnly_) return;
    // Only plain text: an empty clipboard, an image or HTML alone paste nothing.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(mode);
    if (!data || !data->hasText()) return;
    const QString text = data->text();
    if (text.isEmpty()) return;
    ReplaceSelection(text);
}

void TextBox::Undo() {
    if (readOnly_) return;
    TextBuffer::Region r;
    // A negative caret means there was nothing to undo; then neither caret nor rows change.
    const qsizetype caret = buffer_.Undo(&r);
    if (caret < 0) return;
    caret_ = anchor_ = caret;
    Changed(r);
}

void TextBox::Redo() {
    if (readOnly_) return;
    TextBuffer::Region r;
    const qsizetype caret = buffer_.Redo(&r);
    if (caret < 0) return;
    caret_ = anchor_ = caret;
    Changed(r);
}

// ---- events ----

void TextBox::keyPressEvent(QKeyEvent* e) {
    // Order matters: clipboard and history commands, then moves, then edits only when writable;
    // any key left over is ignored so the parent can use it.
    const bool hasSelection = caret_ != anchor_;
    auto vertical = [&](qsizetype rows, bool select) {
        // The column is taken once and kept over repeated moves, so passing a short row does not
        // lose it: from column 40 through a row 10 wide, the caret comes back to 40 on the next
        // long row.
        if (wantedX_ < 0) wantedX_ = XOf(caret_);
        const qsizetype row = std::clamp<qsizetype>(RowOf(caret_) + rows, 0, RowCount() - 1);
        // A page key turns the page: the view moves with the caret.
        if (rows > 1 || rows < -1)
            verticalScrollBar()->setValue(verticalScrollBar()->value() + int(rows));
        const double wanted = wantedX_;
        MoveCaret(PositionInRow(row, wanted), select);
        wantedX_ = wanted;
    };
    auto lineEnd = [&]() {
        const qsizetype row = RowOf(caret_);
        const qsizetype end = RowEnd(row);
        const bool wrapped = row + 1 < RowCount() && end == RowStart(row + 1);
        return wrapped && end > RowStart(row) ? buffer_.Previous(end) : end;
    };
    auto nextWord = [&]() {
        const QString& t = buffer_.Text();
        // Example: in "ab  cd" with the caret at 0 this gives 4; spaces are skipped but a line
        // break is not.
        qsizetype p = WordEnd(caret_);
        if (p == caret_ && p < t.size()) p = buffer_.Next(p);
        while (p < t.size() && t[p].isSpace() && t[p] != u'\r' && t[p] != u'\n') ++p;
        return p;
    };
    auto previousWord = [&]() {
        const QString& t = buffer_.Text();
        qsizetype p = caret_;
        while (p > 0 && t[p - 1].isSpace() && t[p - 1] != u'\r' && t[p - 1] != u'\n') --p;
        const qsizetype w = WordStart(p);
        // Already at a word's start, or on a non-word unit, it steps back one position instead.
        return w == p && p > 0 ? buffer_.Previous(p) : w;
    };

    if (e == QKeySequence::Copy) return Copy();
    if (e == QKeySequence::Cut) return Cut();
    if (e == QKeySequence::Paste) return Paste();
    if (e == QKeySequence::Undo) return Undo();
    // Both the Windows and the GNOME/KDE forms of Redo, whatever the desktop's scheme.
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+Y and Ctrl+Shift+Z both redo whatever the desktop's key scheme is.
    if (e == QKeySequence::Redo || (e->key() == Qt::Key_Y && mods == Qt::ControlModifier) ||
        (e->key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)))
        return Redo();
    if (e == QKeySequence::SelectAll) return SelectAll();
    if (e == QKeySequence::MoveToNextChar || e == QKeySequence::SelectNextChar)
        return MoveCaret(!hasSelection || e == QKeySequence::SelectNextChar
                             ? buffer_.Next(caret_)
                             : std::max(caret_, anchor_),
                         e == QKeySequence::SelectNextChar);
    if (e == QKeySequence::MoveToPreviousChar || e == QKeySequence::SelectPreviousChar)
        return MoveCaret(!hasSelection || e == QKeySequence::SelectPreviousChar
                             ? buffer_.Previous(caret_)
                             : std::min(caret_, anchor_),
                         e == QKeySequence::SelectPreviousChar);
    if (e == QKeySequence::MoveToNextWord) return MoveCaret(nextWord(), false);
    if (e == QKeySequence::SelectNextWord) return MoveCaret(nextWord(), true);
    if (e == QKeySequence::MoveToPreviousWord) return MoveCaret(previousWord(), false);
    if (e == QKeySequence::SelectPreviousWord) return MoveCaret(previousWord(), true);
    if (e == QKeySequence::MoveToStartOfLine || e == QKeySequence::MoveToStartOfBlock)
        return MoveCaret(RowStart(RowOf(caret_)), false);
    if (e == QKeySequence::SelectStartOfLine || e == QKeySequence::SelectStartOfBlock)
        return MoveCaret(RowStart(RowOf(caret_)), true);
    if (e == QKeySequence::MoveToEndOfLine || e == QKeySequence::MoveToEndOfBlock)
        return MoveCaret(lineEnd(), false);
    if (e == QKeySequence::SelectEndOfLine || e == QKeySequence::SelectEndOfBlock)
        return MoveCaret(lineEnd(), true);
    if (e == QKeySequence::MoveToStartOfDocument) return MoveCaret(0, false);
    if (e == QKeySequence::SelectStartOfDocument) return MoveCaret(0, true);
    if (e == QKeySequence::MoveToEndOfDocument) return MoveCaret(buffer_.Size(), false);
    if (e == QKeySequence::SelectEndOfDocument) return MoveCaret(buffer_.Size(), true);
    if (e == QKeySequence::MoveToNextLine) return vertical(1, false);
    if (e == QKeySequence::SelectNextLine) return vertical(1, true);
    if (e == QKeySequence::MoveToPreviousLine) return vertical(-1, false);
    if (e == QKeySequence::SelectPreviousLine) return vertical(-1, true);
    if (e == QKeySequence::MoveToNextPage) return vertical(VisibleRows(), false);
    if (e == QKeySequence::SelectNextPage) return vertical(VisibleRows(), true);
    if (e == QKeySequence::MoveToPreviousPage) return vertical(-VisibleRows(), false);
    if (e == QKeySequence::SelectPreviousPage) return vertical(-VisibleRows(), true);

    if (!readOnly_) {
        if (e == QKeySequence::DeleteStartOfWord) {
            if (hasSelection) return ReplaceSelection(QString());
            const qsizetype from = previousWord();
            return Edit(from, caret_ - from, QString());
        }
        if (e == QKeySequence::DeleteEndOfWord) {
            if (hasSelection) return ReplaceSelection(QString());
            const qsizetype to = nextWord();
            return Edit(caret_, to - caret_, QString());
        }
        if (e == QKeySequence::Delete) {
            if (hasSelection) return ReplaceSelection(QString());
            // Next steps over a whole surrogate pair, so a pair is deleted together.
            return Edit(caret_, buffer_.Next(caret_) - caret_, QString());
        }
        const Qt::KeyboardModifiers commands =
            Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        // Shift+Backspace still deletes; combinations with Ctrl, Alt or Meta do not.
        if (e->key() == Qt::Key_Backspace && !(e->modifiers() & commands)) {
            if (hasSelection) return ReplaceSelection(QString());
            const qsizetype from = buffer_.Previous(caret_);
            return Edit(from, caret_ - from, QString());
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) &&
            !(e->modifiers() & commands))
            return ReplaceSelection(QStringLiteral("\r\n"));
        // Alt+letter, Ctrl+letter and the like type nothing.
        if (!(e->modifiers() & commands) && Typeable(e->text()))
            return ReplaceSelection(e->text(), TextBuffer::EditKind::Typing);
    }
    e->ignore();
}

void TextBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        // Shift+click extends the selection from the anchor; selecting_ lets a following drag
        // extend it further.
        MoveCaret(PositionAt(e->position().toPoint()), e->modifiers() & Qt::ShiftModifier);
        selecting_ = true;
        return;
    }
    // A middle click moves the caret to the point and pastes the selection clipboard there.
    if (e->button() == Qt::MiddleButton && !readOnly_ &&
        QGuiApplication::clipboard()->supportsSelection()) {
        SetCaret(PositionAt(e->position().toPoint()));
        Paste(QClipboard::Selection);
        return;
    }
    QAbstractScrollArea::mousePressEvent(e);
}

void TextBox::mouseMoveEvent(QMouseEvent* e) {
    if (selecting_ && (e->buttons() & Qt::LeftButton)) {
        const double wanted = wantedX_;
        // The drag keeps the anchor where the press put it.
        SetCaret(PositionAt(e->position().toPoint()), anchor_);
        wantedX_ = wanted;
        EnsureCaretVisible();
    }
}

void TextBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && selecting_) {
        selecting_ = false;
        PublishSelection();
    }
}

void TextBox::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseDoubleClickEvent(e);
    const qsizetype at = PositionAt(e->position().toPoint());
    // On a unit that is not a word char with none next to it, start and end are equal and nothing
    // gets selected.
    SetCaret(WordEnd(at), WordStart(at));
    PublishSelection();
}

void TextBox::contextMenuEvent(QContextMenuEvent* e) {
    QMenu menu(this);
    const bool selection = caret_ != anchor_;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Paste is offered only for non-empty plain text, matching what Paste accepts.
    const bool canPaste = data && data->hasText() && !data->text().isEmpty();
    menu.addAction(tr("Undo"), this, &TextBox::Undo)->setEnabled(!readOnly_ && CanUndo());
    menu.addAction(tr("Redo"), this, &TextBox::Redo)->setEnabled(!readOnly_ && CanRedo());
    menu.addSeparator();
    menu.addAction(tr("Cut"), this, &TextBox::Cut)->setEnabled(!readOnly_ && selection);
    menu.addAction(tr("Copy"), this, &TextBox::Copy)->setEnabled(selection);
    menu.addAction(tr("Paste"), this, [this] { Paste(); })->setEnabled(!readOnly_ && canPaste);
    menu.addAction(tr("Delete"), this, [this] { ReplaceSelection(QString()); })
        ->setEnabled(!readOnly_ && selection);
    menu.addSeparator();
    menu.addAction(tr("Select All"), this, &TextBox::SelectAll)->setEnabled(buffer_.Size() > 0);
    menu.exec(e->globalPos());
}

void TextBox::inputMethodEvent(QInputMethodEvent* e) {
    // Only committed text is inserted; preedit text is not shown.
    if (!readOnly_ && !e->commitString().isEmpty()) ReplaceSelection(e->commitString());
    e->accept();
}

QVariant TextBox::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
        case Qt::ImEnabled:
            return !readOnly_;
        case Qt::ImCursorRectangle:
            return CaretRect().translated(viewport()->pos());
        case Qt::ImCursorPosition:
            // The position is counted from the start of the caret's row, which is also the
            // surrounding text given below.
            return int(caret_ - RowStart(RowOf(caret_)));
        case Qt::ImSurroundingText: {
            const qsizetype row = RowOf(caret_);
            return buffer_.Text().mid(RowStart(row), RowEnd(row) - RowStart(row));
        }
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TextBox::focusInEvent(QFocusEvent* e) {
    RestartBlink();
    QAbstractScrollArea::focusInEvent(e);
}

void TextBox::focusOutEvent(QFocusEvent* e) {
    // Losing focus stops the blink, hides the caret and ends the typing run for undo.
    if (blinkTimer_) killTimer(blinkTimer_);
    blinkTimer_ = 0;
    caretShown_ = false;
    buffer_.CloseTyping();
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(e);
}

void TextBox::RestartBlink() {
    if (blinkTimer_) killTimer(blinkTimer_);
    blinkTimer_ = 0;
    caretShown_ = hasFocus();
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    // The caret toggles every half flash time, so 1000 gives 500 ms; a flash time of 0 leaves a
    // steady caret.
    if (caretShown_ && flash > 0) blinkTimer_ = startTimer(flash / 2);
    viewport()->update();
}

void TextBox::timerEvent(QTimerEvent* e) {
    if (e->timerId() != blinkTimer_) return QAbstractScrollArea::timerEvent(e);
    caretShown_ = !caretShown_;
    // The repaint is 1 pixel wider on each side to cover a caret drawn at a rounded position.
    viewport()->update(CaretRect().adjusted(-1, 0, 1, 0));
}

void TextBox::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    // Rows are rebuilt only when the wrap width changes; a height change needs only the scroll
    // bar.
    if (std::max(1, viewport()->width() - 2 * kMarginX) != wrapWidth_) RebuildRows();
    UpdateScrollBar();
}

void TextBox::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // Every cached width belongs to the old font.
        std::fill(advances_.begin(), advances_.end(), -1.0f);
        RebuildRows();
    }
}

void TextBox::scrollContentsBy(int, int) {
    // Nothing is moved pixel by pixel; paintEvent reads the scroll value and draws from that row.
    viewport()->update();
}

void TextBox::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.setFont(font());
    const QFontMetricsF fm(font());
    const int height = LineHeight();
    const double ascent = fm.ascent();
    const QPalette& pal = palette();
    const QColor text = pal.color(QPalette::Text);
    const QColor highlight = pal.color(QPalette::Highlight);
    const QColor highlighted = pal.color(QPalette::HighlightedText);
    const qsizetype from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
    const qsizetype first = verticalScrollBar()->value();
    // One row more than fits, so a partly visible last row is also drawn.
    const qsizetype last = std::min(RowCount(), first + VisibleRows() + 1);
    for (qsizetype row = first; row < last; ++row) {
        const double y = kMarginY + double(row - first) * height;
        const qsizetype start = RowStart(row), end = RowEnd(row);
        double x = kMarginX;
        for (qsizetype i = start; i < end; ++i) {
            const double w = Advance(i);
            const bool selected = i >= from && i < to;
            if (selected) p.fillRect(QRectF(x, y, w, height), highlight);
            // Zero-width low surrogates and spaces, tabs included, get only their highlight and no
            // text.
            if (w > 0 && !buffer_.Text()[i].isSpace()) {
                p.setPen(selected ? highlighted : text);
                p.drawText(QPointF(x, y + ascent), Shown(i));
            }
            x += w;
            // Later units of an over-wide row cannot be seen, so drawing stops there.
            if (x > viewport()->width()) break;
        }
        // A selected line break shows as a little block after the row.
        const qsizetype next = row + 1 < RowCount() ? RowStart(row + 1) : end;
        // next > end means the row ended at a line break, and that break lies inside the
        // selection.
        if (next > end && end >= from && end < to)
            p.fillRect(QRectF(x, y, fm.horizontalAdvance(u' '), height), highlight);
    }
    // The caret shows only while focused and in the visible half of the blink.
    if (caretShown_ && hasFocus()) p.fillRect(CaretRect(), text);
}

}  // namespace zandrel
