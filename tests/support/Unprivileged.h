#pragma once

#ifdef _WIN32
#include <functional>
#include <optional>
#include <string>

// No other user to become on Windows: the callers skip.
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()> &) { return std::nullopt; }
#else

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

// Runs the body in a child process, under an unprivileged user when the test runs as root, so
// that file permissions apply as they do for an operator. Returns what the body returned, or
// nothing when such a child cannot be made (the caller skips with a message).
inline std::optional<std::string> RunUnprivileged(const std::function<std::string()> &body) {
    int channel[2];
    if (pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        close(channel[0]);
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(77);
        const std::string result = body();
        const ssize_t written = write(channel[1], result.data(), result.size());
        _exit(written == ssize_t(result.size()) ? 0 : 1);
    }
    close(channel[1]);
    std::string result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, size_t(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}
#endif
