#include "tests/gui/ConsoleFixture.h"
#include "tests/support/WindowProbe.h"

#include "core/CsvLog.h"
#include "link/SerialPort.h"
#include "tests/support/FileSizeLimit.h"
#include "ui/Program.h"
#include "tests/support/LogText.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace brimora;

namespace {

QStringList CsvLines(const QString &directory) {
    QStringList lines;
    const QStringList files =
        QDir(directory).entryList({QStringLiteral("*-gr.csv"), QStringLiteral("*-dg.csv")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile f(QDir(directory).filePath(name));
        f.open(QIODevice::ReadOnly);
        lines << QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    return lines;
}

// The container numbers of the rows in the CSV files of a directory, headers left out.
std::vector<int> Containers(const QString &directory) {
    std::vector<int> numbers;
    for (const QString &line : CsvLines(directory))
        if (!line.startsWith(QStringLiteral("TIME,")))
            numbers.push_back(line.section(',', 1, 1).toInt());
    return numbers;
}

std::vector<int> OneTo(int n) {
    std::vector<int> numbers;
    for (int i = 1; i <= n; ++i)
        numbers.push_back(i);
    return numbers;
}

} // namespace

class NoRowLostTest : public ConsoleTest {
protected:
    // Connects with the log going to a folder of its own, which the test can take away.
    void ConnectInto(const QString &folder, int autosave) {
        QDir().mkpath(folder);
        Create();
        probe::SetCsvRetryInterval(*Main, 0);
        ConnectTo(QString::fromStdString(Machine->SlavePath()), folder, autosave);
    }
};

TEST_F(NoRowLostTest, ClosingAfterAFailedSaveAsksAndAnotherFolderTakesTheRows) {
    const QString logs = Dir() + "/logs";
    ConnectInto(logs, 100);
    SendContainers(1, 5);
    WaitForContainer(5);
    QDir(logs).removeRecursively(); // the folder goes away while connected
    Disconnect();
    EXPECT_EQ(Status(), "Status : LOG NOT SAVED (No such file or directory)");
    EXPECT_EQ(Rows(), 5);

    // Closing tries once more, then asks; No (the default) keeps the window and the rows.
    Messages.clear();
    AnswerYes = false;
    EXPECT_FALSE(Main->close());
    EXPECT_TRUE(Main->isVisible());
    ASSERT_FALSE(Messages.isEmpty());
    EXPECT_EQ(
        Messages.back(),
        QString("5 log rows could not be saved to %1 (No such file or directory). Close and lose them?").arg(logs));
    EXPECT_EQ(Rows(), 5);

    // Another folder, chosen while disconnected, takes them at the next save.
    const QString other = Dir() + "/other";
    QDir().mkpath(other);
    ChosenDirectory = other;
    ASSERT_TRUE(Button("ButtonOutputPath")->isEnabled());
    Button("ButtonOutputPath")->click();
    EXPECT_TRUE(Main->close());
    EXPECT_EQ(Containers(other), OneTo(5));
    EXPECT_EQ(CsvLines(other).value(0), QString::fromStdString(CsvHeaderLine()).trimmed());
}

TEST_F(NoRowLostTest, ClosingAndLosingTheRowsIsTheOperatorsChoice) {
    const QString logs = Dir() + "/logs";
    ConnectInto(logs, 100);
    SendContainers(1, 2);
    WaitForContainer(2);
    QDir(logs).removeRecursively();
    Disconnect();
    AnswerYes = true;
    EXPECT_TRUE(Main->close());
}

// Once the rows outgrow the free space, every whole batch that fits is written; the rest follow
// when there is room again.
TEST_F(NoRowLostTest, AFullDiskTakesWhatFitsAndRecovers) {
    const QString logs = Dir() + "/logs";
    ConnectInto(logs, 1000);
    probe::SetCsvBatchRows(*Main, 3);
    SendContainers(1, 20);
    WaitForContainer(20);
    ASSERT_EQ(Rows(), 20);
    const auto &rows = probe::LogModel(*Main).Rows();
    size_t room = CsvHeaderLine().size();
    for (size_t i = 0; i < 7; ++i)
        room += RowLine(rows[i]).size();
    {
        FileSizeLimit limit(room);
        ASSERT_TRUE(limit.Active);
        Disconnect();
    }
    EXPECT_EQ(Containers(logs), OneTo(6)) << "two batches of three fit";
    EXPECT_EQ(Rows(), 14);
    EXPECT_EQ(Status(), "Status : LOG NOT SAVED (File too large)");
    EXPECT_TRUE(Main->close()) << "room again: the rest is saved at close";
    EXPECT_EQ(Containers(logs), OneTo(20));
}

// Lines the program had received when the machine went are logged, not purged.
TEST_F(NoRowLostTest, LinesReceivedBeforeTheDeviceVanishedAreLogged) {
    ConnectInto(Dir(), 1000);
    // As many lines as the terminal holds at once (4 KiB), so that all of them can be waiting at the
    // program's end of the line before it reads any.
    std::string burst;
    FrameFields f;
    for (int i = 1; i <= 50; ++i) {
        f.Container = i;
        burst += f.Line() + "\r\n";
    }
    ASSERT_LT(burst.size(), 4096u);
    // The window's thread is busy elsewhere (here, in this test) while the burst comes, and the
    // cable is pulled the moment the program holds every byte: they must have been taken off the
    // line as they came, although no step of the window has run.
    if (!SerialPort::ReadsOnItsOwnThread())
        GTEST_SKIP() << "the port is read by the window's event loop on this system";
    auto *port = Main->findChild<SerialPort *>();
    ASSERT_NE(port, nullptr);
    Machine->Write(burst);
    QElapsedTimer clock;
    clock.start();
    while (port->HeldBytes() < burst.size() && clock.elapsed() < 5000)
        QThread::msleep(1);
    Machine->Close();
    EXPECT_EQ(port->HeldBytes(), burst.size()) << "the bytes were not taken off the line";
    ASSERT_TRUE(WaitUntil([&] { return !probe::PortOpen(*Main); }));
    EXPECT_EQ(Status(), "Status : CONNECTION LOST");
    EXPECT_EQ(Containers(Dir()), OneTo(50));
}

TEST_F(NoRowLostTest, AFileSizeLimitFailsTheSaveInsteadOfEndingTheProgram) {
    std::signal(SIGXFSZ, SIG_DFL);
    PrepareApplication();
    struct sigaction current {};
    sigaction(SIGXFSZ, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_IGN);
}

// The status tells the latest reason; rows a failed disconnect left behind go into their own
// connection's file, not the next one's.
TEST_F(NoRowLostTest, LatestReasonAndRowsStayWithTheirConnection) {
    const QString logs = Dir() + "/logs";
    ConnectInto(logs, 1);
    QDir(logs).removeRecursively();
    SendContainers(1, 1);
    ASSERT_TRUE(WaitUntil([&] { return Status() == "Status : LOG NOT SAVED (No such file or directory)"; }))
        << Status().toStdString();
    QFile blocker(logs);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file where the folder was
    blocker.close();
    SendContainers(2, 2);
    WaitForContainer(2);
    // Tried again by the clock, without waiting for a frame.
    ASSERT_TRUE(WaitUntil([&] { return Status() == "Status : LOG NOT SAVED (Not a directory)"; }))
        << Status().toStdString();
    Disconnect();
    EXPECT_EQ(Status(), "Status : LOG NOT SAVED (Not a directory)");
    EXPECT_EQ(Rows(), 2);

    QFile::remove(logs);
    QDir().mkpath(logs);
    const QDateTime later = QDateTime::currentDateTime().addSecs(5);
    probe::SetClock(*Main, [later] { return later; });
    Button("ButtonConnectDisconnect")->click();
    ASSERT_TRUE(probe::PortOpen(*Main));
    SendContainers(3, 4);
    WaitForContainer(4);
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 0; }));
    Disconnect();
    EXPECT_EQ(Status(), "Status : DISCONNECTED");
    const QStringList files = QDir(logs).entryList({"*-gr.csv", "*-dg.csv"}, QDir::Files, QDir::Name);
    ASSERT_EQ(files.size(), 2) << files.join("|").toStdString();
    auto containersOf = [&](const QString &name) {
        QFile f(QDir(logs).filePath(name));
        f.open(QIODevice::ReadOnly);
        QStringList numbers;
        for (const QString &line : QString::fromLatin1(f.readAll()).split("\r\n", Qt::SkipEmptyParts).mid(1))
            numbers << line.section(',', 1, 1);
        return numbers.join(',');
    };
    EXPECT_EQ(containersOf(files[0]), "1,2");
    EXPECT_EQ(containersOf(files[1]), "3,4");
}

