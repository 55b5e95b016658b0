#include "FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace brimora {

WriteOutcome WriteToFile(const std::string &path, const char *mode, const std::string &content) {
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
    const bool flushed = std::fflush(out) == 0;
    if (!flushed && !outcome.Error)
        outcome.Error = errno;
    const bool closed = std::fclose(out) == 0;
    if (!closed && !outcome.Error)
        outcome.Error = errno;
    if ((!written || !flushed || !closed) && !outcome.Error)
        outcome.Error = EIO;
    return outcome;
}

std::string SystemReason(int error) { return std::strerror(error); }

} // namespace brimora
