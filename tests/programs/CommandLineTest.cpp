#include <ctime>
#include "core/RecordChain.h"
#include "core/AuditTrail.h"
#include "tests/support/BatchLog.h"
#include "core/FillsFile.h"
#include "tests/programs/ProgramFixture.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// The text of the fills files of a folder, in the order of their names.
std::string FillsText(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (const std::string name = entry.path().string();
            name.size() > 10 && name.compare(name.size() - 10, 10, "-fills.csv") == 0)
            names.push_back(name);
    std::sort(names.begin(), names.end());
    std::string text;
    for (const std::string &name : names)
        text += ReadFile(name);
    return text;
}

} // namespace

// The headless logger's command line and its link, without a broker.
class HeadlessTest : public ProgramTest {};

TEST_F(HeadlessTest, BadArgumentsEndWithTwoAndAClearMessage) {
    Pty line;
    struct Case {
        std::vector<std::string> Arguments;
        const char *Message;
    };
    const Case cases[] = {
        {{"--port", Dir.File("no-such-port")}, "could not be opened"},
        {{"--port", line.SlavePath(), "--mqtt", "http://broker", "--machine", "m1"}, "is not a broker address"},
        {{"--port", line.SlavePath(), "--mqtt", "mqtt://broker"}, "no machine id"},
        {{"--port", line.SlavePath(), "--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--port", line.SlavePath(), "--autosave", "0"}, "--autosave takes"},
        {{"--port", line.SlavePath(), "--output", Dir.File("missing")}, "does not exist"},
        {{}, "no port"},
    };
    for (const Case &c : cases) {
        std::vector<std::string> arguments = {BRIMORA_DATALOGGER_PATH, "--headless"};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        std::remove(LoggerLog().c_str());
        ChildProcess logger;
        ASSERT_TRUE(logger.Start(arguments, Dir.Dir(), LoggerLog()));
        EXPECT_EQ(logger.Wait(10000), 2) << c.Message;
        EXPECT_NE(LoggerText().find(c.Message), std::string::npos) << LoggerText();
        EXPECT_NE(LoggerText().find("--help"), std::string::npos) << "the message says where the options are";
        EXPECT_TRUE(CsvRows(Dir.Dir()).empty()) << "nothing opened: " << c.Message;
        EXPECT_FALSE(std::filesystem::exists(Dir.File(".mqtt-queue"))) << c.Message;
    }
}

TEST_F(HeadlessTest, HelpListsTheOptions) {
    ChildProcess logger;
    ASSERT_TRUE(logger.Start({BRIMORA_DATALOGGER_PATH, "--headless", "--help"}, Dir.Dir(), LoggerLog()));
    EXPECT_EQ(logger.Wait(10000), 0);
    for (const char *option : {"--port", "--output", "--autosave", "--units", "--reconnect", "--mqtt ", "--machine",
                               "--mqtt-user", "--mqtt-password-file", "BRIMORA_MQTT_PASSWORD", "--mqtt-queue"})
        EXPECT_NE(LoggerText().find(option), std::string::npos) << option;
    ChildProcess general;
    std::remove(LoggerLog().c_str());
    ASSERT_TRUE(general.Start({BRIMORA_DATALOGGER_PATH, "--help"}, Dir.Dir(), LoggerLog()));
    EXPECT_EQ(general.Wait(10000), 0);
    EXPECT_NE(LoggerText().find("--headless"), std::string::npos);
    EXPECT_NE(LoggerText().find("--fills"), std::string::npos);
}

// The window's command line is checked before any window opens; without a display the window says
// so in one line.
TEST_F(HeadlessTest, TheWindowsCommandLine) {
    const struct {
        std::vector<std::string> Arguments;
        int Code;
        const char *Says;
    } cases[] = {
        {{"--prot", "/dev/ttyUSB0"}, 2, "unknown option \"--prot\""},
        {{"--port", "/dev/ttyUSB0"}, 2, "add --headless"},
        {{"--version"}, 0, "brimora-datalogger 1."},
    };
    for (const auto &c : cases) {
        std::vector<std::string> arguments = {BRIMORA_DATALOGGER_PATH};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        std::remove(LoggerLog().c_str());
        ChildProcess program;
        ASSERT_TRUE(program.Start(arguments, Dir.Dir(), LoggerLog()));
        EXPECT_EQ(program.Wait(10000), c.Code) << c.Says;
        EXPECT_NE(LoggerText().find(c.Says), std::string::npos) << LoggerText();
        if (c.Code == 2) {
            EXPECT_NE(LoggerText().find("usage:"), std::string::npos) << LoggerText();
        }
    }

    // No display: one line and status 1, not the toolkit's abort.
    const std::string saved[] = {getenv("DISPLAY") ? getenv("DISPLAY") : "",
                                 getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "",
                                 getenv("QT_QPA_PLATFORM") ? getenv("QT_QPA_PLATFORM") : ""};
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("QT_QPA_PLATFORM");
    std::remove(LoggerLog().c_str());
    ChildProcess window;
    const bool started = window.Start({BRIMORA_DATALOGGER_PATH}, Dir.Dir(), LoggerLog());
    const int code = started ? window.Wait(10000) : -1;
    const char *names[] = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    for (int i = 0; i < 3; ++i)
        if (!saved[i].empty())
            setenv(names[i], saved[i].c_str(), 1);
    EXPECT_EQ(code, 1) << LoggerText();
    EXPECT_NE(LoggerText().find("no display"), std::string::npos) << LoggerText();
    const std::string said = LoggerText();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_FALSE(std::filesystem::exists(Dir.File("Settings.ini")));
}

