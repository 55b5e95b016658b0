#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimora {

// A serial port as the system lists it.
struct PortDescription {
    std::string Name;     // "ttyUSB0", "COM3"
    std::string Location; // "/dev/ttyUSB0", "COM3"; what is opened
    std::string SerialNumber;
    bool HasIds = false; // vendor and product id known
    uint16_t VendorId = 0;
    uint16_t ProductId = 0;
};

// The port to reconnect to after `lost` went away, among the ports present now; empty: keep
// waiting. The old name coming back wins. Otherwise a USB adapter may come back under another
// name: exactly one port with the same serial number (else the same vendor and product id) is
// taken; two or more are not guessed between; a port without a USB identity is known by name only.
std::string ChooseReconnectPort(const PortDescription &lost, const std::vector<PortDescription> &present);

} // namespace brimora
