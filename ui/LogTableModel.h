#pragma once

#include "LogRow.h"

#include <QAbstractTableModel>

#include <vector>

namespace brimora {

// The rows of the log table since the last CSV save, kept as the texts that go into the file.
class LogTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void Append(LogRow row);
    void Clear();
    const std::vector<LogRow>& Rows() const { return Entries; }

private:
    std::vector<LogRow> Entries;
};

} // namespace brimora