// Help, version and refusals as command-line tools give them: help and version on standard output
// with status 0, the argument at fault named, the program named by its base name.
TEST_F(HeadlessTest, HelpVersionAndErrorsOfEveryProgram) {
    const std::string logger = BRIMORA_DATALOGGER_PATH, window = BRIMORA_WINDOW_PATH, sim = BRIMORA_SIM_PATH;
    WriteFile(Dir.File("old-gr.csv"), "");
    const struct {
        std::string Command;
        int Code;
        const char *Out; // in standard output ("" for nothing there)
        const char *Err; // in standard error ("" for nothing there)
    } cases[] = {
        {"'" + logger + "' --help", 0, "usage: brimora-datalogger ", ""},
        {"'" + logger + "' -h", 0, "SIGHUP", ""},
        {"'" + logger + "' --version", 0, "brimora-datalogger 1.", ""},
        {"'" + logger + "' --version --bogus", 2, "", "unknown option \"--bogus\""},
        {"'" + logger + "' --headless --version", 0, "brimora-datalogger 1.", ""},
        {"'" + logger + "' --headless --help", 0, "usage: brimora-datalogger --headless", ""},
        {"'" + logger + "' --fills old-gr.csv --bogus", 2, "", "unknown option \"--bogus\""},
        {"'" + logger + "' --fills -- -gone-gr.csv", 1, "", "-gone-gr.csv: cannot be read"},
        {"'" + window + "' --help", 0, "usage: brimora-datalogger-window ", ""},
        {"'" + window + "' --version", 0, "brimora-datalogger 1.", ""},
        {"'" + window + "' --bogus", 2, "", "brimora-datalogger-window: unknown option \"--bogus\""},
        {"'" + logger + "' --plant --help", 0, "usage: brimora-datalogger --plant --mqtt URL", ""},
        {"'" + logger + "' --plant --version", 0, "brimora-datalogger 1.", ""},
        {"'" + logger + "' --headless --port=p --units=kg", 2, "", "--units takes gr or dg, not \"kg\""},
        // The window program's report of old logs without a PDF, as the launcher gives it.
        {"'" + window + "' --fills old-gr.csv", 0, "END TIME,CONTAINER NUMBER,", "Fills: 0 (0 aborted"},
        {"'" + logger + "' --plant", 2, "", "no broker given (--mqtt URL)"},
        {"'" + logger + "' --plant --mqtt http://broker", 2, "", "is not a broker address"},
        {"'" + logger + "' --plant --mqtt mqtt://broker --bogus", 2, "", "unknown option \"--bogus\""},
        {"'" + logger + "' --plant --mqtt mqtt://broker --topic-prefix 'site/#'", 2, "", "holds a wildcard"},
        // The usage in the language the windows would be shown in: the desktop's, or --language.
        {"env LANGUAGE= LC_ALL= LANG=de_DE.UTF-8 '" + logger + "' --help", 0, "das Fenster des Bedieners", ""},
        {"'" + logger + "' --language fr --plant --help", 0, "La fenêtre de l'usine", ""},
        {"env LANGUAGE=it '" + logger + "' --headless --help", 0, "Registra la macchina su PORT", ""},
        {"'" + logger + "' --language es --bogus", 2, "", "la ventana del operador"},
        {"'" + logger + "' --language xx", 2, "", "the language \"xx\" is not one of the program's"},
        {"'" + sim + "' --help", 0, "usage: brimora-sim", ""},
        {"'" + sim + "' --version", 0, "brimora-sim 1.", ""},
        {"'" + sim + "' --rate", 2, "", "brimora-sim: --rate needs a value"},
        {"'" + sim + "' --bogus 1", 2, "", "brimora-sim: unknown option --bogus"},
        // A display that names no server: one line and status 1, not the toolkit's abort.
        {"env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:4242 '" + window + "'", 1, "",
         "cannot be shown on the display \":4242\""},
    };
    for (const auto &c : cases) {
        const std::string out = Dir.File("out.txt"), err = Dir.File("err.txt");
        const int status =
            std::system(("cd '" + Dir.Dir() + "' && " + c.Command + " >'" + out + "' 2>'" + err + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << c.Command;
        EXPECT_EQ(WEXITSTATUS(status), c.Code) << c.Command << "\n" << ReadFile(err);
        const std::string said = ReadFile(out), complained = ReadFile(err);
        // Each program's usage lists only what it takes: the window program leaves --headless to
        // the launcher, which refuses it there.
        if (c.Command == "'" + window + "' --help") {
            EXPECT_EQ(said.find("--headless"), std::string::npos) << said;
        }
        if (*c.Out) {
            EXPECT_NE(said.find(c.Out), std::string::npos) << c.Command << ": " << said;
        } else {
            EXPECT_EQ(said, "") << c.Command;
        }
        if (*c.Err) {
            EXPECT_NE(complained.find(c.Err), std::string::npos) << c.Command << ": " << complained;
            EXPECT_EQ(complained.find("/brimora-"), std::string::npos) << "the base name, not the path: " << complained;
        } else {
            EXPECT_EQ(complained, "") << c.Command;
        }
        if (c.Code == 1 && c.Command.rfind("env", 0) == 0) {
            EXPECT_EQ(std::count(complained.begin(), complained.end(), '\n'), 1) << complained;
        }
    }
}

namespace {

// Whether a process catches a signal yet (its handlers are in place).
bool Catches(int pid, int signal) {
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

} // namespace

// Started as the desktop menu starts it, the window works in ~/Brimora, made when missing; a home
// where that folder cannot be made is said in one line.
TEST_F(HeadlessTest, AMenuStartWorksInAFolderOfItsOwn) {
    const std::string home = Dir.File("home"), elsewhere = Dir.File("elsewhere");
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(elsewhere);
    WriteFile(Dir.File("not-a-folder"), "");
    const std::string savedHome = getenv("HOME") ? getenv("HOME") : "";
    const char *savedPlatform = getenv("QT_QPA_PLATFORM");
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("HOME", home.c_str(), 1);
    ChildProcess window;
    const bool started = window.Start({BRIMORA_DATALOGGER_PATH, "--home-folder"}, elsewhere, LoggerLog());
    setenv("HOME", Dir.File("not-a-folder").c_str(), 1);
    ChildProcess refused;
    const bool startedRefused =
        refused.Start({BRIMORA_DATALOGGER_PATH, "--home-folder"}, elsewhere, Dir.File("refused.log"));
    setenv("HOME", savedHome.c_str(), 1);
    if (!savedPlatform)
        unsetenv("QT_QPA_PLATFORM");
    ASSERT_TRUE(started && startedRefused);

    ASSERT_TRUE(WaitUntil([&] { return Catches(window.Pid(), SIGTERM) || !window.Running(); })) << LoggerText();
    window.Signal(SIGTERM);
    EXPECT_EQ(window.Wait(20000), 0) << LoggerText();
    EXPECT_TRUE(std::filesystem::exists(home + "/Brimora/Settings.ini"));
    EXPECT_FALSE(std::filesystem::exists(elsewhere + "/Settings.ini"));
    EXPECT_FALSE(std::filesystem::exists(home + "/Settings.ini"));

    EXPECT_EQ(refused.Wait(10000), 1);
    const std::string said = ReadFile(Dir.File("refused.log"));
    EXPECT_NE(said.find("not-a-folder/Brimora cannot be worked in"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

TEST_F(HeadlessTest, SettingsFileFillsInAndIsNeverWritten) {
    Pty line;
    const std::string settings =
        "[Settings]\r\nInterfacePort=" + line.SlavePath() + "\r\nSaveEveryXMs=5\r\nUseDg=true\r\n";
    WriteFile(Dir.File("Settings.ini"), settings);
    Logger = std::make_unique<ChildProcess>();
    ASSERT_TRUE(Logger->Start({BRIMORA_DATALOGGER_PATH, "--headless"}, Dir.Dir(), LoggerLog()));
    ASSERT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
    Send(line, MachineFrames(12), 0, 12);
    // Five rows at a time: ten are written while connected.
    std::vector<std::string> files;
    ASSERT_TRUE(WaitUntil([&] { return CsvRows(Dir.Dir(), &files).size() == 10; })) << LoggerText();
    EXPECT_NE(files[0].find("-dg.csv"), std::string::npos);
    Logger->Signal(SIGINT);
    ASSERT_EQ(Logger->Wait(10000), 0) << LoggerText();
    EXPECT_EQ(CsvRows(Dir.Dir()).size(), 12u) << "the rows in memory are saved at the signal";
    EXPECT_EQ(ReadFile(Dir.File("Settings.ini")), settings);
}

// A closed terminal or SSH session (SIGHUP) ends the logger as SIGTERM does: every row is saved.
// A closed terminal (SIGHUP) and Ctrl+\\ in it (SIGQUIT) end the logger as SIGTERM does.
TEST_F(HeadlessTest, AClosedTerminalOrQuitLosesNoRow) {
    for (const int signal : {SIGHUP, SIGQUIT}) {
        const std::string folder = Dir.File("signal-" + std::to_string(signal));
        std::filesystem::create_directories(folder);
        Pty line;
        Logger = std::make_unique<ChildProcess>();
        ASSERT_TRUE(Logger->Start({BRIMORA_DATALOGGER_PATH, "--headless", "--port", line.SlavePath(), "--output",
                                   folder, "--autosave", "500"},
                                  folder, LoggerLog()));
        ASSERT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
        const std::vector<std::string> frames = MachineFrames(300);
        Send(line, frames, 0, frames.size());
        Logger->Signal(signal);
        EXPECT_EQ(Logger->Wait(10000), 0) << signal << ": " << LoggerText();
        EXPECT_EQ(CsvRows(folder).size(), frames.size()) << signal;
        EXPECT_NE(LoggerText().find("stopped"), std::string::npos) << LoggerText();
    }
}

// A reader of the logger's standard error that goes away (`... 2>&1 | head -n 1`) never ends it:
// the next event line fails, and the logging goes on.
TEST_F(HeadlessTest, AStandardErrorReaderThatGoesAwayEndsNothing) {
    Pty line;
    const std::string output = Dir.File("piped");
    std::filesystem::create_directories(output);
    ChildProcess shell;
    ASSERT_TRUE(shell.Start({"/bin/sh", "-c",
                             std::string(BRIMORA_DATALOGGER_PATH) + " --headless --port " + line.SlavePath() +
                                 " --output " + output + " --autosave 500 2>&1 | head -n 1 > " + Dir.File("head.txt")},
                            Dir.Dir(), LoggerLog()));
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(Dir.File("head.txt")).find("connected to") != std::string::npos; }));
    // The logger's process: the one whose command line names this test's output folder.
    int logger = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const std::string command = ReadFile("/proc/" + name + "/cmdline");
            if (command.rfind(BRIMORA_DATALOGGER_PATH, 0) == 0 && command.find(output) != std::string::npos)
                logger = std::stoi(name);
        }
        return logger != 0;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // head has printed its line and gone
    // An event line to a reader that has gone: more than the held-line cap without a line end.
    line.Write(std::string(70 * 1024, 'x') + "\r\n");
    const std::vector<std::string> frames = MachineFrames(300);
    Send(line, frames, 0, frames.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_EQ(kill(logger, SIGTERM), 0) << "the logger is still running";
    EXPECT_EQ(shell.Wait(10000), 0);
    EXPECT_EQ(CsvRows(output).size(), frames.size());
}

TEST_F(HeadlessTest, DeviceLostAndBackLosesNoRow) {
    // The port is a link, as a udev rule makes one; the machine comes back on another terminal.
    const std::string port = Dir.File("machine");
    auto first = std::make_unique<Pty>();
    std::filesystem::create_symlink(first->SlavePath(), port);
    StartLogger({"--reconnect"}, port);
    ASSERT_TRUE(LogSays("connected to " + port)) << LoggerText();
    const std::vector<std::string> frames = MachineFrames(300);
    Send(*first, frames, 0, 150);
    ASSERT_TRUE(WaitUntil([&] { return CsvRows(Dir.Dir()).size() == 100; })) << LoggerText();
    first.reset(); // unplugged
    ASSERT_TRUE(LogSays("device lost")) << LoggerText();
    ASSERT_TRUE(LogSays("waiting for the device")) << LoggerText();
    EXPECT_EQ(CsvRows(Dir.Dir()).size(), 150u) << "rows are saved when the device goes";

    Pty second;
    std::filesystem::remove(port);
    std::filesystem::create_symlink(second.SlavePath(), port);
    ASSERT_TRUE(LogSays("reconnected to " + port, 15000)) << LoggerText();
    Send(second, frames, 150, 300);
    Logger->Signal(SIGTERM);
    ASSERT_EQ(Logger->Wait(10000), 0) << LoggerText();
    std::vector<std::string> files;
    const auto rows = CsvRows(Dir.Dir(), &files);
    EXPECT_EQ(files.size(), 2u) << "a file per connection";
    ASSERT_EQ(rows.size(), 300u);
}

TEST_F(HeadlessTest, AFailedSaveIsSaidAndTheExitCodeTellsIt) {
    auto machine = std::make_unique<Pty>();
    Pty &line = *machine;
    // A file-size limit of 2 KiB: the header and a few rows fit, the rest is refused (EFBIG).
    Logger = std::make_unique<ChildProcess>();
    const std::string command = std::string("ulimit -f 4; exec '") + BRIMORA_DATALOGGER_PATH + "' --headless --port '" +
                                line.SlavePath() + "' --autosave 10";
    ASSERT_TRUE(Logger->Start({"/bin/sh", "-c", command}, Dir.Dir(), LoggerLog()));
    ASSERT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
    Send(line, MachineFrames(100), 0, 100);
    ASSERT_TRUE(LogSays("CSV save failed: ")) << LoggerText();
    EXPECT_NE(LoggerText().find("File too large"), std::string::npos) << LoggerText();
    EXPECT_NE(LoggerText().find("rows kept in memory"), std::string::npos) << LoggerText();
    // The device goes after the disk error: its reason is its own, not the disk's left over.
    machine.reset();
    ASSERT_TRUE(LogSays("device lost (the device")) << LoggerText();
    const std::string told = LoggerText();
    const std::string lost = told.substr(told.find("device lost"));
    EXPECT_EQ(lost.substr(0, lost.find('\n')).find("File too large"), std::string::npos) << told;
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 1) << "rows that could not be saved are not a clean end";
    EXPECT_NE(LoggerText().find("log rows could not be saved to"), std::string::npos) << LoggerText();
    // What fitted is whole rows, each once.
    const auto rows = CsvRows(Dir.Dir());
    EXPECT_GT(rows.size(), 0u);
    EXPECT_LT(rows.size(), 100u);
    for (const auto &row : rows)
        EXPECT_EQ(row.size(), 10u);
}

// Rows and fills the disk refused are tried again by the clock: with the device gone and no
// frame to come, they are on disk within the retry pause once the disk has room.
TEST_F(HeadlessTest, RefusedRowsAndFillsAreSavedByTheClockWhileTheDeviceIsAway) {
    const std::string port = Dir.File("machine");
    auto machine = std::make_unique<Pty>();
    std::filesystem::create_symlink(machine->SlavePath(), port);
    // The event lines go through a pipe, which no file-size limit stops.
    const std::string events = Dir.File("events");
    ASSERT_EQ(mkfifo(events.c_str(), 0600), 0);
    ChildProcess eventReader;
    ASSERT_TRUE(eventReader.Start({"/bin/cat", events}, Dir.Dir(), LoggerLog()));
    Logger = std::make_unique<ChildProcess>();
    ASSERT_TRUE(Logger->Start({BRIMORA_DATALOGGER_PATH, "--headless", "--port", port, "--output", Dir.Dir(),
                               "--autosave", "50", "--reconnect"},
                              Dir.Dir(), events));
    ASSERT_TRUE(LogSays("connected to " + port)) << LoggerText();
    // A soft file-size limit of nothing stands for a full disk; it is raised from here when the
    // disk has room again.
    rlimit room{};
    getrlimit(RLIMIT_FSIZE, &room);
    rlimit full = room;
    full.rlim_cur = 0;
    ASSERT_EQ(prlimit(Logger->Pid(), RLIMIT_FSIZE, &full, nullptr), 0) << std::strerror(errno);
    const std::vector<std::string> frames = MachineFrames(400);
    Send(*machine, frames, 0, frames.size());
    ASSERT_TRUE(LogSays("CSV save failed: ")) << LoggerText();
    ASSERT_TRUE(LogSays("fills file ")) << LoggerText();
    // The device hangs up and stays away: its link goes first, so that a terminal another test
    // opens under the same number is never taken for it.
    std::filesystem::remove(port);
    machine.reset();
    ASSERT_TRUE(LogSays("waiting for the device")) << LoggerText();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(CsvRows(Dir.Dir()).size(), 0u);

    ASSERT_EQ(prlimit(Logger->Pid(), RLIMIT_FSIZE, &room, nullptr), 0) << std::strerror(errno);
    // The retry pause is a second; the waits end as soon as the rows are there, and leave a loaded
    // machine room to schedule the logger.
    ASSERT_TRUE(WaitUntil([&] { return CsvRows(Dir.Dir()).size() == frames.size(); }, 10000)) << LoggerText();
    ASSERT_TRUE(LogSays("fills file saved again", 10000)) << LoggerText();
    EXPECT_TRUE(LogSays("CSV saved again", 10000)) << LoggerText();
    const std::string fills = FillsText(Dir.Dir());
    EXPECT_GT(std::count(fills.begin(), fills.end(), '\n'), 1) << fills;

    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
    EXPECT_EQ(FillsText(Dir.Dir()), fills) << "every fill was on disk already";
    EXPECT_EQ(eventReader.Wait(5000), 0);
}

// The report of old logs: the fills as CSV on standard output, the summary on standard error, and
// with --pdf a printable report whose text holds each target's figures.
TEST_F(HeadlessTest, FillsOfOldLogsAsCsvSummaryAndPdf) {
    const std::vector<brimora::FillRecord> batch = BatchOfTwoTargets();
    const std::string log = Dir.File("2026-12-16-10-00-00-gr.csv");
    WriteFile(log, LogOfBatch(batch));
    const std::string pdf = Dir.File("report.pdf");
    ChildProcess report;
    ASSERT_TRUE(report.Start({"/bin/sh", "-c",
                              std::string("unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR; exec '") +
                                  BRIMORA_DATALOGGER_PATH + "' --fills '" + log + "' --pdf '" + pdf + "' >'" +
                                  Dir.File("fills.csv") + "'"},
                             Dir.Dir(), LoggerLog()));
    ASSERT_EQ(report.Wait(30000), 0) << LoggerText();
    const std::string table = ReadFile(Dir.File("fills.csv"));
    EXPECT_EQ(table.rfind(brimora::FillsHeaderLine(), 0), 0u) << table;
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 42) << "the header and 41 fills, nothing else";
    const std::string summary = LoggerText();
    EXPECT_EQ(summary.find("QStandardPaths"), std::string::npos)
        << "no note of the toolkit's in the summary: " << summary;
    EXPECT_NE(summary.find("Target 1000 gr (1000.0 g): 20 fills (1 aborted, 0 interrupted), mean 1001.50 gr"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("Target 500 gr (500.0 g): 20 fills (0 aborted, 0 interrupted), mean 500.95 gr"),
              std::string::npos)
        << summary;

    ChildProcess text;
    ASSERT_TRUE(text.Start({BRIMORA_PDFTOTEXT_PATH, "-layout", pdf, Dir.File("report.txt")}, Dir.Dir(),
                           Dir.File("pdftotext.log")));
    ASSERT_EQ(text.Wait(30000), 0) << ReadFile(Dir.File("pdftotext.log"));
    const std::string printed = ReadFile(Dir.File("report.txt"));
    for (const char *figure : {"Fill report", "1000 gr", "500 gr", "1001.50", "500.95", "15.0 g", "passes",
                               "Fills: 40 (1 aborted, 0 interrupted, not counted)", "aborted", "not a legal"})
        EXPECT_NE(printed.find(figure), std::string::npos) << figure << "\n" << printed;

    // A report that cannot be written is said, with a failing status.
    ChildProcess refused;
    ASSERT_TRUE(refused.Start({BRIMORA_DATALOGGER_PATH, "--fills", log, "--pdf", Dir.File("missing/report.pdf")},
                              Dir.Dir(), LoggerLog()));
    EXPECT_EQ(refused.Wait(30000), 1);
    EXPECT_NE(LoggerText().find("the report was not written"), std::string::npos) << LoggerText();
}

// The printed report carries the inspector's view of each target and, as an annex, the fills no
// marked package may hold; the options of --fills choose the inspector's test.
TEST_F(HeadlessTest, TheReportCarriesTheInspectorsViewAndThePullList) {
    std::vector<brimora::FillRecord> batch;
    for (int i = 0; i < 120; ++i) {
        brimora::FillRecord f;
        f.Container = i + 1;
        f.Units = "gr";
        f.Target = 500;
        f.NetAtStop = f.FinalNet = i == 57 ? 460 : 505; // container 58: 40 g short, more than 2 TNE
        batch.push_back(f);
    }
    const std::string log = Dir.File("2026-12-16-10-00-00-gr.csv");
    WriteFile(log, LogOfBatch(batch));
    const std::string pdf = Dir.File("report.pdf");
    ChildProcess report;
    ASSERT_TRUE(report.Start({"/bin/sh", "-c",
                              std::string("unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR; exec '") +
                                  BRIMORA_DATALOGGER_PATH + "' --fills '" + log + "' --test destructive --pdf '" + pdf +
                                  "' >/dev/null"},
                             Dir.Dir(), LoggerLog()));
    ASSERT_EQ(report.Wait(30000), 0) << LoggerText();
    EXPECT_NE(LoggerText().find("Reference test (EU, 76/211/EEC Annex II, destructive):"), std::string::npos)
        << LoggerText();
    ChildProcess text;
    ASSERT_TRUE(text.Start({BRIMORA_PDFTOTEXT_PATH, pdf, Dir.File("report.txt")}, Dir.Dir(), Dir.File("pdftotext.log")));
    ASSERT_EQ(text.Wait(30000), 0) << ReadFile(Dir.File("pdftotext.log"));
    std::string printed = ReadFile(Dir.File("report.txt"));
    std::replace(printed.begin(), printed.end(), '\n', ' '); // lines wrapped by the page
    for (const char *said : {"As an inspector checks it", "Inspection of target 500 gr (EU, 76/211/EEC, destructive): a sample of 20",
                             "an inspection rejects the batch", "scale fit", "1 fill to pull", "Annex: fills to pull",
                             "Container 58", "short by 40.00 g (below nominal - 2 TNE)"})
        EXPECT_NE(printed.find(said), std::string::npos) << said << "\n" << printed;
}

// Two loggers of two machines started in the same second into one folder: each claims a file of
// its own at its connect, so that no file mixes two machines' rows or holds a second header.
TEST_F(HeadlessTest, TwoLoggersStartedInOneSecondWriteTwoFiles) {
    Pty lineA, lineB;
    // Just after a second begins, so that both start within it.
    const auto now = std::chrono::system_clock::now();
    std::this_thread::sleep_until(std::chrono::time_point_cast<std::chrono::seconds>(now) + std::chrono::seconds(1) +
                                  std::chrono::milliseconds(20));
    ChildProcess a, b;
    ASSERT_TRUE(a.Start({BRIMORA_DATALOGGER_PATH, "--headless", "--port", lineA.SlavePath(), "--output", Dir.Dir(),
                         "--autosave", "7"},
                        Dir.Dir(), Dir.File("a.log")));
    ASSERT_TRUE(b.Start({BRIMORA_DATALOGGER_PATH, "--headless", "--port", lineB.SlavePath(), "--output", Dir.Dir(),
                         "--autosave", "7"},
                        Dir.Dir(), Dir.File("b.log")));
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(Dir.File("a.log")).find("connected to") != std::string::npos; }));
    ASSERT_TRUE(WaitUntil([&] { return ReadFile(Dir.File("b.log")).find("connected to") != std::string::npos; }));
    const std::vector<std::string> frames = MachineFrames(400);
    std::thread other([&] { Send(lineB, frames, 0, 400); });
    Send(lineA, frames, 0, 250);
    other.join();
    a.Signal(SIGTERM);
    b.Signal(SIGTERM);
    ASSERT_EQ(a.Wait(10000), 0) << ReadFile(Dir.File("a.log"));
    ASSERT_EQ(b.Wait(10000), 0) << ReadFile(Dir.File("b.log"));
    std::vector<std::string> files;
    CsvRows(Dir.Dir(), &files);
    ASSERT_EQ(files.size(), 2u);
    std::vector<size_t> counts;
    for (const std::string &file : files) {
        const std::string text = ReadFile(file);
        EXPECT_EQ(text.rfind("TIME,", 0), 0u) << file;
        EXPECT_EQ(text.find("TIME,", 1), std::string::npos) << file << ": one header";
        counts.push_back(size_t(std::count(text.begin(), text.end(), '\n')) - 1);
    }
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<size_t>{250, 400}));
    // Each logger names its own file.
    const std::string named = ReadFile(Dir.File("a.log")) + ReadFile(Dir.File("b.log"));
    for (const std::string &file : files)
        EXPECT_NE(named.find(std::filesystem::path(file).filename().string()), std::string::npos) << named;
}

