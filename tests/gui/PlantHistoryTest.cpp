#include "link/PlantHistory.h"
#include "core/AuditTrail.h"
#include "core/RecordChain.h"
#include "core/FillsFile.h"
#include "core/PlantMessages.h"
#include "link/HistoryKeeper.h"
#include "link/MqttSubscriber.h"
#include "tests/support/BatchLog.h"
#include "tests/support/Broker.h"
#include "ui/UnitFills.h"
#include "ui/UnitPlant.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/ChildProcess.h"
#include "tests/support/LogText.h"

#include <atomic>
#include <csignal>
#include <random>
#include <thread>

#include <gtest/gtest.h>

using namespace brimora;

namespace {

std::vector<PlantFill> Published(const std::vector<FillRecord> &fills, const std::string &connection) {
    std::vector<PlantFill> out;
    for (size_t i = 0; i < fills.size(); ++i) {
        PlantFill f;
        EXPECT_EQ(ReadFillMessage(FillJson(i + 1, fills[i], connection, "gr"), f), "");
        out.push_back(f);
    }
    return out;
}

// Writes `fills` of `machine` into the history as the view's keeper does: all in one transaction.
bool StoreAll(PlantHistory &history, const std::string &machine, const std::vector<PlantFill> &fills) {
    std::vector<std::pair<std::string, PlantFill>> batch;
    for (const PlantFill &f : fills)
        batch.emplace_back(machine, f);
    return history.Store(batch);
}

// The history as a view reads it at its start.
HistorySummary ReadAtStart(const QString &file) {
    PlantHistory history(file);
    HistorySummary summary;
    EXPECT_TRUE(history.Load(summary)) << history.Problem().toStdString();
    return summary;
}

// The fills a history holds, each (machine, connection, seq) once; 0 while it cannot be read
// (not made yet, or a view writing it at that instant).
size_t StoredFills(const QString &file) {
    PlantHistory history(file);
    HistorySummary summary;
    if (!history.Load(summary))
        return 0;
    size_t count = 0;
    for (const auto &[machine, held] : summary)
        for (const HistoryMachine::Batch &b : held.Batches)
            count += b.Count;
    return count;
}

// The view has read its history (on its own thread) and answered every request.
bool Settle(TFormPlant &plant) {
    return PollUntil(
        [&] {
            plant.Refresh();
            return plant.Settled();
        },
        10000);
}

std::vector<std::string> Lines(const std::vector<TargetReport> &report) {
    std::vector<std::string> lines;
    for (const TargetReport &t : report)
        lines.push_back(t.Line());
    return lines;
}

} // namespace

// The history outlives the program: what was received is read back after a restart, a fill
// delivered twice is stored once, and the batch's verdict is the same.
TEST(PlantHistoryTest, FillsOutliveARestartAndCountOnce) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plant.sqlite");
    std::vector<FillRecord> batch = BatchOfTwoTargets();
    batch[2].Article = "Öl \"extra\", 1 l";
    const std::vector<PlantFill> fills = Published(batch, "2026-12-16-10-00-00");
    PlantBook live;
    {
        PlantHistory history(file);
        ASSERT_TRUE(history.Open()) << history.Problem().toStdString();
        std::vector<std::pair<std::string, PlantFill>> received;
        for (size_t i = 0; i < fills.size(); ++i)
            for (int copy = 0; copy < (i % 5 == 0 ? 2 : 1); ++copy) { // some delivered twice
                live.AddFill("line-1", fills[i]);
                received.emplace_back("line-1", fills[i]);
            }
        received.emplace_back("line-2", fills[0]);
        EXPECT_TRUE(history.Store(received)) << "all that came in one transaction";
        EXPECT_TRUE(history.Problem().isEmpty());
        EXPECT_TRUE(history.TakeConflicts().empty()) << "the same fill twice is no conflict";
    }
    PlantHistory again(file);
    ASSERT_TRUE(again.Open());
    PlantBook restarted;
    restarted.LoadHistory(ReadAtStart(file));
    EXPECT_EQ(StoredFills(file), fills.size() + 1);
    EXPECT_EQ(restarted.Machines(), (std::vector<std::string>{"line-1", "line-2"}));
    EXPECT_EQ(restarted.Machine("line-1")->Fills, fills.size());
    EXPECT_EQ(Lines(restarted.BatchReport("line-1", "L-17")), Lines(ReportByTarget(batch)));
    EXPECT_EQ(FillsText(*restarted.BatchFills("line-1", "L-17")), FillsText(batch));
    // Received again after the restart (a reconnect's redelivery): still once. Another fill under
    // a stored key keeps the stored one, and is said.
    PlantFill other = fills[4];
    other.Record.FinalNet += 7;
    ASSERT_TRUE(StoreAll(again, "line-1", {fills[3], other}));
    const auto conflicts = again.TakeConflicts();
    ASSERT_EQ(conflicts.size(), 1u);
    EXPECT_EQ(conflicts[0].second.Sequence, fills[4].Sequence);
    EXPECT_TRUE(again.TakeConflicts().empty());
    PlantBook third;
    third.LoadHistory(ReadAtStart(file));
    EXPECT_EQ(StoredFills(file), fills.size() + 1);
    EXPECT_EQ(FillsText(*third.BatchFills("line-1", "L-17")), FillsText(batch)) << "the first one kept";
}

