/*
 * Keeps the fills and audit copies of a plant's machines in one SQLite file, through a Qt SQL
 * connection of each object's own. Fills come in as batches that are written whole or not at all,
 * and one stored before under the same machine, connection and sequence number is skipped, so a
 * caller may offer the same fills again after a failure. Reading goes the other way: one pass sums
 * up what is held, down to the runs of sequence numbers and each machine's current batch, and
 * other batches are read singly. Reads and writes open the file when it is not open yet. A failure
 * leaves its reason in Trouble.
 */
#include "link/PlantHistory.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace brimora {

namespace {

// The order is shared: Write binds its 16 values by position, and FillAt reads by offset from
// connection. A column added or moved here must change in both, and in the table that Open makes.
const char *const Columns = "machine, connection, seq, units, end_time, end_iso, container, automatic, target, "
                            "duration, net_at_stop, final_net, aborted, interrupted, batch, article";

QString Text(const std::string &text) { return QString::fromStdString(text); }

// What the history stores of a fill, compared.
bool SameFill(const PlantFill &a, const PlantFill &b) {
    const FillRecord &x = a.Record, &y = b.Record;
    // Connection and sequence are left out because the stored row was found by them. The record's
    // own Units is left out too, as FillAt derives it from the fill's Units.
    return a.Units == b.Units && x.EndTime == y.EndTime && x.EndIsoTime == y.EndIsoTime &&
           x.Container == y.Container && x.Automatic == y.Automatic && x.Target == y.Target &&
           x.Duration == y.Duration && x.NetAtStop == y.NetAtStop && x.FinalNet == y.FinalNet &&
           x.Aborted == y.Aborted && x.Interrupted == y.Interrupted && x.Batch == y.Batch && x.Article == y.Article;
}

} // namespace

PlantHistory::PlantHistory(QString path) : File(std::move(path)) {
    // Qt keeps connections by name for the whole process, so two histories under one name would
    // share a connection. The counter gives the first "brimora-plant-history-1", the next "-2",
    // and is atomic so that objects made on different threads differ too.
    static std::atomic<int> count{0};
    Connection = QStringLiteral("brimora-plant-history-%1").arg(++count);
}

PlantHistory::~PlantHistory() {
    {
        // The handle lives in its own block because removeDatabase wants no QSqlDatabase of that
        // connection left in use. The false keeps Qt from opening the file just to close it.
        QSqlDatabase db = QSqlDatabase::database(Connection, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(Connection))
        QSqlDatabase::removeDatabase(Connection);
}

// May be called again after a failure: the named connection is then reused, since adding it a
// second time would replace the one in use. The file name and the options are set before open(),
// as they only take effect there.
bool PlantHistory::Open() {
    QSqlDatabase db = QSqlDatabase::contains(Connection)
                          ? QSqlDatabase::database(Connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), Connection);
    if (!db.isValid()) {
        Trouble = QStringLiteral("the SQLite driver of Qt is not installed");
        return false;
    }
    db.setDatabaseName(File);
    // SQLite makes a missing file, but not its folder; say which it is.
    if (!QFileInfo(QFileInfo(File).absolutePath()).isDir()) {
        Trouble = QStringLiteral("%1: its folder does not exist").arg(File);
        return false;
    }
    // A history another program holds (locked) is not waited for: the window's thread goes on,
    // what waits is written at the next try.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    if (!db.open()) {
        Trouble = QStringLiteral("%1: %2").arg(File, db.lastError().text());
        return false;
    }
    QSqlQuery query(db);
    // The primary key is what lets Write ignore a fill that comes twice. The table also keeps
    // SQLite's implicit rowid, which grows with each insert as nothing here deletes rows; Load and
    // ReadBatch use it as the order of arrival.
    const bool made =
        query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS fills (machine TEXT NOT NULL, connection TEXT NOT NULL, "
                                  "seq INTEGER NOT NULL, units TEXT, end_time TEXT, end_iso TEXT, container INTEGER, "
                                  "automatic INTEGER, target INTEGER, duration INTEGER, net_at_stop INTEGER, "
                                  "final_net INTEGER, aborted INTEGER, interrupted INTEGER, batch TEXT, article TEXT, "
                                  "PRIMARY KEY (machine, connection, seq))"));
    if (!made) {
        Trouble = QStringLiteral("%1: %2").arg(File, query.lastError().text());
        db.close();
        return false;
    }
    // The batches of a machine are read by their own index: a view opens one without reading
    // the rest. Made once in a history from before.
    if (!query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS fills_batch ON fills (machine, batch)")) ||
        !query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS audit (machine TEXT NOT NULL, payload TEXT NOT NULL, "
                                   "PRIMARY KEY (machine, payload))"))) {
        Trouble = QStringLiteral("%1: %2").arg(File, query.lastError().text());
        db.close();
        return false;
    }
    // Set only once the tables and the index are there, so after a failure halfway the next read
    // or write runs all of Open again.
    Opened = true;
    Trouble.clear();
    return true;
}

