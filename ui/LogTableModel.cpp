#include "LogTableModel.h"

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

} // namespace brimora
