#pragma once
// The colour palette: 40 swatches in 8 columns and 5 rows. A pick goes to the
// Options dialog's interface or font swatch, as the palette's target says.

#include <QDialog>
#include <array>
#include <cstdint>

namespace zandrel {

class Program;
class Swatch;

// Which of the Options dialog's swatches the next pick goes to.
enum class PaletteTarget { None, Interface, Font };

class frmPal : public QDialog {
    Q_OBJECT
public:
    // The 40 colours, row by row, in blue-green-red order.
    static const std::array<std::uint32_t, 40> kColors;

    explicit frmPal(Program& app);
    void Load();

    PaletteTarget Target = PaletteTarget::None;
    std::array<Swatch*, 40> picColor{};

    void picColor_Click(int index);

public slots:
    // Esc closes the palette as its title-bar button does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Program& app_;
};

// Takes a palette pick into the Options dialog (creating it hidden when it is
// gone), logs it and closes the palette.
void SetColor(Program& app, PaletteTarget target, const QString& colorText);

}  // namespace zandrel
