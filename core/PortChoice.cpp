/*
 * Decides which present port to reopen after one went away, words a port for the port list, and
 * reads USB ids out of Windows instance ids. The vendor id, product id and serial number that
 * ParseUsbInstanceId fills in are what the reconnect choice compares once the old name is not
 * found. Nothing is kept between calls.
 */
#include "core/PortChoice.h"

namespace brimora {

namespace {

// An empty name matches nothing; otherwise a lost port without a Location would match a present
// port that has none either.
bool SameName(const PortDescription &port, const std::string &name) {
    return !name.empty() && (port.Name == name || port.Location == name);
}

bool SameIdentity(const PortDescription &lost, const PortDescription &port) {
    // A lost serial number decides, and the ids must agree too when they were known. Without one,
    // a port that does have a serial number is ruled out: it is another device.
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
    // A manufacturer already named in the description is not repeated.
    if (!port.Manufacturer.empty() && what.find(port.Manufacturer) == std::string::npos)
        what += what.empty() ? port.Manufacturer : " (" + port.Manufacturer + ")";
    if (!what.empty())
        label += " - " + what;
    if (!port.SerialNumber.empty())
        label += (what.empty() ? " - serial " : ", serial ") + port.SerialNumber;
    return label;
}

namespace {

// The four hex digits after `key` in `id` ("VID_" in "USB\VID_0403&..."), or -1.
int HexAfter(const std::string &id, const std::string &key) {
    const size_t at = id.find(key);
    if (at == std::string::npos || at + key.size() + 4 > id.size())
        return -1;
    int value = 0;
    for (size_t i = at + key.size(); i < at + key.size() + 4; ++i) {
        const char c = id[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return -1;
        // "0403" runs 0, 4, 64, 1027. Four digits give at most 65535, so the callers' cast to
        // uint16_t loses nothing.
        value = value * 16 + digit;
    }
    return value;
}

std::string Upper(std::string text) {
    for (char &c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

} // namespace

bool ParseUsbInstanceId(const std::string &id, PortDescription &port) {
    const std::string upper = Upper(id);
    const bool usb = upper.rfind("USB\\", 0) == 0;
    const bool ftdi = upper.rfind("FTDIBUS\\", 0) == 0;
    if (!usb && !ftdi)
        return false;
    // Both ids are read before `port` is written, so a failure leaves it as it was.
    const int vendor = HexAfter(upper, "VID_");
    const int product = HexAfter(upper, "PID_");
    if (vendor < 0 || product < 0)
        return false;
    port.HasIds = true;
    port.VendorId = uint16_t(vendor);
    port.ProductId = uint16_t(product);
    port.SerialNumber.clear();
    if (usb) {
        // The third part; one with '&' in it is the system's own, not the device's.
        const size_t slash = id.find('\\', 4);
        if (slash != std::string::npos) {
            // Cut from `id`, not `upper`, to keep the serial number's own case.
            const std::string serial = id.substr(slash + 1);
            if (!serial.empty() && serial.find('&') == std::string::npos && serial.find('\\') == std::string::npos)
                port.SerialNumber = serial;
        }
    } else {
        // VID_0403+PID_6001+<serial><port letter>\0000
        const size_t plus = id.find('+', id.find('+') + 1);
        const size_t slash = id.find('\\', 8);
        // With the last + at 25 and the backslash at 35, characters 26 to 33 are taken:
        // "A1B2C3D4", without the port letter at 34. Fewer than two + signs leave `plus` at npos.
        if (plus != std::string::npos && slash != std::string::npos && slash > plus + 2)
            port.SerialNumber = id.substr(plus + 1, slash - plus - 2);
    }
    return true;
}

} // namespace brimora
