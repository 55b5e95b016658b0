#pragma once

#include "core/LogRow.h"
#include "core/RecordChain.h"

#include <string>
#include <vector>

namespace brimora {

#ifdef _WIN32
inline constexpr char DirectorySeparator = '\\';
#else
inline constexpr char DirectorySeparator = '/';
#endif

// The directory text followed by the separator, unless it already ends with one.
std::string WithTrailingSeparator(const std::string &directory);

// <directory>/<connectStamp>-<units>.csv
std::string CsvFileName(const std::string &directory, const std::string &connectStamp, const std::string &units);
// <connectStamp>-<units>.csv
std::string CsvBaseName(const std::string &connectStamp, const std::string &units);

// The header line and the row lines exactly as they go into the file, each ended by CR LF.
std::string CsvHeaderLine();
// A row's line added to the end of `text`.
void AppendCsvRowLine(std::string &text, const LogRow &row);

struct FileResult {
    bool Ok = true;
    std::string Error; // the system's reason when Ok is false
    bool Linked = false; // a link was added to the file's record chain
    ChainLink Link;      // and this is it
};

// Appends rows in their written form to the file, creating it with the header line when it does
// not exist (or is empty, as a claimed file is).
// All or nothing: a save that fails part-way puts the file back as it was before the save, so the
// caller can keep the rows and try again later without writing any of them twice. `sync` flushes
// them to the disk before the save counts as done (off only to measure what the flush costs).
// Each save that appends bytes also adds its link to the file's record chain beside it
// ("<file>.sha256", see RecordChain), written as the rows are: a save counts as done only when its
// link is on the disk too, and one whose link cannot be written is taken back from the file as a
// refused save is. A file that already held rows without a chain gets none.
FileResult AppendCsvText(const std::string &path, const std::string &rowLines, bool sync = true);
// The same for any file of lines that begins with `header` when it is created; `rows` the rows
// (or fills) the lines hold, when they are not one a line.
FileResult AppendWithHeader(const std::string &path, const std::string &header, const std::string &lines,
                            bool sync = true, int64_t rows = -1);

// Makes the file, empty, only if no file of that name is there yet (one step of the system's, also
// on a shared network folder): a name so claimed belongs to one connection of one process. The
// first save of an empty file gives it its header.
enum class ClaimResult { Claimed, Taken, Failed };
ClaimResult ClaimNewFile(const std::string &path);

// Whether a file can be created and written in the directory. The scratch file gets a name that
// cannot belong to an existing file, and is removed again.
bool IsDirectoryWritable(const std::string &directory);
// Whether the logs can go to `directory`, checked when logging begins: a folder (not a file,
// not empty) that this process can write in.
enum class OutputFolder { Usable, Missing, NotWritable };
OutputFolder CheckOutputFolder(const std::string &directory);

} // namespace brimora
