#pragma once

#include "LogRow.h"

#include <QAbstractTableModel>

#include <vector>

namespace brimora {

// The rows of the log table since the last CSV save, kept as the texts that go into the file.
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

    void Append(LogRow row);
    void Clear();
    // Tells the view of the rows appended since the last call; returns whether there were any.
    bool Publish();
    int Count() const { return int(Entries.size()); }
    const std::vector<LogRow> &Rows() const { return Entries; }

private:
    std::vector<LogRow> Entries;
    int Published = 0;
};

} // namespace brimora
