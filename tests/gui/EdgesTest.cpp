/*
 * Drives the program's windows at their limits: narrow and wide layouts, settings files that
 * cannot be read or written, a line that stops taking bytes, batched table updates and the drawing
 * of the graph. Most tests build the windows with the fixture's Create, act through the real
 * widgets and read the result back from labels, tables, pixels or the collected Messages. In the
 * link tests frames enter through the pseudo-terminal and come out on the status bar and in the
 * table, while key presses go the other way and are read back as bytes. A settings file has to be
 * in place before the windows are created, and a loop has to destroy its windows before it creates
 * the next ones.
 */
#include "tests/gui/ConsoleFixture.h"
#include "tests/support/WindowProbe.h"

#include "core/KeyButtons.h"
#include "ui/Program.h"

#include <algorithm>
#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QGroupBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWindow>

#include "ui/Chart.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace brimora;

namespace {

// Child widgets report positions relative to their parents, so rectangles of controls in different
// panels can only be compared once both are mapped to the window they share.
QRect InWindow(QWidget *w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

} // namespace

// --- the settings panel fits the window ----------------------------------------------------------

TEST_F(ConsoleTest, UnfoldedSettingsPanelFitsEveryWindowWidth) {
    // Unfolding needs 800 - 34 + 750 = 1516 pixels, so the three smaller widths grow to 1516 when
    // unfolded and 1920 stays as it is. Folded, every width stays as set.
    for (const int width : {800, 1024, 1264, 1920}) {
        for (const bool unfolded : {false, true}) {
            const std::string name = std::to_string(width) + (unfolded ? " unfolded" : " folded");
            Create();
            Main->resize(width, 600);
            QPushButton *toggle = Button("BitBtnToggleSettings");
            // Both cases pass through the folded state, so the unfolded one also covers folding
            // and opening again.
            toggle->click(); // folded, "<<"
            if (unfolded)
                toggle->click(); // unfolded, ">>"
            QCoreApplication::processEvents();
            // Unfolded, a narrower window widens to leave the display and keys their folded
            // design width (800 less the folded 34) beside the 750 of the settings.
            ASSERT_EQ(Main->width(), unfolded ? std::max(width, 800 - 34 + 750) : width) << name;
            QWidget *panel = M<QWidget>("PanelTopRight");
            EXPECT_EQ(panel->width(), unfolded ? 750 : 34) << name;
            const QRect window = Main->rect();
            // The controls are looked up recursively, so those nested in group boxes are checked
            // too. Controls hidden by the fold are skipped, since their places do not matter while
            // nobody sees them.
            for (QWidget *control : panel->findChildren<QWidget *>()) {
                if (!control->isVisibleTo(Main.get()))
                    continue;
                EXPECT_TRUE(window.contains(InWindow(control)))
                    << name << ": " << control->objectName().toStdString() << " lies outside the window";
            }
            // The fold button keeps to the panel's right edge.
            EXPECT_LE(InWindow(panel).right() - InWindow(toggle).right(), 2) << name;
            const QRect keys[] = {InWindow(Button("BitBtnStartStop")), InWindow(Button("BitBtnMenu")),
                                  InWindow(Button("BitBtnSet"))};
            // Compares each pair of keys once: 0 with 1, 0 with 2 and 1 with 2.
            for (int i = 0; i < 3; ++i) {
                EXPECT_FALSE(keys[i].intersects(InWindow(panel))) << name << ": key " << i << " under the settings";
                for (int j = i + 1; j < 3; ++j)
                    EXPECT_FALSE(keys[i].intersects(keys[j])) << name << ": keys " << i << " and " << j << " overlap";
            }
            // These cases leave at least 1170 pixels beside the panel: 1920 - 750 = 1170 unfolded,
            // 1264 - 34 = 1230 folded. With less room the keys may shrink or move closer, so only
            // the overlap checks above apply there.
            if (width >= 1920 || (width >= 1264 && !unfolded)) {
                // The design places where there is room: 180 wide, 28 apart, from the left.
                EXPECT_EQ(keys[0].width(), 180) << name << ": the design size where there is room";
                // QRect::right() is the last pixel inside the rectangle, hence the - 1. A key at 0
                // that is 180 wide ends at 179, and with the next one at 208 the gap is 208 - 179
                // - 1 = 28.
                EXPECT_EQ(keys[1].left() - keys[0].right() - 1, 28) << name;
                EXPECT_EQ(keys[2].left() - keys[1].right() - 1, 28) << name;
                EXPECT_LE(keys[0].left() - InWindow(M<QWidget>("PanelTopLeft")).left(), 8) << name;
                for (const char *bar : {"ButtonConnectDisconnect", "ButtonShowGraph", "BitBtnHold"})
                    EXPECT_EQ(Button(bar)->width(), 200) << name << ": " << bar;
            }
            // Create assigns Main first, and deleting the old main window would delete its child
            // windows while their own pointers still hold them. DestroyWindows lets the children
            // go first, so it must run before the next pass.
            DestroyWindows();
        }
    }
}

// Every caption of the unfolded settings panel is whole, and the port field shows a whole device
// name, at the widths where the panel is open beside the keys.
TEST_F(ConsoleTest, SettingsCaptionsAndThePortAreReadable) {
    for (const int width : {1264, 1920}) {
        const std::string name = std::to_string(width);
        Create();
        Main->resize(width, 600);
        Button("BitBtnToggleSettings")->click();
        Button("BitBtnToggleSettings")->click(); // unfolded
        QCoreApplication::processEvents();
        QWidget *settings = M<QWidget>("GroupBoxSettings");
        ASSERT_TRUE(settings->isVisible()) << name;
        // Only labels and buttons, check boxes among them, yield a caption. Any other control
        // leaves it empty and is passed over.
        for (QWidget *control : settings->findChildren<QWidget *>()) {
            if (!control->isVisible())
                continue;
            QString caption;
            if (auto *label = qobject_cast<QLabel *>(control))
                caption = label->text();
            else if (auto *box = qobject_cast<QAbstractButton *>(control))
                caption = box->text();
            if (caption.isEmpty())
                continue;
            // A push button's frame may be tighter than its hint; its text must still fit.
            const int needed = qobject_cast<QPushButton *>(control)
                                   ? control->fontMetrics().horizontalAdvance(caption) + 4
                                   : control->sizeHint().width();
            EXPECT_GE(control->width(), needed) << name << ": " << control->objectName().toStdString() << " is cut";
        }
        // The inner line edit is measured, not the combo box, because the drop-down arrow takes
        // part of the box's width and the name has only the rest.
        auto *port = M<QComboBox>("EditPort");
        const QFontMetrics metrics = port->fontMetrics();
        for (const char *device : {"/dev/ttyUSB0", "COM10"})
            EXPECT_GE(port->lineEdit()->width(), metrics.horizontalAdvance(QString::fromLatin1(device)))
                << name << device;
        DestroyWindows();
    }
}

// The stored caption and width describe an unfolded panel, so it has to come up 750 wide without a
// click. The settings group is nevertheless expected to be hidden at that point, and the fold
// button must already sit at the right edge.
TEST_F(ConsoleTest, FoldButtonStaysAtTheRightAfterAStartUnfolded) {
    WriteText(Dir() + "/Settings.ini", "[Form]\r\nWidth=1264\r\nSettingsCaption=\">>\"\r\nSettingsWidth=750\r\n");
    Create();
    QCoreApplication::processEvents();
    QWidget *panel = M<QWidget>("PanelTopRight");
    ASSERT_EQ(panel->width(), 750);
    EXPECT_FALSE(M<QGroupBox>("GroupBoxSettings")->isVisible());
    EXPECT_LE(InWindow(panel).right() - InWindow(Button("BitBtnToggleSettings")).right(), 2);
}

// --- ending the program --------------------------------------------------------------------------

TEST_F(ConsoleTest, ClosingTheMainWindowEndsTheProgramWithTheGraphWindowOpen) {
    for (const bool writable : {true, false}) {
        const std::string name = writable ? "writable settings file" : "settings file that cannot be written";
        // Messages are counted for each pass, so those of the writable pass must not reach the
        // second one.
        Messages.clear();
        const QString work = Dir() + (writable ? "/writable" : "/gone");
        // Each pass gets a working folder of its own, because Settings.ini is looked for there and
        // the second pass deletes its folder while the program runs.
        QDir().mkpath(work);
        QDir::setCurrent(work);
        CloseWithoutSaving = true;
        bool timedOut = false;
        int graphShown = 0;
        // Declared outside the callback so that it outlives it: the timer has to be alive while
        // the program's event loop runs, after the callback has returned.
        QTimer failsafe;
        failsafe.setSingleShot(true);
        const int code = RunProgram([&](TFormMain &main, TFormGraph &graph, TFormAbout &about) {
            graph.show();
            graphShown = graph.isVisible();
            about.show();
            if (!writable)
                QDir(work).removeRecursively(); // the save at close fails
            // Queued instead of called directly, so the close happens from the event loop, as it
            // does when an operator closes the window.
            QTimer::singleShot(0, &main, [&main] { main.close(); });
            // Turns a program that does not end into a failed check after 5 seconds instead of a
            // test that hangs. The other windows are hidden and the loop is left with code 3,
            // which also fails the check for 0.
            QObject::connect(&failsafe, &QTimer::timeout, [&] {
                timedOut = true;
                graph.Dismiss();
                about.hide();
                QCoreApplication::exit(3);
            });
            failsafe.start(5000);
        });
        EXPECT_FALSE(timedOut) << name << ": the program did not end";
        EXPECT_EQ(code, 0) << name;
        EXPECT_EQ(graphShown, 1) << name;
        if (writable) {
            const QByteArray saved = ReadText(work + "/Settings.ini");
            EXPECT_TRUE(saved.contains("[Form]")) << name;
            EXPECT_FALSE(saved.contains("[FormGraph]")) << name << ": the graph window's close handler ran";
            EXPECT_TRUE(Messages.isEmpty()) << name << ": " << Messages.join("|").toStdString();
        } else {
            // One question, the main window's; the graph window asks nothing and holds nothing open.
            EXPECT_EQ(Messages.size(), 1) << name << ": " << Messages.join("|").toStdString();
        }
    }
}

// --- the settings file is never lost -------------------------------------------------------------

TEST_F(ConsoleTest, UnreadableSettingsFileIsReportedOnceAndNotSavedOver) {
    // A folder in the file's place cannot be read, whoever runs the test.
    QDir().mkdir(Dir() + "/Settings.ini");
    // The file inside shows at the end that the folder was neither replaced nor emptied. It also
    // keeps the folder from being removed or renamed over as an empty one could be.
    WriteText(Dir() + "/Settings.ini/inside", "kept");
    Create();
    ASSERT_EQ(Messages.size(), 1) << Messages.join("|").toStdString();
    EXPECT_TRUE(Messages[0].contains("could not be read")) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].contains("not a regular file")) << Messages[0].toStdString();
    EXPECT_EQ(Main->width(), 800) << "the defaults";

    // Both windows try to save when they close, and each attempt must be reported without keeping
    // its window open. With the message from the start that makes three, the graph window's before
    // the main window's.
    Graph->show();
    EXPECT_TRUE(Graph->close());
    EXPECT_FALSE(Graph->isVisible());
    EXPECT_TRUE(Main->close()) << "the window still closes";
    EXPECT_EQ(probe::LinkState(*Main), LinkStop);
    ASSERT_EQ(Messages.size(), 3) << Messages.join("|").toStdString();
    EXPECT_TRUE(Messages[1].contains("were not saved")) << Messages[1].toStdString();
    EXPECT_TRUE(Messages[2].contains("were not saved")) << Messages[2].toStdString();
    EXPECT_TRUE(QFileInfo(Dir() + "/Settings.ini").isDir());
    EXPECT_EQ(ReadText(Dir() + "/Settings.ini/inside"), "kept");
}

