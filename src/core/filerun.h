#pragma once
// One file run: the input passed through the cipher into the output. The input is
// read ahead and the output written behind on helper threads, so the caller only
// enciphers; a caller on a user-interface thread processes the run in short slices
// and serves its events between them.
//
// Only a regular file is read, and only a regular file is replaced. The output is
// written to an unnamed temporary file in the output's folder (a named one where
// the filesystem has no unnamed files), flushed to disk, and only then put in place
// under the output's name. Whatever happens before that, a kill or a power cut
// included, the output's folder holds what it held before the run.

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>

#include "rc4.h"

namespace zandrel {

class FileRun {
public:
    enum class Step { More, Done, Failed };

    // The size of one read, one encipherment and one write. A few blocks are in
    // flight at once, whatever the file's size.
    static constexpr std::size_t kDefaultBlock = std::size_t(2) << 20;
    static constexpr int kBuffers = 4;

    explicit FileRun(Rc4& cipher, std::size_t blockSize = kDefaultBlock);
    ~FileRun();  // an unfinished run is aborted
    FileRun(const FileRun&) = delete;
    FileRun& operator=(const FileRun&) = delete;

    // Starts the stream with the key codes, opens the input and creates the
    // temporary output. Returns false with Error() set when the key is empty, the
    // input is missing, unreadable or no regular file, the output exists and is no
    // regular file or may not be written, both name the same file, or the output
    // cannot be created. Never blocks on a FIFO or a device. Nothing is left behind
    // on failure.
    bool Open(const QString& input, const QString& output, const QByteArray& keyCodes);

    // Enciphers the blocks read so far, for at most about `budget`; waits for the
    // reader within the budget when none is ready.
    Step Process(std::chrono::nanoseconds budget);

    // Waits for the last writes, flushes the output to disk and puts it in place.
    // Returns false with Error() set on failure, when nothing of the run remains.
    bool Finish();

    // Stops the run: ends the helper threads, closes the files and removes what the
    // run wrote. An older file under the output's name is left as it was. Safe to
    // call more than once.
    void Abort();

    bool IsOpen() const { return pipe_ != nullptr; }
    std::int64_t Total() const { return total_; }
    std::int64_t Done() const { return done_; }
    const QString& Error() const { return error_; }
    // Time the last Finish spent flushing the output's data to disk.
    std::chrono::nanoseconds FlushTime() const { return flushTime_; }

private:
    class Pipe;
    bool Fail(const QString& description);
    bool OpenInput(const QString& input);
    bool CheckOutput(const QString& output);
    bool CreateTemporary();

    Rc4& cipher_;
    std::size_t blockSize_;
    std::unique_ptr<Pipe> pipe_;  // the reader and writer threads, while the run is open
    struct Buffer;
    Buffer* current_ = nullptr;  // the block being enciphered, between two calls
    std::size_t currentDone_ = 0;
    int in_ = -1;
    int out_ = -1;         // the temporary output
    QString tempName_;     // its name when it has one (no unnamed files here)
    QString target_;       // where the output goes on success, links resolved
    QString shownOutput_;  // the output as the caller named it, for messages
    bool targetExists_ = false;
    unsigned targetMode_ = 0;
    unsigned targetUid_ = 0, targetGid_ = 0;
    std::int64_t total_ = 0;  // the input's length, taken once at the start
    std::int64_t done_ = 0;
    std::chrono::nanoseconds flushTime_{0};
    QString error_;
};

// Whether two paths name one file, after resolving links (symbolic and hard).
// A path that does not exist names no file that exists.
bool SameFile(const QString& a, const QString& b);

// What kind of file a stat mode names, for messages ("a FIFO (named pipe)", ...).
QString FileKindName(unsigned mode);

// Opens `path` for reading without blocking on a FIFO or a device, and only when it
// is a regular file with real content on disk (a /proc or /sys file is refused).
// Returns the descriptor in blocking mode, or -1 with `error` set to a description
// that names the file as `noun` ("input file") with its path, and says what it is.
int OpenRegularForReading(const QString& path, const QString& noun, QString& error,
                          std::int64_t* size = nullptr);

}  // namespace zandrel