// A database that cannot be opened is said, and nothing received is dropped while it waits: the
// keeper holds the fills and writes them once it can.
TEST(PlantHistoryTest, ADatabaseThatCannotBeUsedDropsNothing) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("history");
    const QString file = folder + "/plant.sqlite";
    const std::vector<PlantFill> fills = Published(BatchOfTwoTargets(), "c1");
    {
        PlantHistory history(file);
        EXPECT_FALSE(history.Open());
        EXPECT_TRUE(history.Problem().contains("its folder does not exist")) << history.Problem().toStdString();
        EXPECT_FALSE(StoreAll(history, "line-1", fills));
    }
    {
        HistoryKeeper keeper(file, true);
        keeper.Start();
        for (const PlantFill &f : fills)
            keeper.Keep("line-1", f);
        ASSERT_TRUE(PollUntil([&] { return keeper.Problem().contains("its folder does not exist"); }, 5000))
            << keeper.Problem().toStdString();
        EXPECT_EQ(keeper.Held(), fills.size());
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(PollUntil([&] { return keeper.Held() == 0; }, 5000));
        EXPECT_TRUE(PollUntil([&] { return keeper.Problem().isEmpty(); }, 5000)) << keeper.Problem().toStdString();
    }
    EXPECT_EQ(StoredFills(file), fills.size());

    // A file that is no database: said, and the fills wait.
    const QString notDatabase = dir.filePath("not-a-database.sqlite");
    {
        QFile junk(notDatabase);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    PlantHistory broken(notDatabase);
    EXPECT_FALSE(broken.Open());
    EXPECT_FALSE(broken.Problem().isEmpty());
    HistoryKeeper keeper(notDatabase, true);
    keeper.Start();
    keeper.Keep("line-1", fills[0]);
    ASSERT_TRUE(PollUntil([&] { return !keeper.Problem().isEmpty(); }, 5000));
    EXPECT_EQ(keeper.Held(), 1u);
    EXPECT_FALSE(keeper.Finish()) << "what could not be written is said at the end";
}

// An earlier batch kept in the history is chosen in the window, opened and exported, as the
// current one is.
TEST(PlantHistoryTest, EarlierBatchesAreChosenFromTheHistory) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plant.sqlite");
    std::vector<FillRecord> first = BatchOfTwoTargets(), second = BatchOfTwoTargets();
    for (FillRecord &f : first)
        f.Article = "Oil 1 l";
    for (FillRecord &f : second) {
        f.Batch = "L-18";
        f.Article = "Oil 5 l";
    }
    second.resize(3);
    {
        PlantHistory history(file);
        ASSERT_TRUE(history.Open());
        ASSERT_TRUE(StoreAll(history, "line-1", Published(first, "c1")));
        ASSERT_TRUE(StoreAll(history, "line-1", Published(second, "c2")));
    }
    // No broker answers there: the window shows what the history holds.
    const MqttSubscriber::Config config{"tcp://127.0.0.1:1", "brimora-plant-test", "", "", "", "", ""};
    TFormPlant plant(config, file);
    ASSERT_TRUE(Settle(plant));
    // Why the broker is not reached is said beside it.
    auto *broker = plant.findChild<QLabel *>("LabelBroker");
    EXPECT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return broker->text().contains("(not connected: cannot connect");
        },
        10000))
        << broker->text().toStdString();
    auto *choice = plant.findChild<QComboBox *>("ComboBatch");
    ASSERT_NE(choice, nullptr);
    EXPECT_FALSE(choice->isEnabled()); // no machine selected
    plant.findChild<QTableWidget *>("TablePlant")->setCurrentCell(0, TFormPlant::Machine);
    ASSERT_EQ(choice->count(), 2);
    EXPECT_EQ(choice->itemText(0), "L-18 (current)");
    EXPECT_EQ(choice->itemText(1), "L-17");
    EXPECT_EQ(plant.ChosenBatch(), QString());

    choice->setCurrentIndex(1);
    EXPECT_EQ(plant.ChosenBatch(), "L-17");
    plant.Refresh(); // the choice stays while nothing changes
    EXPECT_EQ(plant.ChosenBatch(), "L-17");
    // Only the current batch is in memory: an earlier one is read from the history, and its
    // report opens when it has been.
    TFormFills *report = nullptr;
    QObject::connect(&plant, &TFormPlant::ReportOpened, [&](TFormFills *opened) { report = opened; });
    EXPECT_EQ(plant.OpenMachine("line-1", plant.ChosenBatch()), nullptr);
    ASSERT_TRUE(Settle(plant));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ShownBatch(), "L-17");
    EXPECT_EQ(report->ShownArticle(), "Oil 1 l");
    EXPECT_EQ(FillsText(report->ShownFills()), FillsText(first));
    report->close();
    TFormFills *current = plant.OpenMachine("line-1");
    EXPECT_EQ(current->ShownBatch(), "L-18");
    EXPECT_EQ(current->ShownArticle(), "Oil 5 l");
    EXPECT_EQ(current->ShownFills().size(), 3u);
    current->close();

    const QString exported = dir.filePath("l17.csv");
    EXPECT_EQ(plant.ExportBatch("line-1", exported, "L-17"), QString());
    ASSERT_TRUE(Settle(plant));
    QFile read(exported);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll().toStdString(), FillsExportTable(first, "line-1"));
    EXPECT_EQ(plant.ExportBatch("line-1", dir.filePath("x.csv"), "L-99"), "no batch L-99 of line-1 is known");
}

