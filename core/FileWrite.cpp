/*
 * Opens, writes, syncs, replaces and inspects files through two builds of the same functions, one
 * on the Windows API and its C library, one on POSIX calls. On POSIX an open for writing goes
 * through OpenForWriting, which, unless the mode is exclusive, first asks WriteRefusal about an
 * existing path; on Windows WriteToFile asks it and then writes through the stream of OpenFile.
 * Failures travel as error numbers, returned or left in errno, and SystemReason turns them into
 * text. The functions keep no state between calls except errno, so a caller must read it before
 * another call changes it.
 */
#include "core/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brimora {

namespace fs = std::filesystem;

#ifdef _WIN32
namespace {

std::wstring Wide(const std::string &utf8) {
    if (utf8.empty())
        return std::wstring();
    // The first call only measures and the second fills the buffer. The size is passed explicitly,
    // so the length counts no terminating zero; the wstring adds its own. Empty text has returned
    // above because MultiByteToWideChar fails for a size of 0.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), length);
    return out;
}

// The C library's error number closest to a Windows error.
int ErrorOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    default:
        return EIO;
    }
}

} // namespace

std::FILE *OpenFile(const std::string &path, const char *mode) {
    std::string m = mode;
    const size_t exclusive = m.find('x');
    if (exclusive == std::string::npos)
        return _wfopen(Wide(path).c_str(), Wide(m).c_str());
    // The C library here does not know "x": the file is made exclusively by hand.
    m.erase(exclusive, 1);
    const int fd = _wopen(Wide(path).c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0)
        return nullptr;
    std::FILE *file = _fdopen(fd, m.c_str());
    if (!file)
        _close(fd);
    return file;
}

// Links need a right ordinary users lack there: what is there must only be a regular file.
std::string WriteRefusal(const std::string &path) {
    std::error_code error;
    // The status follows links, so the target is what is judged. When it cannot be read there is
    // no refusal, and the error is left to the open that follows.
    const fs::file_status status = fs::status(fs::u8path(path), error);
    if (error || !fs::exists(status) || fs::is_regular_file(status))
        return std::string();
    return "\"" + path + "\" is not a regular file";
}

int SyncFile(std::FILE *file) { return _commit(_fileno(file)) == 0 ? 0 : errno; }

void SyncDirectory(const std::string &) {}

