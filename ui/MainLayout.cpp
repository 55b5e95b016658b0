// The main window's look as designed: fonts, icons, the port list, the splitter.
#include "ui/MainLayout.h"
#include "ui_UnitMain.h"

#include "core/LogRow.h"
#include "ui/ElidedLineEdit.h"
#include "ui/SettingsPanel.h"
#include "ui/UiHelpers.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

#include <algorithm>
#include <cstring>

namespace brimora {

namespace {

constexpr int LogColumnWidths[LogColumnCount] = {220, 80, 100, 120, 100, 120, 80, 80, 80, 280};

} // namespace

void DressMainWindow(Ui::TFormMain &ui, QWidget *window) {
    ui.ListViewLog->verticalHeader()->setVisible(false);
    ui.ListViewLog->verticalHeader()->setDefaultSectionSize(ui.ListViewLog->fontMetrics().height() + 6);
    SetPixelFont(ui.LabelScreen, 27, true);
    // The texts that change many times a second are plain ASCII from the machine: laid out
    // without shaping, which costs more than drawing them.
    for (QWidget *w : {static_cast<QWidget *>(ui.LabelScreen), static_cast<QWidget *>(ui.ListViewLog)}) {
        QFont font = w->font();
        font.setStyleStrategy(QFont::PreferNoShaping);
        w->setFont(font);
    }
    // White behind the display, from the palette rather than a style sheet: a label that fills
    // its own background with a plain colour is repainted alone, without the panel beneath it,
    // at every change of the display.
    QPalette screen = ui.LabelScreen->palette();
    screen.setColor(QPalette::Window, Qt::white);
    ui.LabelScreen->setPalette(screen);
    // The log table's scroll bar changes with every batch of rows: a table that paints its own
    // background spares the group box and the window being painted again beneath it.
    ui.ListViewLog->setAutoFillBackground(true);
    // Scrolled sideways by the pixel: by the column, the view works out its sideways range again
    // for every batch of rows and repaints both scroll bars and its frame.
    ui.ListViewLog->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Saved rows leave the table all shift long: a vertical scroll bar shown only when the rows
    // overflow came and went with them, and each time the columns moved sideways under the
    // operator's eyes and the table, its header and its sideways bar were laid out and drawn again.
    ui.ListViewLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QWidget *w : {static_cast<QWidget *>(ui.BitBtnStartStop), static_cast<QWidget *>(ui.BitBtnMenu),
                       static_cast<QWidget *>(ui.BitBtnSet), static_cast<QWidget *>(ui.ButtonConnectDisconnect),
                       static_cast<QWidget *>(ui.ButtonShowGraph), static_cast<QWidget *>(ui.BitBtnHold),
                       static_cast<QWidget *>(ui.BitBtnInfo), static_cast<QWidget *>(ui.ButtonShowFills)})
        SetPixelFont(w, 21, true);
    SetPixelFont(ui.GroupBoxSettings, 16, false);
    SetPixelFont(ui.GroupBoxLog, 16, false);
    // Each column at least as wide as its caption (in the table's font, "CONTAINER NUMBER" does not
    // fit the 80 pixels of the design), and the last one takes what the table has left.
    QHeaderView *header = ui.ListViewLog->horizontalHeader();
    for (int i = 0; i < LogColumnCount; ++i)
        ui.ListViewLog->setColumnWidth(i, std::max(LogColumnWidths[i], header->sectionSizeHint(i)));
    header->setStretchLastSection(true);
    SetPixelFont(ui.ButtonOutputPath, 16, true);
    SetPixelFont(ui.BitBtnToggleSettings, 16, true);

    QStyle *style = window->style();
    ui.BitBtnStartStop->setIcon(style->standardIcon(QStyle::SP_MediaPlay));
    ui.BitBtnMenu->setIcon(style->standardIcon(QStyle::SP_FileDialogListView));
    ui.BitBtnSet->setIcon(style->standardIcon(QStyle::SP_DialogApplyButton));
    ui.ButtonConnectDisconnect->setIcon(style->standardIcon(QStyle::SP_DriveNetIcon));
    ui.ButtonShowGraph->setIcon(style->standardIcon(QStyle::SP_FileDialogContentsView));
    ui.BitBtnHold->setIcon(style->standardIcon(QStyle::SP_DialogYesButton));
    ui.BitBtnHold->setCheckable(true); // down while the next row is to take the mark
    ui.BitBtnInfo->setIcon(style->standardIcon(QStyle::SP_MessageBoxInformation));
    ui.ImageSettings->setPixmap(style->standardIcon(QStyle::SP_ComputerIcon).pixmap(26, 26));
    ui.ImageLog->setPixmap(style->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(26, 26));

    // A by-id name is long, and its meaning at both ends: elided in the middle, whole in the tooltip.
    ui.EditPort->setLineEdit(new ElidedLineEdit(ui.EditPort));
    ui.EditPort->setCurrentText(QStringLiteral("COM1"));
    FillPortList(ui.EditPort);
    // Room for about a "/dev/ttyUSB0" or "COM10" in the field (a longer name is elided in the
    // middle, and whole in its tooltip), leaving the log settings beside it the rest; the
    // drop-down as wide as its entries.
    ui.EditPort->setMinimumContentsLength(int(std::strlen("/dev/ttyUSB0")) - 4);
    ui.EditPort->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    ui.SplitterBottom->setStretchFactor(0, 0);
    ui.SplitterBottom->setStretchFactor(1, 1);
    ui.SplitterBottom->setSizes({210, 294});
    ui.PanelTopRight->setFixedWidth(600);
}

StatusPanels MakeStatusPanels(Ui::TFormMain &ui, QWidget *window) {
    StatusPanels out;
    out.Status = new QLabel(QCoreApplication::translate("brimora::TFormMain", "Status"), window);
    out.Status->setObjectName(QStringLiteral("StatusPanel0"));
    out.Status->setMinimumWidth(220);
    out.Code = new QLabel(QCoreApplication::translate("brimora::TFormMain", "Code"), window);
    out.Code->setObjectName(QStringLiteral("StatusPanel1"));
    out.Code->setMinimumWidth(50);
    out.Code->setTextFormat(Qt::PlainText);
    QFont lineFont = out.Code->font();
    lineFont.setStyleStrategy(QFont::PreferNoShaping); // a machine's line, many times a second
    out.Code->setFont(lineFont);
    out.Code->setAutoFillBackground(true); // repainted alone, not with the bar and window beneath
    out.Status->setTextFormat(Qt::PlainText);
    ui.StatusBar->addWidget(out.Status);
    ui.StatusBar->addWidget(out.Code, 1);
    out.Where = new QLabel(window);
    out.Where->setObjectName(QStringLiteral("StatusPanelWhere"));
    out.Where->setTextFormat(Qt::PlainText);
    out.Where->hide();
    ui.StatusBar->addPermanentWidget(out.Where);
    return out;
}

void FitStatusPanels(const StatusPanels &panels, int barWidth) {
    const int room = std::max(0, barWidth - panels.Status->width() - 24);
    int where = 0;
    if (const QString full = panels.Where->toolTip(); !full.isEmpty()) {
        const QFontMetrics metrics(panels.Where->font());
        where = std::min(room * 2 / 5, metrics.horizontalAdvance(full) + 8);
        panels.Where->setText(metrics.elidedText(full, Qt::ElideMiddle, where - 8));
        panels.Where->setFixedWidth(where);
        panels.Where->show();
        where += 6; // the bar's spacing
    } else {
        panels.Where->hide();
    }
    panels.Code->setFixedWidth(std::max(50, room - where));
}

} // namespace brimora
