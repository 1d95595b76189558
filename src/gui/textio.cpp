#include "textio.h"

#include "fileio.h"
#include "frmMain.h"
#include "program.h"
#include "textbox.h"
#include "textrules.h"

namespace zandrel {
namespace {

const QString kExportFilter =
    QStringLiteral("Zandrel Exports (*.zdl)|*.zdl|Text File (*.txt)|*.txt");
const QString kImportFilter =
    QStringLiteral("Zandrel Exports (*.zdl)|*.zdl|Text Files (*.txt)|*.txt");

}  // namespace

void ExportText(Program& app, const QString& path) {
    frmMain& main = app.MainForm();

    // A text that cannot be written as 8-bit text is refused before the user is
    // asked for a file, and no file is touched.
    QByteArray bytes;
    CodePageError bad;
    if (!ExportBytes(main.txtText->Text(), bytes, &bad))
        return app.ReportFailure(bad.Description());

    QString target = path;
    if (target.isEmpty()) {
        main.cd1.filter = kExportFilter;
        if (!app.Dialogs().ShowSave(&main, main.cd1)) return;
        target = main.cd1.fileName;
        if (target.isEmpty()) return;
    }

    QString error;
    if (!ReplaceFile(target, bytes, &error)) return app.ReportFailure(error);
    app.AddLog(QStringLiteral("Exported data to '") + target + u'\'');
}

void ImportText(Program& app, const QString& argument) {
    frmMain& main = app.MainForm();

    QString path;
    if (argument.isEmpty()) {
        main.cd1.fileName.clear();
        main.cd1.filter = kImportFilter;
        if (!app.Dialogs().ShowOpen(&main, main.cd1)) return;
        path = main.cd1.fileName;
        if (path.isEmpty()) return;
    } else {
        path = CommandLinePath(argument);
    }

    QByteArray bytes;
    QString error;
    if (!ReadWholeFile(path, bytes, &error)) {
        if (path.isEmpty())
            error = QStringLiteral("No file name given on the command line: ") + argument;
        return app.ReportFailure(error);
    }
    // The text is replaced only once the whole file has been read.
    main.txtText->SetText(ImportedText(bytes));
    app.AddLog(QStringLiteral("Imported data from '") + path + u'\'');
}

}  // namespace zandrel
