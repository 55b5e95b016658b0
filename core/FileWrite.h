#pragma once

#include <string>

namespace brimora {

struct WriteOutcome {
    bool Opened = false; // false: the file was not opened, so nothing in it was touched
    int Error = 0;       // the system's error number; 0 when all went to disk
};

// Opens the file with the fopen mode, writes the content, flushes and closes it; with `sync` the
// content is also flushed to the disk before the file is closed. Every step must succeed; the
// first that fails gives the error.
WriteOutcome WriteToFile(const std::string &path, const char *mode, const std::string &content, bool sync = false);

// Flushes a directory's entries (a file created or renamed in it) to the disk; best effort.
void SyncDirectory(const std::string &directory);

// The system's text for an error number.
std::string SystemReason(int error);

} // namespace brimora
