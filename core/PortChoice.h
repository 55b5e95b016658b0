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
    std::string Description;  // "FT232R USB UART", as the system names the adapter
    std::string Manufacturer; // "FTDI"
};

// A port as the port list shows it: what is opened, then what the adapter is and its serial
// number when the system knows them ("/dev/ttyUSB0 - FT232R USB UART (FTDI), serial A1B2C3D4").
std::string PortLabel(const PortDescription &port);

// The port to reconnect to after `lost` went away, among the ports present now; empty: keep
// waiting. The old name coming back wins. Otherwise a USB adapter may come back under another
// name: exactly one port with the same serial number (else the same vendor and product id) is
// taken; two or more are not guessed between; a port without a USB identity is known by name only.
std::string ChooseReconnectPort(const PortDescription &lost, const std::vector<PortDescription> &present);

// What a Windows device instance id tells of a USB serial adapter: its vendor and product id and
// its serial number, into `port`. "USB\VID_0403&PID_6001\A1B2C3D4" (a device with a serial number),
// "FTDIBUS\VID_0403+PID_6001+A1B2C3D4A\0000" (FTDI's own driver, the port's letter after the serial
// number), "USB\VID_1A86&PID_7523\5&2A8B4C2&0&2" (no serial number: the last part is made up by the
// system, and is not taken). False, and `port` untouched, when the id is not a USB one.
bool ParseUsbInstanceId(const std::string &id, PortDescription &port);

} // namespace brimora
