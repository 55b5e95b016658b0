#pragma once

#include "PortChoice.h"

#include <QString>

#include <string>

namespace brimora {

// How the system describes a port now; a port it does not list is known by its name only.
PortDescription DescribePort(const QString &name);

// Where a lost machine is now: the port to open, or empty while it is not back. `listPorts` asks
// the system's port list, which takes milliseconds; without it only the old name is looked at.
QString FindReturnedPort(const PortDescription &lost, bool listPorts);

// Whether finding a renamed port needs the system's port list at all (a USB adapter does).
bool NeedsPortList(const PortDescription &lost);

} // namespace brimora
