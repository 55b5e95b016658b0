#include "PortChoice.h"

#include <gtest/gtest.h>

using namespace brimora;

TEST(PortChoice, WhichPortTheMachineCameBackOn) {
    const PortDescription usb0{"ttyUSB0", "/dev/ttyUSB0", "A1B2", true, 0x0403, 0x6001, "", ""};
    const PortDescription usb1Same{"ttyUSB1", "/dev/ttyUSB1", "A1B2", true, 0x0403, 0x6001, "", ""};
    const PortDescription usb2Other{"ttyUSB2", "/dev/ttyUSB2", "Z9", true, 0x0403, 0x6001, "", ""};
    const PortDescription usb4NoSerial{"ttyUSB4", "/dev/ttyUSB4", "", true, 0x1a86, 0x7523, "", ""};
    const PortDescription lostNoSerial{"ttyUSB3", "/dev/ttyUSB3", "", true, 0x1a86, 0x7523, "", ""};
    const PortDescription com3{"COM3", "COM3", "", false, 0, 0, "", ""};
    const PortDescription com5{"COM5", "COM5", "", false, 0, 0, "", ""};
    const PortDescription pty{"", "/tmp/machine", "", false, 0, 0, "", ""};
    const PortDescription typedShort{"ttyUSB0", "ttyUSB0", "A1B2", true, 0x0403, 0x6001, "", ""};

    struct Case {
        const char *Name;
        PortDescription Lost;
        std::vector<PortDescription> Present;
        std::string Expected;
    };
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
