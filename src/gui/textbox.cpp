#include "textbox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <vector>

namespace zandrel {
namespace {

// Block states: a row that continues on the next block without a line break.
constexpr int kContinued = 1;
constexpr char16_t kNulSymbol = 0x2400;  // the editor would cut the text at a NUL

}  // namespace

TextBox::TextBox(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (!settingText_) exactValid_ = false;
    });
}

QString TextBox::Text() const { return exactValid_ ? exact_ : FromDocument(); }

QString TextBox::FromDocument() const {
    QString t;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        QString row = b.text();
        row.replace(QChar(kNulSymbol), QChar(u'\0'));
        t += row;
        if (b.next().isValid() && b.userState() != kContinued) t += QStringLiteral("\r\n");
    }
    return t;
}

void TextBox::InsertDisplay(const QString& text) {
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    // The display form is built whole and inserted at once: the editor turns its line
    // feeds into blocks far faster than when it is given one block at a time.
    QString display;
    display.reserve(text.size());
    std::vector<int> continued;  // rows that go on in the next block without a break
    int block = c.blockNumber();
    qsizetype rowLength = c.block().length() - 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            display += u'\n';
            ++block;
            rowLength = 0;
            continue;
        }
        if (rowLength >= kRowLimit) {
            continued.push_back(block);
            display += u'\n';
            ++block;
            rowLength = 0;
        }
        display += ch == u'\0' ? QChar(kNulSymbol) : ch;
        ++rowLength;
    }
    c.beginEditBlock();
    c.insertText(display);
    for (int n : continued) document()->findBlockByNumber(n).setUserState(kContinued);
    c.endEditBlock();
}

void TextBox::SetText(const QString& text) {
    settingText_ = true;
    clear();
    InsertDisplay(text);
    settingText_ = false;
    exact_ = text;
    exactValid_ = true;
}

void TextBox::AppendText(const QString& text) {
    QString whole = Text();
    whole += text;
    // A CR at the old end and an LF at the start of the new text make one line break.
    if (whole.size() > text.size() && text.startsWith(u'\n') && whole[whole.size() - text.size() - 1] == u'\r') {
        SetText(whole);
        return;
    }
    settingText_ = true;
    InsertDisplay(text);
    settingText_ = false;
    exact_ = std::move(whole);
    exactValid_ = true;
}

}  // namespace zandrel