// --- a machine that stops taking bytes -----------------------------------------------------------

TEST_F(ConsoleTest, KeyThatCannotBeWrittenLeavesTheLinkUp) {
    Connect();
    // The machine's input flow is stopped: the program's writes to the line cannot complete.
    const int line = ::open(Machine->SlavePath().c_str(), O_RDWR | O_NOCTTY);
    // tcflow acts on the terminal and not on a single descriptor, so stopping output through this
    // second opening also holds up what the program writes through its own.
    ASSERT_GE(line, 0);
    ASSERT_EQ(tcflow(line, TCOOFF), 0);
    Button("BitBtnStartStop")->click();
    ASSERT_TRUE(WaitUntil([&] { return Status().startsWith("Status : KEY NOT SENT ("); })) << Status().toStdString();
    // The link is looked at a little after the message, so that a disconnect following late from
    // the failed write would be noticed.
    Pump(50);
    EXPECT_TRUE(probe::PortOpen(*Main));
    EXPECT_EQ(probe::LinkState(*Main), LinkReceiving);
    EXPECT_EQ(Button("ButtonConnectDisconnect")->text(), "Disconnect");

    // Output has to flow again before the next key is pressed, or that key would fail in the same
    // way.
    ASSERT_EQ(tcflow(line, TCOON), 0);
    ::close(line);
    Button("BitBtnMenu")->click();
    ASSERT_TRUE(WaitUntil([&] { return Status() == "Status : CONNECTED"; })) << Status().toStdString();
    // Received takes one byte at most. A late Start/Stop sent ahead of Menu would fail here, and
    // one sent behind it would be read by a later check.
    EXPECT_EQ(Received(1, 2000), std::string(1, KeyMenu));
    // The next key is the next byte on the line: the one that was not sent never follows.
    Button("BitBtnStartStop")->click();
    EXPECT_EQ(Received(1, 2000), std::string(1, KeyStartStop)) << "the key that was not sent is not sent later";
    FrameFields f;
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }));
    Disconnect();
    EXPECT_EQ(Status(), "Status : DISCONNECTED");
}

