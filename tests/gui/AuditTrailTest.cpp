#include "core/AuditTrail.h"
#include "core/RecordChain.h"
#include "core/Sha256.h"
#include "tests/gui/ConsoleFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/WindowProbe.h"
#include "ui/UnitAudit.h"

#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QMenu>

#include <utility>

using namespace brimora;

namespace {

std::string FileText(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// The day's audit file in `folder` (one day: a test does not run over midnight but by chance,
// and then the two days are read in order).
std::vector<AuditEvent> TrailOf(const QString &folder, std::string *text = nullptr, QString *path = nullptr) {
    std::vector<AuditEvent> events;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("audit-*.csv")}, QDir::Files, QDir::Name)) {
        const std::string day = FileText(QDir(folder).filePath(name));
        for (AuditEvent &e : ReadAuditText(day))
            events.push_back(std::move(e));
        if (text)
            *text = day;
        if (path)
            *path = QDir(folder).filePath(name);
    }
    return events;
}

// Whether `wanted` (event, detail, old, new; an empty field matches anything) happen in this
// order in `events`; what is missing is said.
std::string InOrder(const std::vector<AuditEvent> &events, const std::vector<std::vector<std::string>> &wanted) {
    size_t at = 0;
    for (const std::vector<std::string> &w : wanted) {
        auto matches = [&](const AuditEvent &e) {
            const std::string fields[] = {e.Event, e.Detail, e.Old, e.New};
            for (size_t i = 0; i < w.size(); ++i)
                if (!w[i].empty() && fields[i] != w[i])
                    return false;
            return true;
        };
        while (at < events.size() && !matches(events[at]))
            ++at;
        if (at == events.size()) {
            std::string all;
            for (const AuditEvent &e : events)
                all += e.Event + " | " + e.Detail + " | " + e.Old + " | " + e.New + "\n";
            return "not found in order: " + w[0] + " " + (w.size() > 1 ? w[1] : "") + "\n" + all;
        }
        ++at;
    }
    return std::string();
}

} // namespace

