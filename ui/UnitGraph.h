#pragma once

#include "core/DeviceStatus.h"
#include "core/SeriesPyramid.h"
#include "ui/UiHelpers.h"

#include <QWidget>

#include <functional>
#include <memory>

class QCPGraph;
class QLabel;
class QTimer;

namespace Ui {
class TFormGraph;
}

namespace brimora {

// The live line of the tared weight.
class TFormGraph : public QWidget {
    Q_OBJECT

public:
    // The output directory and the unit text come from the main window at the moment of use.
    TFormGraph(std::function<QString()> outputPath, std::function<QString()> units, QWidget *parent = nullptr);
    ~TFormGraph() override;

    void AddGraphPoint(const DeviceStatus &status);

    void FormCreate();
    bool FormClose();
    void ButtonSaveBMPClick();
    void ButtonClearGraphClick();
    void BitBtnToggleSettingsClick();
    void SpinEditMaxXValuesChange() {}

    void LoadSettings(const QString &fileName);
    SettingsSave SaveSettings(const QString &fileName);

    // The program is ending: the window goes without its close handler.
    void Dismiss();

    int PointCount() const;
    double FirstX() const;
    double LastX() const;
    double LastY() const;
    QString StatusText() const;
    // Brings the chart up to date now instead of at the next screen refresh.
    void RedrawNow();

protected:
    void closeEvent(class QCloseEvent *event) override;
    void showEvent(class QShowEvent *event) override;

private:
    void ScheduleRedraw();
    void SetStatus(const QString &text);

    std::unique_ptr<Ui::TFormGraph> ui;
    std::function<QString()> OutputPathText;
    std::function<QString()> UnitsText;
    QCPGraph *ChartLineSeries1 = nullptr;
    QLabel *StatusPanel = nullptr;
    QTimer *RedrawTimer = nullptr;
    // The points held; the chart gets only what its pixels can show of them.
    SeriesPyramid Points;
    bool Dismissed = false;
    double DefaultXLower = 0, DefaultXUpper = 0, DefaultYLower = 0, DefaultYUpper = 0;
};

} // namespace brimora
