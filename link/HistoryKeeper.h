#pragma once

#include "core/PlantView.h"

#include <QString>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace brimora {

// The plant view's history on a thread of its own: the window hands fills over and asks for
// batches, and never waits for the disk or for a lock another program holds on the database.
// What is handed over is written in one transaction per turn (many fills per fsync), retried
// every quarter of a second while it cannot be, and written before the keeper goes.
class HistoryKeeper {
public:
    struct Batch {
        uint64_t Id = 0; // as Ask gave it
        std::string Machine, Name;
        bool Read = false; // false: the history could not be read (Problem says why)
        std::vector<PlantFill> Fills;
    };
    struct News {
        std::optional<HistorySummary> Loaded; // the history as it was at the start, once
        std::vector<Batch> Batches;           // answers to Ask, in the order asked
        // Fills that came again with other values than those stored under their key.
        std::vector<std::pair<std::string, PlantFill>> Conflicts;
    };

    // `writable` false: the history is only read (another view writes it).
    HistoryKeeper(QString path, bool writable);
    // Writes what waits (one try), then ends.
    ~HistoryKeeper();
    // The same, at once: true when every fill handed over is on disk.
    bool Finish();
    HistoryKeeper(const HistoryKeeper &) = delete;
    HistoryKeeper &operator=(const HistoryKeeper &) = delete;

    // The broker session kept in the history (see PlantHistory::SessionId); waits for the
    // keeper's thread, which never waits for a lock.
    std::string SessionId(const std::string &existing, const std::string &fresh);
    // Reads the history, and goes on reading it until it can.
    void Start();
    void Keep(const std::string &machine, const PlantFill &fill);
    // A machine's audit copy (an audit event or a chain link, as published), kept as fills are.
    void KeepAudit(const std::string &machine, const std::string &payload);
    // The fills of one batch, answered in a later Take under the id this gives: two asks of one
    // batch are two answers, each as the history was when it was read.
    uint64_t Ask(const std::string &machine, const std::string &batch);
    News Take();
    // Fills handed over that are not on disk yet: 0 means all of them are.
    size_t Held() const;
    QString Problem() const;
    QString Path() const { return File; }

private:
    void Run();

    const QString File;
    const bool Writable;
    mutable std::mutex Lock;
    std::condition_variable Wake;
    bool Stopping = false;
    bool Started = false;
    std::vector<std::pair<std::string, PlantFill>> Waiting; // handed over, not on disk
    std::vector<std::pair<std::string, std::string>> AuditWaiting; // the same of audit copies
    struct Question {
        uint64_t Id;
        std::string Machine, Name;
    };
    std::vector<Question> Asked;
    uint64_t LastId = 0;
    News Ready;
    QString Trouble;
    // A request for the session id, answered by the thread.
    std::optional<std::pair<std::string, std::string>> SessionAsked;
    std::optional<std::string> SessionAnswer;
    std::thread Worker;
};

} // namespace brimora
