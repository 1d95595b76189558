#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace zandrel {

QString QtFilter(const QString& filterList) {
    const QStringList parts = filterList.split(u'|');
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2) descriptions << parts[i];
    return descriptions.join(QStringLiteral(";;"));
}

void QtDialogs::Message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zandrel"), text, QMessageBox::Ok, parent);
    box.exec();
}

namespace {
bool Show(QWidget* parent, FileDialogState& state, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    // Replacing an existing file asks nothing, as the program's own commands expect.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QtFilter(state.filter));
    if (!state.fileName.isEmpty()) dialog.selectFile(state.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    state.fileName = dialog.selectedFiles().constFirst();
    return true;
}
}  // namespace

bool QtDialogs::ShowOpen(QWidget* parent, FileDialogState& state) {
    return Show(parent, state, QFileDialog::AcceptOpen);
}

bool QtDialogs::ShowSave(QWidget* parent, FileDialogState& state) {
    return Show(parent, state, QFileDialog::AcceptSave);
}

}  // namespace zandrel
