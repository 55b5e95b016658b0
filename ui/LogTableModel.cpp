#include "ui/LogTableModel.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace brimora {

int LogTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Shown; }

int LogTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : LogColumnCount; }

QVariant LogTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= Shown || (role != Qt::DisplayRole && role != SavedRole))
        return QVariant();
    // By the row's place in the whole run: the book may have saved rows the view has not yet
    // followed.
    const uint64_t row = Start + uint64_t(index.row()), saved = Entries.Dropped();
    if (role == SavedRole)
        return row < saved;
    if (row >= saved) {
        if (row - saved >= Entries.Count())
            return QVariant();
        return QString::fromUtf8(Entries.Row(size_t(row - saved))[size_t(index.column())]);
    }
    const uint64_t kept = saved - Entries.KeptCount();
    if (row < kept)
        return QVariant(); // saved and no longer kept: it leaves at the next follow
    return QString::fromUtf8(Entries.KeptRow(size_t(row - kept))[size_t(index.column())]);
}

namespace {

// The log's captions, for the translations of the table's header.
[[maybe_unused]] const char *const Captions[] = {QT_TRANSLATE_NOOP("brimora::LogTableModel", "TIME"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "CONTAINER NUMBER"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "WEIGHT"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "WEIGHT TARED"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "TARE"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "WEIGHT LIMIT"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "ACTION"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "FILL STATUS"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "DURATION"),
                                                 QT_TRANSLATE_NOOP("brimora::LogTableModel", "HOLD")};

} // namespace

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && section >= 0 && section < LogColumnCount)
        return tr(LogColumnCaptions()[size_t(section)]); // the file's captions stay as they are
    return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant();
}

void LogTableModel::FollowSaves() {
    const uint64_t kept = Entries.Dropped() - Entries.KeptCount();
    // Saved rows that are not kept leave from the top; the kept ones stay where they are, greyed.
    // Rows saved before they were shown wait for Publish: a save at the line's rate does not
    // tell the view of each row.
    if (kept > Start && Shown > 0) {
        const int gone = int(std::min<uint64_t>(kept - Start, uint64_t(Shown)));
        beginRemoveRows(QModelIndex(), 0, gone - 1);
        Start += uint64_t(gone);
        Shown -= gone;
        endRemoveRows();
    }
    if (Shown == 0)
        Start = kept;
}

bool LogTableModel::Publish() {
    FollowSaves();
    // The rows after the shown ones, in one batch: kept rows saved before they were shown, then
    // the unsaved ones.
    const uint64_t end = Entries.Dropped() + Entries.Count();
    if (Start + uint64_t(Shown) >= end)
        return false;
    beginInsertRows(QModelIndex(), Shown, int(end - Start) - 1);
    Shown = int(end - Start);
    endInsertRows();
    return true;
}

void DrawCellText(QPainter *painter, const QRect &area, const QString &text) {
    // Where a left-aligned line centred in its box has its baseline when the text is laid out in
    // the box; drawn from there, the text is not broken into lines, which cost more than drawing it.
    const QFontMetricsF metrics(painter->font());
    const qreal offset = (area.height() - (metrics.ascent() + metrics.descent())) / 2;
    painter->save();
    painter->setClipRect(area, Qt::IntersectClip);
    painter->drawText(QPointF(area.left(), area.top() + offset + metrics.ascent()), text);
    painter->restore();
}

void LogRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (option.state & QStyle::State_Active) ? QPalette::Active
                                                                               : QPalette::Inactive;
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    // A row already in its file, kept in view: greyed.
    const bool saved = index.data(LogTableModel::SavedRole).toBool();
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        // The margins the style gives an item's text, so that the look is the same.
        const int margin =
            option.widget && option.widget->style()
                ? option.widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1
                : 3;
        painter->setPen(option.palette.color(saved && !selected ? QPalette::Disabled : group,
                                             selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        DrawCellText(painter, option.rect.adjusted(margin, 0, -margin, 0), text);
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

LogScrollBar::LogScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // the copy brings its background
}

bool LogScrollBar::Look::operator==(const Look &o) const {
    return Size == o.Size && Ratio == o.Ratio && State == o.State && Active == o.Active && Direction == o.Direction &&
           Minimum == o.Minimum && Maximum == o.Maximum && Position == o.Position && Value == o.Value &&
           Page == o.Page && Single == o.Single && UpsideDown == o.UpsideDown && Palette == o.Palette &&
           Style == o.Style;
}

void LogScrollBar::mousePressEvent(QMouseEvent *event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    Pressed = event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton
                  ? style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, event->position().toPoint(), this)
                  : QStyle::SC_None;
    QScrollBar::mousePressEvent(event);
}

void LogScrollBar::mouseReleaseEvent(QMouseEvent *event) {
    if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton)))
        Pressed = QStyle::SC_None;
    QScrollBar::mouseReleaseEvent(event);
    update();
}

void LogScrollBar::paintEvent(QPaintEvent *) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    if (Pressed != QStyle::SC_None) {
        option.activeSubControls = Pressed;
        option.state |= QStyle::State_Sunken;
    } else if (underMouse()) {
        option.activeSubControls =
            style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, mapFromGlobal(QCursor::pos()), this);
    }
    const qreal ratio = devicePixelRatioF();
    const Look look{size(),
                    ratio,
                    int(option.state),
                    int(option.activeSubControls),
                    int(option.direction),
                    option.minimum,
                    option.maximum,
                    option.sliderPosition,
                    option.sliderValue,
                    option.pageStep,
                    option.singleStep,
                    option.upsideDown,
                    option.palette.cacheKey(),
                    style()};
    const auto kept = std::find_if(Drawings.begin(), Drawings.end(), [&](const Drawing &d) { return d.For == look; });
    if (kept != Drawings.end()) {
        std::rotate(Drawings.begin(), kept, kept + 1); // the most recent first
    } else {
        // Bands of 64 pixels down a vertical bar, which changes with every batch of rows. A
        // horizontal bar changes when the user scrolls or the table is resized; across its length
        // the style's drawing is not the same in pieces, so it is drawn whole.
        const bool vertical = orientation() == Qt::Vertical;
        const int bandLength = vertical ? 64 : std::max(1, width());
        const QSize bandSize =
            ((vertical ? QSizeF(width(), bandLength) : QSizeF(bandLength, height())) * ratio).toSize();
        if (Band.size() != bandSize) {
            Band = QImage(bandSize, QImage::Format_ARGB32_Premultiplied);
            Band.setDevicePixelRatio(ratio);
        }
        QImage drawn((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.setDevicePixelRatio(ratio);
        {
            QPainter whole(&drawn);
            const int length = vertical ? height() : width();
            for (int start = 0; start < length; start += bandLength) {
                Band.fill(palette().color(backgroundRole()));
                {
                    QPainter band(&Band);
                    band.translate(vertical ? 0 : -start, vertical ? -start : 0);
                    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &band, this);
                }
                whole.drawImage(vertical ? QPoint(0, start) : QPoint(start, 0), Band);
            }
        }
        constexpr size_t Kept = 4;
        if (Drawings.size() == Kept)
            Drawings.pop_back();
        Drawings.insert(Drawings.begin(), Drawing{look, std::move(drawn)});
    }
    // The whole image in one copy: the engine's direct path, whatever part is to be repainted.
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), Drawings.front().Image);
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_LogTableModel.cpp"
