#pragma once

#include "core/RecordChain.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimora {

// The audit trail of a working folder: one line per thing done at the bench (who connected,
// which keys went out, what setting changed from what to what, which report was saved), in
// "audit-<yyyy-mm-dd>.csv" by the local date of the event, each save hash-chained as the logs are.
// Written at once and flushed; lines the disk refuses wait in memory and go first at the next try.

// Who and where, written on every line.
struct AuditIdentity {
    std::string User;    // the operating system's user
    std::string Machine; // the machine id (the broker's, else the PC's name)
    std::string Version; // the program's
};

struct AuditEvent {
    std::string Time;   // ISO 8601 with the UTC offset
    std::string Event;  // "connect", "key", "setting", ...
    std::string Detail; // what it was done to: a port, a key, a setting's name, a file
    std::string Old;    // the value before, where one changed
    std::string New;    // the value after, or the result
    std::string User;
    std::string Machine;
    std::string Version;
};

// "TIME,EVENT,DETAIL,OLD VALUE,NEW VALUE,USER,MACHINE,VERSION" and CR LF.
std::string AuditHeaderLine();
// "<folder>/audit-<date>.csv"; `date` "yyyy-mm-dd".
std::string AuditFileName(const std::string &folder, const std::string &date);
// An event's line, CR LF ended; a field with a comma, a quote or a line end is quoted as CSV
// quotes it.
std::string AuditLine(const AuditEvent &event);
// The events of an audit file's text, in order (the header skipped); a line that cannot be read
// is skipped.
std::vector<AuditEvent> ReadAuditText(std::string_view text);

class AuditTrail {
public:
    // The working folder; empty: nothing is written (events still go to the sink).
    void SetFolder(std::string folder) { Folder = std::move(folder); }
    void SetIdentity(AuditIdentity identity) { Who = std::move(identity); }
    // Every event as it is recorded, for a copy off the PC (the broker's).
    using Sink = std::function<void(const AuditEvent &)>;
    void SetSink(Sink sink) { Copy = std::move(sink); }
    // And each link its saves add to the trail's own chain.
    using ChainSink = std::function<void(const std::string &file, const ChainLink &link)>;
    void SetChainSink(ChainSink sink) { Chains = std::move(sink); }

    // An event now; false when it could not be written yet (it waits for the next try).
    bool Record(const std::string &event, const std::string &detail, const std::string &oldValue = {},
                const std::string &newValue = {});
    // The same at a given time (ISO 8601 with its offset): the file is the time's date.
    bool RecordAt(const std::string &isoTime, const std::string &event, const std::string &detail,
                  const std::string &oldValue = {}, const std::string &newValue = {});
    // What waits is written now; whether nothing waits any more.
    bool Retry();
    bool Waiting() const { return !Pending.empty(); }
    // Why the last write failed.
    const std::string &LastError() const { return Error; }

private:
    std::string Folder;
    AuditIdentity Who;
    Sink Copy;
    ChainSink Chains;
    std::vector<std::pair<std::string, std::string>> Pending; // (file, line)
    std::string Error;
};

// A key byte as the trail names it: "Start/Stop (1)", "Set long (4)", ...
std::string KeyAuditName(char key);

// The operating system's user running the program, or "unknown".
std::string SystemUserName();
// The PC's name, or "unknown".
std::string ComputerName();
// Whether the system keeps the clock synchronised, as it says: "synchronised", "not
// synchronised", or "unknown" with why.
std::string ClockSyncState();

} // namespace brimora
