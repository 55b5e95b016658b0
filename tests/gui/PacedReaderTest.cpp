/*
 * Checks that shortcuts taken for speed leave results unchanged, by running the quick way and the
 * plain way on the same input and comparing. The first tests write frames to the simulated machine
 * in bursts or fragments and compare the window's rows, display, sent keys and log file with a
 * frame-by-frame replay or with the numbering of the frames sent. The drawing tests render the
 * same content twice, through the program's own drawing and through Qt's, and require equal
 * images. Frames must be compared while their rows are still in the table, since a save takes them
 * out.
 */
#include "tests/gui/ConsoleFixture.h"
#include "tests/support/WindowProbe.h"

#include "core/FramePipeline.h"
#include "core/KeyButtons.h"
#include "ui/LogTableModel.h"
#include "ui/PlainTextStyle.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <functional>
#include <vector>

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
        // Runs through 0 to 4 over and over, so fill states change within the burst as well as
        // between its ends.
        f.FillStatus = i % 5;
        // Frame 150 carries step 21, then 151 and 152 both carry step 22. Two frames in a row ask
        // for the Set, yet one is expected, so a batch that answered per frame would be caught.
        // These three come from a fresh FrameFields and do not carry the weight set above.
        lines.push_back(i == 150 ? Calibration(i, 21) : i == 151 || i == 152 ? Calibration(i, 22) : f.Line());
    }
    // Hold goes on before any frame arrives; the replay below starts with hold = true to match.
    Button("BitBtnHold")->click();
    std::string burst;
    for (const std::string &line : lines)
        burst += line + "\r\n";
    Write(burst);
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 300; }));
    EXPECT_EQ(Received(1, 2000), std::string(1, KeySetShort)) << "step 22 answered, once";
    Pump(100);
    // The single expected byte was taken just above, so anything read here would be a second key.
    EXPECT_EQ(Machine->Read(1, 50), "");

    // The same lines through the rule one by one.
    DeviceStatus status;
    // The status, the notice and the hold flag are handed to every ApplyFrame call, so they live
    // outside the loop: a frame's result can depend on the ones before it, as with the two step 22
    // frames.
    int32_t notice = 0;
    bool hold = true;
    FrameOptions options;
    options.ShowDetails = true;
    FrameResult last;
    const auto &rows = probe::LogModel(*Main).Rows();
    for (size_t i = 0; i < lines.size(); ++i) {
        // The window's own first cell is passed back in, so the replayed row cannot differ merely
        // because it was made at another time.
        last = ApplyFrame(lines[i], status, notice, hold, options, rows[i][0]);
        ASSERT_TRUE(last.Row.has_value());
        EXPECT_EQ(*last.Row, rows[i]) << "row " << i;
    }
    // Only the display after frame 300 is compared; the rows are what check the frames in between.
    EXPECT_EQ(Screen(), QString::fromStdString(last.Screen.Text));
    EXPECT_EQ(probe::Run(*Main).Notice(), notice);
    // Comes last because rows refers to the model's own storage, which a save on disconnecting
    // would empty.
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
    // The count leaves out the 20 characters already sent and the final LF. For a line of 60 bytes
    // with its CR LF, the pieces are 20, 39 and 1, so this one ends in the CR, which alone must
    // not complete a row.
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
        // Numbering from 1 makes the container equal to the line's index in the file, where index
        // 0 is the header.
        f.Container = i;
        burst += f.Line() + "\r\n";
    }
    // Half the burst is far more than the terminal holds at once, so the callback lets the window
    // handle events, up to 5 ms a call, while the test is still writing. The cut may fall inside a
    // line.
    Machine->Write(burst.substr(0, burst.size() / 2),
                   [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); });
    Button("BitBtnMenu")->click();
    EXPECT_EQ(Received(1, 2000), std::string(1, KeyMenu));
    Button("ButtonConnectDisconnect")->click();
    ASSERT_TRUE(WaitUntil([&] { return !probe::PortOpen(*Main); }));
    const QStringList lines = CsvContent().split("\r\n", Qt::SkipEmptyParts);
    // How many frames get in before the Disconnect depends on timing, so only the header and one
    // row are demanded. Without this the loop below could pass on an empty file.
    ASSERT_GE(lines.size(), 2);
    for (int i = 1; i < lines.size(); ++i)
        ASSERT_EQ(lines[i].section(',', 1, 1), QString::number(i)) << "line " << i;
}

