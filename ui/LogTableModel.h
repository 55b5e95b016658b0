#pragma once

#include "LogBook.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cstdint>
#include <deque>
#include <string>

namespace brimora {

// The log table: a view of the rows not yet in their CSV files, as the session's log book keeps
// them. New rows are shown in batches (a view told of every row at the line's rate would repaint
// for every frame); saved rows leave from the top.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    LogTableModel(const LogBook &book, QObject *parent = nullptr) : QAbstractTableModel(parent), Entries(book) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes out of the view the rows saved since the last call.
    void FollowSaves();
    // Follows the saves and tells the view of the rows appended since the last call; returns
    // whether there were any.
    bool Publish();
    int Count() const { return int(Entries.Count()); }
    LogBook::RowsView Rows() const { return Entries.Rows(); }
    const LogBook &Book() const { return Entries; }

private:
    const LogBook &Entries;
    int Published = 0;
    uint64_t DroppedSeen = 0;
};

// Draws a log cell as one line of plain text, clipped to its cell. The rows are plain text in
// one font, and at the line's rate every shown row is new at each repaint: the general item
// painting (eliding, sizing the text twice, every role asked for) cost several times the text.
class LogRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The log table's vertical scroll bar, which changes with every batch of rows. Drawn in bands of
// at most 64 pixels: Qt's raster engine hands any fill or line taller than about a hundred pixels to
// its thread pool and waits for it, which made each repaint of a tall scroll bar wake three
// threads dozens of times. The look is the style's own.
class LogScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit LogScrollBar(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage BandImage;
};

} // namespace brimora
