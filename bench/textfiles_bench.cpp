// Import and export of a large text: the file rules alone, and the whole import
// into the Text tab's box. Run: bench_textfiles [megabytes]
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

#include "textbox.h"
#include "fileio.h"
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
    box.SetText(text);
    const qint64 show = t.restart();
    QByteArray out;
    ExportBytes(box.Text(), out);
    const qint64 encode = t.restart();

    std::printf("%d MB, %lld lines\n", megabytes, static_cast<long long>(big.size() / line.size()));
    std::printf("write file      %6lld ms\n", static_cast<long long>(write));
    std::printf("read file       %6lld ms\n", static_cast<long long>(readMs));
    std::printf("decode + split  %6lld ms\n", static_cast<long long>(split));
    std::printf("text box        %6lld ms\n", static_cast<long long>(show));
    std::printf("export encode   %6lld ms\n", static_cast<long long>(encode));
    return 0;
}
