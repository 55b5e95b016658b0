/*
 * Drives a serial port through the Win32 calls and lists the ports the system knows. open takes
 * the port, sets its timeouts and has Apply set the line to the stored Rate; setBaudRate runs
 * Apply again on an open port. Handle is null while the port is closed, and the other methods test
 * it before they use the port. Failures in open, Apply, write and Escape are kept in Error and
 * ErrorText, and write and Escape can also emit errorOccurred, while Read only returns -1.
 * ListComPorts merges three sources, and the first to name a port wins.
 */
#include "link/ComPort.h"

#include "core/PortChoice.h"

#include <windows.h>
// After windows.h, which they need.
#include <cfgmgr32.h>
#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <set>

namespace brimora {

namespace {

HANDLE AsHandle(void *handle) { return static_cast<HANDLE>(handle); }

QString SystemText(unsigned long code) {
    // Windows allocates the buffer and stores its address here, hence the cast of &text below.
    // LocalFree gives it back and accepts the null that stays when no message was found.
    wchar_t *text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString message = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    LocalFree(text);
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message.isEmpty() ? QStringLiteral("system error %1").arg(code) : message;
}

// "COM3" opens as "\\.\COM3", which COM10 and above need and every other name takes.
std::wstring DevicePath(const QString &name) {
    const QString path = name.startsWith(QLatin1String("\\\\")) ? name : QStringLiteral("\\\\.\\") + name;
    return path.toStdWString();
}

} // namespace

ComPort::ComPort(QObject *parent) : QObject(parent) {}

ComPort::~ComPort() { close(); }

void ComPort::SetError(SerialPortError error, const QString &text) {
    Error = error;
    ErrorText = text;
}

void ComPort::SetSystemError(SerialPortError error, unsigned long code) { SetError(error, SystemText(code)); }

qintptr ComPort::handle() const { return reinterpret_cast<qintptr>(Handle); }

bool ComPort::isOpen() const { return Handle != nullptr; }

bool ComPort::open(QIODevice::OpenMode) {
    // The share mode below is 0, so a handle this object still held on the same port would make
    // the new CreateFileW fail.
    close();
    const std::wstring path = DevicePath(Name);
    HANDLE port = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (port == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // Held by another program: the port is opened exclusively on Windows.
        const SerialPortError error = code == ERROR_ACCESS_DENIED ? PermissionError
                                      : code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND
                                          ? DeviceNotFoundError
                                          : OpenError;
        SetSystemError(error, code);
        return false;
    }
    // Set before Apply, which works on Handle. When a step below fails it is cleared again, so a
    // failed open leaves the port closed.
    Handle = port;
    // Reads return at once with what the driver holds; the reader thread paces itself. Writes wait
    // for the driver at most a second: a key is one byte.
    COMMTIMEOUTS timeouts{};
    // The immediate return needs all three read values together: MAXDWORD here and zero in both
    // totals.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = 0;
    timeouts.ReadTotalTimeoutConstant = 0;
    timeouts.WriteTotalTimeoutMultiplier = 0;
    timeouts.WriteTotalTimeoutConstant = 1000;
    SetupComm(port, 1 << 16, 1 << 12);
    if (!SetCommTimeouts(port, &timeouts) || !Apply()) {
        if (Error == NoError)
            SetSystemError(OpenError, GetLastError());
        CloseHandle(port);
        Handle = nullptr;
        return false;
    }
    SetError(NoError, QString());
    return true;
}

bool ComPort::Apply() {
    DCB dcb{};
    dcb.DCBlength = sizeof dcb;
    // Starts from the driver's present settings, so the fields not set below keep their values.
    if (!GetCommState(AsHandle(Handle), &dcb)) {
        SetSystemError(UnsupportedOperationError, GetLastError());
        return false;
    }
    dcb.BaudRate = DWORD(Rate);
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.fBinary = TRUE;
    dcb.fParity = FALSE;
    dcb.fOutxCtsFlow = FALSE;
    dcb.fOutxDsrFlow = FALSE;
    dcb.fDsrSensitivity = FALSE;
    // With software flow control off, XON and XOFF bytes arrive as data; fNull off keeps zero
    // bytes too.
    dcb.fOutX = FALSE;
    dcb.fInX = FALSE;
    dcb.fNull = FALSE;
    dcb.fAbortOnError = FALSE; // an overrun must not stop every later read until it is cleared
    // Apply asks for DTR on and RTS off each time, also when only the rate changes, so a caller
    // can't count on lines set through Escape lasting past setBaudRate.
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_DISABLE;
    if (!SetCommState(AsHandle(Handle), &dcb)) {
        SetSystemError(UnsupportedOperationError, GetLastError());
        return false;
    }
    return true;
}

bool ComPort::setBaudRate(qint32 rate) {
    // On a closed port the rate is only stored, and open applies it later.
    Rate = rate;
    return !isOpen() || Apply();
}
// The line is 8N1 without flow control, always (Apply); these say so.
bool ComPort::setDataBits(DataBits) { return true; }
bool ComPort::setParity(Parity) { return true; }
bool ComPort::setStopBits(StopBits) { return true; }
bool ComPort::setFlowControl(FlowControl) { return true; }

// A port without modem lines refuses them; the caller accepts that.
bool ComPort::Escape(unsigned long function) {
    // A closed port gives false with no error or signal, while a refusal by the driver records the
    // error and emits it.
    if (!isOpen())
        return false;
    if (EscapeCommFunction(AsHandle(Handle), DWORD(function)))
        return true;
    SetSystemError(UnsupportedOperationError, GetLastError());
    emit errorOccurred(UnsupportedOperationError);
    return false;
}

bool ComPort::setDataTerminalReady(bool on) { return Escape(on ? SETDTR : CLRDTR); }

bool ComPort::setRequestToSend(bool on) { return Escape(on ? SETRTS : CLRRTS); }

qint64 ComPort::write(const char *data, qint64 size) {
    if (!isOpen()) {
        SetError(NotOpenError, QStringLiteral("the port is not open"));
        return -1;
    }
    DWORD written = 0;
    if (!WriteFile(AsHandle(Handle), data, DWORD(size), &written, nullptr)) {
        const DWORD code = GetLastError();
        // A driver whose device is gone refuses every request alike.
        const SerialPortError error =
            code == ERROR_ACCESS_DENIED || code == ERROR_BAD_COMMAND || code == ERROR_DEVICE_NOT_CONNECTED
                ? ResourceError
                : WriteError;
        // Stored before the signal, so a slot that asks for the error gets this one.
        SetSystemError(error, code);
        emit errorOccurred(error);
        return -1;
    }
    // WriteFile reports success even when the timeout runs out, and only the count shows it: with
    // one byte asked and none taken, 0 is returned and WriteError emitted.
    if (qint64(written) != size) {
        SetError(WriteError, QStringLiteral("the machine did not take the byte in time"));
        emit errorOccurred(WriteError);
        return qint64(written);
    }
    return size;
}

bool ComPort::clear(Direction directions) {
    if (!isOpen())
        return false;
    DWORD flags = 0;
    if (directions & Input)
        flags |= PURGE_RXABORT | PURGE_RXCLEAR;
    if (directions & Output)
        flags |= PURGE_TXABORT | PURGE_TXCLEAR;
    return PurgeComm(AsHandle(Handle), flags) != 0;
}

long ComPort::Read(char *into, long size) {
    if (!isOpen())
        return -1;
    DWORD errors = 0;
    COMSTAT status{};
    // Fails once the device is gone (an unplugged adapter), as the read does.
    if (!ClearCommError(AsHandle(Handle), &errors, &status))
        return -1;
    // Zero means nothing has arrived yet, while -1 means a closed port or a failed call. Neither
    // stores an error, so the caller has to act on the -1.
    if (status.cbInQue == 0)
        return 0;
    DWORD got = 0;
    // With 10 bytes queued and room for 4, 4 are read and 6 wait for the next call.
    const DWORD want = std::min<DWORD>(status.cbInQue, DWORD(size));
    if (!ReadFile(AsHandle(Handle), into, want, &got, nullptr))
        return -1;
    return long(got);
}

void ComPort::close() {
    // Lets open and the destructor call close in either state.
    if (!Handle)
        return;
    CloseHandle(AsHandle(Handle));
    Handle = nullptr;
}

namespace {

QString RegistryText(HDEVINFO set, SP_DEVINFO_DATA &device, DWORD property) {
    // The call is told of one character less than this zeroed buffer holds, so the text ends in a
    // null even when the registry's does not. A property too long for it makes the call fail and
    // gives an empty string.
    wchar_t text[512] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, reinterpret_cast<BYTE *>(text),
                                           sizeof text - sizeof(wchar_t), nullptr))
        return QString();
    return QString::fromWCharArray(text);
}

