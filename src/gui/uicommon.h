#pragma once
// Small helpers shared by the windows: twips, colours, fonts, masking.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <cstdint>

class QFrame;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zandrel {

// Twips to device-independent pixels (15 twips a pixel at 96 dots per inch).
constexpr int Px(int twips) {
    return (twips + 7) / 15;
}
inline QRect Twips(int left, int top, int width, int height) {
    return QRect(Px(left), Px(top), Px(width), Px(height));
}

// A colour stored as red + 256 * green + 65536 * blue.
inline QColor BgrColor(std::uint32_t bgr) {
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
inline std::uint32_t ToBgr(const QColor& c) {
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) |
           (std::uint32_t(c.blue()) << 16);
}

QFont Verdana(double points, bool bold = false, bool italic = false);

// The colours of the program's layout.
inline const QColor kWindowBack = BgrColor(0x00E0E0E0);  // window and label background
inline const QColor kGreyFace = BgrColor(0x00C0C0C0);    // button face
inline const QColor kBoxBack = BgrColor(0x00C0FFC0);     // text boxes until the colour step
inline const QColor kBoxFore = BgrColor(0x00800000);

// A grey-faced button. Enter and Space press it while it has the focus; otherwise
// Enter goes to a dialog's default button.
QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect place,
                        const QFont& font = Verdana(8.25, true));
// A one-line box without frame (the outline around it is drawn apart) in the box colours.
QLineEdit* MakeTextBox(QWidget* parent, QRect place);
// A thin rectangle that only marks a place.
QFrame* MakeOutline(QWidget* parent, QRect place);
// A small fixed window of its own: no minimize or maximize button, no taskbar entry.
void MakeToolWindow(QWidget* window);

void SetBackColor(QWidget* w, const QColor& c);
void SetForeColor(QWidget* w, const QColor& c);
QColor BackColor(const QWidget* w);
QColor ForeColor(const QWidget* w);

// Shows every typed character as "*", or the text as it is.
void SetPasswordChar(QLineEdit* box, bool masked);

// Puts a window in the middle of the primary screen's free area.
void CenterOnScreen(QWidget& window);

// Shows a window without blocking the others, in front.
void ShowModeless(QWidget& window);

// The program's icon, for every window.
QIcon ProgramIcon();

}  // namespace zandrel
