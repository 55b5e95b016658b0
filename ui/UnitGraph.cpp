#include "ui/UnitGraph.h"

#include "core/FileWrite.h"
#include "ui_UnitGraph.h"

#include "core/CsvLog.h"
#include "core/IniFile.h"
#include "core/LogRow.h"
#include "ui/Dialogs.h"
#include "process/Translations.h"
#include "ui/UiHelpers.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLabel>
#include <QTimer>

#include "ui/Chart.h"

namespace brimora {

namespace {

// The toggle's two captions: shown translated, always written to the settings file in English.
const char *const ShowSettings = QT_TRANSLATE_NOOP("brimora::TFormGraph", "Show settings");
const char *const HideSettings = QT_TRANSLATE_NOOP("brimora::TFormGraph", "Hide settings");

// Points come at up to the line's rate; the chart is drawn at most twice a second, always with the
// latest points, so a burst costs one redraw instead of one per point.
constexpr int RedrawIntervalMs = 500;
// About 11 bytes a point (bench/README.md): this many points stay well within 1 GiB.
constexpr int MaxGraphPoints = 50000000;

// A pen wider than one pixel goes through Qt's general stroker, which needs hundreds of
// milliseconds for a long, dense line. Three one-pixel copies, one moved a pixel right and one a
// pixel down, make a line at least two pixels wide on every slope (a single diagonal copy would
// fall onto the line on falling slopes and leave a gap on rising ones), in a few milliseconds.
class TwoPixelLineGraph : public QCPGraph {
public:
    using QCPGraph::QCPGraph;

protected:
    void drawLinePlot(QCPPainter *painter, const QVector<QPointF> &lines) const override {
        const QPen wide = painter->pen();
        if (wide.style() == Qt::NoPen || wide.color().alpha() == 0 || lines.size() < 2)
            return;
        QPen thin = wide;
        thin.setWidth(1);
        thin.setCosmetic(true);
        painter->setPen(thin);
        painter->setAntialiasing(false);
        drawPolyline(painter, lines);
        for (const QPointF shift : {QPointF(1, 0), QPointF(0, 1)}) {
            painter->save();
            painter->translate(shift);
            drawPolyline(painter, lines);
            painter->restore();
        }
        painter->setPen(wide);
    }
};

} // namespace

TFormGraph::TFormGraph(std::function<QString()> outputPath, std::function<QString()> units, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), ui(std::make_unique<Ui::TFormGraph>()),
      OutputPathText(std::move(outputPath)), UnitsText(std::move(units)) {
    ui->setupUi(this);
    for (QWidget *w : {static_cast<QWidget *>(ui->ButtonSaveBMP), static_cast<QWidget *>(ui->ButtonClearGraph),
                       static_cast<QWidget *>(ui->BitBtnToggleSettings)})
        SetPixelFont(w, 19, true);
    SetPixelFont(ui->GroupBoxSettings, 16, false);

    StatusPanel = new QLabel(tr("Graph status"), this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel0"));
    StatusPanel->setTextFormat(Qt::PlainText);
    StatusPanel->setMinimumWidth(50);
    ui->StatusBar->addWidget(StatusPanel, 1);

    QCustomPlot *chart = ui->Chart;
    chart->setBackground(Qt::white);
    chart->setInteractions(QCP::Interactions());
    chart->setNoAntialiasingOnDrag(true);
    ChartLineSeries1 = new TwoPixelLineGraph(chart->xAxis, chart->yAxis);
    ChartLineSeries1->setPen(QPen(QColor(0, 0, 255), 2));
    ChartLineSeries1->setAdaptiveSampling(false); // the points are reduced to the pixels already
    chart->legend->setVisible(false);
    DefaultXLower = chart->xAxis->range().lower;
    DefaultXUpper = chart->xAxis->range().upper;
    DefaultYLower = chart->yAxis->range().lower;
    DefaultYUpper = chart->yAxis->range().upper;

    RedrawTimer = new QTimer(this);
    RedrawTimer->setSingleShot(true);
    RedrawTimer->setInterval(RedrawIntervalMs);
    connect(RedrawTimer, &QTimer::timeout, this, &TFormGraph::RedrawNow);

    connect(ui->ButtonSaveBMP, &QPushButton::clicked, this, &TFormGraph::ButtonSaveBMPClick);
    connect(ui->ButtonClearGraph, &QPushButton::clicked, this, &TFormGraph::ButtonClearGraphClick);
    connect(ui->BitBtnToggleSettings, &QPushButton::clicked, this, &TFormGraph::BitBtnToggleSettingsClick);
    connect(ui->SpinEditMaxXValues, &QSpinBox::valueChanged, this, &TFormGraph::SpinEditMaxXValuesChange);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(true);

    FormCreate();
}

TFormGraph::~TFormGraph() = default;

void TFormGraph::FormCreate() { LoadSettings(SettingsFile); }

bool TFormGraph::FormClose() {
    const SettingsSave saved = SaveSettings(SettingsFile);
    if (saved.Result == SettingsSave::Saved)
        return true;
    if (saved.Result == SettingsSave::Unreadable) {
        // The file is left as it is; closing only hides this window, so the message stays readable.
        ShowMessage(this, tr("The graph settings were not saved: \"%1\" could not be read (%2), so it "
                             "was left as it is.")
                              .arg(SettingsPath(SettingsFile), saved.Reason));
        return true;
    }
    ShowMessage(
        this, tr("The graph settings could not be saved to \"%1\": %2").arg(SettingsPath(SettingsFile), saved.Reason));
    return false;
}

void TFormGraph::Dismiss() {
    Dismissed = true;
    hide();
}

void TFormGraph::closeEvent(QCloseEvent *event) {
    // Closing only hides the window (the series keeps growing while it is hidden); a failed save
    // keeps it open, as it was. Once the program is ending, nothing holds it.
    if (Dismissed || FormClose())
        event->accept();
    else
        event->ignore();
}

void TFormGraph::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    RedrawNow();
}

void TFormGraph::AddGraphPoint(const DeviceStatus &status) {
    Points.Append(double(status.Tared()));
    // At most one point goes per point added, so a lowered maximum shrinks the series gradually.
    if (Points.Size() > size_t(ui->SpinEditMaxXValues->value()))
        Points.TrimFront(1);
    ScheduleRedraw();
}

void TFormGraph::ScheduleRedraw() {
    if (isVisible() && !RedrawTimer->isActive())
        RedrawTimer->start();
}

void TFormGraph::RedrawNow() {
    RedrawTimer->stop();
    QCustomPlot *chart = ui->Chart;
    if (!Points.Empty()) {
        const double first = Points.FirstX();
        const double last = Points.LastX();
        chart->xAxis->setRange(first, last > first ? last : first + 1);
        const auto [low, high] = Points.Range(0, Points.Size() - 1);
        chart->yAxis->setRange(low, high > low ? high : low + 1);
        // Only what the pixels can show is handed to the chart: a redraw costs the same with a
        // hundred points held or ten million.
        // The axis labels take their room first, so that the columns of the reduction are the
        // pixel columns the line is drawn on.
        QCPLayout *layout = chart->plotLayout();
        for (const auto phase :
             {QCPLayoutElement::upPreparation, QCPLayoutElement::upMargins, QCPLayoutElement::upLayout})
            layout->update(phase);
        const QCPRange x = chart->xAxis->range();
        const int columns = std::max(1, chart->axisRect()->width());
        const std::vector<std::pair<double, double>> shown = Points.Reduce(x.lower, x.upper, columns);
        QVector<QCPGraphData> data;
        data.reserve(qsizetype(shown.size()));
        for (const auto &[key, value] : shown)
            data.append(QCPGraphData(key, value));
        ChartLineSeries1->data()->set(data, true);
    } else {
        ChartLineSeries1->data()->clear();
    }
    chart->replot(QCustomPlot::rpImmediateRefresh);
}

void TFormGraph::ButtonSaveBMPClick() {
    const QDateTime now = QDateTime::currentDateTime();
    const std::string stamp =
        FormatFileStamp({now.date().year(), now.date().month(), now.date().day(), now.time().hour(),
                         now.time().minute(), now.time().second(), now.time().msec()});
    const QString path = QString::fromStdString(WithTrailingSeparator(ToStd(OutputPathText())) + stamp + "-" +
                                                ToStd(UnitsText()) + ".bmp");
    RedrawNow();
    const QImage image = ui->Chart->toPixmap(ui->Chart->width(), ui->Chart->height()).toImage();
    QFile file(path);
    QString error;
    // A link planted where the bitmap goes is not written through.
    if (const std::string refused = WriteRefusal(ToStd(path)); !refused.empty()) {
        error = QString::fromStdString(refused);
    } else if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
    } else {
        QImageWriter writer(&file, "BMP");
        if (!writer.write(image))
            error = writer.errorString();
        file.close();
        if (error.isEmpty() && file.error() != QFileDevice::NoError)
            error = file.errorString();
    }
    if (!error.isEmpty()) {
        ShowMessage(this, tr("The graph could not be saved to \"%1\": %2").arg(path, error));
        return;
    }
    SetStatus(tr("Graph status : ") + QString::fromStdString(stamp) + tr(" photo saved."));
}

