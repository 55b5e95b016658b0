#pragma once

#include "LogBook.h"

#include <QAbstractTableModel>

#include <deque>
#include <string>

namespace brimora {

// The rows of the log table not yet in their CSV files, kept as the texts that go into the file.
// Rows are stored at once (the CSV save reads them), and shown to the view in batches: a view
// told of every row at the line's rate would repaint for every frame.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // `file`: the CSV file (name without directory) the row belongs to.
    void Append(LogRow row, const std::string &file = std::string());
    // The oldest rows went to their file.
    void DropFront(size_t count);
    void Clear();
    // Tells the view of the rows appended since the last call; returns whether there were any.
    bool Publish();
    int Count() const { return int(Entries.Count()); }
    const std::deque<LogRow> &Rows() const { return Entries.Rows(); }
    const LogBook &Book() const { return Entries; }

private:
    LogBook Entries;
    int Published = 0;
};

} // namespace brimora
