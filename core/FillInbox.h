#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace brimora {

// What a reader of the broker has received and not yet stored, on disk before the broker is told
// it arrived: a reader killed at any moment leaves it here, and the next start stores it. One
// record per message ("R <topic bytes> <payload bytes>\n<topic><payload>\n"), each put in the
// file by one write, so that a kill leaves whole records and at most a torn last one, which is
// ignored. Once everything taken is stored the file is written anew with only what came since.
class FillInbox {
public:
    using Record = std::pair<std::string, std::string>; // topic, payload

    FillInbox() = default;
    ~FillInbox();
    FillInbox(const FillInbox &) = delete;
    FillInbox &operator=(const FillInbox &) = delete;

    // Opens the file (made when missing) and gives the records a run before left. The reason when
    // it cannot; empty on success.
    std::string Open(const std::string &path, std::vector<Record> &left);
    // Appends a record; false when the disk refuses it (the record is then only in memory).
    bool Add(const std::string &topic, const std::string &payload);
    // Everything received up to now but `kept` is stored: the file holds `kept` alone from now on
    // (written beside and renamed over). The reason on failure; the old file is then still whole.
    std::string Settle(const std::vector<Record> &kept);
    bool IsOpen() const { return File != nullptr; }
    void Close();

    // The records of a file's text; a torn last record is left out.
    static std::vector<Record> Parse(const std::string &text);

private:
    std::string Path;
    std::FILE *File = nullptr;
};

} // namespace brimora
