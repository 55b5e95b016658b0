#include "LogTableModel.h"

namespace brimora {

int LogTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(Entries.size());
}

int LogTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : LogColumnCount; }

QVariant LogTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || size_t(index.row()) >= Entries.size())
        return QVariant();
    return QString::fromUtf8(Entries[size_t(index.row())][size_t(index.column())]);
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && section >= 0 && section < LogColumnCount)
        return QString::fromLatin1(LogColumnCaptions()[size_t(section)]);
    return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant();
}

void LogTableModel::Append(LogRow row) {
    const int at = int(Entries.size());
    beginInsertRows(QModelIndex(), at, at);
    Entries.push_back(std::move(row));
    endInsertRows();
}

void LogTableModel::Clear() {
    beginResetModel();
    Entries.clear();
    endResetModel();
}

} // namespace brimora
