/*
 * Tests how ApplyColors and ApplyOptions turn stored settings into what the windows show. This
 * covers the interface and font colours on the main window's five text boxes, the two Options
 * swatches and the password dialog's boxes, along with key masking and the AlwaysExport flag.
 * Colours are stored as decimal or &H...& hex numbers and compared through BgrColor; an empty
 * store gets the defaults written back, and out-of-range values fall back to the default while the
 * stored text stays. The last test grabs the painted boxes to check the colour on screen.
 */
#include "appearance.h"

#include <QApplication>
#include <QLineEdit>
#include <QStyle>

#include "frmInput.h"
#include "frmMain.h"
#include "frmOps.h"
#include "support/appfixture.h"
#include "swatch.h"
#include "textbox.h"
#include "uicommon.h"

namespace zandrel::test {
namespace {

class AppearanceTest : public AppFixture {
protected:
    // Every box ApplyColors colours, with the colour it should have: back or fore.
    void ExpectColours(const QColor& back, const QColor& fore, const std::string& what) {
        // The activity log is left out of this list because it keeps its own colours.
        frmMain& m = App().MainForm();
        for (QWidget* w : {static_cast<QWidget*>(m.txtFKey), static_cast<QWidget*>(m.txtInput),
                           static_cast<QWidget*>(m.txtKey), static_cast<QWidget*>(m.txtOutput),
                           static_cast<QWidget*>(m.txtText)}) {
            EXPECT_EQ(BackColor(w), back) << what << " " << w->objectName().toStdString();
            EXPECT_EQ(ForeColor(w), fore) << what << " " << w->objectName().toStdString();
        }
        // Both swatches show their colour as background: picC[0] the interface colour and picC[1]
        // the font colour.
        EXPECT_EQ(BackColor(App().OpsForm().picC[0]), back) << what;
        EXPECT_EQ(BackColor(App().OpsForm().picC[1]), fore) << what;
        for (QLineEdit* box : {App().InputForm().txtInput, App().InputForm().txtInput2}) {
            EXPECT_EQ(BackColor(box), back) << what;
            EXPECT_EQ(ForeColor(box), fore) << what;
        }
    }
};

TEST_F(AppearanceTest, FreshStoreGetsTheDefaultsAndAllThreeWindowsHidden) {
    ApplyColors(App());
    // The defaults are written to the store in hex form.
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("I-Color")), QStringLiteral("&H00C0FFC0&"));
    EXPECT_EQ(Store().ReadSetting(QStringLiteral("F-Color")), QStringLiteral("&H00800000&"));
    // 0x00C0FFC0 is 12648384 and 0x00800000 is 8388608, so the boxes get the same numbers that
    // were stored.
    ExpectColours(BgrColor(12648384), BgrColor(8388608), "defaults");

    ASSERT_NE(App().MainIfExists(), nullptr);
    ASSERT_NE(App().OpsIfExists(), nullptr);
    ASSERT_NE(App().InputIfExists(), nullptr);
    // ApplyColors creates all three windows but shows none of them.
    EXPECT_FALSE(App().MainIfExists()->isVisible());
    EXPECT_FALSE(App().OpsIfExists()->isVisible());
    EXPECT_FALSE(App().InputIfExists()->isVisible());
    // The Options dialog's load step runs ApplyColors again; it finds the dialog
    // already there instead of making a second one, and the main window loads once.
    int options = 0;
    // Counts the top-level widgets by object name to find any second Options dialog.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmOps")) ++options;
    EXPECT_EQ(options, 1);
    // "Zandrel Started" appears once in the log, so the main window's load ran once.
    EXPECT_EQ(App().MainForm().LogText().count(QStringLiteral("Zandrel Started")), 1);
}

