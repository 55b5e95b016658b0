#include "LogTableModel.h"

namespace brimora {

int LogTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Published; }

int LogTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : LogColumnCount; }

QVariant LogTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= Published)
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

void LogTableModel::Append(LogRow row) { Entries.push_back(std::move(row)); }

bool LogTableModel::Publish() {
    if (Published == int(Entries.size()))
        return false;
    beginInsertRows(QModelIndex(), Published, int(Entries.size()) - 1);
    Published = int(Entries.size());
    endInsertRows();
    return true;
}

void LogTableModel::Clear() {
    beginResetModel();
    Entries.clear();
    Published = 0;
    endResetModel();
}

} // namespace brimora