// The headless logger saves rows that have waited 5 seconds whatever their count: 250 frames at
// --autosave 100, then silence, and all 250 rows are on disk within 6 s, so that a kill then loses
// none. With --save-every 0 the count alone decides, as in the window.
TEST_F(HeadlessTest, RowsBelowTheAutosaveCountAreSavedWithinTheBound) {
    for (const bool bound : {true, false}) {
        SCOPED_TRACE(bound ? "the default bound" : "--save-every 0");
        const std::string folder = Dir.File(bound ? "bound" : "off");
        std::filesystem::create_directories(folder);
        Pty line;
        Logger = std::make_unique<ChildProcess>();
        std::vector<std::string> arguments = {BRIMORA_DATALOGGER_PATH, "--headless", "--port", line.SlavePath(),
                                              "--output", folder, "--autosave", "100"};
        if (!bound)
            arguments.insert(arguments.end(), {"--save-every", "0"});
        ASSERT_TRUE(Logger->Start(arguments, folder, LoggerLog()));
        ASSERT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
        const std::vector<std::string> frames = MachineFrames(250);
        Send(line, frames, 0, frames.size());
        const auto sent = std::chrono::steady_clock::now();
        if (bound) {
            ASSERT_TRUE(WaitUntil([&] { return CsvRows(folder).size() == 250; }, 6000)) << CsvRows(folder).size();
            EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::seconds(4));
        } else {
            ASSERT_TRUE(WaitUntil([&] { return CsvRows(folder).size() == 200; }));
            std::this_thread::sleep_for(std::chrono::milliseconds(5500));
            EXPECT_EQ(CsvRows(folder).size(), 200u);
        }
        Logger->Signal(SIGKILL);
        Logger->Wait(10000);
        EXPECT_EQ(CsvRows(folder).size(), bound ? 250u : 200u);
    }
}

