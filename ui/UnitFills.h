#pragma once

#include "Fills.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <memory>
#include <vector>

namespace Ui {
class TFormFills;
}

namespace brimora {

// The fills of one connection, a row each, newest at the bottom.
class FillsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void Append(const FillRecord &record);
    void Clear();
    const std::vector<FillRecord> &Records() const { return Fills; }

private:
    std::vector<FillRecord> Fills;
};

// The fill report: every container's result, the batch's statistics, the prepackage check and a
// plot of the final net weights, live for the current (or last) connection.
class TFormFills : public QWidget {
    Q_OBJECT

public:
    explicit TFormFills(QWidget *parent = nullptr);
    ~TFormFills() override;

    // A new connection: its fills replace the last one's.
    void StartConnection(const QString &units);
    void AddFill(const FillRecord &record);
    const std::vector<FillRecord> &Fills() const { return Model->Records(); }
    void SpinEditToleranceChange();

    QString StatisticsText() const;
    QString VerdictText() const;

protected:
    void showEvent(class QShowEvent *event) override;

private:
    void Refresh();

    std::unique_ptr<Ui::TFormFills> ui;
    FillsTableModel *Model = nullptr;
    QString Units = QStringLiteral("gr");
    bool Dirty = false;
};

} // namespace brimora
