#include "link/HistoryKeeper.h"

#include "link/PlantHistory.h"

#include <chrono>

namespace brimora {

HistoryKeeper::HistoryKeeper(QString path, bool writable) : File(std::move(path)), Writable(writable) {
    Worker = std::thread([this] { Run(); });
}

HistoryKeeper::~HistoryKeeper() { Finish(); }

bool HistoryKeeper::Finish() {
    if (Worker.joinable()) {
        {
            std::lock_guard<std::mutex> guard(Lock);
            Stopping = true;
        }
        Wake.notify_all();
        Worker.join();
    }
    std::lock_guard<std::mutex> guard(Lock);
    return Waiting.empty() && AuditWaiting.empty();
}

std::string HistoryKeeper::SessionId(const std::string &existing, const std::string &fresh) {
    std::unique_lock<std::mutex> guard(Lock);
    SessionAsked = std::make_pair(existing, fresh);
    SessionAnswer.reset();
    Wake.notify_all();
    Wake.wait(guard, [this] { return SessionAnswer.has_value(); });
    return *SessionAnswer;
}

void HistoryKeeper::Start() {
    {
        std::lock_guard<std::mutex> guard(Lock);
        Started = true;
    }
    Wake.notify_all();
}

void HistoryKeeper::Keep(const std::string &machine, const PlantFill &fill) {
    if (!Writable)
        return;
    {
        std::lock_guard<std::mutex> guard(Lock);
        Waiting.emplace_back(machine, fill);
    }
    Wake.notify_all();
}

void HistoryKeeper::KeepAudit(const std::string &machine, const std::string &payload) {
    if (!Writable)
        return;
    {
        std::lock_guard<std::mutex> guard(Lock);
        AuditWaiting.emplace_back(machine, payload);
    }
    Wake.notify_all();
}

uint64_t HistoryKeeper::Ask(const std::string &machine, const std::string &batch) {
    uint64_t id = 0;
    {
        std::lock_guard<std::mutex> guard(Lock);
        id = ++LastId;
        Asked.push_back({id, machine, batch});
    }
    Wake.notify_all();
    return id;
}

HistoryKeeper::News HistoryKeeper::Take() {
    std::lock_guard<std::mutex> guard(Lock);
    News out;
    std::swap(out, Ready);
    return out;
}

size_t HistoryKeeper::Held() const {
    std::lock_guard<std::mutex> guard(Lock);
    return Waiting.size() + AuditWaiting.size();
}

QString HistoryKeeper::Problem() const {
    std::lock_guard<std::mutex> guard(Lock);
    return Trouble;
}

void HistoryKeeper::Run() {
    // The database connection is made, used and closed on this thread only.
    PlantHistory history(File);
    bool loaded = false, loadTried = false;
    // What failed last, by what was tried: a turn that does not try a thing keeps what it said.
    QString loadProblem, writeProblem, readProblem;
    std::unique_lock<std::mutex> guard(Lock);
    for (;;) {
        // A turn at once when there is work (the first read of the history is work as soon as it
        // is started); a retry every quarter second while something fails.
        const bool failing = (Started && !loaded && loadTried) || !writeProblem.isEmpty();
        auto ready = [&] {
            return Stopping || SessionAsked ||
                   (Started && ((!loaded && !loadTried) || !Asked.empty() ||
                                   ((!Waiting.empty() || !AuditWaiting.empty()) && !failing)));
        };
        if (failing)
            Wake.wait_for(guard, std::chrono::milliseconds(250), ready);
        else
            Wake.wait(guard, ready);
        const bool last = Stopping;
        if (SessionAsked) {
            const auto [existing, fresh] = *SessionAsked;
            SessionAsked.reset();
            guard.unlock();
            std::string id = history.Open() ? history.SessionId(existing, fresh) : std::string();
            guard.lock();
            SessionAnswer = std::move(id);
            Wake.notify_all();
        }
        if (!Started && !last)
            continue;
        // What the view had before, first (a read of one transaction: fills written meanwhile are
        // in it or come after it, and the view counts each once).
        if (!loaded && !last) {
            guard.unlock();
            HistorySummary summary;
            loaded = history.Load(summary);
            guard.lock();
            loadTried = true;
            loadProblem = loaded ? QString() : history.Problem();
            if (loaded)
                Ready.Loaded = std::move(summary);
        }
        if (!Waiting.empty() || !AuditWaiting.empty()) {
            // Handed-over fills stay in Waiting until they are on disk, so that Held never says 0 early.
            const std::vector<std::pair<std::string, PlantFill>> batch = Waiting;
            const std::vector<std::pair<std::string, std::string>> copies = AuditWaiting;
            guard.unlock();
            const bool stored = history.Store(batch);
            const bool kept = stored && history.StoreAudit(copies);
            guard.lock();
            writeProblem = kept ? QString() : history.Problem();
            if (stored)
                Waiting.erase(Waiting.begin(), Waiting.begin() + std::ptrdiff_t(batch.size()));
            if (kept)
                AuditWaiting.erase(AuditWaiting.begin(), AuditWaiting.begin() + std::ptrdiff_t(copies.size()));
            for (auto &conflict : history.TakeConflicts())
                Ready.Conflicts.push_back(std::move(conflict));
        } else {
            writeProblem.clear();
        }
        while (!Asked.empty() && !last) {
            const Question asked = Asked.front();
            Asked.erase(Asked.begin());
            guard.unlock();
            Batch answer{asked.Id, asked.Machine, asked.Name, false, {}};
            answer.Read = history.ReadBatch(asked.Machine, asked.Name, answer.Fills);
            guard.lock();
            readProblem = answer.Read ? QString() : history.Problem();
            Ready.Batches.push_back(std::move(answer));
        }
        Trouble = !writeProblem.isEmpty() ? writeProblem : !loadProblem.isEmpty() ? loadProblem : readProblem;
        if (last)
            return;
    }
}

} // namespace brimora
