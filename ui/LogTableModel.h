#pragma once

#include "core/LogBook.h"

#include <QAbstractTableModel>
#include <QImage>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace brimora {

// The log table: a view of the rows not yet in their CSV files, as the session's log book keeps
// them. New rows are shown in batches (a view told of every row at the line's rate would repaint
// for every frame); saved rows leave from the top, but for the last ones the book keeps when asked
// (LogBook::KeepSaved), which stay above the unsaved ones, greyed.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    LogTableModel(const LogBook &book, QObject *parent = nullptr) : QAbstractTableModel(parent), Entries(book) {}

    // Whether a row is already in its file (a kept one), as data of this role.
    static constexpr int SavedRole = Qt::UserRole + 1;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Takes out of the view the rows saved since the last call that are not kept.
    void FollowSaves();
    // Follows the saves and tells the view, in one batch, of the rows it has not shown yet (kept
    // rows saved before they were shown among them); returns whether there were any.
    bool Publish();
    // Whether rows have come that the view has not been told of.
    bool HasUnpublished() const { return Entries.Dropped() + Entries.Count() > Start + uint64_t(Shown); }
    // The rows not yet saved.
    int Count() const { return int(Entries.Count()); }
    LogBook::RowsView Rows() const { return Entries.Rows(); }
    const LogBook &Book() const { return Entries; }

private:
    const LogBook &Entries;
    uint64_t Start = 0; // the first row shown, counted from the run's first row
    int Shown = 0;
};

// Draws one line of text in `area` with the painter's font and pen, left-aligned, centred from top
// to bottom and clipped to the area: as QPainter::drawText with a box and those flags draws it.
void DrawCellText(QPainter *painter, const QRect &area, const QString &text);

// Draws a log cell as one line of plain text, clipped to its cell. The rows are plain text in
// one font, and at the line's rate every shown row is new at each repaint: the general item
// painting (eliding, sizing the text twice, every role asked for) cost several times the text.
class LogRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The log table's scroll bars. The table lays itself out again for every batch of rows, and each
// time Qt raises both bars' holders in turn, so both are repainted although only the vertical one
// changed. A bar is drawn by the style once per change of its own state and then copied; and the
// vertical one is drawn in short bands: Qt's raster engine hands any fill or line longer than about
// a hundred pixels to its thread pool and waits for it, which made each repaint of a long bar wake
// three threads dozens of times. The look is the style's own.
class LogScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit LogScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStyle::SubControl Pressed = QStyle::SC_None; // drawn pressed until the button is released
    // What the style's drawing depends on.
    struct Look {
        QSize Size;
        qreal Ratio = 0;
        int State = 0, Active = 0, Direction = 0, Minimum = 0, Maximum = 0, Position = 0, Value = 0, Page = 0,
            Single = 0;
        bool UpsideDown = false;
        qint64 Palette = 0;
        const QStyle *Style = nullptr;
        bool operator==(const Look &o) const;
    };
    struct Drawing {
        Look For;
        QImage Image;
    };
    QImage Band;
    std::vector<Drawing> Drawings; // the last few, the most recent first
};

} // namespace brimora
