#include "LogTableModel.h"

#include <algorithm>

namespace brimora {

int LogTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : Published; }

int LogTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : LogColumnCount; }

QVariant LogTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() >= Published)
        return QVariant();
    return QString::fromUtf8(Entries.Row(size_t(index.row()))[size_t(index.column())]);
}

QVariant LogTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && section >= 0 && section < LogColumnCount)
        return QString::fromLatin1(LogColumnCaptions()[size_t(section)]);
    return orientation == Qt::Vertical ? QVariant(section + 1) : QVariant();
}

void LogTableModel::Append(LogRow row, const std::string &file) { Entries.Append(std::move(row), file); }

bool LogTableModel::Publish() {
    if (Published == Count())
        return false;
    beginInsertRows(QModelIndex(), Published, Count() - 1);
    Published = Count();
    endInsertRows();
    return true;
}

void LogTableModel::DropFront(size_t count) {
    count = std::min(count, Entries.Count());
    const int shown = std::min(int(count), Published);
    if (shown == 0) {
        Entries.DropFront(count);
        return;
    }
    beginRemoveRows(QModelIndex(), 0, shown - 1);
    Entries.DropFront(count);
    Published -= shown;
    endRemoveRows();
}

void LogTableModel::Clear() {
    beginResetModel();
    Entries.Clear();
    Published = 0;
    endResetModel();
}

} // namespace brimora