TEST_F(AppearanceTest, StoredColoursInEitherFormAndOutOfRange) {
    // "&H000000FF&" is 255 and "&H00FF0000&" is 16711680; "16777216" is one past 0xFFFFFF, the
    // largest colour, so it falls back.
    const struct {
        const char* interface;
        const char* font;
        std::uint32_t back;
        std::uint32_t fore;
    } cases[] = {
        {"255", "0", 255, 0},
        {"&H000000FF&", "&H00000000&", 255, 0},
        {"16777215", "&H00FF0000&", 16777215, 16711680},
        // Beginning with a letter reads as 0: black.
        {"red", "blue", 0, 0},
        // Out of range: that key's default.
        {"16777216", "-1", 12648384, 8388608},
        {"&HFFFFFFFF&", "99999999999999999999", 12648384, 8388608},
    };
    for (const auto& c : cases) {
        Store().WriteSetting(QStringLiteral("I-Color"), QString::fromLatin1(c.interface));
        Store().WriteSetting(QStringLiteral("F-Color"), QString::fromLatin1(c.font));
        ApplyColors(App());
        ExpectColours(BgrColor(c.back), BgrColor(c.fore), c.interface);
        // Stored values that are not empty are never replaced.
        EXPECT_EQ(Store().ReadSetting(QStringLiteral("I-Color")), QString::fromLatin1(c.interface));
    }
}

TEST_F(AppearanceTest, ActivityLogKeepsItsOwnColours) {
    frmMain& m = App().MainForm();
    // The log's palette is taken before any colours are applied, to compare against afterwards.
    const QPalette before = m.txtLog->palette();
    Store().WriteSetting(QStringLiteral("I-Color"), QStringLiteral("255"));
    Store().WriteSetting(QStringLiteral("F-Color"), QStringLiteral("65280"));
    ApplyColors(App());
    EXPECT_EQ(m.txtLog->palette().color(QPalette::Base), before.color(QPalette::Base));
    EXPECT_EQ(m.txtLog->palette().color(QPalette::Text), before.color(QPalette::Text));
    // The other boxes did take the new interface colour, so the log's unchanged palette is not due
    // to ApplyColors doing nothing.
    EXPECT_EQ(BackColor(m.txtText), BgrColor(255));
}

TEST_F(AppearanceTest, MaskingAndAlwaysExport) {
    const struct {
        // Only values that read as the number 1 turn an option on: "01" does for both keys and
        // "1.0" does for ToFile, while "2", "0", empty and "yes" do not.
        const char* mask;
        const char* toFile;
        bool masked;
        bool exportOn;
    } cases[] = {
        {"1", "1", true, true},   {"01", "01", true, true}, {"2", "2", false, false},
        {"0", "0", false, false}, {"", "", false, false},   {"yes", "1.0", false, true},
    };
    frmMain& m = App().MainForm();
    for (const auto& c : cases) {
        Store().WriteSetting(QStringLiteral("Mask Key"), QString::fromLatin1(c.mask));
        Store().WriteSetting(QStringLiteral("ToFile"), QString::fromLatin1(c.toFile));
        ApplyOptions(App());
        const QLineEdit::EchoMode mode = c.masked ? QLineEdit::Password : QLineEdit::Normal;
        EXPECT_EQ(m.txtFKey->echoMode(), mode) << c.mask;
        EXPECT_EQ(m.txtKey->echoMode(), mode) << c.mask;
        // AlwaysExport is a flag in App(), not a widget state, and follows the ToFile key.
        EXPECT_EQ(App().flags.AlwaysExport, c.exportOn) << c.toFile;
    }
}

TEST_F(AppearanceTest, MaskShowsStars) {
    Store().WriteSetting(QStringLiteral("Mask Key"), QStringLiteral("1"));
    frmMain& m = App().MainForm();
    // Asks txtKey's style which character it uses for masked text, and it must be the asterisk.
    EXPECT_EQ(
        m.txtKey->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, m.txtKey),
        int('*'));
}

// What the user sees, not only what the palette says.
TEST_F(AppearanceTest, BoxesShowTheColoursOnScreen) {
    Store().WriteSetting(QStringLiteral("I-Color"), QStringLiteral("255"));
    ApplyColors(App());
    frmMain& m = App().MainForm();
    for (QWidget* w :
         {static_cast<QWidget*>(m.txtFKey), static_cast<QWidget*>(m.txtInput),
          static_cast<QWidget*>(m.txtKey), static_cast<QWidget*>(m.txtOutput),
          static_cast<QWidget*>(m.txtText), static_cast<QWidget*>(App().InputForm().txtInput)}) {
        // grab paints the widget into an image; one pixel near the left edge at half height must
        // show the interface colour.
        const QImage shot = w->grab().toImage();
        EXPECT_EQ(QColor(shot.pixel(4, shot.height() / 2)), BgrColor(255))
            << w->objectName().toStdString();
    }
}

}  // namespace
}  // namespace zandrel::test
