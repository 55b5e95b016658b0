#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace brimora {

// The file layer: the few operations on files that differ between POSIX systems and Windows, in
// one place. Paths are UTF-8 everywhere; files are always opened in binary mode, so that the CR LF
// the logs are written with stays CR LF.

// std::fopen with a UTF-8 path (on Windows through the wide-character call). A mode that writes
// ("w", "a" or "+") keeps the rule of WriteRefusal: a planted link or a file that is not regular is
// refused (errno is then ForeignFileError), never opened.
std::FILE *OpenFile(const std::string &path, const char *mode);

// The error number given for a file the program will not write through: a link that is not the
// user's own, or leads to a file that is not, or to something other than a regular file.
inline constexpr int ForeignFileError = 100001;

// Why the program must not write to `path` by a name it chose, or "" when it may: a symbolic link
// is followed only when every link on the way and the file it leads to belong to the user running
// the program and that file is a regular file; a file with several names (hard links) must be the
// user's own; what is there must be a regular file. A path that does not exist may be created.
std::string WriteRefusal(const std::string &path);

struct WriteOutcome {
    bool Opened = false; // false: the file was not opened, so nothing in it was touched
    int Error = 0;       // the system's error number; 0 when all went to disk
};

// Opens the file with the fopen mode, writes the content, flushes and closes it; with `sync` the
// content is also flushed to the disk before the file is closed. Every step must succeed; the
// first that fails gives the error. The content reaches the file in one system write (on POSIX
// systems), so that a process killed at any instant leaves it whole or not at all; the rule of
// WriteRefusal applies (Error is ForeignFileError, and nothing is touched).
WriteOutcome WriteToFile(const std::string &path, const char *mode, const std::string &content, bool sync = false);

// Flushes an open file's content to the disk; 0 or the system's error number.
int SyncFile(std::FILE *file);

// Flushes a directory's entries (a file created or renamed in it) to the disk; best effort, and
// nothing to do on Windows, where the rename itself is written through.
void SyncDirectory(const std::string &directory);

// Puts `from` in the place of `to` in one step, replacing a file that is there; 0 or the system's
// error number. (Windows refuses a plain rename over an existing file.)
int PutInPlace(const std::string &from, const std::string &to);

// What the rules need to know of a path.
struct PathInfo {
    bool Exists = false;
    bool Regular = false;      // a regular file (after following links)
    bool Link = false;         // the path itself is a symbolic link
    uint64_t Size = 0;
    unsigned Mode = 0;         // the permission bits, where the system has them
    uint64_t Links = 1;        // the number of names the file has (hard links)
};
PathInfo InfoOf(const std::string &path);

// Whether the file may be written by this process (a read-only file is not replaced behind the
// user's back).
bool MayWrite(const std::string &path);
// Gives `path` the permission bits `mode`, where the system has them; best effort.
void SetMode(const std::string &path, unsigned mode);

// The system's text for an error number (and ours for ForeignFileError).
std::string SystemReason(int error);

} // namespace brimora