void TFormGraph::ButtonClearGraphClick() {
    ChartLineSeries1->data()->clear();
    Points.Clear();
    // An empty chart shows the axes of a new one, not those of the line that was cleared.
    ui->Chart->xAxis->setRange(DefaultXLower, DefaultXUpper);
    ui->Chart->yAxis->setRange(DefaultYLower, DefaultYUpper);
    SetStatus(tr("Graph status : Cleared."));
    RedrawNow();
}

void TFormGraph::BitBtnToggleSettingsClick() {
    if (ui->BitBtnToggleSettings->text() == tr(ShowSettings)) {
        setMinimumHeight(240);
        if (height() < 240)
            resize(width(), 240);
        ui->PanelSettings->setFixedHeight(70);
        ui->PanelSettings->show();
        ui->BitBtnToggleSettings->setText(tr(HideSettings));
    } else {
        setMinimumHeight(170);
        ui->PanelSettings->setFixedHeight(0);
        ui->PanelSettings->hide();
        ui->BitBtnToggleSettings->setText(tr(ShowSettings));
    }
}

int TFormGraph::PointCount() const { return int(Points.Size()); }

double TFormGraph::FirstX() const { return Points.FirstX(); }

double TFormGraph::LastX() const { return Points.LastX(); }

double TFormGraph::LastY() const { return Points.Y(Points.Size() - 1); }

