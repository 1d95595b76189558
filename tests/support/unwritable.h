#pragma once
// Makes every file write of this process fail while it lives, as root too (where
// permissions stop nothing): the size limit for files drops to one byte, and the
// signal that would end the process is ignored, so writes fail with EFBIG.

#include <sys/resource.h>

#include <csignal>

namespace zandrel::test {

class FileSizeLimit {
public:
    FileSizeLimit() {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit tight = old_;
        tight.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tight);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace zandrel::test
