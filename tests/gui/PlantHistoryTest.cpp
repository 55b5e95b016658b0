#include "PlantHistory.h"
#include "BatchLog.h"
#include "Broker.h"
#include "MqttSubscriber.h"
#include "PlantMessages.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>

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
        for (size_t i = 0; i < fills.size(); ++i)
            for (int copy = 0; copy < (i % 5 == 0 ? 2 : 1); ++copy) { // some delivered twice
                live.AddFill("line-1", fills[i]);
                history.Keep("line-1", fills[i]);
            }
        history.Keep("line-2", fills[0]);
        EXPECT_EQ(history.Held(), 0u);
        EXPECT_TRUE(history.Problem().isEmpty());
    }
    PlantHistory again(file);
    ASSERT_TRUE(again.Open());
    PlantBook restarted;
    EXPECT_EQ(again.LoadInto(restarted), fills.size() + 1);
    EXPECT_EQ(restarted.Machines(), (std::vector<std::string>{"line-1", "line-2"}));
    EXPECT_EQ(restarted.Machine("line-1")->Fills, fills.size());
    EXPECT_EQ(Lines(restarted.BatchReport("line-1", "L-17")), Lines(ReportByTarget(batch)));
    EXPECT_EQ(FillsTable(*restarted.BatchFills("line-1", "L-17")), FillsTable(batch));
    // Received again after the restart (a reconnect's redelivery): still once.
    again.Keep("line-1", fills[3]);
    PlantBook third;
    PlantHistory reread(file);
    ASSERT_TRUE(reread.Open());
    EXPECT_EQ(reread.LoadInto(third), fills.size() + 1);
}

// A database that cannot be opened is said, and nothing received is dropped while it waits.
TEST(PlantHistoryTest, ADatabaseThatCannotBeUsedDropsNothing) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("history");
    const QString file = folder + "/plant.sqlite";
    const std::vector<PlantFill> fills = Published(BatchOfTwoTargets(), "c1");
    PlantHistory history(file);
    EXPECT_FALSE(history.Open());
    EXPECT_TRUE(history.Problem().contains("its folder does not exist")) << history.Problem().toStdString();
    for (const PlantFill &f : fills)
        history.Keep("line-1", f);
    EXPECT_EQ(history.Held(), fills.size());
    EXPECT_FALSE(history.Retry());
    EXPECT_EQ(history.Held(), fills.size());

    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(history.Retry());
    EXPECT_EQ(history.Held(), 0u);
    EXPECT_TRUE(history.Problem().isEmpty());
    PlantHistory reread(file);
    ASSERT_TRUE(reread.Open());
    PlantBook book;
    EXPECT_EQ(reread.LoadInto(book), fills.size());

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
    broken.Keep("line-1", fills[0]);
    EXPECT_EQ(broken.Held(), 1u);
}

// The plant's reader: what machines publish reaches it; fills published while it is away are
// delivered when it comes back (the broker keeps its session), and it never publishes.
TEST(PlantSubscriberTest, ReadsWhatTheMachinesPublishAndWhatCameWhileAway) {
    QTemporaryDir dir;
    Broker broker(dir.path().toStdString());
    ASSERT_TRUE(broker.Start());
    const std::vector<FillRecord> batch = BatchOfTwoTargets();
    auto publish = [&](const std::string &topic, const std::string &payload, bool retained = false) {
        mqtt::async_client client(broker.Address(), "", mqtt::create_options(MQTTVERSION_3_1_1),
                                  static_cast<mqtt::iclient_persistence *>(nullptr));
        client.connect()->wait();
        client.publish(topic, payload, 1, retained)->wait();
        client.disconnect()->wait();
    };
    const MqttSubscriber::Config config{broker.Address(), "brimora-plant-test", "", "", ""};
    std::vector<MqttSubscriber::Message> got;
    {
        MqttSubscriber reader(config, nullptr);
        ASSERT_EQ(reader.Start(), "");
        ASSERT_TRUE(PollUntil([&] { return reader.Connected(); }, 10000));
        QThread::msleep(200); // the subscription is made once connected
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