QString TFormGraph::StatusText() const { return StatusPanel->text(); }

void TFormGraph::SetStatus(const QString &text) { StatusPanel->setText(text); }

void TFormGraph::LoadSettings(const QString &fileName) {
    IniFile ini;
    // A file that cannot be read is reported once, by the main window, which reads it first.
    ini.Load(ToStd(fileName));
    SettingsReader r(ini);
    int32_t number = 0;
    std::string text;
    const bool ok = [&] {
        if (!LoadWindowGeometry(r, "FormGraph", this))
            return false;
        if (!r.Text("FormGraph", "SettingsCaption", "\"Hide settings\"", text))
            return false;
        // The file holds the caption in English; one an earlier version wrote in another
        // language is known by what it names. The button shows it in the window's language.
        const QString stored = QString::fromStdString(text);
        if (EveryTranslation("brimora::TFormGraph", ShowSettings).contains(stored))
            ui->BitBtnToggleSettings->setText(tr(ShowSettings));
        else if (EveryTranslation("brimora::TFormGraph", HideSettings).contains(stored))
            ui->BitBtnToggleSettings->setText(tr(HideSettings));
        else
            ui->BitBtnToggleSettings->setText(stored);
        if (!r.Integer("FormGraph", "Constraints.MinHeight", "0", number))
            return false;
        setMinimumHeight(std::max(0, number));
        if (!r.Integer("FormGraph", "PanelSettings.Height", "0", number))
            return false;
        ui->PanelSettings->setFixedHeight(std::max(0, number));
        ui->PanelSettings->setVisible(number > 0);
        if (!r.Integer("FormGraph", "SpinEditMaxXValues", "100", number))
            return false;
        ui->SpinEditMaxXValues->setValue(ClampToRange(number, 1, MaxGraphPoints));
        return true;
    }();
    if (!ok)
        ShowMessage(this, QString::fromStdString(r.Error()));
}

SettingsSave TFormGraph::SaveSettings(const QString &fileName) {
    IniFile ini;
    const std::string unreadable = ini.Load(ToStd(fileName));
    if (!unreadable.empty())
        return {SettingsSave::Unreadable, QString::fromLocal8Bit(unreadable.c_str())};
    auto number = [](int value) { return std::to_string(value); };
    SaveWindowGeometry(ini, "FormGraph", this);
    // Never a text in the window's language: the same file serves every language.
    const QString caption = ui->BitBtnToggleSettings->text();
    ini.WriteString("FormGraph", "SettingsCaption",
                    QuotedIni(caption == tr(ShowSettings)   ? std::string(ShowSettings)
                              : caption == tr(HideSettings) ? std::string(HideSettings)
                                                            : ToStd(caption)));
    ini.WriteString("FormGraph", "Constraints.MinHeight", number(minimumHeight()));
    ini.WriteString("FormGraph", "PanelSettings.Height", number(ui->PanelSettings->minimumHeight()));
    ini.WriteString("FormGraph", "SpinEditMaxXValues", number(ui->SpinEditMaxXValues->value()));
    const std::string error = ini.Save(ToStd(fileName));
    if (error.empty())
        return {};
    return {SettingsSave::Failed, QString::fromLocal8Bit(error.c_str())};
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_UnitGraph.cpp"
