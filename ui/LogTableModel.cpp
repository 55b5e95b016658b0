#include "LogTableModel.h"

#include <QApplication>
#include <QCursor>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace brimora {

int LogTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Published; }

int LogTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : LogColumnCount; }

QVariant LogTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= Published)
        return QVariant();
    // Rows saved since the view last followed are still in it: its rows sit that much lower.
    const uint64_t lag = Entries.Dropped() - DroppedSeen;
    if (uint64_t(index.row()) < lag || uint64_t(index.row()) - lag >= Entries.Count())
        return QVariant();
    return QString::fromUtf8(Entries.Row(size_t(uint64_t(index.row()) - lag))[size_t(index.column())]);
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && section >= 0 && section < LogColumnCount)
        return QString::fromLatin1(LogColumnCaptions()[size_t(section)]);
    return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant();
}

void LogTableModel::FollowSaves() {
    const uint64_t dropped = Entries.Dropped() - DroppedSeen;
    // The saved rows were the oldest: the shown ones among them go from the top.
    const int shown = int(std::min<uint64_t>(dropped, uint64_t(Published)));
    if (shown > 0) {
        beginRemoveRows(QModelIndex(), 0, shown - 1);
        DroppedSeen = Entries.Dropped();
        Published -= shown;
        endRemoveRows();
    }
    DroppedSeen = Entries.Dropped();
}

bool LogTableModel::Publish() {
    FollowSaves();
    if (Published >= Count())
        return false;
    beginInsertRows(QModelIndex(), Published, Count() - 1);
    Published = Count();
    endInsertRows();
    return true;
}

void LogRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        // The margins the style gives an item's text, so that the look is the same.
        const int margin =
            option.widget && option.widget->style()
                ? option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1
                : 3;
        painter->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(margin, 0, -margin, 0),
                          int(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine), text);
    }
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
}

LogScrollBar::LogScrollBar(QWidget *parent) : QScrollBar(Qt::Vertical, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // each band brings its background
}

void LogScrollBar::paintEvent(QPaintEvent *event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    if (isSliderDown()) {
        option.activeSubControls = QStyle::SC_ScrollBarSlider;
        option.state |= QStyle::State_Sunken;
    } else if (underMouse()) {
        option.activeSubControls =
            style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, mapFromGlobal(QCursor::pos()), this);
    }
    // Each band is drawn into an image of its own height: the style may set clips of its own, but
    // nothing it draws there can be taller than the image.
    constexpr int Band = 64;
    const qreal ratio = devicePixelRatioF();
    const QSize bandSize = (QSizeF(width(), Band) * ratio).toSize();
    if (BandImage.size() != bandSize) {
        BandImage = QImage(bandSize, QImage::Format_ARGB32_Premultiplied);
        BandImage.setDevicePixelRatio(ratio);
    }
    const QRect area = event->rect();
    QPainter painter(this);
    for (int top = area.top() - area.top() % Band; top <= area.bottom(); top += Band) {
        BandImage.fill(palette().color(backgroundRole()));
        {
            QPainter band(&BandImage);
            band.translate(0, -top);
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &band, this);
        }
        painter.drawImage(QPoint(0, top), BandImage);
    }
}

} // namespace brimora
