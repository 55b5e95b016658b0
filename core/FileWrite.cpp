#include "FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace brimora {

WriteOutcome WriteToFile(const std::string &path, const char *mode, const std::string &content, bool sync) {
    WriteOutcome outcome;
    errno = 0;
    std::FILE *out = std::fopen(path.c_str(), mode);
    if (!out) {
        outcome.Error = errno ? errno : EIO;
        return outcome;
    }
    outcome.Opened = true;
    const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
    if (!written)
        outcome.Error = errno;
    bool flushed = std::fflush(out) == 0;
    if (!flushed && !outcome.Error)
        outcome.Error = errno;
#ifndef _WIN32
    if (sync && flushed && ::fsync(fileno(out)) != 0) {
        flushed = false;
        if (!outcome.Error)
            outcome.Error = errno;
    }
#endif
    const bool closed = std::fclose(out) == 0;
    if (!closed && !outcome.Error)
        outcome.Error = errno;
    if ((!written || !flushed || !closed) && !outcome.Error)
        outcome.Error = EIO;
    return outcome;
}

void SyncDirectory(const std::string &directory) {
#ifndef _WIN32
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
#else
    (void)directory;
#endif
}

std::string SystemReason(int error) { return std::strerror(error); }

} // namespace brimora
