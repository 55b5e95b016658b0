#pragma once

#include "core/PlantView.h"

#include <QString>

class QSqlDatabase;
class QSqlQuery;

#include <string>
#include <vector>

namespace brimora {

// The plant view's history: every fill received, kept in an SQLite database so that the batches
// and their verdicts outlive a restart. A fill is keyed by machine, connection and sequence number:
// one delivered twice, or received again after a reconnect, is stored once. Used on one thread
// (the view's HistoryKeeper): a database that cannot be opened or written drops nothing there, the
// keeper holds the fills until it can be.
class PlantHistory {
public:
    explicit PlantHistory(QString path);
    ~PlantHistory();
    PlantHistory(const PlantHistory &) = delete;
    PlantHistory &operator=(const PlantHistory &) = delete;

    // Opens the database, making it and its table when missing; false with Problem() set.
    bool Open();
    // The broker session this history's view reads with, kept in the history itself: the one it
    // has, else for a history that already holds fills `existing` (the id it was read with
    // before), else `fresh`. Empty when the history is not open.
    std::string SessionId(const std::string &existing, const std::string &fresh);
    // What a view needs at its start (each machine's batches and sequence numbers, the fills of its
    // current batch), opening the database first when it is not open; false when it cannot be
    // read now. Its cost grows with the machines and batches, not with the fills of the past.
    bool Load(HistorySummary &out);
    // The fills of one batch of a machine, in the order they were received; false when they
    // cannot be read now.
    bool ReadBatch(const std::string &machine, const std::string &batch, std::vector<PlantFill> &out);
    // Writes `fills` in one transaction (opening the database first when it is not open, or again
    // when its file was removed); never waits for a lock another program holds. True when all of
    // them are on disk; false with Problem() set, and then none is (the caller keeps them).
    bool Store(const std::vector<std::pair<std::string, PlantFill>> &fills);
    // Fills that came again with other values than those stored under their key (the stored one
    // is kept), since the last call: machine and fill as it came the second time.
    std::vector<std::pair<std::string, PlantFill>> TakeConflicts();
    // The machines' audit copies (each event of their audit trails and each link of their record
    // chains, as they published them), in one transaction; one that came twice is kept once.
    bool StoreAudit(const std::vector<std::pair<std::string, std::string>> &copies);
    // Why the database cannot be used now; empty when it can.
    QString Problem() const { return Trouble; }
    QString Path() const { return File; }

private:
    bool Write(const std::vector<std::pair<std::string, PlantFill>> &fills);
    bool Reopen();
    // Commits the transaction `query` ran in when `ok`, else (or when the commit fails) rolls it
    // back with Problem() set; whether it is on disk.
    bool Commit(QSqlDatabase &db, const QSqlQuery &query, bool ok);
    PlantFill FillAt(const QSqlQuery &query, int first) const;

    QString File;
    QString Connection; // Qt's name of this database connection
    bool Opened = false;
    bool Removed = false; // the file went while it was open
    QString Trouble;
    std::vector<std::pair<std::string, PlantFill>> Conflicts;
};

} // namespace brimora
