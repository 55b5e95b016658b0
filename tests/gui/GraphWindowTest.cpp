#include "tests/gui/ConsoleFixture.h"

#include "ui/Chart.h"
#include <QDateTime>

#include <QtEndian>
#include <climits>
#include <random>

using namespace brimora;

namespace {

DeviceStatus Tared(int32_t weight, int32_t tare) {
    DeviceStatus s;
    s.Weight = weight;
    s.Tare = tare;
    return s;
}

} // namespace

class GraphTest : public ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        Create();
    }
    QSpinBox *Maximum() { return Child<QSpinBox>(Graph.get(), "SpinEditMaxXValues"); }
    void Add(int n) {
        for (int i = 0; i < n; ++i)
            Graph->AddGraphPoint(Tared(1000 + i, 0));
    }
};

TEST_F(GraphTest, PointsAndTrimming) {
    Graph->AddGraphPoint(Tared(1000, 1200));
    EXPECT_EQ(Graph->PointCount(), 1);
    EXPECT_EQ(Graph->FirstX(), 1);
    EXPECT_EQ(Graph->LastY(), -200);

    Maximum()->setValue(100);
    Add(100);
    EXPECT_EQ(Graph->PointCount(), 100);
    EXPECT_EQ(Graph->FirstX(), 2);
    EXPECT_EQ(Graph->LastX(), 101);

    // Lowering the maximum removes one old point per new point only.
    Maximum()->setValue(10);
    Add(1);
    EXPECT_EQ(Graph->PointCount(), 100);
    EXPECT_EQ(Graph->FirstX(), 3);

    Child<QPushButton>(Graph.get(), "ButtonClearGraph")->click();
    EXPECT_EQ(Graph->PointCount(), 0);
    EXPECT_EQ(Graph->StatusText(), "Graph status : Cleared.");
    Add(10);
    EXPECT_EQ(Graph->FirstX(), 1);
    Maximum()->setValue(50);
    Add(40);
    EXPECT_EQ(Graph->PointCount(), 50);
    Add(1);
    EXPECT_EQ(Graph->PointCount(), 50);
    EXPECT_EQ(Graph->LastX(), 51);
}

TEST_F(GraphTest, SaveBitmap) {
    Graph->show();
    Add(20);
    M<QLineEdit>("EditOutputPath")->setText(Dir()); // no trailing separator: one is added
    QPushButton *save = Child<QPushButton>(Graph.get(), "ButtonSaveBMP");
    save->click();
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    const QStringList files = QDir(Dir()).entryList({"*.bmp"});
    ASSERT_EQ(files.size(), 1);
    const QString stamp = files[0].left(19);
    EXPECT_TRUE(files[0].endsWith("-gr.bmp")) << files[0].toStdString();
    EXPECT_EQ(Graph->StatusText(), "Graph status : " + stamp + " photo saved.");

    QFile file(QDir(Dir()).filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.read(26);
    EXPECT_EQ(header.left(2), "BM");
    QWidget *chart = Child<QWidget>(Graph.get(), "Chart");
    EXPECT_EQ(qFromLittleEndian<qint32>(header.constData() + 18), chart->width());
    EXPECT_EQ(std::abs(qFromLittleEndian<qint32>(header.constData() + 22)), chart->height());

    // The unit comes from the check box as it is now.
    M<QCheckBox>("CheckBoxUseDgOrGr")->setChecked(true);
    save->click();
    EXPECT_FALSE(QDir(Dir()).entryList({"*-dg.bmp"}).isEmpty());

    // A missing directory: the error is shown, the status stays.
    const QString before = Graph->StatusText();
    M<QLineEdit>("EditOutputPath")->setText(Dir() + "/missing/");
    save->click();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("missing")) << Messages[0].toStdString();
    EXPECT_EQ(Graph->StatusText(), before);
}

TEST_F(GraphTest, SaveBitmapOverwritesAFileOfTheSameSecond) {
    Graph->show();
    Add(5);
    M<QLineEdit>("EditOutputPath")->setText(Dir() + "/");
    // Files already named for this second and the next ones, as an earlier save would have left them.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        names << now.addSecs(i).toString("yyyy-MM-dd-hh-mm-ss") + "-gr.bmp";
        QFile f(QDir(Dir()).filePath(names.back()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old content");
    }
    Child<QPushButton>(Graph.get(), "ButtonSaveBMP")->click();
    Child<QPushButton>(Graph.get(), "ButtonSaveBMP")->click();
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join("|").toStdString();
    EXPECT_EQ(QDir(Dir()).entryList({"*.bmp"}).size(), 3) << "no new name, the same file again";
    int overwritten = 0;
    for (const QString &name : names) {
        QFile f(QDir(Dir()).filePath(name));
        f.open(QIODevice::ReadOnly);
        overwritten += f.read(2) == "BM";
    }
    EXPECT_GE(overwritten, 1);
}

TEST_F(GraphTest, SettingsToggle) {
    QPushButton *toggle = Child<QPushButton>(Graph.get(), "BitBtnToggleSettings");
    QWidget *panel = Child<QWidget>(Graph.get(), "PanelSettings");
    // Without a settings file the panel starts 0 high with the caption "Hide settings".
    EXPECT_EQ(toggle->text(), "Hide settings");
    toggle->click();
    EXPECT_EQ(toggle->text(), "Show settings");
    EXPECT_EQ(panel->minimumHeight(), 0);
    EXPECT_EQ(Graph->minimumHeight(), 170);
    Graph->resize(Graph->width(), 200);
    toggle->click();
    EXPECT_EQ(toggle->text(), "Hide settings");
    EXPECT_EQ(panel->minimumHeight(), 70);
    EXPECT_EQ(Graph->minimumHeight(), 240);
    EXPECT_EQ(Graph->height(), 240);
    toggle->setText("anything");
    toggle->click();
    EXPECT_EQ(toggle->text(), "Show settings");
}

TEST_F(GraphTest, GraphFollowsTheLineAndShowGraphRaisesTheWindow) {
    Connect();
    Button("ButtonShowGraph")->click();
    EXPECT_TRUE(Graph->isVisible());
    FrameFields f;
    f.Weight = 1000;
    f.Tare = 1200;
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Graph->PointCount() == 1; }));
    EXPECT_EQ(Graph->LastY(), -200);
    Graph->close();
    EXPECT_FALSE(Graph->isVisible());
    EXPECT_TRUE(QFile::exists(Dir() + "/Settings.ini")) << "closing the graph saves its settings";
    Send(f.Line());
    ASSERT_TRUE(WaitUntil([&] { return Graph->PointCount() == 2; })) << "points go on while hidden";
    Disconnect();
}

