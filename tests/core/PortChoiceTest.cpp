/*
 * Table tests for picking the port a lost machine came back on, for the label a port gets in a
 * list, and for reading a USB identity out of a Windows instance id. The rows are plain
 * PortDescription values and strings handed to free functions, so no device has to be attached.
 * ParseUsbInstanceId fills the same serial number, vendor and product fields that
 * ChooseReconnectPort falls back on once the old name is gone.
 */
#include "core/PortChoice.h"

#include <gtest/gtest.h>

using namespace brimora;

TEST(PortChoice, WhichPortTheMachineCameBackOn) {
    // The values are positional: name, path to open, serial number, whether the ids are valid,
    // vendor, product, description, maker. Neighbouring strings swapped by mistake would still
    // compile.
    const PortDescription usb0{"ttyUSB0", "/dev/ttyUSB0", "A1B2", true, 0x0403, 0x6001, "", ""};
    const PortDescription usb1Same{"ttyUSB1", "/dev/ttyUSB1", "A1B2", true, 0x0403, 0x6001, "", ""};
    const PortDescription usb2Other{"ttyUSB2", "/dev/ttyUSB2", "Z9", true, 0x0403, 0x6001, "", ""};
    const PortDescription usb4NoSerial{"ttyUSB4", "/dev/ttyUSB4", "", true, 0x1a86, 0x7523, "", ""};
    // Shares only vendor and product with usb4NoSerial, so a match between the two can come from
    // nothing else.
    const PortDescription lostNoSerial{"ttyUSB3", "/dev/ttyUSB3", "", true, 0x1a86, 0x7523, "", ""};
    const PortDescription com3{"COM3", "COM3", "", false, 0, 0, "", ""};
    const PortDescription com5{"COM5", "COM5", "", false, 0, 0, "", ""};
    const PortDescription pty{"", "/tmp/machine", "", false, 0, 0, "", ""};
    // The path here is the short name. When usb0 is back, the expected answer is "ttyUSB0", the
    // path as it was typed, not the "/dev/ttyUSB0" of the port found.
    const PortDescription typedShort{"ttyUSB0", "ttyUSB0", "A1B2", true, 0x0403, 0x6001, "", ""};

    struct Case {
        const char *Name;
        PortDescription Lost;
        std::vector<PortDescription> Present;
        std::string Expected;
    };
    // An empty result means no port is chosen. usb2Other has the vendor and product of usb0 but
    // serial number Z9 instead of A1B2, so it is refused: the ids decide only when the lost port
    // had no serial number. Two equal matches also give an empty result.
    const std::vector<Case> cases = {
        {"nothing there yet", usb0, {}, ""},
        {"same name back", usb0, {usb2Other, usb0}, "/dev/ttyUSB0"},
        {"same name back, typed without the folder", typedShort, {usb0}, "ttyUSB0"},
        {"renamed, same serial number", usb0, {usb2Other, usb1Same}, "/dev/ttyUSB1"},
        {"another adapter of the same make only", usb0, {usb2Other}, ""},
        {"two candidates: no guess", usb0, {usb1Same, PortDescription{"ttyUSB5", "/dev/ttyUSB5", "A1B2", true, 0x0403, 0x6001, "", ""}}, ""},
        {"no serial number: vendor and product", lostNoSerial, {usb4NoSerial}, "/dev/ttyUSB4"},
        {"no serial number, two of that make", lostNoSerial, {usb4NoSerial, PortDescription{"ttyUSB6", "/dev/ttyUSB6", "", true, 0x1a86, 0x7523, "", ""}}, ""},
        {"no USB identity: name only", com3, {com5}, ""},
        {"no USB identity, name back", com3, {com5, com3}, "COM3"},
        {"a link to a terminal, back", pty, {PortDescription{"", "/tmp/machine", "", false, 0, 0, "", ""}}, "/tmp/machine"},
        {"a link to a terminal, not back", pty, {com5}, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChooseReconnectPort(c.Lost, c.Present), c.Expected) << c.Name;
}

// A port as its list shows it: what is opened first, then what the adapter is, its maker when
// the description does not already say it, and its serial number.
TEST(PortChoice, EachPortIsNamedWithWhatItIs) {
    // The dash appears only when something follows it, as the bare "/dev/ttyS0" shows, and a
    // serial number without a description comes straight after it. With an empty path the name
    // stands in, as for COM1.
    const struct {
        PortDescription Port;
        const char *Label;
    } cases[] = {
        {{"ttyUSB0", "/dev/ttyUSB0", "A1B2C3D4", true, 0x0403, 0x6001, "FT232R USB UART", "FTDI"},
         "/dev/ttyUSB0 - FT232R USB UART (FTDI), serial A1B2C3D4"},
        {{"ttyACM0", "/dev/ttyACM0", "", true, 0x2341, 0x0043, "Arduino Uno", "Arduino (www.arduino.cc)"},
         "/dev/ttyACM0 - Arduino Uno (Arduino (www.arduino.cc))"},
        {{"ttyUSB1", "/dev/ttyUSB1", "", true, 0x1a86, 0x7523, "USB2.0-Serial", "QinHeng"},
         "/dev/ttyUSB1 - USB2.0-Serial (QinHeng)"},
        {{"COM3", "COM3", "", false, 0, 0, "Prolific USB-to-Serial Comm Port", "Prolific"},
         "COM3 - Prolific USB-to-Serial Comm Port"},
        {{"ttyS0", "/dev/ttyS0", "", false, 0, 0, "", ""}, "/dev/ttyS0"},
        {{"ttyUSB2", "/dev/ttyUSB2", "0001", false, 0, 0, "", ""}, "/dev/ttyUSB2 - serial 0001"},
        {{"COM1", "", "", false, 0, 0, "", "Standard port types"}, "COM1 - Standard port types"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PortLabel(c.Port), c.Label);
}

// A Windows COM port's identity comes from its device's instance id.
TEST(PortChoice, UsbIdentityFromWindowsInstanceIds) {
    struct Case {
        const char *Id;
        bool Usb;
        uint16_t Vendor, Product;
        const char *Serial;
    };
    // Letter case does not matter, and the ids are hexadecimal, so 04G3 is refused, as is an id
    // without a product. The FTDIBUS form carries one more letter after the serial number:
    // A50285BIA gives A50285BI. A last part containing "&" leaves the serial number empty.
    const Case cases[] = {
        {"USB\\VID_0403&PID_6001\\A1B2C3D4", true, 0x0403, 0x6001, "A1B2C3D4"},
        {"usb\\vid_10c4&pid_ea60\\0001", true, 0x10C4, 0xEA60, "0001"},
        {"FTDIBUS\\VID_0403+PID_6001+A50285BIA\\0000", true, 0x0403, 0x6001, "A50285BI"},
        {"USB\\VID_1A86&PID_7523\\5&2A8B4C2&0&2", true, 0x1A86, 0x7523, ""}, // made up by Windows
        {"USB\\VID_2341&PID_0043&MI_00\\6&1F2E3D&0&0000", true, 0x2341, 0x0043, ""},
        {"ACPI\\PNP0501\\1", false, 0, 0, ""}, // a port on the board
        {"USB\\VID_04G3&PID_6001\\X", false, 0, 0, ""},
        {"USB\\VID_0403", false, 0, 0, ""},
        {"", false, 0, 0, ""},
    };
    for (const Case &c : cases) {
        // The serial number starts as a marker: a refused id must leave it alone, while an
        // accepted id without a serial number must clear it.
        PortDescription port{"COM3", "COM3", "untouched", false, 0, 0, "", ""};
        EXPECT_EQ(ParseUsbInstanceId(c.Id, port), c.Usb) << c.Id;
        if (!c.Usb) {
            EXPECT_EQ(port.SerialNumber, "untouched") << c.Id;
            continue;
        }
        EXPECT_TRUE(port.HasIds) << c.Id;
        EXPECT_EQ(port.VendorId, c.Vendor) << c.Id;
        EXPECT_EQ(port.ProductId, c.Product) << c.Id;
        EXPECT_EQ(port.SerialNumber, c.Serial) << c.Id;
    }
}