// A session at the bench, as an operator works it: every step in the audit trail in order, with
// its values, by whom, on what and with which version, and the trail's chain intact.
TEST_F(ConsoleTest, TheAuditTrailHoldsTheSessionInOrder) {
    Connect(1);
    SendContainers(1, 2);
    WaitForContainer(2);
    Button("BitBtnStartStop")->click();
    EXPECT_EQ(Received(1, 2000), "1");
    Button("BitBtnMenu")->click();
    EXPECT_EQ(Received(1, 2000), "2");
    QPushButton *set = Button("BitBtnSet");
    QTest::mousePress(set, Qt::LeftButton);
    QTest::mouseRelease(set, Qt::LeftButton);
    EXPECT_EQ(Received(1, 2000), "3");
    QTest::mousePress(set, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        Main->TimerButtonDurationTimer();
    QTest::mouseRelease(set, Qt::LeftButton);
    EXPECT_EQ(Received(1, 2000), "4");
    // The machine waits for Set at calibration step 22: the program answers it.
    FrameFields calibration;
    calibration.Container = 3;
    calibration.MenuIndex = 15;
    calibration.MenuStep = 21;
    Send(calibration.Line());
    calibration.MenuStep = 22;
    Send(calibration.Line());
    EXPECT_EQ(Received(1, 2000), "3");
    Button("BitBtnHold")->click();
    SendContainers(4, 5);
    WaitForContainer(5);
    const std::string port = Machine->SlavePath();
    Disconnect();

    // A setting changed while disconnected, a new batch with its operator, a report saved and
    // the batch released.
    M<QSpinBox>("SpinEditSaveEveryXEntries")->setValue(25);
    // Recorded once the panel has been left alone a moment, not at every step of the spin box.
    auto recorded = [&](const char *key, const char *value) {
        return WaitUntil(
            [&] {
                for (const AuditEvent &e : TrailOf(Dir()))
                    if (e.Event == "setting" && e.Detail == key && e.New == value)
                        return true;
                return false;
            },
            5000);
    };
    ASSERT_TRUE(recorded("SaveEveryXMs", "25"));
    // The article's rules too, by their keys in [Article].
    Child<QDoubleSpinBox>(Fills.get(), "SpinDensity")->setValue(1.2);
    ASSERT_TRUE(recorded("Article.Density", "1.200"));
    auto *fillsOperator = Child<QLineEdit>(Fills.get(), "EditOperator");
    fillsOperator->setText("Anna Weber");
    emit fillsOperator->editingFinished();
    const std::string before = Fills->Batch().toStdString();
    Child<QPushButton>(Fills.get(), "ButtonNewBatch")->click();
    const std::string batch = Fills->Batch().toStdString();
    const QString pdf = QDir(Dir()).filePath("report.pdf");
    ASSERT_EQ(Fills->SaveReport(pdf), QString());
    // The release through its dialog, which waits for nobody.
    auto *menu = Child<QMenu>(Fills.get(), "MenuRecords");
    QAction *release = Fills->findChild<QAction *>("ActionRelease");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(release, nullptr);
    release->trigger();
    auto *dialog = Fills->findChild<QDialog *>("DialogRelease");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Child<QLineEdit>(dialog, "EditReleaseName")->text(), "Anna Weber") << "the operator, to be confirmed";
    Child<QLineEdit>(dialog, "EditReleaseRemark")->setText("weights checked, all pass");
    dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(Fills->ReleaseShown().startsWith("Released by Anna Weber at ")) << Fills->ReleaseShown().toStdString();
    ASSERT_TRUE(Main->close());

    std::string text;
    QString path;
    const std::vector<AuditEvent> events = TrailOf(Dir(), &text, &path);
    const std::string key = "written";
    EXPECT_EQ(InOrder(events, {{"start", "brimora-datalogger-window"},
                               {"clock", "the PC's clock", ""},
                               {"setting", "InterfacePort", "", port},
                               {"connect", port, "", "logging to " + probe::Run(*Main).LogPath()},
                               {"key", "Start/Stop (1)", "", key},
                               {"key", "Menu (2)", "", key},
                               {"key", "Set short (3)", "", key},
                               {"key", "Set long (4)", "", key},
                               {"calibration", "the machine waits for Set at step 22", "", "Set short sent"},
                               {"key", "Set short (3)", "", key},
                               {"hold", "the next row", "", "marked"},
                               {"disconnect", port, "", "every row and fill saved"},
                               {"setting", "SaveEveryXMs", "1", "25"},
                               {"setting", "Article.Density", "", "1.200"},
                               {"operator", "operator", "", "Anna Weber"},
                               {"new batch", "", before, batch},
                               {"batch", "batch", before, batch},
                               {"report saved", pdf.toStdString(), batch, "SHA-256 " + Sha256Hex(FileText(pdf))},
                               {"release", batch, "", "checked and released by Anna Weber: weights checked, all pass"},
                               {"end", "", "", "every row and fill saved"}}),
              "");
    for (const AuditEvent &e : events) {
        EXPECT_EQ(e.User, SystemUserName());
        EXPECT_EQ(e.Machine, ComputerName()) << "no broker id: the PC's name";
        EXPECT_FALSE(e.Version.empty());
        EXPECT_EQ(e.Time.size(), 29u) << e.Time << ": with milliseconds and its UTC offset";
    }
    const ChainVerdict chain = VerifyChain(text, ReadChainOf(path.toStdString()));
    EXPECT_EQ(chain.Result, ChainVerdict::State::Intact) << chain.Text();

    // The window shows the day, filters it by kind and exports what it shows.
    DestroyWindows();
    Create();
    Fills->ButtonAuditTrailClick();
    TFormAudit *audit = Fills->AuditWindow();
    ASSERT_NE(audit, nullptr);
    EXPECT_TRUE(audit->ChainText().startsWith("Intact by its record chain")) << audit->ChainText().toStdString();
    auto *kind = Child<QComboBox>(audit, "ComboAuditKind");
    kind->setCurrentIndex(kind->findData(QStringLiteral("key")));
    ASSERT_EQ(audit->ShownEvents().size(), 5u);
    EXPECT_EQ(audit->ShownEvents()[3].Detail, "Set long (4)");
    const QString exported = QDir(Dir()).filePath("keys.csv");
    ASSERT_EQ(audit->ExportTo(exported), QString());
    EXPECT_EQ(ReadAuditText(FileText(exported)).size(), 5u);
}

