// A whole file run, as the File tab and zandrel-cli do it. The input is written once
// under the temporary folder and removed at the end.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "filerun.h"
#include "rc4.h"

namespace {

QTemporaryDir* folder = nullptr;

QString Input(qint64 size) {
    const QString path = folder->filePath(QStringLiteral("in-%1").arg(size));
    if (!QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return {};
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (int k = 0; k < chunk.size(); ++k) chunk[k] = char(k * 131);
        for (qint64 left = size; left > 0; left -= chunk.size()) f.write(chunk.constData(), std::min<qint64>(left, chunk.size()));
    }
    return path;
}

void BM_FileRun(benchmark::State& state) {
    const qint64 size = state.range(0);
    const QString in = Input(size);
    const QString out = folder->filePath(QStringLiteral("out"));
    zandrel::Rc4 cipher;
    for (auto _ : state) {
        zandrel::FileRun run(cipher);
        if (!run.Open(in, out, QByteArray("0123456789abcdef"))) {
            state.SkipWithError(run.Error().toStdString().c_str());
            break;
        }
        while (run.Process(std::chrono::milliseconds(8)) == zandrel::FileRun::Step::More) {
        }
        if (!run.Finish()) {
            state.SkipWithError(run.Error().toStdString().c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_FileRun)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zandrel-bench-XXXXXX"));
    folder = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
