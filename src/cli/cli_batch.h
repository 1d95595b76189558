#pragma once
// Runs of zandrel-cli: one or many files, each a complete file run of its own
// (the same checks, the same temporary output put in place only on success), on
// up to N threads at once, with their progress summed.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <csignal>
#include <cstdint>
#include <functional>
#include <vector>

namespace zandrel::cli {

struct Job {
    QString input;
    QString output;
};

struct Failure {
    QString input;  // the input, or the folder that could not be read
    QString error;
};

struct BatchPlan {
    std::vector<Job> jobs;
    std::vector<Failure> failures;  // folders that could not be walked
    QStringList skipped;            // entries of walked folders that are not regular files
    QString error;                  // set when the batch must not start at all
};

// Each input into `outDir` under its own name. With `recursive`, a folder among the
// inputs gives every regular file below it, under `outDir`/<folder's name>/<the
// same relative path>; links, devices and the like are skipped, and so is `outDir`
// itself if it lies inside. Two inputs that would be written to one output are
// refused (`error`), before anything runs.
BatchPlan PlanBatch(const QStringList& inputs, const QString& outDir, bool recursive);

struct RunOutcome {
    std::vector<Failure> failures;
    int completed = 0;
    bool interrupted = false;
    std::int64_t done = 0, total = 0;  // the progress at the end
};

// Runs the jobs, up to `threads` at once, each with its own cipher stream keyed
// with `keyCodes`. One failing job does not stop the others. When `stop` becomes
// nonzero, the runs in progress are aborted (their outputs are not written) and no
// other job starts. `progress` is called on the calling thread, about every 50 ms,
// with the bytes done and the total over every job that has
// not failed. With `makeFolders`, each output's folder is created when missing.
RunOutcome RunJobs(const std::vector<Job>& jobs, const QByteArray& keyCodes, int threads,
                   const volatile std::sig_atomic_t& stop,
                   const std::function<void(std::int64_t done, std::int64_t total)>& progress,
                   bool makeFolders);

}  // namespace zandrel::cli