QString PortNameOf(HDEVINFO set, SP_DEVINFO_DATA &device) {
    HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return QString();
    wchar_t name[64] = {};
    DWORD size = sizeof name - sizeof(wchar_t);
    DWORD type = 0;
    const bool read = RegQueryValueExW(key, L"PortName", nullptr, &type, reinterpret_cast<BYTE *>(name), &size) ==
                          ERROR_SUCCESS &&
                      type == REG_SZ;
    RegCloseKey(key);
    return read ? QString::fromWCharArray(name) : QString();
}

std::string InstanceId(DEVINST instance) {
    wchar_t id[MAX_DEVICE_ID_LEN + 1] = {};
    if (CM_Get_Device_IDW(instance, id, MAX_DEVICE_ID_LEN, 0) != CR_SUCCESS)
        return std::string();
    return QString::fromWCharArray(id).toStdString();
}

// The USB identity of a port's device: its own instance id, or its parent's for a port that is
// one interface of a composite device (CDC ACM), whose serial number the parent carries.
void ReadIdentity(SP_DEVINFO_DATA &device, ComPortInfo &info) {
    PortDescription port;
    // A device whose id does not parse as USB leaves info as it was, so the port is still listed,
    // without ids.
    if (!ParseUsbInstanceId(InstanceId(device.DevInst), port))
        return;
    DEVINST parent = 0;
    if (port.SerialNumber.empty() && CM_Get_Parent(&parent, device.DevInst, 0) == CR_SUCCESS) {
        PortDescription outer;
        // The ids must match because the parent of a simple USB device is a hub, whose serial
        // number would otherwise pass for the port's.
        if (ParseUsbInstanceId(InstanceId(parent), outer) && outer.VendorId == port.VendorId &&
            outer.ProductId == port.ProductId)
            port.SerialNumber = outer.SerialNumber;
    }
    info.HasIds = true;
    info.VendorId = port.VendorId;
    info.ProductId = port.ProductId;
    info.SerialNumber = QString::fromStdString(port.SerialNumber);
}