// The plant's reader: what machines publish reaches it; fills published while it is away are
// delivered when it comes back (the broker keeps its session), and it never publishes.
TEST(PlantSubscriberTest, ReadsWhatTheMachinesPublishAndWhatCameWhileAway) {
    QTemporaryDir dir;
    Broker broker(dir.path().toStdString());
    ASSERT_TRUE(broker.Start());
    const std::vector<FillRecord> batch = BatchOfTwoTargets();
    auto publish = [&](const std::string &topic, const std::string &payload, bool retained = false) {
        TestClient client(broker.Address());
        ASSERT_TRUE(client.Connect());
        ASSERT_TRUE(client.Publish(topic, payload, 1, retained));
    };
    const MqttSubscriber::Config config{broker.Address(), "brimora-plant-test", "", "", "", "", ""};
    std::vector<MqttSubscriber::Message> got;
    {
        MqttSubscriber reader(config, nullptr);
        ASSERT_EQ(reader.Start(), "");
        ASSERT_TRUE(PollUntil([&] { return reader.Subscribed(); }, 10000));
        publish("brimora/line-1/status", "online", true);
        publish("brimora/line-1/fill", FillJson(1, batch[0], "c1", "gr"));
        publish("other/line-1/fill", "not ours");
        ASSERT_TRUE(PollUntil(
            [&] {
                for (MqttSubscriber::Message &m : reader.Take())
                    got.push_back(std::move(m));
                return got.size() >= 2;
            },
            10000));
        reader.Stop();
    }
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].Topic, "brimora/line-1/status");
    EXPECT_EQ(got[0].Payload, "online");
    EXPECT_EQ(got[1].Topic, "brimora/line-1/fill");

    // Away: the broker keeps the fills for the session, and hands them over on its return.
    publish("brimora/line-1/fill", FillJson(2, batch[1], "c1", "gr"));
    publish("brimora/line-1/fill", FillJson(3, batch[2], "c1", "gr"));
    MqttSubscriber back(config, nullptr);
    ASSERT_EQ(back.Start(), "");
    std::vector<PlantFill> fills;
    ASSERT_TRUE(PollUntil(
        [&] {
            for (const MqttSubscriber::Message &m : back.Take()) {
                PlantFill f;
                if (m.Topic == "brimora/line-1/fill" && ReadFillMessage(m.Payload, f).empty())
                    fills.push_back(f);
            }
            return fills.size() >= 2;
        },
        10000));
    EXPECT_EQ(fills[0].Sequence, 2u);
    EXPECT_EQ(fills[1].Sequence, 3u);
}

// Behind a bridge that puts a site's topics under a prefix: the reader takes those and no others.
TEST(PlantSubscriberTest, ReadsUnderATopicPrefix) {
    QTemporaryDir dir;
    Broker broker(dir.path().toStdString());
    ASSERT_TRUE(broker.Start());
    MqttSubscriber reader({broker.Address(), "brimora-plant-prefix", "", "", "", "site-a/", ""}, nullptr);
    ASSERT_EQ(reader.Start(), "");
    ASSERT_TRUE(PollUntil([&] { return reader.Subscribed(); }, 10000));
    TestClient client(broker.Address());
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(client.Publish("brimora/line-1/status", "online", 1, false));
    ASSERT_TRUE(client.Publish("site-b/brimora/line-2/status", "online", 1, false));
    ASSERT_TRUE(client.Publish("site-a/brimora/line-3/status", "online", 1, false));
    // The broker hands one client's messages over in their order: once the last is there, any
    // other of them would have come before it.
    ASSERT_TRUE(client.Publish("site-a/brimora/marker/status", "online", 1, false));
    std::vector<std::string> topics;
    ASSERT_TRUE(PollUntil(
        [&] {
            for (const MqttSubscriber::Message &m : reader.Take())
                topics.push_back(m.Topic);
            return !topics.empty() && topics.back() == "site-a/brimora/marker/status";
        },
        10000));
    EXPECT_EQ(topics, (std::vector<std::string>{"site-a/brimora/line-3/status", "site-a/brimora/marker/status"}));
    reader.Stop();
}

