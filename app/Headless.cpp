#include "app/Headless.h"

#include "core/CsvLog.h"
#include "core/IniFile.h"
#include "core/PlantSettings.h"
#include "link/HeadlessLogger.h"
#include "link/MqttPassword.h"
#include "link/MqttPublisher.h"
#include "process/ProcessSignals.h"
#include "process/Translations.h"

#include <QCoreApplication>
#include <QDateTime>

#include <csignal>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>

namespace brimora {

namespace {

std::mutex LogLock;
bool ToJournal = false; // set once at the start, before any other thread

// One line per event on standard error, with the local time unless journald reads it (it stamps
// every line itself): the publisher's events come from its own threads.
void LogEvent(const std::string &text) {
    const std::string stamp =
        ToJournal ? std::string()
                  : QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss ")).toStdString();
    std::lock_guard<std::mutex> guard(LogLock);
    std::fprintf(stderr, "%s%s\n", stamp.c_str(), text.c_str());
    std::fflush(stderr);
}

bool StandardErrorIsJournal() {
#ifdef _WIN32
    return false;
#else
    struct stat own {};
    return fstat(STDERR_FILENO, &own) == 0 &&
           WritesToJournal(std::getenv("JOURNAL_STREAM"), uint64_t(own.st_dev), uint64_t(own.st_ino));
#endif
}

int BadArguments(const std::string &program, const std::string &message) {
    std::cerr << program << ": " << message << "\n(" << program << " --headless --help lists the options)\n";
    return 2;
}

} // namespace

int RunHeadless(int argc, char *argv[]) {
    PasswordFromEnvironment(); // out of the environment at once
    ToJournal = StandardErrorIsJournal();
    // A full disk (or a file-size limit) fails a write, from the first check of the output
    // folder on, instead of ending the program.
    IgnoreWriteSignals();
    const std::string program = CommandName(argc > 0 ? argv[0] : nullptr, "brimora-datalogger");
    HeadlessArguments arguments;
    std::string error = ParseHeadlessArguments(std::vector<std::string>(argv + 1, argv + argc), arguments);
    if (!error.empty())
        return BadArguments(program, error);
    if (arguments.Help) {
        std::cout << HeadlessUsage(program,
                                   CommandLineTranslation(std::vector<std::string>(argv + 1, argv + argc), argv[0]));
        return 0;
    }
    if (arguments.Version) {
        std::cout << "brimora-datalogger " << BRIMORA_VERSION << "\n";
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
        const OutputFolder folder = CheckOutputFolder(settings.Output);
        if (folder != OutputFolder::Usable)
            return BadArguments(program, "the output folder \"" + settings.Output + "\" " +
                                             (folder == OutputFolder::Missing ? "does not exist" : "is not writable"));
    }
    MqttPublisher::Config broker;
    if (settings.Mqtt.Enabled) {
        error = MqttPublisher::ConfigFrom(settings.Mqtt, settings.MqttStore, broker);
        if (!error.empty())
            return BadArguments(program, error);
    }

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Brimora-Data-logger"));
    // SIGINT, SIGTERM and SIGHUP end the event loop, so that the rows in memory are saved first.
    HandleProcessSignals(&app, [](int) { QCoreApplication::quit(); });
    std::unique_ptr<MqttPublisher> publisher;
    if (settings.Mqtt.Enabled)
        publisher = std::make_unique<MqttPublisher>(broker, LogEvent);
    HeadlessLogger logger(settings, LogEvent, publisher.get(), BRIMORA_VERSION);
    if (!logger.Start(error))
        return BadArguments(program, "the port \"" + settings.Port + "\" could not be opened: " + error);
    if (publisher) {
        error = publisher->Start();
        if (!error.empty()) {
            logger.Stop();
            return BadArguments(program, error);
        }
        LogEvent("publishing to " + settings.Mqtt.Broker + " as brimora/" + settings.Mqtt.MachineId);
        logger.CopyAudit(publisher.get());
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
