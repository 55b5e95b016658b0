#pragma once

#include "core/PortChoice.h"

#include <QObject>
#include <QString>

#include <string>
#include <vector>

class QTimer;

namespace brimora {

// How the system describes a port now; a port it does not list is known by its name only.
PortDescription DescribePort(const QString &name);
// Every port the system lists now.
std::vector<PortDescription> ListPorts();

// Where a lost machine is now: the port to open, or empty while it is not back. `listPorts` asks
// the system's port list, which takes milliseconds; without it only the old name is looked at.
QString FindReturnedPort(const PortDescription &lost, bool listPorts);

// Whether finding a renamed port needs the system's port list at all (a USB adapter does).
bool NeedsPortList(const PortDescription &lost);

// Looks for a lost machine twice a second (cheap: a look at its device, and the system's port list
// once a second for a USB adapter that may come back under another name) until the owner has
// taken the port back.
class MachineWatch : public QObject {
    Q_OBJECT

public:
    explicit MachineWatch(QObject *parent = nullptr);

    // The port of a connection, as the system describes it now: what a later watch looks for.
    void Remember(const QString &port);
    const PortDescription &Port() const { return Lost; }
    void Start();
    void Stop();
    bool Active() const;

signals:
    // The machine looks back on `port`: the owner opens it and stops the watch, or lets the next
    // look try again.
    void Found(const QString &port);

private:
    void Look();

    PortDescription Lost;
    QTimer *Timer = nullptr;
    unsigned Looks = 0;
};

} // namespace brimora
