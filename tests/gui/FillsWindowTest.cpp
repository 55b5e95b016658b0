#include "tests/gui/ConsoleFixture.h"

#include <QDoubleSpinBox>
#include "tests/support/WindowProbe.h"

#include "core/FillsFile.h"
#include "core/FillTracker.h"
#include "core/LogReader.h"
#include "sim/Batch.h"
#include "tests/support/BatchLog.h"
#include "tests/support/ChildProcess.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>

#include "ui/Chart.h"
#include "tests/support/LogText.h"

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
    // The log read back as "Open logs..." and --fills read it finds the same fills.
    const ReadBack fromLog = ReadLogFiles({QDir(Dir()).filePath(names[0]).toStdString()});
    EXPECT_EQ(fromLog.Said, "");
    const std::vector<FillRecord> &recomputed = fromLog.Fills;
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
    // A batch is named after the second it starts in, by the clock that names the logs.
    const QDateTime later = QDateTime(QDate(2031, 5, 6), QTime(7, 8, 9));
    probe::SetClock(*Main, [later] { return later; });
    Child<QPushButton>(Fills.get(), "ButtonNewBatch")->click();
    EXPECT_EQ(batch->text(), "2031-05-06-07-08-09");
    EXPECT_TRUE(Fills->Fills().empty());
    EXPECT_EQ(probe::Run(*Main).Batch(), batch->text().toStdString());
    EXPECT_EQ(probe::Run(*Main).Article(), "Sunflower oil 1 l");
    EXPECT_EQ(targets->rowCount(), 0);
}

namespace {

// The text of one page of a PDF, as pdftotext reads it.
std::string PdfPageText(const QString &pdf, int page, const QString &folder) {
    const std::string out = QDir(folder).filePath(QStringLiteral("page-%1.txt").arg(page)).toStdString();
    ChildProcess text;
    const std::string number = std::to_string(page);
    if (!text.Start({BRIMORA_PDFTOTEXT_PATH, "-layout", "-f", number, "-l", number, pdf.toStdString(), out},
                    folder.toStdString(), QDir(folder).filePath("pdftotext.log").toStdString()) ||
        text.Wait(30000) != 0)
        return std::string();
    return ReadAll(QString::fromStdString(out));
}

// Three targets, sixty fills each, the last one short on its mean.
std::vector<FillRecord> BatchOfThreeTargets() {
    std::vector<FillRecord> fills;
    for (const int32_t target : {1000, 500, 250})
        for (int i = 0; i < 60; ++i) {
            FillRecord f;
            char time[48];
            std::snprintf(time, sizeof time, "2026/12/16 %02d:%02d:%02d.000", 8 + int(fills.size()) / 60,
                          int(fills.size()) % 60, i % 60);
            f.EndTime = time;
            f.Container = int64_t(fills.size() + 1);
            f.Units = "gr";
            f.Target = target;
            f.NetAtStop = f.FinalNet = target == 250 ? 249 : target + i % 3;
            fills.push_back(f);
        }
    return fills;
}

} // namespace

// The report a quality manager signs: each page says which of how many it is, the batch's verdict
// comes first, the report's date and version are there, the fill list's header is on every page
// it runs onto, and the last page has the lines to sign.
TEST_F(ConsoleTest, ReportIsMadeToBeSigned) {
    Create();
    for (const FillRecord &f : BatchOfThreeTargets())
        Fills->AddFill(f);
    Child<QLineEdit>(Fills.get(), "EditBatch")->setText("L-18");
    Child<QLineEdit>(Fills.get(), "EditArticle")->setText("Olive oil, three sizes");
    const QString pdf = QDir(Dir()).filePath("signed.pdf");
    ASSERT_EQ(Fills->SaveReport(pdf), QString());
    if (const char *folder = std::getenv("BRIMORA_SCREENSHOTS"))
        QFile::copy(pdf, QString::fromLocal8Bit(folder) + "/fills-report.pdf");
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));

    std::vector<std::string> pages;
    for (int page = 1; page <= 12; ++page) {
        const std::string text = PdfPageText(pdf, page, Dir());
        if (text.find_first_not_of(" \n\f") == std::string::npos)
            break;
        pages.push_back(text);
    }
    ASSERT_GE(pages.size(), 3u) << "long enough for three pages";
    const std::string of = " of " + std::to_string(pages.size());
    for (size_t n = 0; n < pages.size(); ++n)
        EXPECT_NE(pages[n].find("Page " + std::to_string(n + 1) + of), std::string::npos) << "page " << n + 1;
    const std::string &first = pages.front();
    EXPECT_NE(first.find("FAILS: target 250 gr"), std::string::npos) << first;
    EXPECT_LT(first.find("FAILS: target 250 gr"), first.find("Per target")) << "the verdict first";
    EXPECT_NE(first.find("Report made: " + today.toStdString()), std::string::npos) << first;
    EXPECT_NE(first.find("Brimora Data logger 1."), std::string::npos) << first;
    EXPECT_NE(first.find("Batch: L-18"), std::string::npos) << first;
    EXPECT_NE(first.find("mean below nominal"), std::string::npos) << "the verdict is whole: " << first;
    for (size_t n = 1; n < pages.size(); ++n)
        EXPECT_NE(pages[n].find("End time"), std::string::npos) << "the list's header on page " << n + 1;
    const std::string &last = pages.back();
    for (const char *line : {"Checked by:", "Date:", "Signature:", "not a legal verification"})
        EXPECT_NE(last.find(line), std::string::npos) << line << "\n" << last;
    EXPECT_NE(last.find("180 "), std::string::npos) << "the last fill is listed";
}