// Gives the session id to use, and remembers it. One already in the file wins; otherwise a history
// with fills takes `existing` and an empty one `fresh`. As the choice is stored, a history that
// began empty keeps its fresh id after fills have come. Empty when the history is not open: this
// call does not open it.
std::string PlantHistory::SessionId(const std::string &existing, const std::string &fresh) {
    if (!Opened)
        return std::string();
    QSqlDatabase db = QSqlDatabase::database(Connection, false);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY, value TEXT)")))
        return existing;
    if (query.exec(QStringLiteral("SELECT value FROM settings WHERE key = 'session'")) && query.next())
        return query.value(0).toString().toStdString();
    const bool holdsFills = query.exec(QStringLiteral("SELECT 1 FROM fills LIMIT 1")) && query.next();
    const std::string chosen = holdsFills ? existing : fresh;
    QSqlQuery keep(db);
    keep.prepare(QStringLiteral("INSERT OR REPLACE INTO settings (key, value) VALUES ('session', ?)"));
    keep.bindValue(0, Text(chosen));
    keep.exec();
    return chosen;
}

// `first` is the index of the connection column. Callers select Columns, where machine is at 0,
// and pass 1: connection is then at 1, batch at 14 and article at 15.
PlantFill PlantHistory::FillAt(const QSqlQuery &query, int first) const {
    PlantFill f;
    f.Connection = query.value(first).toString().toStdString();
    f.Sequence = query.value(first + 1).toULongLong();
    f.Units = query.value(first + 2).toString().toStdString();
    FillRecord &r = f.Record;
    r.EndTime = query.value(first + 3).toString().toStdString();
    r.EndIsoTime = query.value(first + 4).toString().toStdString();
    r.Container = query.value(first + 5).toLongLong();
    r.Automatic = query.value(first + 6).toBool();
    r.Target = query.value(first + 7).toInt();
    r.Duration = query.value(first + 8).toLongLong();
    r.NetAtStop = query.value(first + 9).toLongLong();
    r.FinalNet = query.value(first + 10).toLongLong();
    r.Aborted = query.value(first + 11).toBool();
    r.Interrupted = query.value(first + 12).toBool();
    r.Batch = query.value(first + 13).toString().toStdString();
    r.Article = query.value(first + 14).toString().toStdString();
    // The record takes only "gr" or "dg"; any other text leaves its Units empty, while f.Units
    // keeps what was stored.
    r.Units = f.Units == "gr" || f.Units == "dg" ? f.Units : std::string();
    return f;
}