namespace {

// The plant view as a program of its own on a broker, its history in `folder`.
class PlantProgram {
public:
    PlantProgram(const Broker &broker, std::string folder) : Url(broker.Url()), Folder(std::move(folder)) {}
    bool Start() {
        View = std::make_unique<ChildProcess>();
        return View->Start({BRIMORA_DATALOGGER_PATH, "--plant", "--mqtt", Url, "--plant-db", Folder + "/plant.sqlite",
                            "--client-id", "brimora-record-test"},
                           Folder, Folder + "/view.log");
    }
    int End(int signal) {
        View->Signal(signal);
        return View->Wait(20000);
    }
    // The fills in the history, each (connection, seq) once.
    size_t Stored() const { return StoredFills(QString::fromStdString(Folder + "/plant.sqlite")); }

private:
    std::string Url, Folder;
    std::unique_ptr<ChildProcess> View;
};

// A machine that publishes its fills, QoS 1, numbered 1, 2, ... in one connection.
class FillPublisher {
public:
    explicit FillPublisher(const Broker &broker)
        : Client(broker.Address(), "brimora-record-machine") {
        EXPECT_TRUE(Client.Connect());
    }
    void Publish(size_t count) {
        const std::vector<FillRecord> batch = BatchOfTwoTargets();
        for (size_t i = 0; i < count; ++i, ++Sent)
            ASSERT_TRUE(Client.Publish("brimora/line-1/fill", FillJson(Sent + 1, batch[Sent % batch.size()], "c1", "gr"), 1, false));
    }
    size_t Sent = 0;

private:
    TestClient Client;
};

} // namespace

// Nothing the view received is lost: fills the broker handed over are on disk before the broker
// hears that they arrived, and an end (SIGTERM: a logout, a shutdown) stores what came since the
// last refresh. 10 bursts of 40 fills, each ended 10 to 90 ms later; then 6 kills under a steady
// flow. Every fill is in the history once.
TEST(PlantRecordTest, EveryFillReceivedIsStoredAcrossEndsAndKills) {
    QTemporaryDir dir;
    Broker broker(dir.path().toStdString());
    ASSERT_TRUE(broker.Start());
    PlantProgram view(broker, dir.path().toStdString());
    ASSERT_TRUE(view.Start());
    // The session is made at the first connection; from then on the broker keeps fills for it.
    QThread::msleep(1500);
    FillPublisher machine(broker);
    std::mt19937 random(7);
    for (int burst = 0; burst < 10; ++burst) {
        machine.Publish(40);
        QThread::msleep(10 + random() % 81);
        EXPECT_EQ(view.End(SIGTERM), 0) << burst;
        ASSERT_TRUE(view.Start());
    }
    std::atomic<bool> flowing{true};
    std::thread flow([&] {
        while (flowing) {
            machine.Publish(5);
            QThread::msleep(20);
        }
    });
    for (int kill = 0; kill < 6; ++kill) {
        QThread::msleep(300 + random() % 400);
        view.End(SIGKILL);
        ASSERT_TRUE(view.Start());
    }
    flowing = false;
    flow.join();
    ASSERT_TRUE(PollUntil([&] { return view.Stored() >= machine.Sent; }, 20000)) << view.Stored() << " of "
                                                                                  << machine.Sent;
    EXPECT_EQ(view.End(SIGTERM), 0);
    EXPECT_EQ(view.Stored(), machine.Sent);
}

// A machine whose fills did not all arrive: its row says how many are missing, in red, with the
// runs of sequence numbers in the tooltip, also after a restart from the history.
TEST(PlantHistoryTest, MissingFillsAreShownOnTheMachinesRow) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plant.sqlite");
    {
        PlantHistory history(file);
        ASSERT_TRUE(history.Open());
        const std::vector<FillRecord> batch = BatchOfTwoTargets();
        std::vector<PlantFill> some;
        for (const uint64_t seq : {1, 2, 5, 6}) {
            PlantFill f;
            ASSERT_EQ(ReadFillMessage(FillJson(seq, batch[seq % batch.size()], "c1", "gr"), f), "");
            some.push_back(f);
        }
        ASSERT_TRUE(StoreAll(history, "line-1", some));
    }
    TFormPlant plant({"tcp://127.0.0.1:1", "brimora-plant-gaps", "", "", "", "", ""}, file);
    ASSERT_TRUE(Settle(plant));
    auto *table = plant.findChild<QTableWidget *>("TablePlant");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->rowCount(), 1);
    QTableWidgetItem *fills = table->item(0, TFormPlant::Fills);
    EXPECT_TRUE(fills->text().endsWith("(2 missing)")) << fills->text().toStdString();
    EXPECT_EQ(fills->toolTip(), "Fills missing: 2, seq 3-4 (connection c1)");
    EXPECT_EQ(fills->foreground().color(), QColor(190, 0, 0));
}

