/*
 * Turns audit events into CSV lines, keeps them queued until they reach the file of their day, and
 * parses such files back. RecordAt stamps an event with the current identity, passes it to the
 * copy sink, queues its line and calls Retry, which empties the queue in order and stops at the
 * first failed save. Folder and identity are taken at the moment of recording, so changing them
 * later leaves queued lines as they were. The system queries at the end fall back to an "unknown"
 * text when the platform gives no answer.
 */
#include "core/AuditTrail.h"

#include "core/CsvLog.h"
#include "core/FillsFile.h"
#include "core/KeyButtons.h"
#include "core/Times.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/timex.h>
#endif

namespace brimora {

std::string AuditHeaderLine() { return "TIME,EVENT,DETAIL,OLD VALUE,NEW VALUE,USER,MACHINE,VERSION\r\n"; }

std::string AuditFileName(const std::string &folder, const std::string &date) {
    return WithTrailingSeparator(folder) + "audit-" + date + ".csv";
}

// The field order has to match AuditHeaderLine and the positions ReadAuditText puts back into
// AuditEvent.
std::string AuditLine(const AuditEvent &e) {
    std::string line;
    for (const std::string *field : {&e.Time, &e.Event, &e.Detail, &e.Old, &e.New, &e.User, &e.Machine, &e.Version}) {
        if (!line.empty())
            line += ',';
        line += CsvText(*field);
    }
    return line + "\r\n";
}

// Reads character by character, because a quoted field may hold commas and line ends that must not
// split it.
std::vector<AuditEvent> ReadAuditText(std::string_view text) {
    std::vector<AuditEvent> events;
    std::vector<std::string> fields(1);
    bool quoted = false, header = true;
    // The first line that is not blank is taken as the header, whatever it says; blank lines
    // before it do not use it up. Later lines count only with exactly eight fields.
    auto endLine = [&] {
        const bool blank = fields.size() == 1 && fields[0].empty();
        if (!blank && !header && fields.size() == 8)
            events.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]});
        header = header && blank;
        fields.assign(1, std::string());
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // Inside quotes a doubled quote stands for one and a single quote closes: "say ""hi"""
            // gives say "hi".
            if (c != '"')
                fields.back() += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                fields.back() += text[++i];
            else
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c == '\n') {
            if (!fields.back().empty() && fields.back().back() == '\r')
                fields.back().pop_back();
            endLine();
        } else {
            fields.back() += c;
        }
    }
    // A last line without a line end still counts if it is complete.
    if (fields.size() > 1 || !fields[0].empty())
        endLine();
    return events;
}

bool AuditTrail::Record(const std::string &event, const std::string &detail, const std::string &oldValue,
                        const std::string &newValue) {
    return RecordAt(NowIsoTime(), event, detail, oldValue, newValue);
}

bool AuditTrail::RecordAt(const std::string &isoTime, const std::string &event, const std::string &detail,
                          const std::string &oldValue, const std::string &newValue) {
    const AuditEvent e{isoTime, event, detail, oldValue, newValue, Who.User, Who.Machine, Who.Version};
    // The sink gets the event before the disk is tried, so a failed save does not hold the copy
    // back.
    if (Copy)
        Copy(e);
    // The first ten characters of the time are its yyyy-mm-dd, so an event recorded late still
    // goes to the file of its own date.
    if (!Folder.empty())
        Pending.emplace_back(AuditFileName(Folder, isoTime.substr(0, 10)), AuditLine(e));
    return Retry();
}

bool AuditTrail::Retry() {
    // In order, a file's run of lines in one save, so that a line never overtakes one before it.
    size_t done = 0;
    // With lines for files A, A, B waiting, the first save takes two lines and the second takes
    // one; if B fails, only B's line stays queued.
    while (done < Pending.size()) {
        size_t end = done;
        std::string lines;
        while (end < Pending.size() && Pending[end].first == Pending[done].first)
            lines += Pending[end++].second;
        const FileResult saved =
            AppendWithHeader(Pending[done].first, AuditHeaderLine(), lines, true, int64_t(end - done));
        if (!saved.Ok) {
            Error = Pending[done].first + ": " + saved.Error;
            break;
        }
        // Runs while the saved lines are still in Pending, so the sink must not call Record or
        // Retry, which would save them again.
        if (saved.Linked && Chains)
            Chains(Pending[done].first, saved.Link);
        done = end;
    }
    // Also reached after a failure: what was saved before it must go, or the next try would write
    // it twice.
    Pending.erase(Pending.begin(), Pending.begin() + long(done));
    return Pending.empty();
}

std::string KeyAuditName(char key) {
    const char *name = key == KeyStartStop  ? "Start/Stop"
                       : key == KeyMenu     ? "Menu"
                       : key == KeySetShort ? "Set short"
                       : key == KeySetLong  ? "Set long"
                                            : "key";
    return std::string(name) + " (" + key + ")";
}

std::string SystemUserName() {
#ifdef _WIN32
    wchar_t name[256];
    DWORD size = 256;
    // On success the size includes the terminating null, so 1 means an empty name and size - 1 is
    // the length to convert.
    if (GetUserNameW(name, &size) && size > 1) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, int(size - 1), nullptr, 0, nullptr, nullptr);
        std::string text(size_t(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, name, int(size - 1), text.data(), bytes, nullptr, nullptr);
        return text;
    }
#else
    // The account the process runs as, not what the environment claims.
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return pw->pw_name;
    // For an account that has no entry in the user database.
    if (const char *user = std::getenv("USER"); user && *user)
        return user;
#endif
    return "unknown";
}

std::string ComputerName() {
#ifdef _WIN32
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    // Here the size on success leaves the null out, unlike GetUserNameW, so it is used whole.
    if (GetComputerNameW(name, &size) && size > 0) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, name, int(size), nullptr, 0, nullptr, nullptr);
        std::string text(size_t(bytes), '\0');
        WideCharToMultiByte(CP_UTF8, 0, name, int(size), text.data(), bytes, nullptr, nullptr);
        return text;
    }
#else
    char name[256] = {};
    // The byte held back from the zeroed buffer keeps a cut-off name terminated.
    if (gethostname(name, sizeof name - 1) == 0 && name[0])
        return name;
#endif
    return "unknown";
}

std::string ClockSyncState() {
#if defined(__linux__)
    // Read only (no mode set): any user may ask; the kernel's own flag, whichever daemon keeps it.
    timex tx{};
    const int state = adjtimex(&tx);
    if (state == -1)
        return "unknown (the kernel did not say)";
    return state == TIME_ERROR || (tx.status & STA_UNSYNC) ? "not synchronised" : "synchronised";
#elif defined(_WIN32)
    // The time service adjusts the clock while it keeps it synchronised; a free-running clock is
    // not adjusted.
    DWORD adjustment = 0, increment = 0;
    BOOL disabled = TRUE;
    if (!GetSystemTimeAdjustment(&adjustment, &increment, &disabled))
        return "unknown (the system did not say)";
    return disabled ? "not synchronised" : "synchronised";
#else
    return "unknown (not asked on this system)";
#endif
}

} // namespace brimora
