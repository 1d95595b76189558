#pragma once
// A multi-line text box whose text is exactly what was put into it: CR LF line
// breaks, lone CR and LF, and control codes survive until the user edits it.
// (The editor underneath keeps paragraphs, not line-break characters.)

#include <QPlainTextEdit>

namespace zandrel {

class TextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    // Line breaks are CR LF.
    QString Text() const;
    void SetText(const QString& text);
    // Adds to the end, keeping what is exact exact.
    void AppendText(const QString& text);

    // Lines longer than this are shown in rows of this many characters: wrapping one
    // huge paragraph costs the editor quadratic time.
    static constexpr qsizetype kRowLimit = 4096;

private:
    // Puts the display form of `text` at the end of the document.
    void InsertDisplay(const QString& text);
    QString FromDocument() const;

    QString exact_;
    bool exactValid_ = true;
    bool settingText_ = false;
};

}  // namespace zandrel