// One view per history: a second view on the same history says so and stores nothing, while the
// first goes on. Each history keeps the broker session it is read with: a new one its own, one
// from before the session it had.
TEST(PlantHistoryTest, OneViewPerHistoryAndASessionOfItsOwn) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plant.sqlite");
    {
        TFormPlant first({"tcp://127.0.0.1:1", "brimora-plant-one", "", "", "", "", ""}, file);
        ASSERT_TRUE(Settle(first));
        EXPECT_EQ(first.HistoryText(), "History: " + file);
        TFormPlant second({"tcp://127.0.0.1:1", "brimora-plant-one", "", "", "", "", ""}, file);
        ASSERT_TRUE(Settle(second));
        EXPECT_TRUE(second.HistoryText().contains("in use by another plant view (process " +
                                                  QString::number(QCoreApplication::applicationPid())))
            << second.HistoryText().toStdString();
    }
    // The first gone, the next view takes the history.
    {
        TFormPlant next({"tcp://127.0.0.1:1", "brimora-plant-one", "", "", "", "", ""}, file);
        ASSERT_TRUE(Settle(next));
        EXPECT_EQ(next.HistoryText(), "History: " + file);
    }

    PlantHistory fresh(dir.filePath("new.sqlite"));
    ASSERT_TRUE(fresh.Open());
    EXPECT_EQ(fresh.SessionId("old", "new-1"), "new-1");
    EXPECT_EQ(fresh.SessionId("old", "new-2"), "new-1") << "kept";
    PlantHistory before(dir.filePath("before.sqlite"));
    ASSERT_TRUE(before.Open());
    PlantFill f;
    ASSERT_EQ(ReadFillMessage(FillJson(1, BatchOfTwoTargets().front(), "c1", "gr"), f), "");
    ASSERT_TRUE(StoreAll(before, "line-1", {f}));
    EXPECT_EQ(before.SessionId("old", "new-3"), "old") << "a history with fills keeps the session it was read with";
}

// The view shows what each machine's logger says of its line and display, and a broker that goes
// away leaves every machine "unknown", not offline.
TEST(PlantHistoryTest, TheStateOfEachMachineAndABrokerAway) {
    QTemporaryDir dir;
    Broker broker(dir.path().toStdString());
    ASSERT_TRUE(broker.Start());
    TFormPlant plant({broker.Address(), "brimora-plant-state", "", "", "", "", ""}, dir.filePath("plant.sqlite"));
    ASSERT_TRUE(PollUntil([&] { return plant.Subscribed(); }, 10000));
    {
        TestClient client(broker.Address());
        ASSERT_TRUE(client.Connect());
        MachineState state;
        state.Line = LineLost;
        state.Display1 = "Unload & hit SET";
        state.Display2 = "500 gr";
        state.Time = "2026-12-16T10:00:00.000+01:00";
        ASSERT_TRUE(client.Publish("brimora/line-1/status", "online", 1, true));
        ASSERT_TRUE(client.Publish("brimora/line-1/state", StateJson(state), 1, true));
    }
    auto *table = plant.findChild<QTableWidget *>("TablePlant");
    ASSERT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return table->rowCount() == 1 && table->item(0, TFormPlant::State)->text() == "device lost";
        },
        10000));
    EXPECT_EQ(table->item(0, TFormPlant::Display)->text(), "Unload & hit SET | 500 gr");
    broker.Stop();
    ASSERT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return table->item(0, TFormPlant::State)->text() == "unknown";
        },
        10000));
}

// Texts from the broker of any length: a cell shows the start of a batch name of a megabyte and
// says it is cut; the view holds at most so many machines and counts the messages of the others.
TEST(PlantHistoryTest, TextsAndMachinesFromTheBrokerAreBounded) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plant.sqlite");
    {
        PlantHistory history(file);
        ASSERT_TRUE(history.Open());
        FillRecord fill = BatchOfTwoTargets().front();
        fill.Batch = std::string(1 << 20, 'B');
        PlantFill f;
        ASSERT_EQ(ReadFillMessage(FillJson(1, fill, "c1", "gr"), f), "");
        ASSERT_TRUE(StoreAll(history, "line-1", {f}));
    }
    TFormPlant plant({"tcp://127.0.0.1:1", "brimora-plant-bounds", "", "", "", "", ""}, file);
    ASSERT_TRUE(Settle(plant));
    auto *table = plant.findChild<QTableWidget *>("TablePlant");
    ASSERT_EQ(table->rowCount(), 1);
    const QTableWidgetItem *batch = table->item(0, TFormPlant::Batch);
    EXPECT_LE(batch->text().size(), 120);
    EXPECT_TRUE(batch->text().endsWith(QChar(0x2026)));
    EXPECT_FALSE(batch->toolTip().isEmpty());

    PlantBook book;
    for (size_t i = 0; i < PlantBook::MaxMachines; ++i) {
        ASSERT_TRUE(book.Takes("m-" + std::to_string(i)));
        book.SetStatus("m-" + std::to_string(i), true);
    }
    EXPECT_FALSE(book.Takes("one-more"));
    EXPECT_TRUE(book.Takes("m-7")) << "a machine known is always taken";
}