TEST_F(NoRowLostTest, MessageBoxesShowOutsideTextAsPlainText) {
    Create();
    SetDialogHooks({});
    ShowMessage(Main.get(), QStringLiteral("<a href=\"http://example.com\">port</a>"));
    auto *box = Main->findChild<QMessageBox *>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    delete box;
}

// --- hostile input ---------------------------------------------------------------------------------

TEST_F(NoRowLostTest, StoredSizesAndPositionsStayOnTheDesktop) {
    WriteText(Dir() + "/Settings.ini",
              "[Form]\r\nWidth=2147483647\r\nHeight=2147483647\r\nTop=2147483647\r\nLeft=-2147483648\r\n"
              "[FormGraph]\r\nWidth=2147483647\r\nHeight=2147483647\r\nTop=-2147483648\r\nLeft=2147483647\r\n");
    Create();
    Graph->show();
    const QRect desk = QGuiApplication::primaryScreen()->availableVirtualGeometry();
    for (QWidget *window : {static_cast<QWidget *>(Main.get()), static_cast<QWidget *>(Graph.get())}) {
        EXPECT_LE(window->width(), std::max(desk.width(), window->minimumWidth()));
        EXPECT_LE(window->height(), std::max(desk.height(), window->minimumHeight()));
        EXPECT_TRUE(desk.intersects(window->geometry())) << window->objectName().toStdString();
        EXPECT_GE(window->y(), desk.top());
    }
}