// A second logger on the same device under another name is refused before it logs anything,
// naming the logger that holds it; being busy is not taken for a missing group membership.
TEST_F(HeadlessTest, OneDeviceUnderTwoNamesIsRefusedAsBusy) {
    Pty line;
    const std::string link = Dir.File("machine");
    std::filesystem::create_symlink(line.SlavePath(), link);
    StartLogger({}, line.SlavePath());
    ASSERT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
    ChildProcess second;
    const std::string other = Dir.File("other");
    std::filesystem::create_directories(other);
    ASSERT_TRUE(second.Start({BRIMORA_DATALOGGER_PATH, "--headless", "--port", link, "--output", other},
                             Dir.Dir(), Dir.File("second.log")));
    EXPECT_EQ(second.Wait(10000), 2);
    const std::string said = ReadFile(Dir.File("second.log"));
    EXPECT_NE(said.find("in use by another program (process " + std::to_string(Logger->Pid())), std::string::npos)
        << said;
    EXPECT_EQ(said.find("dialout"), std::string::npos) << said;
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Logger->Wait(10000), 0);
}

// The headless logger's log and fills files carry their record chains: --verify finds them intact,
// and a weight changed by hand afterwards is found at its line, with a failing status.
TEST_F(HeadlessTest, VerifyFindsTheLoggedFilesIntactAndAChangedWeight) {
    Pty line;
    StartLogger({"--autosave", "7"}, line.SlavePath());
    ASSERT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
    const std::vector<std::string> frames = MachineFrames(300);
    Send(line, frames, 0, frames.size());
    Logger->Signal(SIGTERM);
    ASSERT_EQ(Logger->Wait(10000), 0) << LoggerText();
    auto verify = [&](const std::string &said) {
        ChildProcess v;
        EXPECT_TRUE(v.Start({BRIMORA_DATALOGGER_PATH, "--verify", Dir.Dir()}, Dir.Dir(), Dir.File(said)));
        return v.Wait(10000);
    };
    EXPECT_EQ(verify("verify.txt"), 0) << ReadFile(Dir.File("verify.txt"));
    const std::string report = ReadFile(Dir.File("verify.txt"));
    EXPECT_NE(report.find("-gr.csv: intact ("), std::string::npos) << report;
    EXPECT_NE(report.find("-gr-fills.csv: intact ("), std::string::npos) << report;

    std::vector<std::string> logs;
    const auto rows = CsvRows(Dir.Dir(), &logs);
    ASSERT_EQ(logs.size(), 1u);
    std::string text = ReadFile(logs[0]);
    const size_t third = text.find('\n', text.find('\n', text.find('\n') + 1) + 1) + 1; // line 4
    const size_t weight = text.find(',', text.find(',', third) + 1) + 1;
    text[weight] = text[weight] == '9' ? '8' : '9';
    WriteFile(logs[0], text);
    EXPECT_EQ(verify("verify2.txt"), 1);
    EXPECT_NE(ReadFile(Dir.File("verify2.txt")).find("-gr.csv: rows changed from line "), std::string::npos)
        << ReadFile(Dir.File("verify2.txt"));
    EXPECT_GT(rows.size(), 0u);
}

