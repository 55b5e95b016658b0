#pragma once

#ifdef _WIN32
// Windows has no per-process limit on file sizes: the tests that need one are skipped there.
using rlim_t = unsigned long long;
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t) {}
    bool Active = false;
};
#define BRIMORA_SKIP_WITHOUT_LIMIT(limit)                                                                     \
    if (!(limit).Active)                                                                                      \
    GTEST_SKIP() << "no file-size limit on this system to stand for a full disk"
#else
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
#define BRIMORA_SKIP_WITHOUT_LIMIT(limit) ASSERT_TRUE((limit).Active)
#endif
