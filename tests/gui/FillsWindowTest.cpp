#include "ConsoleFixture.h"
#include "WindowProbe.h"

#include "Batch.h"
#include "BatchLog.h"
#include "ChildProcess.h"
#include "Fills.h"

#include <QTableView>
#include <QTableWidget>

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
    EXPECT_TRUE(Fills->VerdictText().startsWith("Target 500 gr (500.0 g): 20 fills (0 aborted, 0 interrupted)"))
        << Fills->VerdictText().toStdString();
    EXPECT_TRUE(Button("ButtonShowFills")->isEnabled());
}

// A batch at 1000 g, then at 500 g with an aborted fill: a line per target with its own verdict,
// a verdict for the batch that names what fails, the batch kept across a reconnect and given to
// the session, and a printable report whose text holds both targets' figures.
TEST_F(ConsoleTest, FillsWindowReportsEachTargetOfABatch) {
    Create();
    auto *batch = Child<QLineEdit>(Fills.get(), "EditBatch");
    auto *article = Child<QLineEdit>(Fills.get(), "EditArticle");
    EXPECT_FALSE(batch->text().isEmpty()) << "a batch starts with the program";
    EXPECT_EQ(probe::Run(*Main).Batch(), batch->text().toStdString());
    batch->setText("L-17");
    article->setText("Sunflower oil 1 l");
    emit article->editingFinished();
    EXPECT_EQ(probe::Run(*Main).Batch(), "L-17");
    EXPECT_EQ(probe::Run(*Main).Article(), "Sunflower oil 1 l");

    const std::vector<FillRecord> fills = BatchOfTwoTargets();
    // A connection's start does not touch the window: the batch's fills stay until "New batch".
    for (const FillRecord &fill : fills)
        Fills->AddFill(fill);
    Fills->resize(1100, 760);
    Fills->show();
    auto *targets = Child<QTableWidget>(Fills.get(), "TableTargets");
    ASSERT_EQ(targets->rowCount(), 2);
    EXPECT_EQ(targets->item(0, 0)->text(), "1000 gr");
    EXPECT_EQ(targets->item(0, 1)->text(), "20");
    EXPECT_EQ(targets->item(0, 2)->text(), "1") << "the aborted fill";
    EXPECT_EQ(targets->item(0, 3)->text(), "1001.50");
    EXPECT_EQ(targets->item(1, 0)->text(), "500 gr");
    EXPECT_EQ(targets->item(1, 3)->text(), "500.95");
    const int verdict = targets->columnCount() - 1;
    EXPECT_EQ(targets->item(1, verdict)->text(), "passes");
    EXPECT_EQ(targets->item(1, verdict)->background().color(), QColor(0, 120, 0));
    EXPECT_EQ(Fills->OverallText(), "ALL TARGETS PASS");

    if (const char *folder = std::getenv("BRIMORA_SCREENSHOTS")) {
        QTest::qWait(100);
        Fills->grab().save(QString::fromLocal8Bit(folder) + "/fills.png");
    }

    // Three short fills at 500: the mean falls below nominal, one is below nominal - 2 TNE.
    for (const int64_t net : {480, 480, 469}) {
        FillRecord f = fills.back();
        f.FinalNet = f.NetAtStop = net;
        Fills->AddFill(f);
    }
    EXPECT_EQ(targets->item(1, verdict)->text().toStdString(),
              "fails: mean below nominal; 3 below nominal - TNE (none allowed with fewer than 40); 1 below nominal - "
              "2 TNE");
    EXPECT_EQ(targets->item(1, verdict)->background().color(), QColor(190, 0, 0));
    EXPECT_EQ(Fills->OverallText(), "FAILS: target 500 gr");

    const QString pdf = QDir(Dir()).filePath("report.pdf");
    ASSERT_EQ(Fills->SaveReport(pdf), QString());
    ChildProcess text;
    const std::string out = QDir(Dir()).filePath("report.txt").toStdString();
    ASSERT_TRUE(text.Start({BRIMORA_PDFTOTEXT_PATH, "-layout", pdf.toStdString(), out}, Dir().toStdString(),
                           QDir(Dir()).filePath("pdftotext.log").toStdString()));
    ASSERT_EQ(text.Wait(30000), 0);
    const std::string printed = ReadAll(QString::fromStdString(out));
    for (const char *figure : {"Batch: L-17", "Article: Sunflower oil 1 l", "1000 gr", "500 gr", "1001.50", "15.0 g",
                               "passes", "fails: mean below nominal", "Fills: 43 (1 aborted"})
        EXPECT_NE(printed.find(figure), std::string::npos) << figure << "\n" << printed;
    EXPECT_NE(Fills->SaveReport(QDir(Dir()).filePath("missing/report.pdf")), QString());

    // A new batch: a new name, no fills, and the session's next fills belong to it.
    const QString before = batch->text();
    QTest::qWait(1100); // a batch is named after the second it starts in
    Child<QPushButton>(Fills.get(), "ButtonNewBatch")->click();
    EXPECT_NE(batch->text(), before);
    EXPECT_TRUE(Fills->Fills().empty());
    EXPECT_EQ(probe::Run(*Main).Batch(), batch->text().toStdString());
    EXPECT_EQ(probe::Run(*Main).Article(), "Sunflower oil 1 l");
    EXPECT_EQ(targets->rowCount(), 0);
}