// --- smaller differences -------------------------------------------------------------------------

TEST_F(ConsoleTest, WindowTitlesAreExactlyTheWindowsOwn) {
    PrepareApplication();
    Create();
    // windowHandle() is null until a widget has its native window, which showing it creates.
    // Create has already shown the main window.
    Graph->show();
    About->show();
    QCoreApplication::processEvents();
    // The graph window's native title is compared with the widget's own title, the other two with
    // fixed text.
    const std::pair<QWidget *, QString> windows[] = {
        {Main.get(), "Brimora Data logger - Made By Varnholt Quillan"},
        {Graph.get(), Graph->windowTitle()},
        {About.get(), "About"},
    };
    for (const auto &[window, title] : windows) {
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->title(), title);
    }
    EXPECT_EQ(QCoreApplication::applicationName(), "Brimora-Data-logger");
}

// Top and Left are valid numbers, yet the window is expected at (10, 384) and not at (60, 50): a
// width that does not convert keeps the stored position from being applied as well. Exactly one
// message tells of it.
TEST_F(ConsoleTest, DesignPositionStaysWhenTheWidthDoesNotConvert) {
    WriteText(Dir() + "/Settings.ini", "[Form]\r\nWidth=abc\r\nTop=50\r\nLeft=60\r\n");
    Create();
    EXPECT_EQ(Main->pos(), QPoint(10, 384));
    EXPECT_EQ(Messages, QStringList({"\"abc\" is an invalid integer"}));
}

