#pragma once

#include "core/Session.h"
#include "link/FrameClock.h"
#include "link/LineAssembler.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <vector>

class QTimer;

namespace brimora {

class MachineWatch;
class MqttPublisher;
class SerialPort;

// What a connection is asked to run with, taken at Open; they cannot change while it runs (the
// details can: the session's SetShowDetails).
struct LinkOptions : RunOptions {
    QString Port;
    std::string Output; // the folder rows and fills are saved to
};

// What a connection did, for a program to show or say. Every call comes on the connection's
// thread, in the order things happened.
class ConnectionObserver {
public:
    virtual ~ConnectionObserver() = default;
    // The port is open. `again`: after the device was lost; `cameBackAs`: its new name, when it
    // came back under another one.
    virtual void Opened(const QString & /*port*/, bool /*again*/, const QString & /*cameBackAs*/) {}
    // The connection's session began: a second of its own names its files and messages.
    virtual void Began(const ConnectionOptions & /*options*/, bool /*again*/) {}
    // Every line taken from the port that is not empty, framed or not.
    virtual void LineRead(const std::string & /*line*/, bool /*framed*/) {}
    virtual void BytesDropped(size_t /*count*/) {}
    // A decoded frame: its display, keys and row, and the status after it.
    virtual void FrameDone(const LineOutcome & /*out*/, const DeviceStatus & /*status*/) {}
    virtual void FillsEnded(const std::vector<EndedFill> & /*fills*/) {}
    // Every save tried, by a frame, the end or the retry clock.
    virtual void RowsSaved(const SaveOutcome & /*save*/) {}
    virtual void FillsSaved(const FillsSave & /*save*/) {}
    // A key that could not be written, or the first that went out after one.
    virtual void KeyWritten(bool /*ok*/, const std::string & /*reason*/) {}
    // The audit trail could not be written (its events wait in memory and are tried again), or
    // is written again after that; once each way per episode.
    virtual void AuditSaved(bool /*ok*/, const std::string & /*reason*/) {}
    // The device went away; the end of the connection follows.
    virtual void DeviceLost(const std::string & /*reason*/) {}
    // The port is closed, every row and fill saved that the disk took.
    virtual void Ended(const EndOutcome & /*end*/, bool /*lost*/) {}
    // Waiting for a lost device (or one not there at the start); and no longer, when asked.
    virtual void Waiting(const std::string & /*location*/) {}
    virtual void StoppedWaiting() {}
};

// How the key and end steps are run where a reader thread hands them over (the window): the
// connection asks, and the step, when it runs, calls WriteKey or End. Without one, the connection
// runs them at once.
class ConnectionSteps {
public:
    virtual ~ConnectionSteps() = default;
    virtual void AskKey(char key) = 0;
    // False when the end cannot be asked for now; the connection then ends at once.
    virtual bool AskEnd() = 0;
};

// One connection to the machine and the run's session around it, as both programs drive it: the
// port with its reader, the opening within a second that names no files yet, the drain of lines
// (each stamped when it arrived) into the session, the dropped bytes, the device lost, the wait
// for it and the reconnect by name or identity, the end with its last read, and the retry by the
// clock of the saves the disk refused. Every outcome goes to the observer.
class Connection : public QObject {
    Q_OBJECT

public:
    enum class Phase {
        Idle,      // no port open
        Starting,  // the port is open, the connection waits for a second of its own
        Connected, // the link runs
        Closing,   // the end is asked for; the step has not run yet
        Waiting,   // waiting for the device to come back
    };

    Connection(ConnectionObserver &observer, QObject *parent = nullptr);
    ~Connection() override;

    void SetSteps(ConnectionSteps *steps) { Steps = steps; }
    // Called on any thread as bytes reach the port: quick and thread-safe. Set before Open.
    void SetArrivalHook(std::function<void()> hook) { ArrivalHook = std::move(hook); }
    // Frames and fills go to the publisher's queue, and its store is written before rows are.
    void SetPublisher(MqttPublisher *publisher);
    void SetLimits(SessionLimits limits);

    Session &Run() { return Logbook; }
    const Session &Run() const { return Logbook; }
    FrameClock &Clock() { return Time; }
    Phase State() const { return Current; }
    // Whether the end under way will wait for the device.
    bool WillWait() const { return WaitAfterEnd && !Ending; }