// The ports the system maps (HARDWARE\DEVICEMAP\SERIALCOMM): every COM port, with or without a
// device in the list (Wine's, a virtual port's driver).
std::vector<QString> MappedPorts() {
    std::vector<QString> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t value[256] = {};
        wchar_t data[64] = {};
        // Set anew in each pass, because RegEnumValueW replaces the sizes with the lengths it
        // returned; a short entry would otherwise leave too little room for the next.
        DWORD valueSize = 255, dataSize = sizeof data - sizeof(wchar_t), type = 0;
        const LONG result =
            RegEnumValueW(key, index, value, &valueSize, nullptr, &type, reinterpret_cast<BYTE *>(data), &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        // The port's name is the value's data here, whereas in WinePorts it is the value's own
        // name.
        if (result == ERROR_SUCCESS && type == REG_SZ)
            names.push_back(QString::fromWCharArray(data));
    }
    RegCloseKey(key);
    return names;
}

// Wine's ports (HKLM\Software\Wine\Ports: COM1 -> /dev/ttyS0 or a link the tests make), which
// it lists nowhere else while no device backs them.
std::vector<QString> WinePorts() {
    std::vector<QString> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine\\Ports", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return names;
    for (DWORD index = 0;; ++index) {
        wchar_t value[256] = {};
        DWORD valueSize = 255, type = 0;
        const LONG result = RegEnumValueW(key, index, value, &valueSize, nullptr, &type, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        const QString name = QString::fromWCharArray(value);
        if (result == ERROR_SUCCESS && name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive))
            names.push_back(name.toUpper());
    }
    RegCloseKey(key);
    return names;
}

// COM2 before COM10.
bool PortOrder(const ComPortInfo &a, const ComPortInfo &b) {
    // The number after "COM" decides, since as text "COM10" would come before "COM2". A name with
    // no number there counts as 0, and equal numbers fall back to the names.
    const int na = a.Name.mid(3).toInt(), nb = b.Name.mid(3).toInt();
    return na != nb ? na < nb : a.Name < b.Name;
}

} // namespace

std::vector<ComPortInfo> ListComPorts() {
    std::vector<ComPortInfo> ports;
    // Holds the names in upper case, so "com3" and "COM3" count as one port. The device list is
    // read first because it alone gives descriptions and USB ids.
    std::set<QString> seen;
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVCLASS_PORTS, nullptr, nullptr, DIGCF_PRESENT);
    if (set != INVALID_HANDLE_VALUE) {
        SP_DEVINFO_DATA device{};
        // The size must be filled in before the first call, or SetupDiEnumDeviceInfo refuses the
        // structure.
        device.cbSize = sizeof device;
        for (DWORD index = 0; SetupDiEnumDeviceInfo(set, index, &device); ++index) {
            ComPortInfo info;
            info.Name = PortNameOf(set, device);
            // Printer ports (LPT1) are in the same class.
            if (!info.Name.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) || seen.count(info.Name.toUpper()))
                continue;
            info.Description = RegistryText(set, device, SPDRP_FRIENDLYNAME);
            // The friendly name often repeats the port: "USB Serial Device (COM3)" is kept as "USB
            // Serial Device".
            const QString suffix = QStringLiteral(" (%1)").arg(info.Name);
            if (info.Description.endsWith(suffix))
                info.Description.chop(suffix.size());
            if (info.Description.isEmpty())
                info.Description = RegistryText(set, device, SPDRP_DEVICEDESC);
            info.Manufacturer = RegistryText(set, device, SPDRP_MFG);
            ReadIdentity(device, info);
            seen.insert(info.Name.toUpper());
            ports.push_back(info);
        }
        SetupDiDestroyDeviceInfoList(set);
    }
    std::vector<QString> others = MappedPorts();
    for (const QString &name : WinePorts())
        others.push_back(name);
    // insert tells whether the name is new, which drops ports already listed above as well as
    // those that both later sources name.
    for (const QString &name : others)
        if (!name.isEmpty() && seen.insert(name.toUpper()).second)
            ports.push_back({name, QString(), QString(), QString(), false, 0, 0});
    std::sort(ports.begin(), ports.end(), PortOrder);
    return ports;
}

} // namespace brimora

// The meta-object code in this file's unit: compiled with the headers already read here.
#include "moc_ComPort.cpp"
