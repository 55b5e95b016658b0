#pragma once

#include "core/ReferenceTest.h"

#include "core/FillTracker.h"
#include "core/RecordChain.h"
#include "ui/FillsReport.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Ui {
class TFormFills;
}

namespace brimora {

class TFormAudit;

// The fills of the batch, a row each, newest at the bottom.
class FillsTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void Append(const FillRecord &record);
    void Replace(std::vector<FillRecord> records);
    void Clear();
    const std::vector<FillRecord> &Records() const { return Fills; }

private:
    std::vector<FillRecord> Fills;
};

// The fill report of a batch: every container's result, a line per target with its statistics and
// verdict, and a plot of each fill's deviation from its own target. A batch outlives connections,
// automatic or not; a new one starts with the program or when the user says so.
class TFormFills : public QWidget {
    Q_OBJECT

public:
    explicit TFormFills(QWidget *parent = nullptr);
    ~TFormFills() override;

    void AddFill(const FillRecord &record);
    const std::vector<FillRecord> &Fills() const { return Model->Records(); }
    QString Batch() const;
    QString Article() const;
    // The plant's machine id, named in the report when set.
    void SetMachineId(const QString &id) { MachineId = id; }

    void SpinEditToleranceChange();
    void ButtonNewBatchClick();
    // A release of the batch shown: asked for in a dialog that waits for nobody (name, what it
    // means, a remark); recorded in the audit trail and printed on the report.
    void ButtonReleaseClick();
    void RecordRelease(const QString &name, const QString &remark);
    // "Released by <name> at <time>.", or empty.
    QString ReleaseShown() const;
    // The working folder's audit trail, in a window of its own.
    void ButtonAuditTrailClick();
    TFormAudit *AuditWindow() const { return FormAudit; }
    QString Operator() const;
    void SetOperator(const QString &name);
    // What this window does goes to the audit trail through this (none: not recorded).
    using AuditHook = std::function<void(const std::string &event, const std::string &detail,
                                         const std::string &oldValue, const std::string &newValue)>;
    void SetAudit(AuditHook hook) { Audit = std::move(hook); }
    // The opened logs' files with their SHA-256 and their record chains' verdicts.
    const std::vector<ReportSource> &LogSources() const { return Sources; }
    void ButtonSaveReportClick();
    // The report of CSV logs written before, read as --fills reads them, away from the window's
    // thread; the current batch goes on meanwhile, and "Current batch" shows it again.
    void ButtonOpenLogsClick();
    void ButtonCurrentBatchClick();
    void OpenLogs(const QStringList &files);
    bool ShowsLogs() const { return !OtherBatch.isEmpty(); }
    // A window for reports only (the plant's): no current batch of its own to fill or go back to.
    void ReportOnly();
    // Where the report's save dialog and "Open logs..." start: the logs' folder (empty: the
    // working folder).
    void SetFolder(std::function<QString()> folder) { Folder = std::move(folder); }
    // What names a new batch: when it starts, by the clock that names the logs.
    void SetBatchStamp(std::function<QString()> stamp) { Stamp = std::move(stamp); }
    // Another batch's fills, read elsewhere (a machine's batch from the plant's history), shown
    // as opened logs are: `batch` names it in the report, `source` says where it comes from.
    void ShowBatch(const QString &batch, const QString &article, const QString &machine, const QString &source,
                   std::vector<FillRecord> fills);
    bool ReadingLogs() const { return Reader != nullptr; }
    // The fills the window shows: the current batch's, or the opened logs'.
    const std::vector<FillRecord> &ShownFills() const;
    // The batch and article the report of what is shown names.
    QString ShownBatch() const { return ShowsLogs() ? OtherBatch : Batch(); }
    QString ShownArticle() const { return ShowsLogs() ? OtherArticle : Article(); }
    void BatchEdited();
    // Writes the report of what is shown to `path`; empty on success, else the reason.
    QString SaveReport(const QString &path) const;

    QString StatisticsText() const;
    QString VerdictText() const;
    QString OverallText() const;
    // The inspector's view as shown under the per-target table, and its list of fills to pull.
    // The article's rules the inspector's view takes (and the fills' messages say).
    ArticleRules Rules() const;
    void SetRules(const ArticleRules &rules);
    QString InspectionShown() const;
    QString PullShown() const;

    QString SourceText() const;

signals:
    // The batch or article the next fills belong to.
    void BatchChanged(const QString &batch, const QString &article);
    // The operator named for the batch.
    void OperatorChanged(const QString &name);
    // The article's rules were changed in the window.
    void RulesChanged();
    // Opened logs are read and shown (or could not be read: SourceText says why).
    void LogsRead();

protected:
    void showEvent(class QShowEvent *event) override;
    // The plot's legend is laid out again for the plot's new width.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Refresh();
    void ShowSource();
    void Record(const std::string &event, const std::string &detail, const std::string &oldValue,
                const std::string &newValue) const;
    ReportHeading Heading() const;

    std::unique_ptr<Ui::TFormFills> ui;
    FillsTableModel *Model = nullptr;                            // the current batch
    FillsTableModel *LogsModel = nullptr;                        // opened logs
    QStringList LogFiles;                                        // the opened logs
    QString OtherBatch, OtherArticle, OtherMachine, OtherSource; // empty while the current batch is shown
    QString LogProblems;                                         // broken lines of the opened logs
    std::vector<ReportSource> Sources;                           // the opened logs' digests and chains
    std::map<QString, ReleaseNote> Releases;                     // by the batch they release
    QString OperatorName;                                        // as last said
    AuditHook Audit;
    TFormAudit *FormAudit = nullptr;
    class QThread *Reader = nullptr;
    QString MachineId;
    bool Dirty = false;
    bool Shown = false;
    bool Reporting = false; // ReportOnly
    std::function<QString()> Folder;
    std::function<QString()> Stamp;
    QString StartFolder() const;
};

} // namespace brimora
