#include "core/FillTracker.h"
#include "core/FillsCommand.h"
#include "core/PlantSettings.h"
#include "core/ProgramOptions.h"
#include "link/MqttPassword.h"
#include "process/ProcessSignals.h"
#include "process/Translations.h"
#include "ui/FillsReport.h"
#include "ui/Program.h"
#include "ui/UiHelpers.h"
#include "ui/UnitPlant.h"

#include <QApplication>
#include <QFileInfo>
#include <QStandardPaths>

#include <csignal>
#include <iostream>
#ifndef _WIN32
#include <pthread.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The name this program was started by, as its messages give it.
std::string Program;

// Whether the window has anywhere to go: without a display the toolkit would abort the program.
bool HasDisplay(const std::vector<std::string> &arguments) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "-platform")
            platform = arguments[i + 1].c_str();
    const std::string chosen = platform ? platform : "";
    auto set = [](const char *name) { return std::getenv(name) && *std::getenv(name); };
    if (chosen.empty())
        return set("DISPLAY") || set("WAYLAND_DISPLAY");
    if (chosen.rfind("xcb", 0) == 0)
        return set("DISPLAY");
    if (chosen.rfind("wayland", 0) == 0)
        return set("WAYLAND_DISPLAY");
#else
    (void)arguments;
#endif
    return true;
}

// The windows in the chosen language; a translation that cannot be loaded leaves them in English,
// said on standard error.
void ShowInLanguage(const std::string &language) {
    if (const QString error = brimora::UseLanguage(language); !error.isEmpty())
        std::fprintf(stderr, "%s: %s; the windows are shown in English\n", Program.c_str(), qPrintable(error));
}

// `--fills LOG... --pdf FILE`: the report of old logs as `--fills` prints it, and its PDF.
int FillsPdf(int argc, char *argv[]) {
    brimora::FillsArguments parsed;
    const std::string wrong = brimora::ParseFillsArguments(std::vector<std::string>(argv + 2, argv + argc), parsed);
    if (!wrong.empty()) {
        const std::string program = brimora::CommandName(argv[0], "brimora-datalogger-window");
        std::cerr << program << ": " << wrong << "\n" << brimora::FillsUsage(program);
        return 2;
    }
    if (parsed.Pdf.empty()) // the report alone, as the launcher gives it
        return brimora::RunFillsCommand(parsed.Logs, std::cout, std::cerr, nullptr, &parsed.Rules, parsed.Json);
    std::vector<brimora::FillRecord> fills;
    std::vector<brimora::ReportSource> sources;
    if (const int code =
            brimora::RunFillsCommand(parsed.Logs, std::cout, std::cerr, &fills, &parsed.Rules, parsed.Json, &sources);
        code != 0)
        return code;
    // Nothing is shown: no display is needed to draw a PDF. Nor a desktop session: the toolkit's
    // note that it has no runtime folder would only stand in the summary. Windows always has its
    // desktop, and its own platform is the one that knows its fonts.
#ifndef _WIN32
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    });
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    // The printed report in the language the windows are shown in (the summary on standard error is
    // the command's own, in English, as scripts read it).
    ShowInLanguage(brimora::ChosenLanguage({}, brimora::SettingsFile));
    brimora::ReportHeading heading;
    QStringList logs;
    for (const std::string &log : parsed.Logs)
        logs << QString::fromStdString(log);
    heading.Batch = brimora::LogsBatchName(logs);
    heading.Sources = std::move(sources);
    const QString error = brimora::WriteFillsPdf(QString::fromStdString(parsed.Pdf), heading, fills, 0, parsed.Rules);
    if (!error.isEmpty()) {
        std::cerr << brimora::CommandName(argv[0], "brimora-datalogger")
                  << ": the report was not written: " << error.toStdString() << "\n";
        return 1;
    }
    return 0;
}

// `--plant ...`: the plant window.
int PlantMain(int argc, char *argv[]) {
#ifndef _WIN32
    // A logout or a kill while the window is still being made ends it through its own path too:
    // the signals wait until they can be handled, every fill received stored.
    sigset_t ending;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&ending, signal);
    pthread_sigmask(SIG_BLOCK, &ending, nullptr);
