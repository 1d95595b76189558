#include "app/textbox.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace zandrel {
namespace {

// Block states: a row that continues on the next block without a line break.
constexpr int kContinued = 1;
constexpr int kLineEnd = 0;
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
    c.beginEditBlock();
    QString row;
    auto endRow = [&](int state) {
        c.insertText(row);
        c.block().setUserState(state);
        c.insertBlock();
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            endRow(kLineEnd);
            continue;
        }
        if (c.block().length() - 1 + row.size() >= kRowLimit) endRow(kContinued);
        row += ch == u'\0' ? QChar(kNulSymbol) : ch;
    }
    c.insertText(row);
    c.block().setUserState(kLineEnd);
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