int PutInPlace(const std::string &from, const std::string &to) {
    if (MoveFileExW(Wide(from).c_str(), Wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return ErrorOf(GetLastError());
}

bool MayWrite(const std::string &path) { return _waccess(Wide(path).c_str(), 2) == 0; }

void SetMode(const std::string &path, unsigned mode) {
    // Only the read-only attribute exists: kept as the owner's write bit says.
    std::error_code ignored;
    // Adding owner_write clears the read-only attribute and replacing with none sets it: 0644 &
    // 0200 is 0200 and makes the file writable, 0444 & 0200 is 0 and makes it read-only.
    fs::permissions(fs::u8path(path), (mode & 0200) ? fs::perms::owner_write : fs::perms::none,
                    (mode & 0200) ? fs::perm_options::add : fs::perm_options::replace, ignored);
}

PathInfo InfoOf(const std::string &path) {
    PathInfo info;
    std::error_code error;
    const fs::path p = fs::u8path(path);
    // The link test looks at the path itself, the rest at what it leads to: a dangling link gives
    // Link true with Exists false and the other fields at their defaults.
    info.Link = fs::is_symlink(fs::symlink_status(p, error));
    const fs::file_status status = fs::status(p, error);
    if (error || !fs::exists(status))
        return info;
    info.Exists = true;
    info.Regular = fs::is_regular_file(status);
    if (info.Regular)
        info.Size = fs::file_size(p, error);
    info.Mode = unsigned(status.permissions()) & 0777;
    info.Links = fs::hard_link_count(p, error);
    if (error)
        info.Links = 1;
    return info;
}

#else

namespace {

bool Writes(const char *mode) { return std::strpbrk(mode, "wa+") != nullptr; }

// The open(2) flags of an fopen mode.
int FlagsOf(const char *mode) {
    // "wbx" becomes O_WRONLY | O_CREAT | O_TRUNC | O_EXCL and "r+b" becomes O_RDWR, each with
    // O_CLOEXEC so that a program started by exec does not inherit the descriptor. The b needs no
    // flag on POSIX.
    const bool plus = std::strchr(mode, '+') != nullptr;
    int flags = O_CLOEXEC;
    switch (mode[0]) {
    case 'r':
        flags |= plus ? O_RDWR : O_RDONLY;
        break;
    case 'w':
        flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        break;
    case 'a':
        flags |= (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        break;
    default:
        break;
    }
    if (std::strchr(mode, 'x'))
        flags |= O_EXCL;
    return flags;
}

// A descriptor opened for writing under the rule of WriteRefusal; -1 with errno set.
int OpenForWriting(const std::string &path, const char *mode) {
    int flags = FlagsOf(mode);
    struct stat entry {};
    const bool there = ::lstat(path.c_str(), &entry) == 0;
    // With O_EXCL an existing entry needs no look: open fails with EEXIST, even for a link.
    if (there && !(flags & O_EXCL)) {
        if (!WriteRefusal(path).empty()) {
            errno = ForeignFileError;
            return -1;
        }
    }
    // What was not a link when it was looked at is not followed should one be put there since.
    if (!there || !S_ISLNK(entry.st_mode))
        flags |= O_NOFOLLOW;
    return ::open(path.c_str(), flags, 0666);
}

} // namespace

std::FILE *OpenFile(const std::string &path, const char *mode) {
    if (!Writes(mode))
        return std::fopen(path.c_str(), mode);
    const int fd = OpenForWriting(path, mode);
    if (fd < 0)
        return nullptr;
    std::string m = mode;
    if (const size_t x = m.find('x'); x != std::string::npos)
        m.erase(x, 1);
    std::FILE *file = ::fdopen(fd, m.c_str());
    if (!file) {
        // close may change errno, and the caller needs the reason fdopen failed.
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    return file;
}

// Walks the chain one link at a time with lstat, because stat would jump to its end and hide who
// owns the links between. A user's link to a second link to a regular file, all their own, passes
// at hops 2; a second link of someone else stops the walk there.
std::string WriteRefusal(const std::string &path) {
    const uid_t self = ::geteuid();
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat entry {};
        if (::lstat(at.c_str(), &entry) != 0)
            // Nothing there yet: it may be made, also at the end of a link of the user's own.
            return errno == ENOENT ? std::string() : SystemReason(errno);
        if (!S_ISLNK(entry.st_mode)) {
            if (!S_ISREG(entry.st_mode))
                return "\"" + path + "\" is not a regular file";
            // Ownership counts only for a file reached through a link or having several names.
            // Another user's file with one name, reached directly, gets no refusal, and its
            // permissions decide at the open.
            if (hops > 0 && entry.st_uid != self)
                return "\"" + path + "\" is a link to a file of another user; it is not written through";
            if (entry.st_nlink > 1 && entry.st_uid != self)
                return "\"" + path + "\" is another name of a file of another user; it is not written";
            return std::string();
        }
        if (entry.st_uid != self)
            return "\"" + path + "\" is a link of another user; it is not written through";
        // Forty links are followed and one more is refused, so two links pointing at each other
        // end the loop.
        if (hops == 40)
            return SystemReason(ELOOP);
        std::error_code unreadable;
        const fs::path link(at);
        const fs::path target = fs::read_symlink(link, unreadable);
        if (unreadable)
            return unreadable.message();
        // A relative target counts from the directory of the link, not from the working directory:
        // /a/b leading to c becomes /a/c.
        at = (target.is_absolute() ? target : link.parent_path() / target).string();
    }
}

int SyncFile(std::FILE *file) { return ::fsync(fileno(file)) == 0 ? 0 : errno; }

void SyncDirectory(const std::string &directory) {
    const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int PutInPlace(const std::string &from, const std::string &to) {
    // rename replaces the name in one step, but only within one file system; across two it fails
    // with EXDEV.
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

bool MayWrite(const std::string &path) { return ::access(path.c_str(), W_OK) == 0; }

// The mask drops the file type and keeps the setuid, setgid and sticky bits: 0100644 becomes 0644.
void SetMode(const std::string &path, unsigned mode) { ::chmod(path.c_str(), mode & 07777); }

PathInfo InfoOf(const std::string &path) {
    PathInfo info;
    struct stat entry {};
    info.Link = ::lstat(path.c_str(), &entry) == 0 && S_ISLNK(entry.st_mode);
    struct stat target {};
    if (::stat(path.c_str(), &target) != 0)
        return info;
    info.Exists = true;
    info.Regular = S_ISREG(target.st_mode);
    info.Size = uint64_t(target.st_size);
    info.Mode = unsigned(target.st_mode) & 07777;
    info.Links = uint64_t(target.st_nlink);
    return info;
}

#endif

#ifdef _WIN32
WriteOutcome WriteToFile(const std::string &path, const char *mode, const std::string &content, bool sync) {
    WriteOutcome outcome;
    if (!std::strchr(mode, 'x') && !WriteRefusal(path).empty()) {
        outcome.Error = ForeignFileError;
        return outcome;
    }
    errno = 0;
    std::FILE *out = OpenFile(path, mode);
    if (!out) {
        outcome.Error = errno ? errno : EIO;
        return outcome;
    }
    outcome.Opened = true;
    // Unbuffered: the content goes to the system in one call.
    std::setvbuf(out, nullptr, _IONBF, 0);
    const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
    if (!written)
        outcome.Error = errno;
    bool flushed = std::fflush(out) == 0;
    if (!flushed && !outcome.Error)
        outcome.Error = errno;
    if (sync && flushed) {
        if (const int error = SyncFile(out)) {
            flushed = false;
            if (!outcome.Error)
                outcome.Error = error;
        }
    }
    const bool closed = std::fclose(out) == 0;
    if (!closed && !outcome.Error)
        outcome.Error = errno;
    // A step can fail and leave errno at 0; EIO then keeps the failure from passing as success.
    if ((!written || !flushed || !closed) && !outcome.Error)
        outcome.Error = EIO;
    return outcome;
}
#else
WriteOutcome WriteToFile(const std::string &path, const char *mode, const std::string &content, bool sync) {
    WriteOutcome outcome;
    const int fd = OpenForWriting(path, mode);
    if (fd < 0) {
        outcome.Error = errno ? errno : EIO;
        return outcome;
    }
    outcome.Opened = true;
    // One write(2) for the whole content: a kill cannot fall between two parts of it. A regular
    // file takes less only when the disk is full; the rest is then tried once more for the reason.
    size_t done = 0;
    while (done < content.size()) {
        // A short write goes on where it stopped: of 10 bytes with 6 taken, the next call gets the
        // 4 from offset 6. Empty content skips the loop, and a "w" mode has then still made or
        // emptied the file.
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            outcome.Error = errno;
            break;
        }
        if (n == 0) {
            outcome.Error = EIO;
            break;
        }
        done += size_t(n);
    }
    if (!outcome.Error && sync && ::fsync(fd) != 0)
        outcome.Error = errno;
    // Linux releases the descriptor even when close reports EINTR, so the call is neither repeated
    // nor counted as a failure.
    if (::close(fd) != 0 && !outcome.Error && errno != EINTR)
        outcome.Error = errno;
    return outcome;
}
#endif

std::string SystemReason(int error) {
    if (error == ForeignFileError)
        return "not written: a link or a file of another user is in its place";
    return std::strerror(error);
}

} // namespace brimora
