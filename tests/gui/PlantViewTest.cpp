/*
 * Runs the plant window end to end against a real broker, with three simulator processes each
 * replaying a generated frame file to its own headless logger. Data goes from the frame file
 * through the simulator's link to the logger, then both into its CSV files and over the broker
 * into the window's book, and the test compares the two ends. The order matters: the window
 * subscribes before any logger starts, and the report lines gathered in the first half are what
 * the restarted window is held to at the end.
 */
#include "sim/Batch.h"
#include "core/BatchReport.h"
#include "core/FillsFile.h"
#include "core/FillTracker.h"
#include "core/PlantMessages.h"
#include "sim/Machine.h"
#include "tests/support/Broker.h"
#include "tests/support/ChildProcess.h"
#include "ui/FillsReport.h"
#include "ui/UnitFills.h"
#include "ui/UnitPlant.h"

#include <QApplication>
#include <QDir>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

using namespace brimora;

namespace {

// Polls by running the event loop, so the window under test keeps handling its messages and
// timers; a plain sleep would freeze it and the condition might never come true. The condition is
// tried before the clock, so one that already holds returns at once, even with a timeout of 0.
bool Until(const std::function<bool()> &condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QTest::qWait(20);
    }
    return true;
}

// A machine filling a batch at `target`, as frames of 5 ms each, and a while of quiet after it.
std::string FramesOfABatch(int32_t target, uint32_t seed, int fills) {
    sim::Machine::Options options;
    options.SelfCheck = 0;
    options.FlowPerSecond = 2000;
    options.TakeOffSeconds = 0.3;
    options.OvershootMean = 3;
    options.OvershootSpread = 2;
    options.Seed = seed;
    sim::Machine machine(options);
    machine.WeightLimit = target;
    std::string frames;
    // Frames come without a line end, so each gets one here; the replay file holds one frame per
    // line.
    sim::RunAutomaticFills(machine, fills, 0.005, [&](const std::string &frame, double) { frames += frame + "\n"; });
    // 200 steps of 0.005 s make one second of simulated time. Advance comes before Frame so that
    // each line shows the state after its step.
    for (int i = 0; i < 200; ++i) {
        machine.Advance(0.005);
        frames += machine.Frame() + "\n";
    }
    return frames;
}

// Binary mode brings line ends through unchanged. A file that cannot be opened reads as an empty
// string, not as an error.
std::string Read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Full paths in name order; a missing folder or a pattern without a match gives an empty list.
std::vector<std::string> FilesIn(const QString &folder, const QString &pattern) {
    std::vector<std::string> files;
    for (const QString &name : QDir(folder).entryList({pattern}, QDir::Files, QDir::Name))
        files.push_back(QDir(folder).filePath(name).toStdString());
    return files;
}

} // namespace

