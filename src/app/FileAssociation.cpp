#include "FileAssociation.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

#include "fileio.h"

namespace zandrel {
namespace {

// A desktop tool that hangs must not hold the start for long.
constexpr int kToolTimeoutMs = 5000;

// The general escapes of a desktop entry value: backslash, line breaks, tabs and a
// leading blank.
QString EscapeEntryValue(const QString& value) {
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value.at(i);
        if (ch == u'\\')
            out += QStringLiteral("\\\\");
        else if (ch == u'\n')
            out += QStringLiteral("\\n");
        else if (ch == u'\r')
            out += QStringLiteral("\\r");
        else if (ch == u'\t')
            out += QStringLiteral("\\t");
        else if (ch == u' ' && i == 0)
            out += QStringLiteral("\\s");
        else
            out += ch;
    }
    return out;
}

// Runs one desktop tool when it is installed, pointed at the same folders the
// registration was written to. Nothing it says or returns matters.
void RunTool(const AssociationTarget& target, const QString& name, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(name);
    if (exe.isEmpty()) return;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!target.dataHome.isEmpty()) env.insert(QStringLiteral("XDG_DATA_HOME"), target.dataHome);
    if (!target.configHome.isEmpty())
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), target.configHome);
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(exe, args);
    if (!p.waitForStarted(kToolTimeoutMs)) return;
    if (!p.waitForFinished(kToolTimeoutMs)) {
        p.kill();
        p.waitForFinished(1000);
    }
}

}  // namespace

QString MimeTypeName(const QString& typeName) {
    return QStringLiteral("application/x-") + typeName.toLower();
}

QByteArray MimePackage(const QString& mimeType, const QString& extension,
                       const QString& description) {
    // Exports are plain text, so text editors stay on offer for them.
    const QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"%1\">\n"
            "    <comment>%2</comment>\n"
            "    <sub-class-of type=\"text/plain\"/>\n"
            "    <glob pattern=\"*.%3\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n")
            .arg(mimeType.toHtmlEscaped(), description.toHtmlEscaped(), extension.toHtmlEscaped());
    return xml.toUtf8();
}

QString QuoteExecArgument(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool quote = argument.isEmpty();
    for (const QChar ch : argument)
        if (reserved.contains(ch)) quote = true;
    QString out;
    if (!quote) {
        out = argument;
    } else {
        out = QStringLiteral("\"");
        for (const QChar ch : argument) {
            if (ch == u'"' || ch == u'`' || ch == u'$' || ch == u'\\') out += u'\\';
            out += ch;
        }
        out += u'"';
    }
    // A percent sign would start a field code.
    out.replace(u'%', QStringLiteral("%%"));
    return out;
}

QString OpenCommand(const QString& programDir, const QString& programFile) {
    QString folder = programDir;
    if (!folder.endsWith(u'/')) folder += u'/';
    return QuoteExecArgument(folder + QFileInfo(programFile).fileName()) + QStringLiteral(" %f");
}

QByteArray DesktopEntry(const QString& name, const QString& description, const QString& openCommand,
                        const QString& iconPath, const QString& mimeType, const QString& tryExec) {
    QString entry;
    entry += QStringLiteral("[Desktop Entry]\n");
    entry += QStringLiteral("Type=Application\n");
    entry += QStringLiteral("Version=1.4\n");
    entry += QStringLiteral("Name=") + EscapeEntryValue(name) + u'\n';
    entry += QStringLiteral("Comment=") + EscapeEntryValue(description) + u'\n';
    // Menus hide an entry whose program is gone, as after the package is removed.
    if (!tryExec.isEmpty()) entry += QStringLiteral("TryExec=") + EscapeEntryValue(tryExec) + u'\n';
    entry += QStringLiteral("Exec=") + EscapeEntryValue(openCommand) + u'\n';
    entry += QStringLiteral("Icon=") + EscapeEntryValue(iconPath) + u'\n';
    entry += QStringLiteral("Terminal=false\n");
    entry += QStringLiteral("MimeType=") + EscapeEntryValue(mimeType) + QStringLiteral(";\n");
    entry += QStringLiteral("Categories=Utility;\n");
    return entry.toUtf8();
}

void CreateAssociation(const AssociationTarget& target, const QString& typeName,
                       const QString& extension, const QString& description,
                       const QString& iconPath) {
    // Without a data folder there is nowhere per user to register in.
    if (target.dataHome.isEmpty()) return;
    const QString command = OpenCommand(target.programDir, target.programFile);
    const QString mimeType = MimeTypeName(typeName);
    const QString mimeDir = target.dataHome + QStringLiteral("/mime");
    const QString packages = mimeDir + QStringLiteral("/packages");
    const QString applications = target.dataHome + QStringLiteral("/applications");
    const QString entryName = typeName.toLower() + QStringLiteral(".desktop");

    // Results are ignored on purpose: each step is tried whatever the one before did.
    QDir().mkpath(packages);
    ReplaceFile(packages + u'/' + typeName.toLower() + QStringLiteral(".xml"),
                MimePackage(mimeType, extension, description));
    QDir().mkpath(applications);
    ReplaceFile(
        applications + u'/' + entryName,
        DesktopEntry(typeName, description, command, iconPath, mimeType, target.programFile));

    RunTool(target, QStringLiteral("update-mime-database"), {mimeDir});
    RunTool(target, QStringLiteral("update-desktop-database"), {applications});
    RunTool(target, QStringLiteral("xdg-mime"), {QStringLiteral("default"), entryName, mimeType});
}

}  // namespace zandrel
