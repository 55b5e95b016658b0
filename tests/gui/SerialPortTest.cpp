#include "link/SerialPort.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/Pty.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <deque>
#include <thread>

using namespace brimora;

namespace {

// The next whole line that has arrived, taken as the connection takes its lines; "" when none has.
std::string TakeLine(SerialPort &port) {
    std::deque<ArrivedLine> lines;
    size_t dropped = 0;
    return port.TakeLines(lines, 1, dropped) == 1 ? lines.front().Text : std::string();
}

// Reads one line the way the receive step does, letting the event loop gather bytes meanwhile.
std::string NextLine(SerialPort &port, int timeoutMs = 2000) {
    std::string line;
    WaitUntil([&] { return port.HasDataWaiting() && !(line = TakeLine(port)).empty(); }, timeoutMs);
    return line;
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Port.Open(QString::fromStdString(Machine.SlavePath()))); }
    void Write(const std::string &bytes) {
        Machine.Write(bytes, [] { QCoreApplication::processEvents(); });
    }
    Pty Machine;
    SerialPort Port;
};

} // namespace

TEST_F(SerialPortTest, LinesAsTheyArrive) {
    EXPECT_FALSE(Port.HasPortFault());
    EXPECT_FALSE(Port.HasDataWaiting());
    Write("#1,2");
    Pump(30);
    EXPECT_EQ(TakeLine(Port), "") << "a partial line waits for its end";
    EXPECT_FALSE(Port.HasPortFault()) << "waiting for it is not a fault";
    Write("$\r\n#3$\r\n#4\r5\n6$\r\n");
    EXPECT_EQ(NextLine(Port), "#1,2$");
    EXPECT_FALSE(Port.HasPortFault());
    EXPECT_TRUE(Port.HasDataWaiting()) << "a whole line held over counts as data";
    EXPECT_EQ(NextLine(Port), "#3$");
    EXPECT_EQ(NextLine(Port), "#4\r5\n6$");
    EXPECT_FALSE(Port.HasDataWaiting());
}

TEST_F(SerialPortTest, PurgeDropsLeftovers) {
    Write("old\r\npartial");
    Pump(30);
    EXPECT_EQ(NextLine(Port), "old");
    Port.Purge();
    Write("new\r\n");
    EXPECT_EQ(NextLine(Port), "new");
}

TEST_F(SerialPortTest, WritesSingleBytes) {
    ASSERT_TRUE(Port.ReadyToWrite());
    ASSERT_TRUE(Port.WriteByte('3'));
    ASSERT_TRUE(Port.WriteByte('4'));
    EXPECT_EQ(Machine.Read(2, 2000), "34");
}

TEST_F(SerialPortTest, OtherEndClosedIsReportedOnce) {
    int lost = 0;
    QObject::connect(&Port, &SerialPort::DeviceLost, [&] { ++lost; });
    Write("#1$\r\n");
    EXPECT_EQ(NextLine(Port), "#1$");
    Machine.Close();
    EXPECT_TRUE(WaitUntil([&] { return lost > 0; }));
    Pump(50);
    EXPECT_EQ(lost, 1);
    EXPECT_TRUE(Port.HasPortFault());
    EXPECT_EQ(TakeLine(Port), "");
}

// What the system holds for a port goes with its device: the port takes the bytes as they come,
// whether or not the caller's thread is free, and keeps them past the hang-up.
TEST_F(SerialPortTest, BytesAreTakenOffTheLineWhileTheCallerIsBusy) {
    if (!SerialPort::ReadsOnItsOwnThread())
        GTEST_SKIP() << "the port is read by the caller's event loop on this system";
    std::atomic<int> arrivals{0};
    SerialPort port;
    port.SetArrivalHook([&] { ++arrivals; });
    Pty machine;
    ASSERT_TRUE(port.Open(QString::fromStdString(machine.SlavePath())));
    std::string lines;
    for (int i = 0; i < 40; ++i)
        lines += "#" + std::to_string(i) + "$\r\n";
    machine.Write(lines);
    // The hook is called just after the bytes are held, outside the port's lock: both are waited for.
    for (int i = 0; i < 5000 && (port.HeldBytes() < lines.size() || arrivals.load() == 0); ++i)
        QThread::msleep(1); // no event is handled meanwhile
    EXPECT_EQ(port.HeldBytes(), lines.size());
    EXPECT_GT(arrivals.load(), 0);
    machine.Close();
    std::string line;
    int taken = 0;
    while (port.TakeHeldLine(line))
        EXPECT_EQ(line, "#" + std::to_string(taken++) + "$");
    EXPECT_EQ(taken, 40);
}

