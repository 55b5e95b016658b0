#pragma once

// What a test reads of the main window: what the operator sees on it, or the connection it drives
// (found as the window's child, as any observer would), never a member kept for tests.
#include "link/Connection.h"
#include "link/TThreadSerial.h"
#include "ui/LogTableModel.h"
#include "ui/PacedView.h"
#include "ui/UnitMain.h"
#include "ui/UnitMqtt.h"

#include <QPushButton>
#include <QWidget>

namespace probe {

inline brimora::Connection &Link(const brimora::TFormMain &main) {
    return *main.findChild<brimora::Connection *>(QStringLiteral("Connection"));
}
inline brimora::Connection::Phase Phase(const brimora::TFormMain &main) { return Link(main).State(); }
// The port is open: connected, beginning or closing.
inline bool PortOpen(const brimora::TFormMain &main) {
    const auto phase = Phase(main);
    return phase != brimora::Connection::Phase::Idle && phase != brimora::Connection::Phase::Waiting;
}
inline bool IsWaiting(const brimora::TFormMain &main) { return Phase(main) == brimora::Connection::Phase::Waiting; }
inline const brimora::Session &Run(const brimora::TFormMain &main) { return Link(main).Run(); }
inline const brimora::LogTableModel &LogModel(const brimora::TFormMain &main) {
    return *main.findChild<brimora::LogTableModel *>();
}
inline const brimora::TThreadSerial *Reader(const brimora::TFormMain &main) {
    return main.findChild<brimora::TThreadSerial *>();
}
inline int32_t LinkState(const brimora::TFormMain &main) {
    const brimora::TThreadSerial *reader = Reader(main);
    return reader ? reader->LinkState() : -1;
}
// Puts the latest display, line and rows on screen now rather than at the next refresh.
inline void RefreshView(brimora::TFormMain &main) { main.findChild<brimora::PacedView *>()->RefreshNow(); }
inline bool PanelIsRed(const brimora::TFormMain &main) {
    const QWidget *panel = main.findChild<QWidget *>(QStringLiteral("PanelTopLeft"));
    return panel->palette().color(QPalette::Window) == QColor(255, 0, 0);
}
// Tests run the clock of log times and file names at their own pace.
inline void SetClock(brimora::TFormMain &main, std::function<QDateTime()> clock) {
    Link(main).Clock().SetOverride(std::move(clock));
}
inline void SetCsvRetryInterval(brimora::TFormMain &main, int ms) {
    brimora::SessionLimits limits = Run(main).CurrentLimits();
    limits.CsvRetryMs = ms;
    Link(main).SetLimits(limits);
}
inline void SetCsvBatchRows(brimora::TFormMain &main, int rows) {
    brimora::SessionLimits limits = Run(main).CurrentLimits();
    limits.CsvBatchRows = size_t(std::max(rows, 1));
    Link(main).SetLimits(limits);
}
inline brimora::TFormMqtt *MqttWindow(const brimora::TFormMain &main) { return main.findChild<brimora::TFormMqtt *>(); }
// The broker settings as the MQTT dialog shows them when opened.
inline brimora::MqttSettings BrokerShown(brimora::TFormMain &main) {
    main.findChild<QPushButton *>(QStringLiteral("ButtonMqtt"))->click();
    brimora::TFormMqtt *dialog = MqttWindow(main);
    const brimora::MqttSettings shown = dialog->Settings();
    dialog->hide();
    return shown;
}

} // namespace probe
