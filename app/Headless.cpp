#include "Headless.h"

#include "CsvLog.h"
#include "HeadlessLogger.h"
#include "IniFile.h"
#include "MqttPublisher.h"
#include "PlantSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace brimora {

namespace {

std::mutex LogLock;

// One line per event on standard error, with the local time: the publisher's events come from
// its own threads.
void LogEvent(const std::string &text) {
    const std::string stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    std::lock_guard<std::mutex> guard(LogLock);
    std::fprintf(stderr, "%s %s\n", stamp.c_str(), text.c_str());
    std::fflush(stderr);
}

#ifdef Q_OS_UNIX
int SignalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here: the event loop reads the byte and ends.
    [[maybe_unused]] const ssize_t written = ::write(SignalPipe[0], &byte, 1);
}
#endif

// SIGINT and SIGTERM end the event loop, so that the rows in memory are saved before exit.
void QuitOnSignals() {
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, SignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(SignalPipe[1], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, [notifier] {
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
#else
    std::signal(SIGINT, [](int) { QCoreApplication::quit(); });
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
#endif
}

int BadArguments(const std::string &program, const std::string &message) {
    std::cerr << program << ": " << message << "\n(" << program << " --headless --help lists the options)\n";
    return 2;
}

} // namespace

int RunHeadless(int argc, char *argv[]) {
    const std::string program = argc > 0 ? argv[0] : "brimora-datalogger";
    HeadlessArguments arguments;
    std::string error = ParseHeadlessArguments(std::vector<std::string>(argv + 1, argv + argc), arguments);
    if (!error.empty())
        return BadArguments(program, error);
    if (arguments.Help) {
        std::cout << HeadlessUsage(program);
        return 0;
    }
    // The window's settings file is read with the same rules, and never written here.
    IniFile ini;
    const std::string unreadable = ini.Load("Settings.ini");
    if (!unreadable.empty())
        return BadArguments(program, "Settings.ini could not be read: " + unreadable);
    HeadlessSettings settings;
    error = ResolveHeadlessSettings(arguments, ini, settings);
    if (!error.empty())
        return BadArguments(program, error);
    if (settings.Logging) {
        if (!QDir(QString::fromStdString(settings.Output)).exists())
            return BadArguments(program, "the output folder \"" + settings.Output + "\" does not exist");
        if (!IsDirectoryWritable(settings.Output))
            return BadArguments(program, "the output folder \"" + settings.Output + "\" is not writable");
    }
    MqttPublisher::Config broker;
    if (settings.Mqtt.Enabled) {
        broker.Address = BrokerAddress(settings.Mqtt.Broker, error);
        broker.MachineId = settings.Mqtt.MachineId;
        broker.User = settings.Mqtt.User;
        broker.Password = ReadMqttPassword(std::getenv(MqttPasswordVariable), settings.Mqtt.PasswordFile, error);
        if (!error.empty())
            return BadArguments(program, error);
        broker.CaFile = settings.Mqtt.CaFile;
        broker.StoreDirectory = settings.MqttStore;
        broker.QueueLimit = size_t(settings.Mqtt.QueueLimit);
    }

#ifdef SIGXFSZ
    // A file-size limit must fail the write, not end the program with the rows in memory.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brimora-Data-logger"));
    QuitOnSignals();
    std::unique_ptr<MqttPublisher> publisher;
    if (settings.Mqtt.Enabled)
        publisher = std::make_unique<MqttPublisher>(broker, LogEvent);
    HeadlessLogger logger(settings, LogEvent, publisher.get());
    if (!logger.Start(error))
        return BadArguments(program, "the port \"" + settings.Port + "\" could not be opened: " + error);
    if (publisher) {
        error = publisher->Start();
        if (!error.empty()) {
            logger.Stop();
            return BadArguments(program, error);
        }
        LogEvent("publishing to " + settings.Mqtt.Broker + " as brimora/" + settings.Mqtt.MachineId);
    }

    QCoreApplication::exec();

    LogEvent("stopping");
    const bool saved = logger.Stop();
    if (publisher) {
        // The queue gets up to two seconds to reach the broker; the rest stays in the store.
        publisher->Stop(std::chrono::milliseconds(2000));
        const MqttPublisher::Counts c = publisher->Snapshot();
        LogEvent("MQTT: " + std::to_string(c.Queued) + " messages queued, " + std::to_string(c.Delivered) +
                 " delivered, " + std::to_string(c.Dropped) + " dropped");
    }
    LogEvent("stopped: " + std::to_string(logger.FramesLogged()) + " frames" +
             (saved ? "" : ", some log rows could not be saved"));
    return saved ? 0 : 1;
}

} // namespace brimora