TEST(SerialPortOpen, MissingDeviceAndShortNames) {
    SerialPort port;
    EXPECT_FALSE(port.Open("/dev/brimora-no-such-device"));
    EXPECT_TRUE(port.HasPortFault());
    EXPECT_FALSE(port.LastErrorText().isEmpty());
    EXPECT_FALSE(port.IsOpen());

    Pty machine;
    const QString shortName = QString::fromStdString(machine.SlavePath()).mid(5); // "pts/N"
    ASSERT_TRUE(port.Open(shortName)) << port.LastErrorText().toStdString();
    EXPECT_TRUE(port.IsOpen());
}

// A consumer far behind the line (a flood at memory speed into a busy program): the lines held
// stay within the backlog's bound, the reader takes more as they are handled, and not a line is
// lost or reordered on the way.
TEST(SerialPortBacklog, ABacklogIsBoundedAndLosesNothing) {
    if (!SerialPort::ReadsOnItsOwnThread())
        GTEST_SKIP() << "the port is read by the event loop here";
    Pty machine;
    SerialPort port;
    ASSERT_TRUE(port.Open(QString::fromStdString(machine.SlavePath())));
    constexpr size_t lineBytes = 64;
    const size_t count = LineAssembler::MaxBacklogBytes / lineBytes * 5 / 4;
    auto lineOf = [](size_t i) {
        std::string text = "#" + std::to_string(i) + "$";
        text.resize(lineBytes - 2, 'x');
        return text;
    };
    std::thread writer([&] {
        std::string chunk;
        for (size_t i = 0; i < count; ++i) {
            chunk += lineOf(i) + "\r\n";
            if (chunk.size() >= 1 << 16 || i + 1 == count) {
                machine.Write(chunk);
                chunk.clear();
            }
        }
    });
    // Nothing is taken until the reader has stopped at the bound.
    size_t held = 0;
    for (int i = 0; i < 3000 && (held = port.HeldBytes()) < LineAssembler::MaxBacklogBytes; ++i)
        QThread::msleep(10);
    EXPECT_GE(held, LineAssembler::MaxBacklogBytes);
    QThread::msleep(100);
    EXPECT_LE(port.HeldBytes(), LineAssembler::MaxBacklogBytes + 16384);
    size_t taken = 0, wrong = 0;
    std::deque<ArrivedLine> lines;
    for (int idle = 0; taken < count && idle < 2000;) {
        size_t dropped = 0;
        if (port.TakeLines(lines, 10000, dropped) == 0) {
            ++idle;
            QThread::msleep(1);
            continue;
        }
        idle = 0;
        EXPECT_EQ(dropped, 0u);
        for (const ArrivedLine &line : lines)
            wrong += line.Text != lineOf(taken++);
        lines.clear();
    }
    writer.join();
    EXPECT_EQ(taken, count);
    EXPECT_EQ(wrong, 0u);
}

// One device under two names (a link as udev makes one, and its terminal): the second opening is
// refused as busy, also for root, and not explained as a missing group membership.
TEST(SerialPortOpen, OneDeviceUnderTwoNamesIsBusy) {
    Pty machine;
    const QString link = QDir::temp().filePath(QStringLiteral("brimora-port-%1").arg(QCoreApplication::applicationPid()));
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(QString::fromStdString(machine.SlavePath()), link));
    SerialPort first, second;
    ASSERT_TRUE(first.Open(QString::fromStdString(machine.SlavePath())));
    EXPECT_FALSE(second.Open(link));
    EXPECT_TRUE(second.Busy());
    EXPECT_FALSE(second.PermissionDenied());
    EXPECT_TRUE(second.LastErrorText().contains(QStringLiteral("in use by another program")))
        << second.LastErrorText().toStdString();
    first.Close();
    EXPECT_TRUE(second.Open(link)) << "free again once the first lets go";
    EXPECT_FALSE(second.Busy());
    second.Close();
    QFile::remove(link);
}
