#pragma once

#include <csignal>
#include <sys/resource.h>

// While it lives, writes that would make a file larger than the limit fail part-way (EFBIG), as
// on a full disk; this works for root as well, whom permissions do not stop.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &Previous);
        rlimit limited = Previous;
        limited.rlim_cur = bytes;
        Active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &Previous); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    bool Active = false;

private:
    rlimit Previous{};
};
