#pragma once
// A multi-line text box whose text is exactly what was put into it: CR LF, lone CR
// and lone LF, NUL and every other code survive typing, deleting, cutting, pasting,
// undo and redo. Only the characters an edit touches change. (Qt's own editors keep
// paragraphs instead of line-break characters, so they cannot hold such a text.)
//
// Lines wrap at word boundaries; a code without a glyph of its own shows as a
// symbol. Tab and Shift+Tab move the focus; Enter types CR LF; Alt+letter types
// nothing; pasting takes plain text only.

#include <QAbstractScrollArea>
#include <QClipboard>
#include <vector>

#include "textbuffer.h"

class QMenu;

namespace zandrel {

class TextBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    QString Text() const { return buffer_.Text(); }
    // A text set by the program: the caret goes to the start and the undo history
    // starts afresh.
    void SetText(const QString& text);
    // Adds to the end; the caret and selection stay. The undo history starts afresh.
    void AppendText(const QString& text);

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // The caret and the selection, which runs between the anchor and the caret.
    qsizetype CaretPosition() const { return caret_; }
    qsizetype Anchor() const { return anchor_; }
    void SetCaret(qsizetype position, qsizetype anchor = -1);
    QString SelectedText() const;
    void SelectAll();
    void EnsureCaretVisible();

    // The user's commands, as the keyboard and the context menu give them.
    void Cut();
    void Copy() const;
    // Inserts the plain text of the clipboard (or of the X11 selection) at the caret,
    // replacing the selection; nothing for a clipboard without text.
    void Paste(QClipboard::Mode mode = QClipboard::Clipboard);
    void Undo();
    void Redo();
    bool CanUndo() const { return buffer_.CanUndo(); }
    bool CanRedo() const { return buffer_.CanRedo(); }

    // Display rows: a line longer than the box is wrapped into several.
    qsizetype RowCount() const { return qsizetype(rows_.size()); }
    qsizetype LineCount() const { return buffer_.LineCount(); }

signals:
    void textChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A user's edit of the text: replaces the selection (or `length` characters at
    // `position`) and puts the caret after the new text.
    void Edit(qsizetype position, qsizetype length, const QString& with,
              TextBuffer::EditKind kind = TextBuffer::EditKind::Other);
    void ReplaceSelection(const QString& with,
                          TextBuffer::EditKind kind = TextBuffer::EditKind::Other);
    void Changed(const TextBuffer::Region& region);
    void RebuildRows();
    // Rows of the line [start, end), which holds no line break.
    void WrapLine(qsizetype start, qsizetype end, std::vector<qsizetype>& rows);
    double Advance(qsizetype position) const;
    QString Shown(qsizetype position) const;

    qsizetype RowOf(qsizetype position) const;
    qsizetype RowStart(qsizetype row) const { return rows_[size_t(row)]; }
    // Where the row's characters end: before a line break, at the next row otherwise.
    qsizetype RowEnd(qsizetype row) const;
    double XOf(qsizetype position) const;
    qsizetype PositionAt(const QPoint& point) const;
    qsizetype PositionInRow(qsizetype row, double x) const;
    int LineHeight() const;
    int VisibleRows() const;
    QRect CaretRect() const;
    void MoveCaret(qsizetype position, bool select);
    void UpdateScrollBar();
    void RestartBlink();
    qsizetype WordStart(qsizetype position) const;
    qsizetype WordEnd(qsizetype position) const;
    void PublishSelection() const;

    TextBuffer buffer_;
    std::vector<qsizetype> rows_{0};
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    double wantedX_ = -1;  // kept while moving up and down
    bool readOnly_ = false;
    bool selecting_ = false;
    bool caretShown_ = false;
    int blinkTimer_ = 0;
    int wrapWidth_ = 0;
    mutable std::vector<float> advances_;  // per UTF-16 code, -1 until measured
};

}  // namespace zandrel
