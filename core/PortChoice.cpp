#include "PortChoice.h"

namespace brimora {

namespace {

bool SameName(const PortDescription &port, const std::string &name) {
    return !name.empty() && (port.Name == name || port.Location == name);
}

bool SameIdentity(const PortDescription &lost, const PortDescription &port) {
    if (!lost.SerialNumber.empty())
        return port.SerialNumber == lost.SerialNumber &&
               (!lost.HasIds || (port.HasIds && port.VendorId == lost.VendorId && port.ProductId == lost.ProductId));
    return lost.HasIds && port.HasIds && port.SerialNumber.empty() && port.VendorId == lost.VendorId &&
           port.ProductId == lost.ProductId;
}

} // namespace

std::string ChooseReconnectPort(const PortDescription &lost, const std::vector<PortDescription> &present) {
    for (const PortDescription &port : present)
        if (SameName(port, lost.Name) || SameName(port, lost.Location))
            return lost.Location.empty() ? lost.Name : lost.Location;
    if (lost.SerialNumber.empty() && !lost.HasIds)
        return std::string();
    const PortDescription *found = nullptr;
    for (const PortDescription &port : present) {
        if (!SameIdentity(lost, port))
            continue;
        if (found)
            return std::string(); // two candidates: not a guess to make
        found = &port;
    }
    return found ? (found->Location.empty() ? found->Name : found->Location) : std::string();
}

std::string PortLabel(const PortDescription &port) {
    std::string label = port.Location.empty() ? port.Name : port.Location;
    std::string what = port.Description;
    if (!port.Manufacturer.empty() && what.find(port.Manufacturer) == std::string::npos)
        what += what.empty() ? port.Manufacturer : " (" + port.Manufacturer + ")";
    if (!what.empty())
        label += " - " + what;
    if (!port.SerialNumber.empty())
        label += (what.empty() ? " - serial " : ", serial ") + port.SerialNumber;
    return label;
}

} // namespace brimora
