#include "ConsoleFixture.h"
#include "WindowProbe.h"

#include "FramePipeline.h"
#include "KeyButtons.h"
#include "LogTableModel.h"

#include <QScrollBar>

using namespace brimora;

namespace {

std::string Calibration(long long container, long long step) {
    FrameFields f;
    f.Container = container;
    f.MenuIndex = 15;
    f.MenuStep = step;
    return f.Line();
}

} // namespace

// Many lines in one step give what as many single steps give: the same rows, display, keys and
// the one automatic Set of calibration step 22, sent between the frames that asked for it.
TEST_F(ConsoleTest, ABatchOfLinesGivesWhatSingleStepsGive) {
    Connect(1000);
    std::vector<std::string> lines;
    FrameFields f;
    for (int i = 1; i <= 300; ++i) {
        f.Container = i;
        f.Weight = 100 + i;
        f.FillStatus = i % 5;
        lines.push_back(i == 150 ? Calibration(i, 21) : i == 151 || i == 152 ? Calibration(i, 22) : f.Line());
    }
    Button("BitBtnHold")->click();
    std::string burst;
    for (const std::string &line : lines)
        burst += line + "\r\n";
    Write(burst);
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 300; }));
    EXPECT_EQ(Received(1, 2000), std::string(1, KeySetShort)) << "step 22 answered, once";
    Pump(100);
    EXPECT_EQ(Machine->Read(1, 50), "");

    // The same lines through the rule one by one.
    DeviceStatus status;
    int32_t notice = 0;
    bool hold = true;
    FrameOptions options;
    options.ShowDetails = true;
    FrameResult last;
    const auto &rows = probe::LogModel(*Main).Rows();
    for (size_t i = 0; i < lines.size(); ++i) {
        last = ApplyFrame(lines[i], status, notice, hold, options, rows[i][0]);
        ASSERT_TRUE(last.Row.has_value());
        EXPECT_EQ(*last.Row, rows[i]) << "row " << i;
    }
    EXPECT_EQ(Screen(), QString::fromStdString(last.Screen.Text));
    EXPECT_EQ(probe::Run(*Main).Notice(), notice);
    Disconnect();
}

TEST_F(ConsoleTest, ALineSplitOverTwoWakesIsOneRow) {
    Connect(1000);
    FrameFields f;
    f.Container = 77;
    const std::string line = f.Line() + "\r\n";
    Write(line.substr(0, 20));
    Pump(60);
    EXPECT_EQ(Rows(), 0);
    Write(line.substr(20, line.size() - 21)); // all but the LF
    Pump(60);
    EXPECT_EQ(Rows(), 0);
    Write("\n");
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }));
    EXPECT_EQ(probe::LogModel(*Main).Rows()[0][1], "77");
    Disconnect();
}

// A key pressed while a burst streams goes out promptly, between two steps; a Disconnect during a
// burst leaves in the file exactly the frames handled before it, in order, once each.
TEST_F(ConsoleTest, KeysAndDisconnectDuringABurst) {
    Connect(100);
    FrameFields f;
    std::string burst;
    for (int i = 1; i <= 3000; ++i) {
        f.Container = i;
        burst += f.Line() + "\r\n";
    }
    Machine->Write(burst.substr(0, burst.size() / 2),
                   [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    Button("BitBtnMenu")->click();
    EXPECT_EQ(Received(1, 2000), std::string(1, KeyMenu));
    Button("ButtonConnectDisconnect")->click();
    ASSERT_TRUE(WaitUntil([&] { return !probe::PortOpen(*Main); }));
    const QStringList lines = CsvContent().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    for (int i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].section(',', 1, 1), QString::number(i)) << "line " << i;
}

// The log table's scroll bar is drawn in bands so that Qt keeps its painting on the window's
// thread; what it draws is the style's plain scroll bar, pixel for pixel.
TEST(LogScrollBarTest, LooksLikeTheStylesScrollBar) {
    struct Case {
        int Height, Maximum, Value, PageStep;
    };
    for (const Case c : {Case{40, 10, 0, 5}, Case{300, 100, 100, 15}, Case{300, 100, 37, 15}, Case{517, 3000, 1500, 20},
                         Case{517, 0, 0, 20}}) {
        LogScrollBar banded;
        QScrollBar plain(Qt::Vertical);
        for (QScrollBar *bar : {static_cast<QScrollBar *>(&banded), &plain}) {
            bar->resize(16, c.Height);
            bar->setRange(0, c.Maximum);
            bar->setPageStep(c.PageStep);
            bar->setValue(c.Value);
        }
        EXPECT_EQ(banded.grab().toImage(), plain.grab().toImage())
            << c.Height << " px, " << c.Value << " of " << c.Maximum;
    }
}
