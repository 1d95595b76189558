#include "cli_batch.h"

#include <pthread.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "errors.h"
#include "filerun.h"
#include "rc4.h"

namespace zandrel::cli {
namespace {

// Two inputs whose outputs would land on the same path.
QString Collision(const QString& first, const QString& second, const QString& output) {
    return QStringLiteral("%1 and %2 would both be written to %3")
        .arg(QuotedPath(first), QuotedPath(second), QuotedPath(output));
}

namespace fs = std::filesystem;

fs::path FsPath(const QString& path) {
    return fs::path(QFile::encodeName(path).toStdString());
}
QString FromFs(const fs::path& path) {
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString Canonical(const QString& path) {
    std::error_code ec;
    const fs::path p = fs::weakly_canonical(FsPath(QDir(path).absolutePath()), ec);
    return ec ? QDir::cleanPath(QDir(path).absolutePath()) : FromFs(p);
}

// Every regular file below `folder`, as paths relative to it, in name order.
void Walk(const QString& folder, const QString& relative, const QString& skipFolder,
          BatchPlan& plan, std::vector<QString>& files) {
    std::error_code ec;
    const QString here = relative.isEmpty() ? folder : folder + u'/' + relative;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(FsPath(here), ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec) {
        plan.failures.push_back({here, QStringLiteral("Cannot read the folder: %1")
                                           .arg(QString::fromLocal8Bit(ec.message()))});
        return;
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename() < b.path().filename();
    });
    for (const auto& entry : entries) {
        const QString name = FromFs(entry.path().filename());
        const QString rel = relative.isEmpty() ? name : relative + u'/' + name;
        // Links are not followed: they could lead out of the folder or round in a loop.
        const fs::file_status status = entry.symlink_status(ec);
        if (!ec && fs::is_directory(status)) {
            if (Canonical(folder + u'/' + rel) != skipFolder)
                Walk(folder, rel, skipFolder, plan, files);
        } else if (!ec && fs::is_regular_file(status)) {
            files.push_back(rel);
        } else {
            plan.skipped << folder + u'/' + rel;
        }
    }
}

}  // namespace

BatchPlan PlanBatch(const QStringList& inputs, const QString& outDir, bool recursive) {
    BatchPlan plan;
    const QString out = QDir::cleanPath(outDir);
    const QString outCanonical = Canonical(outDir);
    std::map<QString, QString> owners;  // output path under outDir -> the input that takes it
    auto claim = [&](const QString& input, const QString& name) {
        const auto [it, fresh] = owners.emplace(name, input);
        if (!fresh && plan.error.isEmpty())
            plan.error = Collision(it->second, input, out + u'/' + name);
        if (fresh) plan.jobs.push_back({input, out + u'/' + name});
    };
    for (const QString& input : inputs) {
        const QString clean = QDir::cleanPath(input);
        const QFileInfo info(clean);
        const QString name = info.fileName();
        // A folder named on the command line is taken even through a link; links
        // met inside it are not followed.
        if (recursive && info.isDir()) {
            std::vector<QString> files;
            Walk(clean, QString(), outCanonical, plan, files);
            for (const QString& rel : files)
                claim(clean + u'/' + rel,
                      name.isEmpty() || name == QLatin1String("..") ? rel : name + u'/' + rel);
        } else if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".")) {
            if (plan.error.isEmpty())
                plan.error = QStringLiteral("%1 names no file").arg(QuotedPath(input));
        } else {
            claim(input, name);
        }
    }
    // A file's output must not be needed as a folder for another output.
    for (const auto& [name, input] : owners) {
        for (qsizetype cut = name.indexOf(u'/'); cut > 0 && plan.error.isEmpty();
             cut = name.indexOf(u'/', cut + 1)) {
            const auto folder = owners.find(name.left(cut));
            if (folder != owners.end())
                plan.error = Collision(folder->second, input, out + u'/' + folder->first);
        }
    }
    if (!plan.error.isEmpty()) plan.jobs.clear();
    return plan;
}

RunOutcome RunJobs(const std::vector<Job>& jobs, const QByteArray& keyCodes, int threads,
                   const volatile std::sig_atomic_t& stop,
                   const std::function<void(std::int64_t, std::int64_t)>& progress,
                   bool makeFolders) {
    RunOutcome outcome;
    std::mutex mutex;  // guards outcome and running
    std::condition_variable finished;
    std::atomic<std::size_t> next{0};
    std::atomic<std::int64_t> done{0}, total{0};
    std::atomic<bool> stopping{false};

    // The total is known up front for the files that can be read; a run corrects
    // its share when it opens (the size it really processes), and a failed run
    // takes its share out again.
    std::vector<std::int64_t> estimate(jobs.size(), 0);
    for (std::size_t k = 0; k < jobs.size(); ++k) {
        const QFileInfo info(jobs[k].input);
        if (info.isFile()) estimate[k] = info.size();
        total += estimate[k];
    }

    auto work = [&] {
        // Signals go to the thread that watches for them, not into these reads and writes.
        sigset_t block;
        sigemptyset(&block);
        for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&block, sig);
        pthread_sigmask(SIG_BLOCK, &block, nullptr);
        for (;;) {
            const std::size_t k = next++;
            if (k >= jobs.size() || stopping) return;
            const Job& job = jobs[k];
            Rc4 cipher;
            FileRun run(cipher);
            std::int64_t counted = 0, share = estimate[k];
            bool aborted = false;
            if (makeFolders) QDir().mkpath(QFileInfo(job.output).absolutePath());
            bool ok = run.Open(job.input, job.output, keyCodes);
            if (ok) {
                total += run.Total() - share;
                share = run.Total();
            }
            while (ok) {
                if (stopping) {
                    run.Abort();
                    ok = false;
                    aborted = true;
                    break;
                }
                const FileRun::Step step = run.Process(std::chrono::milliseconds(50));
                done += run.Done() - counted;
                counted = run.Done();
                if (step == FileRun::Step::Failed) ok = false;
                if (step == FileRun::Step::Done) {
                    ok = run.Finish();
                    break;
                }
            }
            std::lock_guard lock(mutex);
            if (ok) {
                ++outcome.completed;
            } else {
                done -= counted;
                total -= share;
                if (!aborted) outcome.failures.push_back({job.input, run.Error()});
            }
        }
    };

    const int count = int(std::clamp<std::size_t>(std::size_t(std::max(threads, 1)), 1,
                                                  std::max<std::size_t>(jobs.size(), 1)));
    std::atomic<int> running{count};
    std::vector<std::thread> pool;
    pool.reserve(std::size_t(count));
    for (int t = 0; t < count; ++t)
        pool.emplace_back([&] {
            work();
            std::lock_guard lock(mutex);
            --running;
            finished.notify_all();
        });
    {
        std::unique_lock lock(mutex);
        while (running > 0) {
            finished.wait_for(lock, std::chrono::milliseconds(50));
            if (stop) stopping = true;
            if (running == 0) break;
            lock.unlock();
            if (progress) progress(done, total);
            lock.lock();
        }
    }
    for (auto& thread : pool) thread.join();
    outcome.interrupted = stopping || stop;
    outcome.done = done;
    outcome.total = total;
    return outcome;
}

}  // namespace zandrel::cli