// The plant at a glance, against real programs: a broker, three headless loggers fed by
// simulators at three targets, and the plant window. A row per machine; each machine's verdict is
// its own log's `--fills`; a killed logger shows offline (its last will); a fill delivered again
// counts once; and after a restart the window shows the same history and verdicts.
TEST(PlantViewTest, ThreeMachinesOneView) {
    // Declared first and so destroyed last, after the broker, the processes and the window that
    // use files in it.
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    Broker broker(root);
    ASSERT_TRUE(broker.Start());
    const struct {
        const char *Id;
        int32_t Target;
    } machines[] = {{"line-1", 500}, {"line-2", 1000}, {"line-3", 250}};
    std::vector<std::unique_ptr<ChildProcess>> sims, loggers;
    MqttSubscriber::Config config{broker.Address(), "brimora-plant-test", "", "", "", "", ""};
    const QString database = dir.filePath("plant.sqlite");
    // Held by pointer because the test destroys this window halfway and opens another on the same
    // config and database.
    auto plant = std::make_unique<TFormPlant>(config, database);
    plant->show();
    // Without this wait a logger could publish its first fills before the window listens, and the
    // counts below might never agree.
    ASSERT_TRUE(Until([&] { return plant->Subscribed(); }, 10000));

    for (size_t i = 0; i < 3; ++i) {
        const std::string folder = root + "/" + machines[i].Id;
        QDir().mkpath(QString::fromStdString(folder));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the simulator opens it. The seeds are 7, 8 and 9, one for each machine, and each
        // file holds 8 fills.
        std::ofstream(folder + "/frames.txt") << FramesOfABatch(machines[i].Target, uint32_t(7 + i), 8);
        sims.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(sims.back()->Start(
            {BRIMORA_SIM_PATH, "--rate", "200", "--replay", folder + "/frames.txt", "--link", folder + "/machine"},
            folder, folder + "/sim.log"));
        // The logger is given this link as its port, so it must be there first. The check follows
        // the link and holds only once the terminal behind it exists too.
        ASSERT_TRUE(Until([&] { return QFileInfo::exists(QString::fromStdString(folder + "/machine")); }, 5000));
        loggers.push_back(std::make_unique<ChildProcess>());
        ASSERT_TRUE(
            loggers.back()->Start({BRIMORA_DATALOGGER_PATH, "--headless", "--port", folder + "/machine", "--output",
                                   folder, "--autosave", "10", "--mqtt", broker.Url(), "--machine", machines[i].Id},
                                  folder, folder + "/logger.log"));
    }
    // Every machine's fills, as its own fills file has them, reach the view.
    auto fillsOf = [&](size_t i) {
        const std::string folder = root + "/" + machines[i].Id;
        size_t lines = 0;
        for (const std::string &file : FilesIn(QString::fromStdString(folder), "*-fills.csv")) {
            const std::string text = Read(file);
            // The header is not a fill: a file with a header and 8 fills has 9 line ends and
            // counts as 8.
            lines += size_t(std::count(text.begin(), text.end(), '\n')) - 1;
        }
        return lines;
    };
    for (size_t i = 0; i < 3; ++i)
        ASSERT_TRUE(Until(
            [&] {
                // The machine is looked up on each try and is null until the book knows it. Equal
                // counts alone would not do, since they can also agree halfway through the batch,
                // hence the minimum of 8.
                const PlantMachine *m = plant->Book().Machine(machines[i].Id);
                return fillsOf(i) >= 8 && m && m->Fills == fillsOf(i);
            },
            60000))
            << machines[i].Id << ": " << fillsOf(i) << " fills in its file; "
            << Read(root + "/" + machines[i].Id + "/logger.log");

    auto *table = plant->findChild<QTableWidget *>("TablePlant");
    ASSERT_NE(table, nullptr);
    plant->Refresh();
    ASSERT_EQ(table->rowCount(), 3);
    // Report lines by machine id, kept as text so that they outlast the first window and can be
    // compared with the second.
    std::map<std::string, std::vector<std::string>> verdicts;
    for (size_t i = 0; i < 3; ++i) {
        const std::string folder = root + "/" + machines[i].Id;
        EXPECT_EQ(table->item(int(i), TFormPlant::Machine)->text().toStdString(), machines[i].Id);
        EXPECT_EQ(table->item(int(i), TFormPlant::State)->text(), "online");
        // One truth: the logger's own log, read back by --fills, gives the view's lines.
        const std::vector<std::string> logs = FilesIn(QString::fromStdString(folder), "*-gr.csv");
        // An assertion, because logs[0] is used next. The pattern does not match the fills files,
        // whose names end in -gr-fills.csv.
        ASSERT_EQ(logs.size(), 1u);
        ChildProcess report;
        ASSERT_TRUE(report.Start({BRIMORA_DATALOGGER_PATH, "--fills", logs[0]}, folder, folder + "/summary.txt"));
        // The summary is read only after the program has ended, when its output is complete.
        ASSERT_EQ(report.Wait(30000), 0);
        const std::string summary = Read(folder + "/summary.txt");
        const PlantMachine *m = plant->Book().Machine(machines[i].Id);
        for (const TargetReport &t : plant->Book().BatchReport(m->Id, m->Batch)) {
            EXPECT_NE(summary.find(t.Line()), std::string::npos) << t.Line() << "\n" << summary;
            verdicts[m->Id].push_back(t.Line());
        }
        EXPECT_EQ(table->item(int(i), TFormPlant::Verdict)->text(),
                  VerdictOfBatch(plant->Book().BatchReport(m->Id, m->Batch)).Text);
    }

    // A picture is taken only when the variable names a folder; the checks do not depend on it.
    if (const char *folder = std::getenv("BRIMORA_SCREENSHOTS")) {
        plant->resize(1100, 260);
        table->setCurrentCell(0, TFormPlant::Machine);
        QTest::qWait(100);
        plant->grab().save(QString::fromLocal8Bit(folder) + "/plant.png");
    }

    // A fill delivered again counts once.
    const PlantMachine *first = plant->Book().Machine("line-1");
    // A copied number, since it is still needed after the window and its book are gone.
    const size_t before = first->Fills;
    {
        TestClient client(broker.Address());
        ASSERT_TRUE(client.Connect());
        const std::vector<FillRecord> &fills = *plant->Book().BatchFills("line-1", first->Batch);
        PlantFill again;
        // The stamp comes from the first 19 characters of the logger's own file name, so the copy
        // carries the stamp of the fill already counted. With an invented one it would not be a
        // repeat.
        const std::string stamp =
            QDir(QString::fromStdString(root + "/line-1")).entryList({"*-gr-fills.csv"}).front().left(19).toStdString();
        ASSERT_TRUE(client.Publish("brimora/line-1/fill", FillJson(1, fills.front(), stamp, "gr"), 1, false));
        // One client's messages come in their order: once the marker is in, the fill has been read.
        ASSERT_TRUE(client.Publish("brimora/marker/status", "online", 1, false));
    }
    ASSERT_TRUE(Until(
        [&] {
            plant->Refresh();
            return plant->Book().Machine("marker") != nullptr;
        },
        10000));
    // An unchanged count proves something only now that the marker is in; checked earlier, it
    // would pass before the repeat had even arrived.
    EXPECT_EQ(plant->Book().Machine("line-1")->Fills, before);

    // A killed logger: the broker says it offline for it.
    loggers[1]->Signal(SIGKILL);
    // SIGKILL cannot be caught, so the logger has no chance to publish "offline" itself.
    loggers[1]->Wait(5000);
    ASSERT_TRUE(Until(
        [&] {
            // The table is brought up to date on each try. Row 1 is still line-2, as "marker"
            // sorts after the three lines.
            plant->Refresh();
            return table->item(1, TFormPlant::State)->text() == "offline";
        },
        20000));

    // The report of a machine opens with the same verdict.
    TFormFills *report = plant->OpenMachine("line-3");
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->ShownFills().size(), plant->Book().Machine("line-3")->Fills);
    report->close();

    // Restarted: the history gives the same batches and verdicts before anything new arrives.
    for (auto &logger : loggers)
        logger->Signal(SIGTERM);
    // The old window has to go first: the new one uses the same database file and the same client
    // id, and a broker drops an older connection when its id connects again.
    plant.reset();
    auto again = std::make_unique<TFormPlant>(config, database);
    ASSERT_TRUE(Until(
        [&] {
            again->Refresh();
            return again->Settled();
        },
        10000));
    for (size_t i = 0; i < 3; ++i) {
        const PlantMachine *m = again->Book().Machine(machines[i].Id);
        ASSERT_NE(m, nullptr) << machines[i].Id;
        std::vector<std::string> lines;
        for (const TargetReport &t : again->Book().BatchReport(m->Id, m->Batch))
            lines.push_back(t.Line());
        // Whole lists are compared, so a missing, extra or reordered line fails as well as a
        // changed one.
        EXPECT_EQ(lines, verdicts[machines[i].Id]) << machines[i].Id;
    }
    // The repeated fill must not come back as a second one from the stored history either.
    EXPECT_EQ(again->Book().Machine("line-1")->Fills, before);
    const QString exported = dir.filePath("line-2-export.csv");
    EXPECT_EQ(again->ExportBatch("line-2", exported), QString());
    const PlantMachine *second = again->Book().Machine("line-2");
    EXPECT_EQ(Read(exported.toStdString()), FillsExportTable(*again->Book().BatchFills("line-2", second->Batch), "line-2"));
    // An export answers with an empty string when it worked and with a message when it did not.
    // Here the folder does not exist, so the file cannot be created.
    EXPECT_NE(again->ExportBatch("line-2", dir.filePath("missing/x.csv")), QString());
    for (auto &sim : sims)
        sim->Signal(SIGTERM);
}