TEST_F(ConsoleTest, AboutMemoOpensAtItsFirstLine) {
    Create();
    About->show();
    QCoreApplication::processEvents();
    auto *memo = Child<QPlainTextEdit>(About.get(), "MemoInfo");
    EXPECT_EQ(memo->verticalScrollBar()->value(), 0);
    EXPECT_EQ(memo->cursorForPosition(QPoint(0, 0)).blockNumber(), 0);
    // value(10) is the eleventh line. If the memo had fewer lines it would give an empty string,
    // so the comparison fails instead of reading out of range.
    EXPECT_EQ(memo->toPlainText().split('\n').value(10), "Icons -> doc.qt.io/qt-6/qstyle.html");
}

TEST_F(ConsoleTest, LogTableIsAPlainReportView) {
    Create();
    auto *table = M<QTableView>("ListViewLog");
    EXPECT_FALSE(table->showGrid());
    EXPECT_FALSE(table->alternatingRowColors());
    EXPECT_EQ(table->selectionBehavior(), QAbstractItemView::SelectItems);
}

// The book holds the rows and the model tells the view about them only in Publish and FollowSaves.
// Between a change to the book and one of these calls the two differ, and the view must still see
// a consistent model.
TEST_F(ConsoleTest, LogTableModelKeepsItsContractWithTheView) {
    LogBook book;
    LogTableModel model(book);
    // Attached before the first change, so that it watches every insertion and removal. In Fatal
    // mode a breach of the model rules ends the test program at once.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView view;
    view.setModel(&model);
    view.resize(600, 400);
    view.show();
    LogRow row;
    for (size_t i = 0; i < row.size(); ++i)
        row[i] = "cell " + std::to_string(i);
    for (int i = 0; i < 3; ++i)
        book.Append(row, "a.csv");
    EXPECT_EQ(view.model()->rowCount(), 0) << "rows are shown in batches";
    // The result says whether there was anything new to show: true for the three waiting rows,
    // false when called again with nothing added.
    EXPECT_TRUE(model.Publish());
    EXPECT_FALSE(model.Publish());
    QCoreApplication::processEvents();
    EXPECT_EQ(view.model()->rowCount(), 3);
    EXPECT_EQ(view.verticalHeader()->count(), 3);
    EXPECT_TRUE(view.visualRect(model.index(2, 9)).isValid()) << "the view shows the last row";
    EXPECT_EQ(model.index(1, 9).data().toString(), "cell 9");
    book.DropFront(2); // saved: they leave from the top
    book.Append(row, "a.csv");
    // Takes over the removals only. Of three rows two are dropped and one is appended, so the view
    // goes from 3 to 1 here and reaches 2 only with the next Publish.
    model.FollowSaves();
    EXPECT_EQ(view.verticalHeader()->count(), 1);
    EXPECT_TRUE(model.Publish());
    EXPECT_EQ(view.verticalHeader()->count(), 2);
    book.DropFront(book.Count());
    model.Publish();
    EXPECT_EQ(view.verticalHeader()->count(), 0);

    // The last saved rows kept in view: they stay where they were, greyed, the oldest leaving from
    // the top, and rows saved before they were shown join them at the bottom.
    auto rowOf = [](int n) {
        LogRow r;
        r.fill("x");
        r[1] = std::to_string(n);
        return r;
    };
    // Writes the table as one line of text, with an "s" after each row marked as saved, so order,
    // number and marking are checked in one comparison.
    auto shown = [&] {
        std::string text;
        for (int i = 0; i < model.rowCount(); ++i)
            text += model.index(i, 1).data().toString().toStdString() +
                    (model.index(i, 1).data(LogTableModel::SavedRole).toBool() ? "s " : " ");
        return text;
    };
    book.KeepSaved(3);
    for (int n = 1; n <= 4; ++n)
        book.Append(rowOf(n), "a.csv");
    model.Publish();
    EXPECT_EQ(shown(), "1 2 3 4 ");
    book.DropFront(2);
    model.Publish();
    EXPECT_EQ(shown(), "1s 2s 3 4 ");
    for (int n = 5; n <= 7; ++n)
        book.Append(rowOf(n), "a.csv");
    // Saves rows 3 to 6. With three kept, 4, 5 and 6 stay greyed and 1 to 3 leave, while 7 is
    // still unsaved. Rows 5 and 6 were saved before any Publish had shown them.
    book.DropFront(4);
    // The model still counts its old four rows here, and the first of them is row 1, which the
    // book has let go. A view painting at this moment must get an empty cell, not another row's
    // text.
    EXPECT_EQ(model.index(0, 1).data().toString(), "") << "no longer kept, not yet followed";
    model.Publish();
    EXPECT_EQ(shown(), "4s 5s 6s 7 ");
    EXPECT_EQ(view.verticalHeader()->count(), 4);
    // Keeping none drops the greyed rows at the next Publish and leaves only the unsaved row 7.
    book.KeepSaved(0);
    model.Publish();
    EXPECT_EQ(shown(), "7 ");
}