// The log table's scroll bar is drawn in bands so that Qt keeps its painting on the window's
// thread; what it draws is the style's plain scroll bar, pixel for pixel.
TEST(LogScrollBarTest, LooksLikeTheStylesScrollBar) {
    struct Case {
        int Length, Maximum, Value, PageStep;
    };
    for (const Qt::Orientation orientation : {Qt::Vertical, Qt::Horizontal}) {
        // The values sit at the start, the end and in between; a maximum of 0 leaves nothing to
        // scroll, and 33 px leaves little room between the arrows.
        for (const Case c : {Case{40, 10, 0, 5}, Case{300, 100, 100, 15}, Case{300, 100, 37, 15},
                             Case{517, 3000, 1500, 20}, Case{517, 0, 0, 20}, Case{33, 50, 25, 10}}) {
            LogScrollBar banded(orientation);
            QScrollBar plain(orientation);
            for (QScrollBar *bar : {static_cast<QScrollBar *>(&banded), &plain}) {
                bar->resize(orientation == Qt::Vertical ? QSize(16, c.Length) : QSize(c.Length, 16));
                // The range has to come before the value, because Qt clamps a value to the current
                // range: 1500 set under the default maximum of 99 would become 99.
                bar->setRange(0, c.Maximum);
                bar->setPageStep(c.PageStep);
                bar->setValue(c.Value);
            }
            EXPECT_EQ(banded.grab().toImage(), plain.grab().toImage())
                << (orientation == Qt::Vertical ? "vertical, " : "horizontal, ") << c.Length << " px, " << c.Value
                << " of " << c.Maximum;
        }
    }
}

// The bar keeps its drawing between repaints: every change that shows must be drawn again.
TEST(LogScrollBarTest, AChangeIsDrawnAgain) {
    LogScrollBar banded(Qt::Vertical);
    QScrollBar plain(Qt::Vertical);
    // The changes add up on the same two bars, so their order matters: each release needs the
    // press before it, and the slider is pressed on a bar already 250 px high with a range of 0 to
    // 400.
    const std::vector<std::pair<const char *, std::function<void(QScrollBar *)>>> changes = {
        {"value", [](QScrollBar *bar) { bar->setValue(80); }},
        {"value back (a kept drawing)", [](QScrollBar *bar) { bar->setValue(0); }},
        {"value again", [](QScrollBar *bar) { bar->setValue(80); }},
        {"range", [](QScrollBar *bar) { bar->setRange(0, 400); }},
        {"page step", [](QScrollBar *bar) { bar->setPageStep(150); }},
        {"size", [](QScrollBar *bar) { bar->resize(16, 250); }},
        {"disabled", [](QScrollBar *bar) { bar->setEnabled(false); }},
        {"enabled", [](QScrollBar *bar) { bar->setEnabled(true); }},
        {"palette",
         [](QScrollBar *bar) {
             QPalette palette = bar->palette();
             palette.setColor(QPalette::Button, Qt::red);
             palette.setColor(QPalette::Window, Qt::darkGreen);
             bar->setPalette(palette);
         }},
        {"slider pressed",
         [](QScrollBar *bar) {
             // Filled by hand because QScrollBar's initStyleOption is protected. The style then
             // tells where the slider lies for the current value, range and size.
             QStyleOptionSlider option;
             option.initFrom(bar);
             option.orientation = bar->orientation();
             option.minimum = bar->minimum();
             option.maximum = bar->maximum();
             option.sliderPosition = option.sliderValue = bar->value();
             option.pageStep = bar->pageStep();
             option.singleStep = bar->singleStep();
             const QRect slider =
                 bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, bar);
             QTest::mousePress(bar, Qt::LeftButton, {}, slider.center());
         }},
        {"slider released",
         [](QScrollBar *bar) {
             QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() / 2));
         }},
        {"arrow pressed", [](QScrollBar *bar) { QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(8, 4)); }},
        {"arrow released", [](QScrollBar *bar) { QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(8, 4)); }},
    };
    for (QScrollBar *bar : {static_cast<QScrollBar *>(&banded), &plain}) {
        bar->resize(16, 300);
        bar->setRange(0, 100);
        bar->setPageStep(15);
    }
    // Besides checking the starting state, this makes the banded bar paint once, so the first
    // change already meets a kept drawing.
    EXPECT_EQ(banded.grab().toImage(), plain.grab().toImage());
    for (const auto &[name, change] : changes) {
        change(&banded);
        change(&plain);
        // Comparing after every step shows a stale drawing at the change that caused it, before a
        // later repaint could hide it.
        EXPECT_EQ(banded.grab().toImage(), plain.grab().toImage()) << "after a change of " << name;
    }
}