bool PlantHistory::Load(HistorySummary &out) {
    out.clear();
    if (!Opened && !Open())
        return false;
    QSqlDatabase db = QSqlDatabase::database(Connection, false);
    // One read transaction: the parts agree with each other even while another view writes.
    const bool reading = db.transaction();
    // The error text is taken before the rollback, which could replace it. `out` is emptied so
    // that the caller never gets a summary with some parts missing.
    auto fail = [&](const QSqlQuery &query) {
        Trouble = QStringLiteral("%1: %2").arg(File, query.lastError().text());
        if (reading)
            db.rollback();
        out.clear();
        return false;
    };
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // The batches of each machine, first received first.
    if (!query.exec(QStringLiteral("SELECT machine, batch, COUNT(*), MIN(rowid) AS first FROM fills "
                                   "GROUP BY machine, batch ORDER BY machine, first")))
        return fail(query);
    // A batch stands where its first fill arrived, even if it was taken up again later: fills of
    // A, B, A give A with 2 and then B with 1.
    while (query.next())
        out[query.value(0).toString().toStdString()].Batches.push_back(
            {query.value(1).toString().toStdString(), size_t(query.value(2).toULongLong())});
    // The sequence numbers as runs. A connection numbers its fills 1, 2, ...: one that holds as
    // many as its highest number is one run, found from the key's index alone; only those with
    // gaps are read for their runs' ends.
    if (!query.exec(QStringLiteral("SELECT machine, connection, COUNT(*), MIN(seq), MAX(seq) FROM fills "
                                   "GROUP BY machine, connection")))
        return fail(query);
    std::vector<std::pair<std::string, std::string>> gapped;
    while (query.next()) {
        const std::string machine = query.value(0).toString().toStdString();
        const std::string connection = query.value(1).toString().toStdString();
        const uint64_t count = query.value(2).toULongLong(), first = query.value(3).toULongLong(),
                       last = query.value(4).toULongLong();
        // Sequence numbers are unique within a connection, so a count equal to the span means no
        // gap. 1 to 5 with 5 rows is one run; 1, 2, 3, 5 spans 5 with 4 rows and goes to `gapped`.
        if (last >= first && last - first + 1 == count)
            out[machine].Received[connection].emplace_back(first, last);
        else
            gapped.emplace_back(machine, connection);
    }
    for (const auto &[machine, connection] : gapped) {
        QSqlQuery ends(db);
        ends.setForwardOnly(true);
        // Only rows at the edge of a run come back, so a long connection with few gaps yields few
        // rows. Of 1, 2, 3, 5, 6, 9 these are 1, 3, 5, 6 and 9; the 2 has both neighbours and is
        // left out.
        ends.prepare(QStringLiteral("SELECT seq, prev, next FROM (SELECT seq, LAG(seq) OVER byseq AS prev, "
                                    "LEAD(seq) OVER byseq AS next FROM fills WHERE machine = ? AND connection = ? "
                                    "WINDOW byseq AS (ORDER BY seq)) "
                                    "WHERE prev IS NULL OR prev < seq - 1 OR next IS NULL OR next > seq + 1"));
        ends.bindValue(0, Text(machine));
        ends.bindValue(1, Text(connection));
        if (!ends.exec())
            return fail(ends);
        auto &runs = out[machine].Received[connection];
        uint64_t start = 0;
        while (ends.next()) {
            const uint64_t seq = ends.value(0).toULongLong();
            // The two tests are not alternatives, since a number alone both starts and ends its
            // run. The rows 1, 3, 5, 6, 9 give the runs 1-3, 5-6 and 9-9.
            if (ends.value(1).isNull() || ends.value(1).toULongLong() < seq - 1)
                start = seq;
            if (ends.value(2).isNull() || ends.value(2).toULongLong() > seq + 1)
                runs.emplace_back(start, seq);
        }
    }
    // The current batch of each machine: that of its newest fill.
    for (auto &[machine, held] : out) {
        QSqlQuery newest(db);
        newest.setForwardOnly(true);
        // Sequence numbers compare only within one connection, so the connection goes first. It is
        // compared as text: "newest" holds as long as later connections have names that sort
        // higher.
        newest.prepare(QStringLiteral("SELECT batch FROM fills WHERE machine = ? ORDER BY connection DESC, seq DESC "
                                      "LIMIT 1"));
        newest.bindValue(0, Text(machine));
        if (!newest.exec())
            return fail(newest);
        if (!newest.next())
            continue;
        const std::string batch = newest.value(0).toString().toStdString();
        // ReadBatch uses the same connection and so reads inside this transaction. It sets Trouble
        // itself, which is why `fail` is not used here.
        if (!ReadBatch(machine, batch, held.Current)) {
            if (reading)
                db.rollback();
            out.clear();
            return false;
        }
    }
    if (reading)
        db.commit();
    Trouble.clear();
    return true;
}

// Gives the fills in the order they arrived. A batch the history does not hold is no failure: the
// result is true with `out` empty.
bool PlantHistory::ReadBatch(const std::string &machine, const std::string &batch, std::vector<PlantFill> &out) {
    out.clear();
    if (!Opened && !Open())
        return false;
    QSqlQuery query(QSqlDatabase::database(Connection, false));
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM fills WHERE machine = ? AND batch = ? ORDER BY rowid")
                      .arg(QLatin1String(Columns)));
    query.bindValue(0, Text(machine));
    query.bindValue(1, Text(batch));
    if (!query.exec()) {
        Trouble = QStringLiteral("%1: %2").arg(File, query.lastError().text());
        return false;
    }
    while (query.next())
        out.push_back(FillAt(query, 1));
    // next() returns false at the end of the rows and also on an error. Without this check a batch
    // cut short would pass for a whole one.
    if (query.lastError().isValid()) {
        Trouble = QStringLiteral("%1: %2").arg(File, query.lastError().text());
        out.clear();
        return false;
    }
    return true;
}

// Both ways of storing go through here before they write. Clearing Opened makes the last line run
// Open again, which creates the file with its tables; if that fails, the next call tries again.
bool PlantHistory::Reopen() {
    // A history removed under the view would take the fills into a file no one can see: a new
    // one is made in its place, and said.
    if (Opened && !QFileInfo::exists(File)) {
        QSqlDatabase::database(Connection, false).close();
        Opened = false;
        Removed = true;
    }
    return Opened || Open();
}

// False means that none of these fills was stored by this call, so the caller can offer the same
// list again. An empty list succeeds without touching the file.
bool PlantHistory::Store(const std::vector<std::pair<std::string, PlantFill>> &fills) {
    if (fills.empty())
        return true;
    if (!Reopen())
        return false;
    const bool written = Write(fills);
    if (written && Removed) {
        Removed = false;
        Trouble.clear();
    } else if (Removed && Trouble.isEmpty()) {
        Trouble = QStringLiteral("%1 was removed; a new history is made").arg(File);
    }
    return written;
}