// Through the real refresh: the test never calls RefreshView, it waits for the screen.
TEST_F(ConsoleTest, ScreenFollowsTheLineThroughTheTimedRefresh) {
    Connect();
    auto *label = M<QLabel>("LabelScreen");
    auto *code = M<QLabel>("StatusPanel1");
    auto *table = M<QTableView>("ListViewLog");
    FrameFields f;
    for (int i = 1; i <= 5; ++i) {
        f.Container = i;
        Send(f.Line()); // quicker than the refresh pace: the later ones wait for the timer
    }
    // After the loop the frame still carries container 5, so this is the text of the last frame
    // sent. Earlier frames may be skipped on the status bar, but all five must reach the table.
    const QString last = QString::fromStdString("Code : " + f.Line() + " [valid]");
    ASSERT_TRUE(WaitUntil([&] { return code->text() == last; }, 3000)) << code->text().toStdString();
    EXPECT_FALSE(label->text().isEmpty());
    ASSERT_TRUE(WaitUntil([&] { return table->verticalHeader()->count() == 5; }, 3000));
    EXPECT_EQ(table->model()->index(4, 1).data().toString(), "5");
    Disconnect();
}

TEST_F(ConsoleTest, ClearResetsTheAxes) {
    Create();
    auto *chart = Child<QCustomPlot>(Graph.get(), "Chart");
    // Copies of the ranges before any point is added, to compare with after the clear.
    const QCPRange x = chart->xAxis->range(), y = chart->yAxis->range();
    DeviceStatus s;
    for (int i = 0; i < 50; ++i) {
        // The weights climb from 1000 to 1000 + 37 * 49 = 2813.
        s.Weight = 1000 + 37 * i;
        Graph->AddGraphPoint(s);
    }
    Graph->RedrawNow();
    // Without this the test would prove nothing: had the points not moved the axis, the comparison
    // after the clear would hold even if the button did nothing.
    ASSERT_NE(chart->yAxis->range(), y);
    Child<QPushButton>(Graph.get(), "ButtonClearGraph")->click();
    EXPECT_EQ(chart->xAxis->range(), x);
    EXPECT_EQ(chart->yAxis->range(), y);
}