// A history another program holds locked: the window never waits for it (a refresh returns at
// once, where it used to wait 5 s per fill), says it, and stores the fills when the lock goes;
// a history removed under the window is made again and said; one locked at the start is read
// when the lock goes.
TEST(PlantHistoryTest, ALockedOrRemovedHistoryNeverStopsTheWindow) {
    QTemporaryDir dir;
    Broker broker(dir.path().toStdString());
    ASSERT_TRUE(broker.Start());
    const QString file = dir.filePath("plant.sqlite");
    TFormPlant plant({broker.Address(), "brimora-plant-locked", "", "", "", "", ""}, file);
    ASSERT_TRUE(PollUntil([&] { return plant.Subscribed(); }, 10000));
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
        other.setDatabaseName(file);
        ASSERT_TRUE(other.open());
        QSqlQuery lock(other);
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        TestClient client(broker.Address());
        ASSERT_TRUE(client.Connect());
        const std::vector<FillRecord> batch = BatchOfTwoTargets();
        for (size_t i = 0; i < 20; ++i)
            ASSERT_TRUE(client.Publish("brimora/line-1/fill", FillJson(i + 1, batch[i % batch.size()], "c1", "gr"), 1, false));
        QElapsedTimer longest;
        qint64 slowest = 0;
        ASSERT_TRUE(PollUntil(
            [&] {
                longest.start();
                plant.Refresh();
                slowest = std::max(slowest, longest.elapsed());
                return plant.Book().Machine("line-1") && plant.Book().Machine("line-1")->Fills == 20;
            },
            10000));
        // The lock held for seconds: every refresh returns at once.
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < 3000) {
            longest.start();
            plant.Refresh();
            slowest = std::max(slowest, longest.elapsed());
            QThread::msleep(20);
        }
        EXPECT_LT(slowest, 100) << "a refresh waited for the lock";
        EXPECT_TRUE(plant.HistoryText().contains("NOT SAVED")) << plant.HistoryText().toStdString();
        EXPECT_TRUE(plant.HistoryText().contains("20 fills wait")) << plant.HistoryText().toStdString();
        EXPECT_EQ(plant.Unstored(), 20u);
        lock.exec(QStringLiteral("ROLLBACK"));
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other-program"));
    ASSERT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return plant.Unstored() == 0 && plant.HistoryText() == "History: " + file;
        },
        5000))
        << plant.HistoryText().toStdString();
    EXPECT_EQ(StoredFills(file), 20u);
    // Removed: made again at the next fill, and said until then.
    ASSERT_TRUE(QFile::remove(file));
    {
        TestClient client(broker.Address());
        ASSERT_TRUE(client.Connect());
        ASSERT_TRUE(client.Publish("brimora/line-1/fill", FillJson(21, BatchOfTwoTargets().front(), "c1", "gr"), 1, false));
    }
    ASSERT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            // Received, handed over and on disk in the new file.
            return plant.Book().Machine("line-1")->Fills == 21 && plant.Unstored() == 0 && QFile::exists(file) &&
                   plant.HistoryText() == "History: " + file;
        },
        10000));
    EXPECT_EQ(StoredFills(file), 1u);

    // Locked before a view starts: it says so, shows what comes, and reads the history once it can.
    const QString earlier = dir.filePath("earlier.sqlite");
    {
        PlantHistory history(earlier);
        ASSERT_TRUE(history.Open());
        ASSERT_TRUE(StoreAll(history, "line-9", Published(BatchOfTwoTargets(), "c1")));
    }
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-program"));
    other.setDatabaseName(earlier);
    ASSERT_TRUE(other.open());
    QSqlQuery lock(other);
    ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    TFormPlant late({"tcp://127.0.0.1:1", "brimora-plant-late", "", "", "", "", ""}, earlier);
    ASSERT_TRUE(PollUntil(
        [&] {
            late.Refresh();
            return late.HistoryText().contains("NOT SAVED");
        },
        5000))
        << late.HistoryText().toStdString();
    EXPECT_FALSE(late.Settled());
    lock.exec(QStringLiteral("ROLLBACK"));
    ASSERT_TRUE(Settle(late));
    ASSERT_NE(late.Book().Machine("line-9"), nullptr);
    EXPECT_EQ(late.Book().Machine("line-9")->Fills, BatchOfTwoTargets().size());
    // Counted as its report counts them: the aborted one beside.
    EXPECT_EQ(late.findChild<QTableWidget *>("TablePlant")->item(0, TFormPlant::Fills)->text(), "40 + 1 not counted");
    EXPECT_EQ(late.HistoryText(), "History: " + earlier);
    other.close();
}