// The chart is handed only what its pixels can show; the picture is the one of the full line:
// in every pixel column the line reaches as high and as low as when every point is drawn.
TEST_F(GraphTest, ReducedLineDrawsWhatTheFullLineDraws) {
    Maximum()->setValue(100000);
    Graph->resize(700, 500);
    Graph->show();
    std::mt19937 random(4);
    std::normal_distribution<double> step(0, 25);
    double y = 5000;
    for (int i = 0; i < 30000; ++i) {
        y += step(random);
        Graph->AddGraphPoint(Tared(int32_t(y), 0));
    }
    Graph->RedrawNow();
    auto *chart = Child<QCustomPlot>(Graph.get(), "Chart");
    QCPGraph *line = chart->graph(0);
    EXPECT_LE(line->data()->size(), 4 * chart->axisRect()->width() + 8) << "only what the pixels show";
    const QImage reduced = chart->toPixmap(chart->width(), chart->height()).toImage();

    // Every point, into the same chart with the same axes.
    QVector<QCPGraphData> all;
    for (int i = 0; i < Graph->PointCount(); ++i)
        all.append(QCPGraphData(Graph->FirstX() + i, 0));
    std::mt19937 again(4);
    double z = 5000;
    for (QCPGraphData &point : all)
        point.value = double(int32_t(z += step(again)));
    line->data()->set(all, true);
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const QImage full = chart->toPixmap(chart->width(), chart->height()).toImage();

    const QRect area = chart->axisRect()->rect();
    auto extent = [&](const QImage &image, int x) {
        int top = -1, bottom = -1;
        for (int yy = area.top(); yy <= area.bottom(); ++yy)
            if (image.pixelColor(x, yy) == QColor(0, 0, 255)) {
                if (top < 0)
                    top = yy;
                bottom = yy;
            }
        return std::make_pair(top, bottom);
    };
    // Where a point falls on a column's edge the two drawings may round it to either neighbour:
    // each picture's column must lie within the other's span of that column and its neighbours.
    auto span = [&](const QImage &image, int x) {
        int top = INT_MAX, bottom = -1;
        for (int n = x - 1; n <= x + 1; ++n) {
            const auto e = extent(image, n);
            if (e.first >= 0) {
                top = std::min(top, e.first);
                bottom = std::max(bottom, e.second);
            }
        }
        return std::make_pair(top, bottom);
    };
    int compared = 0;
    for (int x = area.left() + 3; x < area.right() - 3; ++x) {
        for (const auto &[one, other] : {std::make_pair(&reduced, &full), std::make_pair(&full, &reduced)}) {
            const auto e = extent(*one, x);
            if (e.first < 0)
                continue;
            const auto s = span(*other, x);
            EXPECT_GE(e.first, s.first - 1) << "top of column " << x;
            EXPECT_LE(e.second, s.second + 1) << "bottom of column " << x;
        }
        ++compared;
    }
    EXPECT_GT(compared, area.width() / 2);
    Graph->RedrawNow();
}

// The window shows the chart from one opaque image: what is on screen is what a saved picture
// holds, after each redraw and after a resize.
TEST_F(GraphTest, ShownChartIsTheSavedPicture) {
    Graph->resize(700, 500);
    Graph->show();
    auto *chart = Child<QCustomPlot>(Graph.get(), "Chart");
    // A saved picture draws the axis labels afresh; the window draws them from a cache.
    chart->setPlottingHint(QCP::phCacheLabels, false);
    auto same = [&](const char *when) {
        const QImage shown = chart->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage saved =
            chart->toPixmap(chart->width(), chart->height()).toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, saved) << when;
    };
    for (int i = 0; i < 300; ++i)
        Graph->AddGraphPoint(Tared(int32_t(1000 + (i * 37) % 500), 0));
    Graph->RedrawNow();
    same("after a redraw");
    Graph->resize(900, 650);
    QCoreApplication::processEvents();
    Graph->RedrawNow();
    same("after a resize");
    Child<QPushButton>(Graph.get(), "ButtonClearGraph")->click();
    same("after a clear");
}
