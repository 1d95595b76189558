#include <QLineEdit>
#include <QPushButton>

#include "frmMain.h"
#include "support/appfixture.h"
#include "textbox.h"

namespace zandrel::test {
namespace {

// The Text tab's key is read with "." as the decimal point whatever the locale
// (this executable also runs under a comma-decimal one), so a text encrypted on
// one machine decrypts the same on any other.
class TextKeyTest : public AppFixture {};

TEST_F(TextKeyTest, FractionalKeysReadWithAPoint) {
    frmMain& m = StartProgram();
    const struct {
        const char* key;
        bool decrypt;
        QString before;
        QString after;  // empty: refused
    } cases[] = {
        {"1.5", false, QStringLiteral("AB"), QStringLiteral("BD")},
        {".5", false, QStringLiteral("AB"), QStringLiteral("BB")},
        {"1.5", true, QStringLiteral("BD"), QStringLiteral("@B")},
        {"1,5", false, QStringLiteral("AB"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        dialogs.messages.clear();
        m.txtText->SetText(c.before);
        m.txtKey->setText(QString::fromLatin1(c.key));
        (c.decrypt ? m.cmdDecrypt[0] : m.cmdCrypt[0])->click();
        if (c.after.isEmpty()) {
            EXPECT_EQ(m.txtText->Text(), c.before);
            ASSERT_EQ(dialogs.messages.size(), 1);
            EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Key Error!")));
        } else {
            EXPECT_EQ(m.txtText->Text(), c.after);
            EXPECT_TRUE(dialogs.messages.isEmpty());
        }
    }
}

}  // namespace
}  // namespace zandrel::test