// A saved report names the logs it was made from with their SHA-256 and their chains' verdicts,
// one changed afterwards in its header; a recorded release is printed on its signature block.
TEST_F(ConsoleTest, TheReportNamesItsLogsAndTheRelease) {
    Connect(1);
    SendContainers(1, 3);
    WaitForContainer(3);
    const std::string log = probe::Run(*Main).LogPath();
    Disconnect();
    // A copy whose second row (line 3, a save of its own) was changed by hand.
    std::string changed = FileText(QString::fromStdString(log));
    const size_t row = changed.find("\r\n", changed.find("\r\n", changed.find("\r\n") + 2) + 2);
    changed[row - 1] = changed[row - 1] == '0' ? '1' : '0';
    const std::string copy = QDir(Dir()).filePath("changed-gr.csv").toStdString();
    QFile::copy(QString::fromStdString(log), QString::fromStdString(copy));
    QFile::copy(QString::fromStdString(ChainFileName(log)), QString::fromStdString(ChainFileName(copy)));
    {
        QFile out(QString::fromStdString(copy));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(changed.data(), qint64(changed.size()));
    }
    bool read = false;
    QObject::connect(Fills.get(), &TFormFills::LogsRead, [&] { read = true; });
    Fills->OpenLogs({QString::fromStdString(log), QString::fromStdString(copy)});
    ASSERT_TRUE(WaitUntil([&] { return read; }, 10000));
    ASSERT_EQ(Fills->LogSources().size(), 2u);
    EXPECT_EQ(Fills->LogSources()[0].Chain.Result, ChainVerdict::State::Intact);
    EXPECT_EQ(Fills->LogSources()[1].Chain.Result, ChainVerdict::State::Changed);
    EXPECT_TRUE(Fills->SourceText().contains("NOT INTACT: changed-gr.csv: rows changed from line 3"))
        << Fills->SourceText().toStdString();
    Fills->RecordRelease("Q. Manager", "deviation noted");
    const QString pdf = QDir(Dir()).filePath("report.pdf");
    ASSERT_EQ(Fills->SaveReport(pdf), QString());

    ChildProcess text;
    const std::string out = QDir(Dir()).filePath("report.txt").toStdString();
    ASSERT_TRUE(text.Start({BRIMORA_PDFTOTEXT_PATH, pdf.toStdString(), out}, Dir().toStdString(),
                           QDir(Dir()).filePath("pdftotext.log").toStdString()));
    ASSERT_EQ(text.Wait(30000), 0);
    std::string printed = FileText(QString::fromStdString(out));
    // pdftotext breaks long lines where the page does; the words are what counts.
    for (char &c : printed)
        if (c == '\n')
            c = ' ';
    for (const std::string &wanted :
         {std::string("NOT INTACT: 1 of 2 logs"), std::string("Made from"), log, copy,
          "SHA-256 " + Sha256Hex(FileText(QString::fromStdString(log))) + ": intact",
          "SHA-256 " + Sha256Hex(changed) + ": rows changed from line 3",
          std::string("Recorded: checked and released by Q. Manager at "), std::string("(deviation noted)")})
        EXPECT_NE(printed.find(wanted), std::string::npos) << wanted << "\n" << printed;
}

// An audit trail the disk refuses is said in the status bar; once the file can be written its
// events go and the status says the link again.
TEST_F(ConsoleTest, AnAuditTrailTheDiskRefusesIsSaid) {
    const QString day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString trail = QDir(Dir()).filePath(QStringLiteral("audit-%1.csv").arg(day));
    ASSERT_TRUE(QDir().mkpath(trail)); // a folder in the way of the day's file
    Create();
    EXPECT_TRUE(Status().startsWith("Status : AUDIT TRAIL NOT SAVED (")) << Status().toStdString();
    ASSERT_TRUE(QDir(trail).removeRecursively());
    // The retry clock writes what waited, in order.
    ASSERT_TRUE(WaitUntil([&] { return !Status().contains("AUDIT TRAIL"); }, 5000)) << Status().toStdString();
    std::vector<std::string> events;
    for (const AuditEvent &e : TrailOf(Dir()))
        events.push_back(e.Event);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "clock", "batch"}));
}
