#include "ConsoleFixture.h"

#include "Batch.h"
#include "Fills.h"

#include <QTableView>

#include <fstream>
#include <sstream>

using namespace brimora;

namespace {

std::string ReadAll(const QString &path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

// A batch of automatic fills from the simulated machine, through the line: the window's table,
// the records computed afterwards from the log file, and the fills file all agree.
TEST_F(ConsoleTest, FillWindowAgreesWithTheLogAndTheFillsFile) {
    Connect(100);
    sim::Machine::Options options;
    options.SelfCheck = 0;
    options.OvershootMean = 12;
    options.OvershootSpread = 4;
    options.TakeOffSeconds = 2;
    options.FlowPerSecond = 400;
    options.Seed = 11;
    sim::Machine machine(options);
    machine.WeightLimit = 500;
    std::string batch;
    sim::RunAutomaticFills(machine, 20, 0.05, [&](const std::string &frame, double) {
        batch += frame + "\r\n";
        if (batch.size() > 2000) {
            Write(batch);
            batch.clear();
        }
    });
    Write(batch);
    const int64_t last = machine.ContainerNumber;
    ASSERT_TRUE(WaitUntil([&] { return ShownFrame().ContainerNumber == last && Fills->Fills().size() >= 19; }, 20000));
    Pump(100);
    Disconnect();

    ASSERT_EQ(Fills->Fills().size(), 20u);
    auto *table = Child<QTableView>(Fills.get(), "TableFills");
    EXPECT_EQ(table->model()->rowCount(), 20);

    const QStringList names = QDir(Dir()).entryList({"*-gr.csv"});
    ASSERT_EQ(names.size(), 1);
    const LogSamples fromLog = ReadLogSamples(ReadAll(QDir(Dir()).filePath(names[0])));
    EXPECT_TRUE(fromLog.Errors.empty());
    const std::vector<FillRecord> recomputed = FindFills(fromLog.Samples);
    ASSERT_EQ(recomputed.size(), 20u);
    std::string expectedFile = FillsHeaderLine();
    for (size_t i = 0; i < 20; ++i) {
        const FillRecord &shown = Fills->Fills()[i];
        EXPECT_EQ(shown.FinalNet, recomputed[i].FinalNet) << "fill " << i;
        EXPECT_EQ(shown.Container, recomputed[i].Container) << "fill " << i;
        EXPECT_EQ(table->model()->index(int(i), 6).data().toString(), QString::number(shown.FinalNet));
        EXPECT_EQ(shown.EndTime, recomputed[i].EndTime);
        expectedFile += FillsRowLine(shown);
    }
    QString fillsName = names[0];
    fillsName.replace("-gr.csv", "-gr-fills.csv");
    EXPECT_EQ(ReadAll(QDir(Dir()).filePath(fillsName)), expectedFile);

    Fills->show();
    EXPECT_TRUE(Fills->StatisticsText().startsWith("Fills: 20 (0 aborted, 0 interrupted, not counted)"))
        << Fills->StatisticsText().toStdString();
    EXPECT_TRUE(Fills->VerdictText().startsWith("Target 500 gr: TNE 15.0 g")) << Fills->VerdictText().toStdString();
    EXPECT_TRUE(Button("ButtonShowFills")->isEnabled());
}