// A machine whose logger says its state is shown from it, and its frames are not read; one whose
// logger says none (an older version) has its frames followed. The rows sort by a column (by
// value), filter by a text, and an offline machine can be hidden or taken off the list.
TEST(PlantHistoryTest, StateOrFramesAndTheRowsAsAskedFor) {
    QTemporaryDir dir;
    Broker broker(dir.path().toStdString());
    ASSERT_TRUE(broker.Start());
    TFormPlant plant({broker.Address(), "brimora-plant-rows", "", "", "", "", ""}, dir.filePath("plant.sqlite"));
    ASSERT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return plant.Subscribed() && plant.Settled();
        },
        10000));
    TestClient client(broker.Address());
    ASSERT_TRUE(client.Connect());
    MachineState state;
    state.Line = LineConnected;
    state.Display1 = "Automatic fill";
    state.Display2 = "500 gr";
    state.Containers = 42;
    state.Time = "2026-12-16T10:00:00.000+01:00";
    for (const char *machine : {"line-1", "line-2", "line-3"})
        ASSERT_TRUE(client.Publish(std::string("brimora/") + machine + "/status", "online", 1, true));
    ASSERT_TRUE(client.Publish("brimora/line-1/state", StateJson(state), 1, true));
    DeviceStatus frame;
    frame.ContainerNumber = 7;
    uint64_t seq = 0;
    auto *table = plant.findChild<QTableWidget *>("TablePlant");
    // Frames of both, as their loggers send them, until the second's reach the view.
    ASSERT_TRUE(PollUntil(
        [&] {
            ++seq;
            for (const char *machine : {"line-1", "line-2"})
                client.Publish(std::string("brimora/") + machine + "/frame",
                               FrameJson(seq, "c1", "2026-12-16T10:00:00.000+01:00", "gr", frame), 0, false);
            QThread::msleep(50);
            plant.Refresh();
            const PlantMachine *second = plant.Book().Machine("line-2");
            return second && second->LastFrame;
        },
        15000));
    EXPECT_FALSE(plant.Book().Machine("line-1")->LastFrame) << "its state says what is shown";
    EXPECT_EQ(plant.Listed(), (QStringList{"line-1", "line-2", "line-3"}));
    const int first = int(plant.Listed().indexOf("line-1"));
    EXPECT_EQ(table->item(first, TFormPlant::Containers)->text(), "42");
    EXPECT_EQ(table->item(first, TFormPlant::Display)->text(), "Automatic fill | 500 gr");
    EXPECT_EQ(table->item(1, TFormPlant::Containers)->text(), "7");

    // A report open on a current batch follows its fills.
    const std::vector<FillRecord> batch = BatchOfTwoTargets();
    for (uint64_t n = 1; n <= 2; ++n)
        ASSERT_TRUE(client.Publish("brimora/line-2/fill", FillJson(n, batch[n], "c1", "gr"), 1, false));
    ASSERT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return plant.Book().Machine("line-2")->Fills == 2;
        },
        10000));
    TFormFills *report = plant.OpenMachine("line-2");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ShownFills().size(), 2u);
    ASSERT_TRUE(client.Publish("brimora/line-2/fill", FillJson(3, batch[3], "c1", "gr"), 1, false));
    EXPECT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return report->ShownFills().size() == 3;
        },
        10000));
    // With the inspector's view of the batch it shows, as the Fills window has it.
    EXPECT_TRUE(report->InspectionShown().startsWith("Inspection of target 1000 gr (EU, 76/211/EEC, non-destructive): "
                                                     "every fill checked (fewer than 100)"))
        << report->InspectionShown().toStdString();
    report->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    plant.Refresh();

    // By containers, by value: 7 before 42, no count last; clicked again, the other way.
    table->setCurrentCell(0, TFormPlant::Machine); // line-1 selected: the selection follows it
    emit table->horizontalHeader()->sectionClicked(TFormPlant::Containers);
    EXPECT_EQ(plant.Listed(), (QStringList{"line-2", "line-1", "line-3"}));
    EXPECT_EQ(table->item(table->currentRow(), TFormPlant::Machine)->text(), "line-1");
    emit table->horizontalHeader()->sectionClicked(TFormPlant::Containers);
    EXPECT_EQ(plant.Listed(), (QStringList{"line-3", "line-1", "line-2"}));
    emit table->horizontalHeader()->sectionClicked(TFormPlant::Machine);
    plant.findChild<QLineEdit *>("EditFilter")->setText("LINE-2");
    EXPECT_EQ(plant.Listed(), (QStringList{"line-2"}));
    plant.findChild<QLineEdit *>("EditFilter")->clear();

    // Offline: hidden when asked, and taken off the list; back with its next message.
    ASSERT_TRUE(client.Publish("brimora/line-3/status", "offline", 1, true));
    ASSERT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return !plant.Book().Machine("line-3")->Online;
        },
        10000));
    plant.findChild<QSpinBox *>("SpinOfflineMinutes")->setValue(0);
    plant.findChild<QCheckBox *>("CheckHideOffline")->setChecked(true);
    QThread::msleep(20);
    plant.Refresh();
    EXPECT_EQ(plant.Listed(), (QStringList{"line-1", "line-2"}));
    plant.findChild<QCheckBox *>("CheckHideOffline")->setChecked(false);
    auto *remove = plant.findChild<QPushButton *>("ButtonRemoveMachine");
    table->setCurrentCell(0, TFormPlant::Machine);
    plant.Refresh();
    EXPECT_FALSE(remove->isEnabled()) << "an online machine stays";
    table->setCurrentCell(2, TFormPlant::Machine);
    plant.Refresh();
    ASSERT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(plant.Listed(), (QStringList{"line-1", "line-2"}));
    ASSERT_TRUE(client.Publish("brimora/line-3/status", "online", 1, true));
    ASSERT_TRUE(PollUntil(
        [&] {
            plant.Refresh();
            return plant.Listed().size() == 3;
        },
        10000));
}

