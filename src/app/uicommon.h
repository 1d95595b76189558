#pragma once
// Small helpers shared by the windows: twips, colours, fonts, masking.

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QRect>
#include <cstdint>

class QWidget;
class QLineEdit;

namespace zandrel {

// Twips to device-independent pixels (15 twips a pixel at 96 dots per inch).
constexpr int Px(int twips) { return (twips + 7) / 15; }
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

void SetBackColor(QWidget* w, const QColor& c);
void SetForeColor(QWidget* w, const QColor& c);
QColor BackColor(const QWidget* w);
QColor ForeColor(const QWidget* w);

// Shows every typed character as "*", or the text as it is.
void SetPasswordChar(QLineEdit* box, bool masked);

// Shows a window without blocking the others, in front.
void ShowModeless(QWidget& window);

// The program's icon, for every window.
QIcon ProgramIcon();

}  // namespace zandrel
