// Import and export of a large text: the file rules alone, and the whole import
// into a box of the Text tab's size, shown and painted. Also a typed character and
// its undo in that text, and the same text as one long line (a shifted text has no
// line breaks left). Run: bench_textfiles [megabytes]
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cstdio>

#include "fileio.h"
#include "textbox.h"
#include "textrules.h"

using namespace zandrel;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int megabytes = argc > 1 ? std::atoi(argv[1]) : 20;

    const QByteArray line("The quick brown fox jumps over the lazy dog 0123456789 \xE9\x80\r\n");
    QByteArray big;
    big.reserve(qsizetype(megabytes) << 20);
    while (big.size() < (qsizetype(megabytes) << 20)) big += line;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));

    QElapsedTimer t;
    t.start();
    ReplaceFile(path, big);
    const qint64 write = t.restart();
    QByteArray read;
    ReadWholeFile(path, read);
    const qint64 readMs = t.restart();
    const QString text = ImportedText(read);
    const qint64 split = t.restart();
    TextBox box;
    box.setFont(QFont(QStringLiteral("Verdana"), 8, QFont::Bold));
    box.resize(461, 232);
    box.show();
    QCoreApplication::processEvents();
    t.restart();
    box.SetText(text);
    box.repaint();
    const qint64 show = t.restart();
    QByteArray out;
    ExportBytes(box.Text(), out);
    const qint64 encode = t.restart();
    box.SetCaret(box.Text().size() / 2);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&box, &key);
    box.repaint();
    const qint64 typed = t.restart();
    box.Undo();
    box.repaint();
    const qint64 undone = t.restart();
    QString oneLine = text;
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral("\x0e\x0b"));
    t.restart();
    box.SetText(oneLine);
    box.repaint();
    const qint64 longLine = t.restart();

    std::printf("%d MB, %lld lines\n", megabytes, static_cast<long long>(big.size() / line.size()));
    std::printf("write file      %6lld ms\n", static_cast<long long>(write));
    std::printf("read file       %6lld ms\n", static_cast<long long>(readMs));
    std::printf("decode + split  %6lld ms\n", static_cast<long long>(split));
    std::printf("text box        %6lld ms\n", static_cast<long long>(show));
    std::printf("import total    %6lld ms  (read + decode + text box)\n",
                static_cast<long long>(readMs + split + show));
    std::printf("export encode   %6lld ms\n", static_cast<long long>(encode));
    std::printf("type a key      %6lld ms\n", static_cast<long long>(typed));
    std::printf("undo it         %6lld ms\n", static_cast<long long>(undone));
    std::printf("one long line   %6lld ms\n", static_cast<long long>(longLine));
    return 0;
}