TEST_F(NoRowLostTest, LinesWithoutALineEndAreDroppedAndCounted) {
    ConnectInto(Dir(), 1000);
    std::string lfOnly;
    FrameFields f;
    while (lfOnly.size() < 3 * 64 * 1024)
        lfOnly += f.Line() + "\n";
    Write(lfOnly);
    ASSERT_TRUE(WaitUntil([&] { return Code().contains("bytes without a line end dropped"); })) << Code().toStdString();
    EXPECT_TRUE(Code().startsWith("Code : ")) << Code().toStdString();
    f.Container = 42;
    Send("");       // ends what is held
    Send(f.Line()); // a proper line still comes through
    WaitForContainer(42);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(NoRowLostTest, ControlBytesInALineDoNotReshapeTheWindow) {
    ConnectInto(Dir(), 1000);
    Pump(50);
    auto *bar = M<QWidget>("StatusBar");
    const int height = bar->height();
    FrameFields f;
    f.Container = 9;
    std::string line = f.Line();
    line.insert(3, "\t\n\n\n\x7f"); // after "#9,"
    Send(line);
    WaitForContainer(9);
    Pump(200);
    const QString shown = Code();
    for (const QChar c : shown)
        EXPECT_GE(c.unicode(), 0x20) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromUtf8("\u2409\u240a\u240a\u240a\u2421"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(" [valid]"));
    EXPECT_EQ(bar->height(), height);
    EXPECT_EQ(probe::LogModel(*Main).Rows().back()[1], "9");
}

// The graph's maximum fits in 1 GiB: a larger stored value is brought down to it.
TEST_F(NoRowLostTest, GraphMaximumIsCappedToFitInMemory) {
    WriteText(Dir() + "/Settings.ini", "[FormGraph]\r\nSpinEditMaxXValues=999999999\r\n");
    Create();
    auto *maximum = Child<QSpinBox>(Graph.get(), "SpinEditMaxXValues");
    EXPECT_EQ(maximum->maximum(), 50000000);
    EXPECT_EQ(maximum->value(), 50000000);
    EXPECT_TRUE(maximum->toolTip().contains("8 MB")) << "the field says what the maximum costs";
}

namespace {

// An automatic fill of container `n` stopped at 497 and taken off: the fill ends.
void AddFill(std::vector<std::string> &frames, int n) {
    FrameFields f;
    f.Container = n;
    f.Limit = 500;
    f.AutoFill = 1;
    for (const auto &[weight, status] : {std::pair{200, 2}, std::pair{497, 4}, std::pair{0, 0}}) {
        f.Weight = weight;
        f.FillStatus = status;
        frames.push_back(f.Line());
    }
}

int FillLines(const QString &directory) {
    int lines = 0;
    for (const QString &name : QDir(directory).entryList({"*-fills.csv"})) {
        const QString text = QString::fromLatin1(ReadText(QDir(directory).filePath(name)));
        lines += int(text.split("\r\n", Qt::SkipEmptyParts).size()) - 1;
    }
    return lines;
}

} // namespace

// A fills file the disk refuses is said in the status bar and once in a message; the clock saves
// it when the disk takes it again, no frame needed.
TEST_F(NoRowLostTest, AFillsFileTheDiskRefusesIsSaidAndSavedByTheClock) {
    const QString logs = Dir() + "/logs";
    ConnectInto(logs, 1000); // no row is due: only the fills file is written
    probe::SetCsvRetryInterval(*Main, 100);
    auto full = std::make_unique<FileSizeLimit>(0);
    BRIMORA_SKIP_WITHOUT_LIMIT(*full);
    std::vector<std::string> frames;
    AddFill(frames, 1);
    for (const std::string &frame : frames)
        Send(frame);
    ASSERT_TRUE(WaitUntil([&] { return Status().startsWith("Status : FILLS NOT SAVED ("); })) << Status().toStdString();
    EXPECT_TRUE(Status().contains("File too large")) << Status().toStdString();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("The fills could not be written to")) << Messages[0].toStdString();
    Pump(300);
    EXPECT_EQ(Messages.size(), 1) << "one message for the episode";

    full.reset(); // room again
    ASSERT_TRUE(WaitUntil([&] { return FillLines(logs) == 1; }, 2000));
    EXPECT_TRUE(WaitUntil([&] { return Status() == "Status : CONNECTED"; })) << Status().toStdString();
    Disconnect();
    EXPECT_EQ(FillLines(logs), 1);
}