// At its default size and at 1280 x 800 the window shows what it must: eight rows of the fill list
// at least, the plot's unit, its legend off the data, and the whole verdict of each target.
TEST_F(ConsoleTest, FillsWindowFitsItsSizes) {
    Create();
    for (const FillRecord &f : BatchOfTwoTargets())
        Fills->AddFill(f);
    Child<QLineEdit>(Fills.get(), "EditBatch")->setText("L-17");
    Child<QLineEdit>(Fills.get(), "EditArticle")->setText("Sunflower oil 1 l");
    for (const int64_t net : {480, 469}) { // the 500 g target fails on every criterion
        FillRecord f = BatchOfTwoTargets().back();
        f.FinalNet = net;
        Fills->AddFill(f);
    }
    auto *table = Child<QTableView>(Fills.get(), "TableFills");
    auto *targets = Child<QTableWidget>(Fills.get(), "TableTargets");
    auto *chart = Fills->findChild<QCustomPlot *>("ChartFills");
    ASSERT_NE(chart, nullptr);
    Fills->show();
    for (const QSize size : {QSize(900, 640), QSize(1280, 800)}) {
        Fills->resize(size);
        QTest::qWait(50);
        chart->replot();
        const int rows = table->viewport()->height() / table->rowHeight(0);
        EXPECT_GE(rows, 8) << size.width() << " x " << size.height();
        const QString label = chart->yAxis->label();
        EXPECT_TRUE(label.endsWith("(gr)")) << label.toStdString();
        EXPECT_LE(QFontMetrics(chart->yAxis->labelFont()).horizontalAdvance(label), chart->axisRect()->rect().height())
            << "the axis label is whole at " << size.width();
        EXPECT_FALSE(chart->legend->outerRect().intersects(chart->axisRect()->rect())) << "the legend is off the data";
        const int verdict = targets->columnCount() - 1;
        const QTableWidgetItem *cell = targets->item(1, verdict);
        EXPECT_EQ(cell->toolTip(), cell->text());
        EXPECT_TRUE(cell->text().startsWith("fails: mean below nominal"));
        const QRect box = targets->visualItemRect(cell);
        const QRect needed = QFontMetrics(cell->font())
                                 .boundingRect(QRect(0, 0, box.width() - 6, 10000), Qt::TextWordWrap, cell->text());
        EXPECT_LE(needed.height(), box.height()) << "the verdict wraps whole in its cell at " << size.width();
    }
    Fills->resize(900, 640);
    if (const char *folder = std::getenv("BRIMORA_SCREENSHOTS")) {
        QTest::qWait(100);
        Fills->grab().save(QString::fromLocal8Bit(folder) + "/fills.png");
    }
}