#endif
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    switch (brimora::FindInfoRequest(arguments)) {
    case brimora::InfoRequest::Help:
        std::cout << brimora::PlantUsage(Program, brimora::CommandLineTranslation(arguments, argv[0]));
        return 0;
    case brimora::InfoRequest::Version:
        std::cout << "brimora-datalogger " << BRIMORA_VERSION << "\n";
        return 0;
    case brimora::InfoRequest::None:
        break;
    }
    brimora::PlantArguments plant;
    if (const std::string wrong = brimora::ParsePlantArguments(arguments, plant); !wrong.empty()) {
        std::fprintf(stderr, "%s: %s\n%s", Program.c_str(), wrong.c_str(),
                     brimora::PlantUsage(Program, brimora::CommandLineTranslation(arguments, argv[0])).c_str());
        return 2;
    }
    brimora::MqttSubscriber::Config broker;
    broker.Address = plant.Address;
    broker.User = plant.User;
    broker.CaFile = plant.CaFile;
    broker.TopicPrefix = plant.TopicPrefix;
    std::string error;
    broker.Password = brimora::BrokerPassword(plant.PasswordFile, error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s: %s\n", Program.c_str(), error.c_str());
        return 2;
    }
    if (!HasDisplay(arguments)) {
        std::fprintf(stderr, "%s: no display to open the plant window on (DISPLAY or WAYLAND_DISPLAY is not set)\n",
                     Program.c_str());
        return 1;
    }
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    ShowInLanguage(brimora::ChosenLanguage(arguments, QString())); // its --language, else the desktop's
    broker.ClientId = plant.ClientId; // empty: the window takes the one its history keeps
    brimora::HandleProcessSignals(&app, [&app](int) { app.quit(); });
#ifndef _WIN32
    pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
#endif
    brimora::TFormPlant window(broker, QString::fromStdString(plant.Database));
    window.show();
    return app.exec();
}

// While the toolkit starts: the messages it gives are held, and its end when the display cannot be
// opened (an abort, after several lines of its own) becomes one line and status 1.
std::vector<std::string> HeldMessages;

void StartupMessage(QtMsgType type, const QMessageLogContext &context, const QString &message) {
    if (type == QtFatalMsg) {
        const char *display = std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY")
                                  ? std::getenv("WAYLAND_DISPLAY")
                                  : std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "%s: the window cannot be shown on the display \"%s\" (no display server there, or no "
                     "access to it); the logger without a window is --headless\n",
                     Program.c_str(), display ? display : "");
        std::fflush(stderr);
        std::_Exit(1);
    }
    HeldMessages.push_back(qFormatLogMessage(type, context, message).toStdString());
}

} // namespace

int main(int argc, char *argv[]) {
    Program = brimora::CommandName(argc > 0 ? argv[0] : nullptr, "brimora-datalogger-window");
    if (argc >= 2 && std::string(argv[1]) == "--fills")
        return FillsPdf(argc, argv);
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--plant")
            return PlantMain(argc, argv);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string wrong = brimora::CheckWindowArguments(arguments);
    if (!wrong.empty()) {
        std::cerr << brimora::BadWindowArguments(Program, wrong,
                                                 brimora::CommandLineTranslation(arguments, argv[0]), false);
        return 2;
    }
    if (const std::string info = brimora::WindowInfoText(arguments, Program, BRIMORA_VERSION,
                                                         brimora::CommandLineTranslation(arguments, argv[0]), false);
        !info.empty()) {
        std::cout << info;
        return 0;
    }
    if (brimora::AsksForHomeFolder(arguments)) {
#ifdef _WIN32
        // Windows keeps a user's files in Documents (wherever it is redirected to).
        const std::string documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toUtf8().toStdString();
        const char *home = documents.c_str();
#else
        const char *home = std::getenv("HOME");
#endif
        if (const std::string error = brimora::EnterHomeFolder(home); !error.empty()) {
            std::fprintf(stderr, "%s: %s\n", Program.c_str(), error.c_str());
            return 1;
        }
    }
    if (!HasDisplay(arguments)) {
        std::fprintf(stderr,
                     "%s: no display to open the window on (DISPLAY or WAYLAND_DISPLAY is not set); "
                     "the logger without a window is --headless\n",
                     Program.c_str());
        return 1;
    }
    const QtMessageHandler previous = qInstallMessageHandler(StartupMessage);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    for (const std::string &message : HeldMessages)
        std::fprintf(stderr, "%s\n", message.c_str());
    HeldMessages.clear();
    ShowInLanguage(brimora::ChosenLanguage(arguments, brimora::SettingsFile));
    brimora::PrepareApplication();
    return brimora::RunProgram();
}