// Rows and fills the disk refused, while the device is away and nothing more comes, are on disk
// within the retry pause once the disk has room again.
TEST_F(NoRowLostTest, RefusedRowsAndFillsAreSavedByTheClockWhileTheDeviceIsAway) {
    const QString logs = Dir() + "/logs";
    QDir().mkpath(logs);
    Create();
    M<QCheckBox>("CheckBoxReconnect")->setChecked(true);
    probe::SetCsvRetryInterval(*Main, 200);
    // The port is a link to the terminal, which goes with the device: a terminal another test opens
    // under the same number is never taken for it.
    const QString port = Dir() + "/machine";
    ASSERT_TRUE(QFile::link(QString::fromStdString(Machine->SlavePath()), port));
    ConnectTo(port, logs, 50);
    auto full = std::make_unique<FileSizeLimit>(0);
    BRIMORA_SKIP_WITHOUT_LIMIT(*full);
    std::vector<std::string> frames;
    for (int n = 1; n <= 40; ++n)
        AddFill(frames, n); // 120 rows, 40 fills
    for (const std::string &frame : frames)
        Send(frame);
    WaitForContainer(40);
    ASSERT_TRUE(WaitUntil([&] { return Status().startsWith("Status : LOG NOT SAVED ("); })) << Status().toStdString();

    QFile::remove(port);
    Machine.reset(); // the device hangs up
    ASSERT_TRUE(WaitUntil([&] { return probe::IsWaiting(*Main); })) << Status().toStdString();
    EXPECT_EQ(Rows(), 120);
    Pump(500);
    EXPECT_EQ(Containers(logs).size(), 0u);

    full.reset(); // room again; no frame comes
    ASSERT_TRUE(WaitUntil([&] { return Containers(logs).size() == 120u && FillLines(logs) == 40; }, 1000))
        << Containers(logs).size() << " rows, " << FillLines(logs) << " fills";
    EXPECT_EQ(Status(), "Status : WAITING FOR THE DEVICE (log saved)");
    EXPECT_EQ(Rows(), 0);
    Button("ButtonConnectDisconnect")->click(); // stop waiting
}