// Logs of last week from the window: their report, saved, while the current batch goes on and
// loses nothing; then back to the current batch.
TEST_F(ConsoleTest, PastLogsBesideTheLiveBatch) {
    Connect(100);
    const QString first = QDir(Dir()).filePath("past/2026-12-09-08-00-00-gr.csv");
    const QString second = QDir(Dir()).filePath("past/2026-12-10-08-00-00-gr.csv");
    QDir(Dir()).mkpath("past");
    for (const QString &log : {first, second}) {
        std::ofstream out(log.toStdString(), std::ios::binary);
        out << LogOfBatch(BatchOfTwoTargets());
        if (log == second)
            out << "2026/12/16 99:99:99.999,1,0,0,0,500,Idle,Stopped,0,false\r\n";
    }

    // The live machine: fills before, while and after the logs are open.
    sim::Machine::Options options;
    options.SelfCheck = 0;
    options.TakeOffSeconds = 1;
    options.FlowPerSecond = 400;
    options.Seed = 5;
    sim::Machine machine(options);
    machine.WeightLimit = 500;
    std::vector<std::string> chunks(1);
    sim::RunAutomaticFills(machine, 12, 0.05, [&](const std::string &frame, double) {
        chunks.back() += frame + "\r\n";
        if (chunks.back().size() > 1500)
            chunks.emplace_back();
    });
    size_t sent = 0;
    auto sendSome = [&](size_t count) {
        for (size_t i = 0; i < count && sent < chunks.size(); ++i)
            Write(chunks[sent++]);
        Pump(20);
    };
    sendSome(chunks.size() / 3);
    Fills->show();
    QSignalSpy read(Fills.get(), &TFormFills::LogsRead);
    Fills->OpenLogs({first, second});
    while (read.count() == 0 && sent < chunks.size())
        sendSome(1);
    ASSERT_TRUE(read.count() > 0 || read.wait(10000));
    ASSERT_TRUE(Fills->ShowsLogs()) << Fills->SourceText().toStdString();
    EXPECT_EQ(Fills->ShownFills().size(), 82u);
    EXPECT_EQ(Child<QTableView>(Fills.get(), "TableFills")->model()->rowCount(), 82);
    EXPECT_TRUE(Fills->SourceText().contains("logs 2026-12-09-08-00-00-gr.csv and 1 more"));
    EXPECT_TRUE(Fills->SourceText().contains("1 line of the logs not used")) << Fills->SourceText().toStdString();
    EXPECT_TRUE(Fills->StatisticsText().startsWith("Fills: 80 (2 aborted")) << Fills->StatisticsText().toStdString();
    EXPECT_FALSE(Child<QPushButton>(Fills.get(), "ButtonNewBatch")->isEnabled());
    sendSome(chunks.size() / 3);

    const QString pdf = QDir(Dir()).filePath("past.pdf");
    ASSERT_EQ(Fills->SaveReport(pdf), QString());
    const std::string printed = PdfPageText(pdf, 1, Dir());
    EXPECT_NE(printed.find("Batch: logs 2026-12-09-08-00-00-gr.csv and 1 more"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Fills: 80 (2 aborted"), std::string::npos) << printed;

    sendSome(chunks.size());
    const int64_t last = machine.ContainerNumber;
    ASSERT_TRUE(WaitUntil([&] { return ShownFrame().ContainerNumber == last; }, 20000));
    Pump(300);
    Child<QPushButton>(Fills.get(), "ButtonCurrentBatch")->click();
    EXPECT_FALSE(Fills->ShowsLogs());
    EXPECT_TRUE(Child<QPushButton>(Fills.get(), "ButtonNewBatch")->isEnabled());
    Disconnect();
    // Every live fill is in the current batch, as in its fills file.
    const std::vector<FillRecord> &live = Fills->ShownFills();
    EXPECT_EQ(&live, &Fills->Fills());
    EXPECT_GE(live.size(), 11u);
    const QStringList names = QDir(Dir()).entryList({"*-gr-fills.csv"});
    ASSERT_EQ(names.size(), 1);
    std::string expected = FillsHeaderLine();
    for (const FillRecord &f : live)
        expected += FillsRowLine(f);
    EXPECT_EQ(ReadAll(QDir(Dir()).filePath(names[0])), expected);
    EXPECT_EQ(Child<QTableView>(Fills.get(), "TableFills")->model()->rowCount(), int(live.size()));
}

// A counted fill in grams, ended at one time.
FillRecord GrFill(int64_t container, int32_t target, int64_t net) {
    FillRecord f;
    f.Container = container;
    f.Units = "gr";
    f.Target = target;
    f.EndTime = "2026/12/16 10:00:00.000";
    f.NetAtStop = f.FinalNet = net;
    return f;
}

// Under the per-target table, what an inspector's sample would make of the batch, and the fills to
// pull in its tooltip.
TEST_F(ConsoleTest, TheInspectorsViewIsUnderTheTargets) {
    Create();
    for (int i = 0; i < 120; ++i)
        Fills->AddFill(GrFill(i + 1, 500, i == 57 ? 460 : 505));
    Fills->show();
    QTest::qWait(50);
    const QString shown = Fills->InspectionShown();
    EXPECT_TRUE(shown.startsWith("Inspection of target 500 gr (EU, 76/211/EEC, non-destructive): a sample of 30, then "
                                 "60 in all; an inspection rejects the batch "))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains("; the batch fails the inspector's criteria; scale fit")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("\n1 fill to pull (no package more than 2 TNE short may bear the e-mark)"))
        << shown.toStdString();
    EXPECT_EQ(Fills->PullShown().toStdString(),
              "Container 58, 2026/12/16 10:00:00.000, target 500 gr: 460.00 g, short by 40.00 g (below nominal - 2 TNE)");
}

// The article's rules are chosen in the Fills window and kept in Settings.ini's [Article]
// section: a volume by its density changes the inspector's view at once; a file that never chose
// any gets no section.
TEST_F(ConsoleTest, TheArticlesRulesAreChosenAndKept) {
    Create();
    const QString file = QDir(Dir()).filePath("Settings.ini");
    ASSERT_EQ(Main->SaveSettings(file).Result, SettingsSave::Saved);
    EXPECT_EQ(ReadAll(file).find("[Article]"), std::string::npos) << "never chosen";

    WriteText(file, "[Article]\r\nRulebook=uk\r\nInspection=destructive\r\nDensity=1.2\r\nScaleInterval=\r\n");
    Main->LoadSettings(file);
    ArticleRules rules = Fills->Rules();
    EXPECT_EQ(rules.Book, Rulebook::Uk);
    EXPECT_EQ(rules.Kind, InspectionKind::Destructive);
    EXPECT_EQ(rules.Density, 1.2);
    EXPECT_FALSE(rules.ScaleInterval);
    for (int i = 0; i < 120; ++i)
        Fills->AddFill(GrFill(i + 1, 10, 12)); // 10 ml at 1.2 g/ml
    Fills->show();
    QTest::qWait(50);
    EXPECT_TRUE(Fills->InspectionShown().startsWith("Inspection of target 10 gr (UK, SI 2006/659, destructive): a "
                                                    "sample of 20; by volume, density 1.200 g/ml at 20 °C, nominal 10.0 ml"))
        << Fills->InspectionShown().toStdString();

    // By mass again, in the window: 12 g on a 10 g nominal.
    Child<QDoubleSpinBox>(Fills.get(), "SpinDensity")->setValue(0);
    EXPECT_FALSE(Fills->Rules().Density);
    EXPECT_TRUE(Fills->InspectionShown().startsWith("Inspection of target 10 gr (UK, SI 2006/659, destructive): a "
                                                    "sample of 20; an inspection rejects the batch 0.0 %"))
        << Fills->InspectionShown().toStdString();
    ASSERT_EQ(Main->SaveSettings(file).Result, SettingsSave::Saved);
    const std::string saved = ReadAll(file);
    EXPECT_NE(saved.find("[Article]\r\nRulebook=uk\r\nInspection=destructive\r\nDensity=\r\nScaleInterval=\r\n"),
              std::string::npos)
        << saved;
    // The UK's single sample: chosen with the UK's rules, left when the EU's are chosen.
    auto *book = Child<QComboBox>(Fills.get(), "ComboRulebook");
    auto *test = Child<QComboBox>(Fills.get(), "ComboInspection");
    book->setCurrentIndex(0);
    test->setCurrentIndex(2);
    EXPECT_EQ(Fills->Rules().Book, Rulebook::Uk);
    EXPECT_EQ(Fills->Rules().Kind, InspectionKind::Single);
    EXPECT_TRUE(Fills->InspectionShown().startsWith("Inspection of target 10 gr (UK, SI 2006/659, non-destructive, "
                                                    "single sample): a sample of 50"))
        << Fills->InspectionShown().toStdString();
    book->setCurrentIndex(0);
    EXPECT_EQ(Fills->Rules().Kind, InspectionKind::NonDestructive);
}