// What a view reads of its history at the start: each machine's batches with their counts, its
// sequence numbers as runs, and the fills of its current batch only (that of its newest fill,
// whatever order they were stored in).
TEST(PlantHistoryTest, TheStartReadsOnlyTheCurrentBatches) {
    QTemporaryDir dir;
    const QString file = dir.filePath("plant.sqlite");
    const std::vector<FillRecord> batch = BatchOfTwoTargets();
    auto fill = [&](const std::string &connection, uint64_t seq, const std::string &name) {
        FillRecord r = batch[seq % batch.size()];
        r.Batch = name;
        PlantFill f;
        EXPECT_EQ(ReadFillMessage(FillJson(seq, r, connection, "gr"), f), "");
        return f;
    };
    {
        PlantHistory history(file);
        ASSERT_TRUE(history.Open());
        std::vector<PlantFill> first;
        for (uint64_t seq = 1; seq <= 40; ++seq)
            if (seq != 17)
                first.push_back(fill("2026-12-16-10-00-00", seq, seq <= 30 ? "L-1" : "L-2"));
        ASSERT_TRUE(StoreAll(history, "line-1", first));
        // Stored late (an inbox read again), but older: not the current batch.
        ASSERT_TRUE(StoreAll(history, "line-1", {fill("2026-12-16-09-00-00", 1, "L-0")}));
        ASSERT_TRUE(StoreAll(history, "line-2", {fill("2026-12-16-10-00-00", 1, "L-9")}));
    }
    PlantHistory history(file);
    HistorySummary summary;
    ASSERT_TRUE(history.Load(summary)) << history.Problem().toStdString();
    ASSERT_EQ(summary.size(), 2u);
    const HistoryMachine &m = summary["line-1"];
    ASSERT_EQ(m.Batches.size(), 3u);
    EXPECT_EQ(m.Batches[0].Name, "L-1");
    EXPECT_EQ(m.Batches[0].Count, 29u);
    EXPECT_EQ(m.Batches[1].Name, "L-2");
    EXPECT_EQ(m.Batches[1].Count, 10u);
    EXPECT_EQ(m.Batches[2].Name, "L-0");
    EXPECT_EQ(m.Received.at("2026-12-16-10-00-00"),
              (std::vector<std::pair<uint64_t, uint64_t>>{{1, 16}, {18, 40}}));
    EXPECT_EQ(m.Current.size(), 10u);
    EXPECT_EQ(m.Current.front().Sequence, 31u);
    EXPECT_EQ(m.Current.back().Record.Batch, "L-2");
    PlantBook book;
    book.LoadHistory(summary);
    EXPECT_EQ(book.Machine("line-1")->Batch, "L-2");
    EXPECT_EQ(book.Machine("line-1")->Missing, 1u);
    EXPECT_EQ(book.Machine("line-2")->Fills, 1u);
    std::vector<PlantFill> earlier;
    ASSERT_TRUE(history.ReadBatch("line-1", "L-1", earlier));
    EXPECT_EQ(earlier.size(), 29u);
}

namespace {

// A machine's audit copies in the history's table, in the order they were stored.
std::vector<std::string> AuditCopiesIn(const QString &file, const std::string &machine) {
    std::vector<std::string> out;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("audit-reader"));
        db.setDatabaseName(file);
        if (db.open()) {
            QSqlQuery query(db);
            query.prepare(QStringLiteral("SELECT payload FROM audit WHERE machine = ? ORDER BY rowid"));
            query.bindValue(0, QString::fromStdString(machine));
            if (query.exec())
                while (query.next())
                    out.push_back(query.value(0).toString().toStdString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("audit-reader"));
    return out;
}

} // namespace

// The machines' audit copies (events of their trails and links of their record chains) are kept
// in the history as they came, once each, across the view's end; what is no copy is not kept.
TEST(PlantHistoryTest, TheMachinesAuditCopiesAreKept) {
    QTemporaryDir dir;
    Broker broker(dir.path().toStdString());
    ASSERT_TRUE(broker.Start());
    const QString file = dir.filePath("plant.sqlite");
    AuditEvent event{"2027-01-04T10:00:00.000+01:00", "key", "Start/Stop (1)", "", "written", "op", "line-1", "1.5.0"};
    const ChainLink link = NextLink("", 1, "TIME,...\r\n", "2027-01-04T10:00:00.100+01:00");
    const std::vector<std::string> copies = {AuditEventJson(event), ChainLinkJson("2027-01-04-10-00-00-gr.csv", link)};
    {
        TFormPlant plant({broker.Address(), "brimora-plant-audit", "", "", "", "", ""}, file);
        ASSERT_TRUE(PollUntil([&] { return plant.Subscribed(); }, 10000));
        TestClient client(broker.Address());
        ASSERT_TRUE(client.Connect());
        for (const std::string &copy : copies)
            ASSERT_TRUE(client.Publish("brimora/line-1/audit", copy, 1, false));
        ASSERT_TRUE(client.Publish("brimora/line-1/audit", copies[0], 1, false)); // again: kept once
        ASSERT_TRUE(client.Publish("brimora/line-1/audit", "{\"kind\":\"other\"}", 1, false));
        ASSERT_TRUE(client.Publish("brimora/line-2/audit", copies[0], 1, false));
        // The history has them once written: read as any reader of the database reads them.
        ASSERT_TRUE(PollUntil(
            [&] {
                plant.Refresh();
                return AuditCopiesIn(file, "line-2").size() == 1;
            },
            10000));
    }
    EXPECT_EQ(AuditCopiesIn(file, "line-1"), copies);
}