bool PlantHistory::Write(const std::vector<std::pair<std::string, PlantFill>> &fills) {
    QSqlDatabase db = QSqlDatabase::database(Connection, false);
    // All that waits in one transaction: either it is all on disk or it all still waits.
    bool ok = db.transaction();
    QSqlQuery insert(db);
    ok = ok && insert.prepare(QStringLiteral("INSERT OR IGNORE INTO fills (%1) VALUES "
                                             "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                                  .arg(QLatin1String(Columns)));
    QSqlQuery stored(db);
    ok = ok && stored.prepare(QStringLiteral("SELECT %1 FROM fills WHERE machine = ? AND connection = ? AND seq = ?")
                                  .arg(QLatin1String(Columns)));
    // Held apart until the commit has worked: after a rollback the same fills may be offered
    // again, and their conflicts would otherwise be reported twice.
    std::vector<std::pair<std::string, PlantFill>> conflicts;
    for (size_t i = 0; ok && i < fills.size(); ++i) {
        const auto &[machine, f] = fills[i];
        const FillRecord &r = f.Record;
        const QVariant values[] = {
            Text(machine),   Text(f.Connection),    qulonglong(f.Sequence), Text(f.Units),
            Text(r.EndTime), Text(r.EndIsoTime),    qlonglong(r.Container), r.Automatic,
            r.Target,        qlonglong(r.Duration), qlonglong(r.NetAtStop), qlonglong(r.FinalNet),
            r.Aborted,       r.Interrupted,         Text(r.Batch),          Text(r.Article)};
        // The 16 is the number of columns, of placeholders and of entries in `values`; all must
        // change together. The first three entries are the key, used again below to look up the
        // stored row.
        for (int v = 0; v < 16; ++v)
            insert.bindValue(v, values[v]);
        ok = insert.exec();
        // Stored before: the same fill again is nothing, another one under its key is said.
        if (ok && insert.numRowsAffected() == 0) {
            stored.bindValue(0, values[0]);
            stored.bindValue(1, values[1]);
            stored.bindValue(2, values[2]);
            // The fill stored first stays in the table; the differing one is only kept for
            // TakeConflicts.
            if (stored.exec() && stored.next() && !SameFill(FillAt(stored, 1), f))
                conflicts.emplace_back(machine, f);
            // Ends the select so that it holds no read open when the transaction commits.
            stored.finish();
        }
    }
    if (!Commit(db, insert, ok))
        return false;
    Trouble.clear();
    Conflicts.insert(Conflicts.end(), conflicts.begin(), conflicts.end());
    return true;
}

// The whole payload is part of the key, so a copy that comes again is ignored, and two different
// payloads are simply two rows. Unlike with fills, there can be no conflict to report.
bool PlantHistory::StoreAudit(const std::vector<std::pair<std::string, std::string>> &copies) {
    if (copies.empty())
        return true;
    if (!Reopen())
        return false;
    QSqlDatabase db = QSqlDatabase::database(Connection, false);
    bool ok = db.transaction();
    QSqlQuery insert(db);
    ok = ok && insert.prepare(QStringLiteral("INSERT OR IGNORE INTO audit (machine, payload) VALUES (?, ?)"));
    for (size_t i = 0; ok && i < copies.size(); ++i) {
        insert.bindValue(0, Text(copies[i].first));
        insert.bindValue(1, Text(copies[i].second));
        ok = insert.exec();
    }
    return Commit(db, insert, ok);
}

// Ends the transaction of Write and StoreAudit. `ok` tells whether every step before worked; if
// not, no commit is tried.
bool PlantHistory::Commit(QSqlDatabase &db, const QSqlQuery &query, bool ok) {
    // Either all of the transaction is on disk or none of it, and why is said.
    if (ok && db.commit())
        return true;
    // A statement that failed has the more exact reason; when it has none, beginning or committing
    // the transaction failed, and the database's error is used. It is read before the rollback.
    Trouble = QStringLiteral("%1: %2").arg(File, query.lastError().isValid() ? query.lastError().text()
                                                                                : db.lastError().text());
    // Needed after a failed commit too: SQLite can leave the transaction open when the file is
    // locked, and the next one could not begin.
    db.rollback();
    return false;
}

// Hands over the conflicts gathered since the last call and leaves the list empty, so each is
// reported once.
std::vector<std::pair<std::string, PlantFill>> PlantHistory::TakeConflicts() {
    std::vector<std::pair<std::string, PlantFill>> out;
    out.swap(Conflicts);
    return out;
}

} // namespace brimora