// A log cell's text is drawn from its baseline, not laid out in its box: the pixels are the same.
TEST(LogRowDelegateTest, CellTextIsDrawnAsInItsBox) {
    struct Case {
        int PixelSize;
        bool Bold;
        QRect Area;
        const char *Text;
    };
    const Case cases[] = {
        {13, false, QRect(3, 0, 214, 21), "2026-12-16 21:13:38.125"},
        {13, false, QRect(3, 21, 74, 21), "1234567"},
        {13, false, QRect(3, 42, 74, 21), "a text far wider than its column, cut at the edge"},
        {16, true, QRect(10, 5, 120, 30), "FINAL NET 519"},
        {11, false, QRect(0, 0, 60, 14), "gr"},
        {21, false, QRect(2, 3, 90, 17), "too tall"}, // a box lower than the line
        {13, false, QRect(5, 5, 0, 21), "no room"},
    };
    for (const Case &c : cases) {
        QFont font = QApplication::font();
        font.setPixelSize(c.PixelSize);
        font.setBold(c.Bold);
        font.setStyleStrategy(QFont::PreferNoShaping);
        auto draw = [&](bool inBox) {
            // Larger than every area in the cases, so text spilling out of its box shows up as a
            // difference too.
            QImage image(240, 80, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            painter.setPen(Qt::black);
            if (inBox)
                painter.drawText(c.Area, int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), c.Text);
            else
                DrawCellText(&painter, c.Area, c.Text);
            return image;
        };
        EXPECT_EQ(draw(false), draw(true)) << c.Text << " at " << c.PixelSize << " px";
    }
}

// The display and the status line draw their text line by line from the baselines: the pixels
// are those of the application's style.
TEST(PlainTextStyleTest, DrawsWhatTheStyleDraws) {
    struct Case {
        int PixelSize;
        bool Bold;
        QRect Area;
        int Flags;
        const char *Text;
    };
    // The flags a label passes for its alignment.
    const int top = Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignTop | Qt::TextForceLeftToRight | Qt::TextExpandTabs;
    const int centre =
        Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter | Qt::TextForceLeftToRight | Qt::TextExpandTabs;
    // Covers both line endings, text cut at the bottom and right, a trailing line feed and an
    // empty line. Two 13 px lines do not fit a box 20 px high, which tests centring when the text
    // is taller than its box.
    const Case cases[] = {
        {27, true, QRect(2, 2, 700, 200), top, "  STOP    12.5 gr\r\n   NET 519 gr\r\n#Container : 4\r\nDuration : 12"},
        {27, true, QRect(2, 2, 700, 200), top, "one line"},
        {27, true, QRect(2, 2, 300, 50), top, "cut at the bottom\r\nsecond\r\nthird"},
        {27, true, QRect(2, 2, 120, 200), top, "cut at the right edge of the box"},
        {13, false, QRect(0, 0, 556, 14), centre, "Code : #1;2;3;0;519;12;0;1;NET; [valid]"},
        {13, false, QRect(0, 0, 556, 20), centre, "two\nlines centred"},
        {13, false, QRect(0, 3, 556, 21), centre, "a final line feed\n"},
        {13, false, QRect(0, 0, 556, 21), centre, "empty\n\nline between"},
        {13, false, QRect(0, 0, 556, 21), centre, "a tab\there"},           // drawn by the style
        {13, false, QRect(0, 0, 556, 21), Qt::AlignRight, "right-aligned"}, // drawn by the style
    };
    PlainTextStyle fast;
    for (const Case &c : cases) {
        QFont font = QApplication::font();
        font.setPixelSize(c.PixelSize);
        font.setBold(c.Bold);
        font.setStyleStrategy(QFont::PreferNoShaping);
        QPalette palette;
        // A colour other than black, so drawing that ignored the palette's role would not match.
        palette.setColor(QPalette::WindowText, QColor(20, 40, 160));
        auto draw = [&](const QStyle *style) {
            QImage image(720, 220, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setFont(font);
            style->drawItemText(&painter, c.Area, c.Flags, palette, true, QString::fromUtf8(c.Text),
                                QPalette::WindowText);
            return image;
        };
        EXPECT_EQ(draw(&fast), draw(QApplication::style())) << c.Text;
    }
}

// The window's display and status line take the line-by-line drawing, and look as the
// application's style draws them.
TEST_F(ConsoleTest, DisplayAndStatusLineTakeThePlainDrawing) {
    Create();
    Main->show();
    for (const char *name : {"LabelScreen", "StatusPanel1"}) {
        auto *label = Child<QLabel>(Main.get(), name);
        auto *style = qobject_cast<PlainTextStyle *>(label->style());
        // A label left with another style gives null here, and the test must stop before using it.
        ASSERT_NE(style, nullptr) << name;
        label->setText(QStringLiteral("  STOP    12.5 gr\r\n   NET 519 gr"));
        // Equal pixels cannot tell which path drew the text, since text handed on to the style
        // looks the same. The counter has to rise during the grab to prove the line-by-line path
        // ran.
        const long before = style->PlainDraws();
        const QImage fast = label->grab().toImage();
        EXPECT_GT(style->PlainDraws(), before) << name;
        label->setStyle(QApplication::style());
        EXPECT_EQ(fast, label->grab().toImage()) << name;
        // Puts the label's own style back; setStyle takes no ownership, so the pointer is still
        // valid after the swap.
        label->setStyle(style);
    }
}