// The headless logger's audit trail: its start with the clock's state, the batch and operator it
// runs with, the connection, the calibration Set it answered and the key it wrote, the end; its
// chain intact, as --verify says of the whole folder.
TEST_F(HeadlessTest, TheAuditTrailOfAHeadlessRun) {
    Pty line;
    StartLogger({"--batch", "L-9", "--operator", "Anna Weber"}, line.SlavePath());
    ASSERT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
    line.Write("#1,0,0,1000,0,0,0,0,0,0,0,15,21,0,0,0,0,0,0,0,500$\r\n#1,0,0,1000,0,0,0,0,0,0,0,15,22,0,0,0,0,0,0,0,500$\r\n");
    EXPECT_EQ(line.Read(1, 5000), "3") << "the machine waits for Set at step 22";
    Logger->Signal(SIGTERM);
    ASSERT_EQ(Logger->Wait(10000), 0) << LoggerText();

    std::vector<brimora::AuditEvent> events;
    for (const auto &entry : std::filesystem::directory_iterator(Dir.Dir()))
        if (entry.path().filename().string().rfind("audit-", 0) == 0 && entry.path().extension() == ".csv")
            events = brimora::ReadAuditText(ReadFile(entry.path().string()));
    std::vector<std::string> seen;
    for (const brimora::AuditEvent &e : events) {
        seen.push_back(e.Event + " | " + e.Detail + " | " + e.Old + " | " + e.New);
        EXPECT_EQ(e.User, brimora::SystemUserName());
        EXPECT_FALSE(e.Version.empty());
    }
    ASSERT_EQ(seen.size(), 9u) << ::testing::PrintToString(seen);
    EXPECT_EQ(seen[0], "start | brimora-datalogger --headless |  | " + events[0].Version);
    EXPECT_EQ(seen[1].substr(0, 28), "clock | the PC's clock |  | ");
    EXPECT_EQ(seen[2], "batch | batch |  | L-9");
    EXPECT_EQ(seen[3], "operator | operator |  | Anna Weber");
    EXPECT_EQ(seen[4].substr(0, seen[4].find(" logging to ")),
              "connect | " + line.SlavePath() + " |  |");
    EXPECT_EQ(seen[5], "calibration | the machine waits for Set at step 22 |  | Set short sent");
    EXPECT_EQ(seen[6], "key | Set short (3) |  | written");
    EXPECT_EQ(seen[7], "disconnect | " + line.SlavePath() + " |  | every row and fill saved");
    EXPECT_EQ(seen[8], "end |  |  | every row and fill saved");

    ChildProcess verify;
    ASSERT_TRUE(verify.Start({BRIMORA_DATALOGGER_PATH, "--verify", Dir.Dir()}, Dir.Dir(), Dir.File("verify.txt")));
    EXPECT_EQ(verify.Wait(10000), 0) << ReadFile(Dir.File("verify.txt"));
    EXPECT_NE(ReadFile(Dir.File("verify.txt")).find(".csv: intact (") , std::string::npos);
    EXPECT_NE(ReadFile(Dir.File("verify.txt")).find("audit-"), std::string::npos) << ReadFile(Dir.File("verify.txt"));
}

