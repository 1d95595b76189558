#include "dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace zandrel {

QString QtFilter(const QString& filterList) {
    const QStringList parts = filterList.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        // Qt filters by the patterns in the description's last parentheses, so those
        // are replaced by the entry's own patterns. "*.*" means every file, also one
        // without a dot; for Qt that is "*".
        QStringList patterns;
        const QString given = i + 1 < parts.size() ? parts[i + 1] : QString();
        for (const QString& p : given.split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty()) patterns << QStringLiteral("*");
        const qsizetype open = description.lastIndexOf(u'(');
        if (open >= 0 && description.endsWith(u')')) description = description.left(open).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(u' '));
    }
    return filters.join(QStringLiteral(";;"));
}

void QtDialogs::Message(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Zandrel"), text, QMessageBox::Ok, parent);
    box.exec();
}

namespace {
bool Show(QWidget* parent, FileDialogState& state, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    // A typed name of a missing file is returned too: the command that asked reports
    // it in its own way. Qt's own dialog is used, as the platform's may refuse it.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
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
