#pragma once

#include "core/PlantView.h"
#include "link/HistoryKeeper.h"
#include "link/MqttSubscriber.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QLockFile>
#include <QWidget>

#include <map>
#include <memory>
#include <set>

namespace Ui {
class TFormPlant;
}

namespace brimora {

class TFormFills;

// The plant at a glance: a row per machine seen on the broker, with its state, how long since its
// last frame, its display's status line, its container count, its current batch and article, the
// number of fills, the batch's verdict (by the same code as the Fills window) and its last fill's
// time. It only subscribes; the view is refreshed a few times a second, not per message. Every
// fill is kept in the history database, so that the batches survive a restart; the history is
// written and read on a thread of its own, so that a slow or locked one never holds the window.
class TFormPlant : public QWidget {
    Q_OBJECT

public:
    // The columns of the table.
    enum Column { Machine, State, LastFrame, Display, Containers, Batch, Article, Fills, Verdict, LastFill, Count };

    TFormPlant(MqttSubscriber::Config broker, const QString &database, QWidget *parent = nullptr);
    ~TFormPlant() override;

    // Takes what arrived and shows it; the timer calls it four times a second.
    void Refresh();
    // Takes what arrived from the broker into the view and the history.
    void TakeArrived(double now);
    const PlantBook &Book() const { return Plant; }
    QString HistoryText() const;
    // The report of a machine's batch (empty: its current one), in a Fills window of its own;
    // nullptr when the batch is read from the history first (ReportOpened then gives it).
    TFormFills *OpenMachine(const QString &machine, const QString &batch = QString());
    // The fills file of a machine's batch (empty: its current one); empty on success or while the
    // batch is read from the history (Exported then says how it went), else why not.
    QString ExportBatch(const QString &machine, const QString &path, const QString &batch = QString());
    // The batch chosen for the selected machine; empty: its current one.
    QString ChosenBatch() const;
    bool Connected() const { return Reader.Connected(); }
    // Connected, and the subscriptions made as it connected answered by the broker.
    bool Subscribed() const { return Reader.Subscribed(); }
    // The history has been read, and no report or export waits for it.
    bool Settled() const { return Loaded && Requests.empty(); }
    // Fills handed to the history that are not on disk yet.
    size_t Unstored() const { return Keeper ? Keeper->Held() : 0; }
    // The machines listed, in their order on screen (filtered, sorted, hidden ones left out).
    QStringList Listed() const;

signals:
    void ReportOpened(brimora::TFormFills *report);
    void Exported(const QString &path, const QString &error);

private:
    void ButtonOpenMachineClick();
    void ButtonExportBatchClick();
    void ButtonRemoveMachineClick();
    void HeaderClick(int column);
    // What the history answered: its content at the start, batches asked for.
    void TakeHistory();
    TFormFills *ShowReport(const QString &machine, const std::string &batch, const std::vector<FillRecord> &fills);
    // What a report of a batch says it was made from, and when.
    QString ReportSource(const QString &machine, const std::string &batch) const;
    QString WriteExport(const QString &machine, const QString &path, const std::string &batch,
                        const std::vector<FillRecord> &fills) const;
    // Follows the frames of machines that do not say their state.
    void FollowFrames(double now);
    QString SelectedMachine() const;
    // Lists the selected machine's batches, newest first, keeping the choice when it is still there.
    void FillBatchChoice();
    double Now() const { return double(Clock.nsecsElapsed()) / 1e9; }

    std::unique_ptr<Ui::TFormPlant> ui;
    std::unique_ptr<QLockFile> HistoryLock; // held while this view writes its history
    QString ReadOnly;                       // why this view stores nothing, or empty
    bool Loaded = false;                    // what the history held before is in the view
    MqttSubscriber Reader;
    std::unique_ptr<HistoryKeeper> Keeper;
    PlantBook Plant;
    // Fills received before the history was read: added again once it is.
    std::vector<std::pair<std::string, PlantFill>> BeforeLoad;
    // What waits for a batch from the history: a report (no path), an export (a path).
    struct Request {
        uint64_t Id = 0; // the history's answer to it
        QString Machine;
        std::string Batch;
        QString Path;
        bool Interactive = false; // a failure is told in a message box
    };
    std::vector<Request> Requests;
    // Batches the book asked for, by the id of the ask whose answer it takes: an answer read before
    // it (a report's) may lack fills that came between.
    std::map<std::pair<std::string, std::string>, uint64_t> Wanted;
    std::map<std::string, double> FirstSeen;              // per machine, on the view's clock
    std::map<std::string, double> OfflineSince;
    std::set<std::string> FramesFollowed;
    int SortColumn = Machine;
    bool SortDescending = false;
    std::vector<std::string> Rows; // the machine of each row on screen
    // Reports open on a current batch: shown again as its fills come, every few seconds at most.
    struct OpenReport {
        QPointer<TFormFills> Window;
        QString Machine;
        std::string Batch;
        size_t Shown = 0;
        double At = 0;
    };
    std::vector<OpenReport> Reports;
    void RefreshReports(double now);
    uint64_t Conflicting = 0;      // fills that came again with other values
    QString LastConflict;
    const std::string TopicPrefix;
    QElapsedTimer Clock;
    QString BrokerText;
    static QString MissingDescription(const std::vector<MissingFills> &missing);
    static constexpr int MaxCellText = 120; // characters a cell shows of a text from the broker
    static QString Bounded(const std::string &text);
    int RefreshesSinceFit = 0;
    std::map<std::string, uint64_t> MissingShown; // per machine, the count its Fills cell shows
    QString BatchesOf;        // the machine whose batches the choice lists
    size_t BatchesListed = 0; // and how many
};

} // namespace brimora
