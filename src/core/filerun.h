#pragma once
// One file run: the input passed through the cipher into the output, block by
// block, so that a caller on a user-interface thread can serve its events between
// blocks. The input is only read. The output is written to a temporary file in the
// output's folder and put in place only when the run succeeds, so an older output
// stays as it was after a failure or a cancel, and the new output is exactly as
// long as the input.

#include <QFile>
#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "rc4.h"

namespace zandrel {

class FileRun {
public:
    enum class Step { More, Done, Failed };

    static constexpr std::size_t kDefaultBlock = std::size_t(1) << 20;

    explicit FileRun(Rc4& cipher, std::size_t blockSize = kDefaultBlock);
    ~FileRun();  // an unfinished run is aborted
    FileRun(const FileRun&) = delete;
    FileRun& operator=(const FileRun&) = delete;

    // Starts the stream with the key codes and opens both files. Returns false with
    // Error() set when the key is empty, the input is missing or unreadable, both
    // paths name the same file, or the output cannot be created. Nothing is left
    // behind on failure.
    bool Open(const QString& input, const QString& output, const QByteArray& keyCodes);

    // Processes blocks until the input is done or the budget is spent (at least one
    // block per call).
    Step Process(std::chrono::nanoseconds budget);

    // Puts the finished output in place. Returns false with Error() set on failure,
    // when nothing of the run remains.
    bool Finish();

    // Stops the run: closes the files and removes what the run wrote. An older file
    // under the output's name is left as it was. Safe to call more than once.
    void Abort();

    // Writes each block on a helper thread while the next one is enciphered. For
    // callers without an event loop (the command-line tool); set before Open.
    void SetWriteBehind(bool on) { writeBehind_ = on; }

    bool IsOpen() const { return out_ != nullptr; }
    std::int64_t Total() const { return total_; }
    std::int64_t Done() const { return done_; }
    const QString& Error() const { return error_; }

private:
    class Writer;
    bool Fail(const QString& description);
    bool CreateTemporary(const QString& folder, const QString& name);

    Rc4& cipher_;
    std::size_t blockSize_;
    std::vector<std::uint8_t> buffers_[2];  // the second one only while writing behind
    int current_ = 0;
    bool writeBehind_ = false;
    std::unique_ptr<Writer> writer_;
    QFile in_;
    std::unique_ptr<QFile> out_;  // the temporary file, while the run holds it
    QString target_;              // where the output goes on success, links resolved
    std::int64_t total_ = 0;  // the input's length, taken once at the start
    std::int64_t done_ = 0;
    QString error_;
};

// Whether two paths name one file, after resolving links (symbolic and hard).
// A path that does not exist names no file that exists.
bool SameFile(const QString& a, const QString& b);

}  // namespace zandrel