// An audit trail the disk refuses (here a folder in the way of the day's file) is said, its events
// kept; once the file can be written they all go, in order, and that is said too.
TEST_F(HeadlessTest, AnAuditTrailTheDiskRefusesIsSaidAndCatchesUp) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char day[16];
    std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    const std::string trail = Dir.File(std::string("audit-") + day + ".csv");
    std::filesystem::create_directory(trail);
    Pty line;
    StartLogger({}, line.SlavePath());
    ASSERT_TRUE(LogSays("audit trail not saved: " + trail)) << LoggerText();
    ASSERT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
    std::filesystem::remove(trail);
    ASSERT_TRUE(LogSays("audit trail saved again")) << LoggerText();
    Logger->Signal(SIGTERM);
    ASSERT_EQ(Logger->Wait(10000), 0) << LoggerText();
    std::vector<std::string> events;
    for (const brimora::AuditEvent &e : brimora::ReadAuditText(ReadFile(trail)))
        events.push_back(e.Event);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "clock", "batch", "connect", "disconnect", "end"}));
    EXPECT_EQ(brimora::VerifyChain(ReadFile(trail), ReadFile(brimora::ChainFileName(trail))).Result,
              brimora::ChainVerdict::State::Intact);
}

// Every file of thirty hang-ups, each a connection of its own, and of a logger killed after a
// save, verifies intact: a chain link is never missing for rows on the disk, nor one without them.
TEST_F(HeadlessTest, ThirtyHangUpsAndAKillLeaveEveryChainIntact) {
    const std::string link = Dir.File("machine");
    std::unique_ptr<Pty> line;
    auto plugIn = [&] {
        line = std::make_unique<Pty>();
        std::filesystem::create_symlink(line->SlavePath(), link);
    };
    auto said = [&](const std::string &text) {
        const std::string log = LoggerText();
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    };
    plugIn();
    StartLogger({"--reconnect", "--autosave", "3", "--save-every", "0"}, link);
    const std::vector<std::string> frames = MachineFrames(310);
    for (size_t i = 0; i < 30; ++i) {
        ASSERT_TRUE(WaitUntil([&] { return said("connected to " + link) == i + 1; })) << i << "\n" << LoggerText();
        Send(*line, frames, i * 10, i * 10 + 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        line->Close();
        std::filesystem::remove(link);
        ASSERT_TRUE(WaitUntil([&] { return said("waiting for the device") == i + 1; })) << i << "\n" << LoggerText();
        plugIn();
    }
    // One more connection, its rows saved, then the logger is killed.
    ASSERT_TRUE(WaitUntil([&] { return said("connected to " + link) == 31; })) << LoggerText();
    Send(*line, frames, 300, 309);
    ASSERT_TRUE(WaitUntil([&] { return CsvRows(Dir.Dir()).size() == 309; })) << CsvRows(Dir.Dir()).size();
    Logger->Signal(SIGKILL);
    ASSERT_EQ(Logger->Wait(5000), 128 + SIGKILL);

    std::vector<std::string> logs;
    CsvRows(Dir.Dir(), &logs);
    EXPECT_EQ(logs.size(), 31u);
    ChildProcess verify;
    ASSERT_TRUE(verify.Start({BRIMORA_DATALOGGER_PATH, "--verify", Dir.Dir()}, Dir.Dir(), Dir.File("verify.txt")));
    EXPECT_EQ(verify.Wait(20000), 0) << ReadFile(Dir.File("verify.txt"));
    const std::string report = ReadFile(Dir.File("verify.txt"));
    size_t intact = 0;
    for (size_t at = report.find(": intact ("); at != std::string::npos; at = report.find(": intact (", at + 1))
        ++intact;
    EXPECT_GE(intact, 31u) << report; // the logs, their fills files and the audit trail
}

// A headless machine's batch is named on its command line and kept over a restart of the logger,
// so that a restart does not split a lot; it ends when another is given.
TEST_F(HeadlessTest, TheBatchIsNamedAndKeptOverARestart) {
    const std::vector<std::string> frames = MachineFrames(300);
    auto run = [&](const std::vector<std::string> &extra) {
        Pty line;
        StartLogger(extra, line.SlavePath());
        EXPECT_TRUE(LogSays("connected to " + line.SlavePath())) << LoggerText();
        Send(line, frames, 0, frames.size());
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Logger->Signal(SIGTERM);
        EXPECT_EQ(Logger->Wait(10000), 0) << LoggerText();
        const std::string said = LoggerText();
        std::filesystem::remove(LoggerLog());
        return said;
    };
    auto fillsOf = [&](const std::string &batch) {
        const std::string text = FillsText(Dir.Dir());
        size_t count = 0;
        for (size_t at = text.find("," + batch + ","); at != std::string::npos; at = text.find("," + batch + ",", at + 1))
            ++count;
        return count;
    };
    EXPECT_NE(run({"--batch", "L-1", "--article", "Oil"}).find("batch \"L-1\", article \"Oil\""), std::string::npos);
    const size_t first = fillsOf("L-1");
    EXPECT_GT(first, 0u);
    EXPECT_NE(run({}).find("batch \"L-1\", article \"Oil\" (kept from the last run)"), std::string::npos)
        << LoggerText();
    EXPECT_EQ(fillsOf("L-1"), 2 * first) << "the restart goes on with the lot";
    EXPECT_NE(run({"--batch", "L-2"}).find("batch \"L-2\", article \"Oil\""), std::string::npos);
    EXPECT_EQ(fillsOf("L-2"), first);
    EXPECT_EQ(fillsOf("L-1"), 2 * first);
}