// The line is at least two pixels wide, without gaps, on rising, falling and flat stretches.
TEST_F(ConsoleTest, GraphLineIsTwoPixelsWideOnEverySlope) {
    struct LineCase {
        const char *Name;
        std::vector<int> Points;
        bool Flat;
    };
    // The flat case begins at -10 and ends at 10 to give the weight axis some height. The run of
    // equal weights between them is the stretch that gets measured.
    const LineCase cases[] = {
        {"rising", {0, 1000}, false},
        {"falling", {1000, 0}, false},
        {"flat", {-10, 0, 0, 0, 0, 0, 10}, true},
    };
    for (const LineCase &c : cases) {
        Create();
        Graph->resize(600, 1100); // a steep line: every row crosses it once
        Graph->show();
        DeviceStatus s;
        for (int y : c.Points) {
            s.Weight = y;
            Graph->AddGraphPoint(s);
        }
        Graph->RedrawNow();
        auto *chart = Child<QCustomPlot>(Graph.get(), "Chart");
        // Rendered at the chart's own size, so the coordinates of the axis rectangle are also
        // pixel coordinates in the image.
        const QImage image = chart->toPixmap(chart->width(), chart->height()).toImage();
        const QRect area = chart->axisRect()->rect();
        // Only pure blue counts. Edge pixels blended with the background do not, so the measured
        // width is that of the solid line.
        auto blue = [&](int x, int y) { return image.pixelColor(x, y) == QColor(0, 0, 255); };
        // Along the line (rows of a steep line, columns of a flat one), away from its ends.
        const bool byRow = !c.Flat;
        // A steep line is scanned over the middle three fifths of the rows, a flat one over the
        // middle fifth of the columns. With a plot 1000 high and 500 wide, starting at 0, that is
        // rows 200 to 799 or columns 200 to 299.
        const int from = byRow ? area.top() + area.height() / 5 : area.left() + area.width() * 2 / 5;
        const int to = byRow ? area.bottom() - area.height() / 5 : area.right() - area.width() * 2 / 5;
        int checked = 0;
        for (int along = from; along <= to; ++along) {
            int runs = 0, longest = 0, current = 0;
            const int across = byRow ? area.width() : area.height();
            for (int k = 0; k < across; ++k) {
                const bool on = byRow ? blue(area.left() + k, along) : blue(along, area.top() + k);
                if (on) {
                    // A new run starts at the first blue pixel after one that is not blue. The
                    // sequence off, on, on, off, on gives two runs with a longest of 2.
                    if (current++ == 0)
                        ++runs;
                    longest = std::max(longest, current);
                } else {
                    current = 0;
                }
            }
            // No run means the line is missing at this place, and more than one means it is split
            // across.
            ASSERT_EQ(runs, 1) << c.Name << " at " << along << ": the line has a gap or is missing";
            ASSERT_GE(longest, 2) << c.Name << " at " << along << ": one pixel wide";
            ++checked;
        }
        // Guards against a plot area so small that the loop above checks next to nothing and
        // passes.
        EXPECT_GT(checked, 50) << c.Name;
        DestroyWindows();
    }
}