    // Opens the port; false with the reason (with a hint when the user lacks the right to it).
    bool Open(const LinkOptions &options, std::string &error);
    // Waits for the device of `options` (one that is not there yet, at the start of a service).
    void Wait(const LinkOptions &options);
    // Every whole line that has come, at most `limit`, each through the session; stops early when
    // `goOn` says so after a line (a key or end asked for). Returns the lines taken.
    size_t Drain(size_t limit = std::numeric_limits<size_t>::max(), const std::function<bool()> &goOn = {});
    // Whether a drain would find something to take now.
    bool HasData() const;
    // The send step: writes one key byte; false when it did not go out (the observer hears why).
    bool WriteKey(char key);
    // Disconnect, as the operator asks: ends the connection (through the end step) or stops the
    // wait.
    void Close();
    // The end step: the settling fill completes, rows and fills are saved, the port is closed.
    void End();
    // The program ends: no wait after a loss from now on.
    void SetEnding() { Ending = true; }
    // What the system still holds for the port is logged (the program ends while connected).
    void TakeTheRest();
    // The program's end once no step is under way: the connection ends, the wait stops, and the
    // rows and fills still in memory are tried once more. Whether everything is on disk.
    bool Finish();
    // Where the audit trail's events and every chain's links are copied (the started publisher;
    // none: kept, up to a bound, until one is given).
    void CopyAudit(MqttPublisher *publisher);
    // The program's start in the audit trail of `folder` (the working folder): who, on which
    // machine, which program and version, and whether the PC's clock is synchronised, looked at
    // again every minute and said when it changes.
    void BeginAudit(const std::string &folder, const AuditIdentity &identity, const std::string &program);
    // The program's end, with whether every row and fill is on the disk.
    void EndAudit(bool saved);
    // An event in the session's audit trail; one the disk refuses is retried by the clock.
    void Audit(const std::string &event, const std::string &detail, const std::string &oldValue = {},
               const std::string &newValue = {});
    // Rows and fills that earlier connections left unsaved, tried once more now (the observer hears
    // each save). Whether everything is on disk.
    bool SaveLeftovers();

private:
    bool OpenPort(const QString &port, std::string &error);
    void ClosePort();
    void Begin();
    void HandleLine(const std::string &line, const ArrivalTime &at);
    // The next line to handle, from what was taken or the port; false when no whole line is there.
    bool NextLine(ArrivedLine &line, size_t batch);
    // What a line, an end or a retry did to the files, to the observer.
    void ReportSaves(const std::vector<EndedFill> &fills, const FillsSave &fillsSaved, const SaveOutcome &rowsSaved);
    void AskKey(char key);
    void RequestEnd();
    void OnDeviceLost(const QString &reason);
    void TryReconnect(const QString &port);
    void StartWaiting();
    void ArmRetry();
    void Retry();

    ConnectionObserver &Observer;
    ConnectionSteps *Steps = nullptr;
    std::function<void()> ArrivalHook;
    MqttPublisher *Publisher = nullptr;
    SerialPort *Port = nullptr;
    // Lines taken off the port in one go and not handled yet (a drain stopped for a key or at its
    // limit): they come before anything the port still holds.
    std::deque<ArrivedLine> Taken;
    MachineWatch *Watch = nullptr;
    QTimer *StampTimer = nullptr; // a second that already names files: the next is tried
    QTimer *RetryTimer = nullptr; // refused saves, tried again while they wait
    QTimer *ClockTimer = nullptr; // the clock's synchronisation, looked at again
    MqttPublisher *AuditCopies = nullptr;
    std::vector<std::string> UnsentCopies; // made before there was a broker to take them
    static constexpr size_t MaxUnsentCopies = 2000;
    void CopyOff(std::string json);
    bool AuditFailing = false;
    // Tells the observer when the trail's writes begin or stop failing.
    void SayAuditState();
    std::string ClockState;
    void LookAtClock();
    LinkOptions Options;
    Phase Current = Phase::Idle;
    bool Again = false;        // the connection under way followed a loss
    bool LostEnd = false;      // the end under way is a loss
    bool WaitAfterEnd = false; // and the device will be waited for
    bool Ending = false;       // the program ends
    bool KeyFailing = false;
    FrameClock Time;
    // The machine's state for the plant, said at each change of the line and at most once a
    // second while frames come.
    void SayState(const char *line);
    int64_t LastStateMs = -1000000;
    std::string LastFillTime;
    Session Logbook;
};

} // namespace brimora
