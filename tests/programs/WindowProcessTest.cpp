#include "tests/programs/ProgramFixture.h"

#include "core/RecordChain.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>

namespace {

// The language and region a run is given, put back as they were when the run is over.
class Region {
public:
    explicit Region(const char *lang) {
        for (const char *name : {"LANG", "LANGUAGE", "LC_ALL", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES"}) {
            const char *value = std::getenv(name);
            Saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", lang, 1);
    }
    ~Region() {
        for (const auto &[name, value] : Saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> Saved;
};

bool LocaleInstalled(const std::string &name) {
    FILE *list = popen("locale -a 2>/dev/null", "r");
    if (!list)
        return false;
    bool found = false;
    char line[256];
    while (std::fgets(line, sizeof line, list))
        found = found || std::string(line).rfind(name, 0) == 0;
    pclose(list);
    return found;
}

} // namespace

// The window program as a process: ended from outside, and side by side with the headless logger.
class WindowProcessTest : public ProgramTest {
protected:
    void SetUp() override { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

    // The window in `folder`, logging into `folder`/out, connected to `port`.
    void StartWindow(const std::string &folder, const std::string &port, const std::string &moreSettings = "") {
        std::filesystem::create_directories(folder + "/out");
        WriteFile(folder + "/Settings.ini", "[Settings]\r\nInterfacePort=" + port +
                                                "\r\nEnableLogging=-1\r\nEnableGraph=-1\r\nOutputPath=\"" + folder +
                                                "/out\"\r\nSaveEveryXMs=100\r\n" + moreSettings);
        Window = std::make_unique<ChildProcess>();
        ASSERT_TRUE(Window->Start({BRIMORA_WINDOW_DRIVER_PATH, port}, folder, WindowLog(folder)));
        ASSERT_TRUE(WaitUntil([&] { return WindowSays(folder, "connected") || !Window->Running(); }));
        ASSERT_FALSE(WindowSays(folder, "not connected")) << ReadFile(WindowLog(folder));
    }
    static std::string WindowLog(const std::string &folder) { return folder + "/window.log"; }
    static bool WindowSays(const std::string &folder, const std::string &text) {
        return ReadFile(WindowLog(folder)).find(text) != std::string::npos;
    }

    std::unique_ptr<ChildProcess> Window;
    Region English{"C.UTF-8"}; // the texts these tests wait for, whatever the desktop's language
};

namespace {

// A frame of a machine with the fields these tests change.
std::string Frame(int container, int weight, int fillStatus, int autoFill = 0) {
    return "#" + std::to_string(container) + "," + std::to_string(weight) + ",0,500," + std::to_string(fillStatus) +
           ",0,0," + std::to_string(autoFill) + ",0,0,1,0,0,0,0,0,0,0,0,0,200$";
}

std::vector<std::string> Containers(size_t from, size_t to) {
    std::vector<std::string> frames;
    for (size_t i = from; i <= to; ++i)
        frames.push_back(Frame(int(i), int(i % 50), 0));
    return frames;
}

} // namespace

// A logout, a shutdown, `kill` or Ctrl+\\ in its terminal ends the window as a close does: every frame received is in
// the CSV (with autosave 100, most of the last ones were only on screen), the settings are written.
TEST_F(WindowProcessTest, EndingSignalsLoseNoRow) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        const std::string folder = Dir.File("signal-" + std::to_string(signal));
        Pty line;
        StartWindow(folder, line.SlavePath());
        const std::vector<std::string> frames = Containers(1, 250);
        Send(line, frames, 0, frames.size());
        Window->Signal(signal); // mid-stream: frames may still be in the terminal
        EXPECT_EQ(Window->Wait(20000), 0) << signal << ": " << ReadFile(WindowLog(folder));
        const auto rows = CsvRows(folder + "/out");
        ASSERT_EQ(rows.size(), frames.size()) << signal;
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i].at(1), std::to_string(i + 1)) << signal;
        EXPECT_NE(ReadFile(folder + "/Settings.ini").find("SettingsCaption"), std::string::npos)
            << signal << ": the settings were written";
        // Every file written has its record chain beside it, and the file is what the chain says.
        size_t chained = 0;
        for (const auto &entry : std::filesystem::directory_iterator(folder + "/out")) {
            const std::string name = entry.path().string();
            if (name.size() < 4 || name.compare(name.size() - 4, 4, ".csv") != 0)
                continue;
            const brimora::ChainVerdict v =
                brimora::VerifyChain(ReadFile(name), ReadFile(brimora::ChainFileName(name)));
            EXPECT_EQ(v.Result, brimora::ChainVerdict::State::Intact) << signal << " " << name << ": " << v.Text();
            ++chained;
        }
        EXPECT_GE(chained, 1u) << signal;
    }
}

// Rows that cannot be saved at the end are said on standard error, and the exit status tells it.
TEST_F(WindowProcessTest, RowsThatCannotBeSavedAtTheEndAreSaid) {
    const std::string folder = Dir.File("gone");
    Pty line;
    StartWindow(folder, line.SlavePath());
    std::filesystem::remove_all(folder + "/out");
    Send(line, Containers(1, 40), 0, 40);
    ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder + "/Settings.ini"); }));
    Window->Signal(SIGTERM);
    EXPECT_EQ(Window->Wait(20000), 1) << ReadFile(WindowLog(folder));
    EXPECT_NE(ReadFile(WindowLog(folder)).find("40 log rows could not be saved to " + folder + "/out"),
              std::string::npos)
        << ReadFile(WindowLog(folder));
}

namespace {

// The cells of each row without its time, file by file.
std::vector<std::string> WithoutFirstCell(const std::vector<std::vector<std::string>> &rows) {
    std::vector<std::string> out;
    for (const auto &row : rows) {
        std::string text;
        for (size_t i = 1; i < row.size(); ++i)
            text += row[i] + ",";
        out.push_back(text);
    }
    return out;
}

// The lines of the fills files of a folder, in the order of their names.
std::vector<std::string> FillsLines(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.path().string().size() > 10 &&
            entry.path().string().compare(entry.path().string().size() - 10, 10, "-fills.csv") == 0)
            names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    std::vector<std::string> lines;
    for (const std::string &name : names) {
        std::istringstream in(ReadFile(name));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
    }
    return lines;
}

// The lines of the fills files of a folder without their end time.
std::vector<std::string> FillsWithoutTimeAndBatch(const std::string &folder) {
    std::vector<std::string> lines;
    for (const std::string &line : FillsLines(folder)) {
        // Each program names its batch after the second it started, and times its fills itself.
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, ',');)
            fields.push_back(cell);
        if (fields.size() > 10 && fields[0] != "END TIME")
            fields[10] = "batch";
        fields[0].clear();
        std::string kept;
        for (size_t i = 0; i < fields.size(); ++i)
            kept += (i ? "," : "") + fields[i];
        lines.push_back(kept);
    }
    return lines;
}

// "2026-12-16T10:00:01.234+01:00" as the log writes it: "2026/12/16 10:00:01.234".
std::string LogTimeOf(const std::string &frameJson) {
    const std::string key = "\"time\":\"";
    const size_t at = frameJson.find(key);
    if (at == std::string::npos)
        return std::string();
    std::string iso = frameJson.substr(at + key.size(), 23);
    iso[4] = iso[7] = '/';
    iso[10] = ' ';
    return iso;
}

} // namespace

// The milliseconds of the day of a row's or fill's time ("yyyy/mm/dd hh:nn:ss.zzz").
long MsOfDay(const std::string &time) {
    if (time.size() < 12)
        return -1;
    const std::string t = time.substr(time.size() - 12);
    return ((std::stol(t.substr(0, 2)) * 60 + std::stol(t.substr(3, 2))) * 60 + std::stol(t.substr(6, 2))) * 1000 +
           std::stol(t.substr(9, 3));
}

// The END TIME of each fill of a folder's fills files.
std::vector<long> FillEndTimes(const std::string &folder) {
    std::vector<long> times;
    for (const std::string &line : FillsLines(folder))
        if (line.rfind("END TIME", 0) != 0)
            times.push_back(MsOfDay(line.substr(0, line.find(','))));
    return times;
}

// The window and the headless logger are one connection driven two ways: fed the same stream at
// 20 frames a second, with a reconnect and a fill whose settling frame comes 2.95 s after its
// stop, they write the same rows, each stamped within a few milliseconds of the other program's
// (when it arrived, not when a batch was handled), the same fills, and messages whose time is
// their row's.
TEST_F(WindowProcessTest, WindowAndHeadlessLoggerLogTheSameStream) {
    Broker server{Dir.Dir()};
    ASSERT_TRUE(server.Start()) << ReadFile(Dir.File("mosquitto.log"));
    Subscriber consumer(server.Address(), "brimora/#");
    ASSERT_TRUE(consumer.Connect());

    const std::string windowFolder = Dir.File("window"), headlessFolder = Dir.File("headless");
    std::filesystem::create_directories(headlessFolder + "/out");
    const std::string windowPort = Dir.File("window-port"), headlessPort = Dir.File("headless-port");
    auto lines = std::make_unique<std::pair<Pty, Pty>>();
    std::filesystem::create_symlink(lines->first.SlavePath(), windowPort);
    std::filesystem::create_symlink(lines->second.SlavePath(), headlessPort);
    StartWindow(windowFolder, windowPort,
                "Reconnect=-1\r\n[Mqtt]\r\nEnabled=-1\r\nBroker=\"" + server.Url() + "\"\r\nMachineId=\"win\"\r\n");
    Logger = std::make_unique<ChildProcess>();
    ASSERT_TRUE(Logger->Start({BRIMORA_DATALOGGER_PATH, "--headless", "--port", headlessPort, "--output",
                               headlessFolder + "/out", "--autosave", "100", "--reconnect", "--mqtt", server.Url(),
                               "--machine", "head"},
                              headlessFolder, LoggerLog()));
    ASSERT_TRUE(LogSays("connected to " + headlessPort)) << LoggerText();

    // Both lines get each frame at the same moment, one every 50 ms; `skip` leaves out that many
    // frames' time.
    auto next = std::chrono::steady_clock::now();
    auto both = [&](const std::string &frame, int skip = 0) {
        next += std::chrono::milliseconds(50 * (1 + skip));
        std::this_thread::sleep_until(next);
        lines->first.Write(frame + "\r\n");
        lines->second.Write(frame + "\r\n");
    };
    auto pause = [&](int ms) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        next = std::chrono::steady_clock::now();
    };
    int container = 1;
    // An automatic fill, stopped at 497; the weight settles at 500, and the last frame within the
    // 3 s of the settling rule, 2.95 s after the stop, reports 519: the settled weight. A batch
    // handled 100 ms late would have timed it past the 3 s and kept 500.
    for (int w = 0; w <= 400; w += 100)
        both(Frame(container, w, 2, 1));
    both(Frame(container, 497, 4));
    for (int i = 1; i <= 58; ++i) // 0.05 s to 2.90 s after the stop
        both(Frame(container, 500, 4));
    both(Frame(container, 519, 4));    // 2.95 s
    both(Frame(container, 530, 4), 8); // 3.40 s: past the rule
    for (int i = 0; i < 5; ++i)
        both(Frame(container, 530, 4));
    both(Frame(++container, 0, 0));
    pause(300);

    // The machine goes and comes back under the same name.
    std::filesystem::remove(windowPort);
    std::filesystem::remove(headlessPort);
    lines.reset();
    ASSERT_TRUE(LogSays("device lost")) << LoggerText();
    pause(1100); // a new second for the new files
    lines = std::make_unique<std::pair<Pty, Pty>>();
    std::filesystem::create_symlink(lines->first.SlavePath(), windowPort);
    std::filesystem::create_symlink(lines->second.SlavePath(), headlessPort);
    ASSERT_TRUE(LogSays("reconnected to " + headlessPort, 15000)) << LoggerText();
    const std::string windowOut = windowFolder + "/out";
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string log = ReadFile(WindowLog(windowFolder));
            const size_t waiting = log.rfind("Status : WAITING FOR THE DEVICE");
            return waiting != std::string::npos && log.find("Status : CONNECTED", waiting) != std::string::npos;
        },
        15000))
        << ReadFile(WindowLog(windowFolder));
    pause(300);
    // After the reconnect: a manual fill, stopped, taken off, and more containers.
    for (int w = 0; w <= 300; w += 150)
        both(Frame(++container, w, 2));
    both(Frame(container, 305, 3));
    both(Frame(container, 0, 0));
    for (int i = 0; i < 10; ++i)
        both(Frame(++container, 7, 0));
    pause(500);
    Window->Signal(SIGTERM);
    Logger->Signal(SIGTERM);
    EXPECT_EQ(Window->Wait(20000), 0) << ReadFile(WindowLog(windowFolder));
    EXPECT_EQ(Logger->Wait(20000), 0) << LoggerText();

    std::vector<std::string> windowFiles, headlessFiles;
    const auto windowRows = CsvRows(windowOut, &windowFiles);
    const auto headlessRows = CsvRows(headlessFolder + "/out", &headlessFiles);
    EXPECT_EQ(windowFiles.size(), 2u);
    EXPECT_EQ(headlessFiles.size(), 2u);
    EXPECT_EQ(windowRows.size(), 87u);
    EXPECT_EQ(WithoutFirstCell(windowRows), WithoutFirstCell(headlessRows));
    ASSERT_EQ(windowRows.size(), headlessRows.size());
    for (const auto *rows : {&windowRows, &headlessRows})
        for (size_t i = 1; i < rows->size(); ++i)
            ASSERT_LT((*rows)[i - 1][0], (*rows)[i][0]) << "row " << i << ": no two rows share a time";
    // Both stamp a line when it arrives: the times agree to a few milliseconds. A loaded machine
    // may hold one of the two processes for a moment, so a few rows may differ by more, but a
    // stamp taken anywhere else (a later step, a paced view) would shift most of them.
    size_t apart = 0;
    for (size_t i = 0; i < windowRows.size(); ++i) {
        const long difference = std::abs(MsOfDay(windowRows[i][0]) - MsOfDay(headlessRows[i][0]));
        apart += difference > 10 ? 1 : 0;
        EXPECT_LE(difference, 100) << "row " << i << ": " << windowRows[i][0] << " and " << headlessRows[i][0];
    }
    EXPECT_LE(apart, windowRows.size() / 20) << "rows whose times differ by more than 10 ms";
    const std::vector<std::string> fills = FillsWithoutTimeAndBatch(windowOut);
    EXPECT_EQ(fills, FillsWithoutTimeAndBatch(headlessFolder + "/out"));
    ASSERT_EQ(fills.size(), 4u) << "two headers and two fills";
    EXPECT_NE(fills[1].find(",497,519,19,false,false"), std::string::npos) << fills[1];
    const std::vector<long> windowEnds = FillEndTimes(windowOut), headlessEnds = FillEndTimes(headlessFolder + "/out");
    ASSERT_EQ(windowEnds.size(), 2u);
    ASSERT_EQ(headlessEnds.size(), 2u);
    for (size_t i = 0; i < windowEnds.size(); ++i)
        EXPECT_LE(std::abs(windowEnds[i] - headlessEnds[i]), 100) << "fill " << i; // a row's time, as above

    // Every frame's message carries its row's time; every fill has its message.
    ASSERT_TRUE(WaitUntil([&] {
        return consumer.Payloads("brimora/head/frame").size() >= headlessRows.size() &&
               consumer.Payloads("brimora/win/frame").size() >= windowRows.size();
    }));
    for (const auto &[machine, rows] : {std::pair{"win", &windowRows}, std::pair{"head", &headlessRows}}) {
        const auto frames = consumer.Payloads(std::string("brimora/") + machine + "/frame");
        ASSERT_EQ(frames.size(), rows->size()) << machine;
        for (size_t i = 0; i < frames.size(); ++i)
            ASSERT_EQ(LogTimeOf(frames[i]), (*rows)[i][0]) << machine << " frame " << i << ": " << frames[i];
        EXPECT_EQ(consumer.Payloads(std::string("brimora/") + machine + "/fill").size(), 2u) << machine;
    }
}

// Under a real German region (its C library locale and the desktop's language both German), the
// window writes the settings file of an English run byte for byte, and logs and fills that differ
// only in their times' separators, which are the region's ("2027.01.04 10:00:00.123").
TEST_F(WindowProcessTest, AGermanRegionChangesOnlyTheTimesSeparators) {
    ASSERT_TRUE(LocaleInstalled("de_DE.utf8")) << "the locale de_DE.UTF-8 is missing: scripts/setup.sh makes it";
    const std::vector<std::string> frames = MachineFrames(400);
    const std::string folder = Dir.File("run");
    std::map<std::string, std::string> settings, logHeader, fillTime;
    std::map<std::string, std::vector<std::vector<std::string>>> rows;
    std::map<std::string, std::vector<std::string>> fills;
    for (const char *lang : {"C.UTF-8", "de_DE.UTF-8"}) {
        SCOPED_TRACE(lang);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Pty line;
        // The same paths in both runs, so that the settings name the same port and folder.
        std::filesystem::create_symlink(line.SlavePath(), folder + "/port");
        {
            Region region(lang);
            StartWindow(folder, folder + "/port");
        }
        Send(line, frames, 0, frames.size());
        Window->Signal(SIGTERM);
        ASSERT_EQ(Window->Wait(20000), 0) << ReadFile(WindowLog(folder));
        settings[lang] = ReadFile(folder + "/Settings.ini");
        std::vector<std::string> files;
        rows[lang] = CsvRows(folder + "/out", &files);
        ASSERT_EQ(files.size(), 1u);
        logHeader[lang] = ReadFile(files[0]).substr(0, ReadFile(files[0]).find('\n'));
        fills[lang] = FillsWithoutTimeAndBatch(folder + "/out");
        for (const std::string &fill : FillsLines(folder + "/out"))
            if (fill.rfind("END TIME", 0) != 0)
                fillTime[lang] = fill.substr(0, fill.find(','));
    }
    // The German run did run in German.
    EXPECT_NE(ReadFile(WindowLog(folder)).find("Status : VERBUNDEN"), std::string::npos) << ReadFile(WindowLog(folder));

    EXPECT_EQ(settings["de_DE.UTF-8"], settings["C.UTF-8"]);
    EXPECT_NE(settings["C.UTF-8"].find("[Form]\r\nWidth=800"), std::string::npos) << "written at the end";
    EXPECT_EQ(logHeader["de_DE.UTF-8"], logHeader["C.UTF-8"]);
    ASSERT_EQ(rows["C.UTF-8"].size(), frames.size());
    EXPECT_EQ(WithoutFirstCell(rows["de_DE.UTF-8"]), WithoutFirstCell(rows["C.UTF-8"]));
    const std::regex english(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3})");
    const std::regex german(R"(\d{4}\.\d\d\.\d\d \d\d:\d\d:\d\d\.\d{3})");
    for (size_t i = 0; i < rows["C.UTF-8"].size() && i < rows["de_DE.UTF-8"].size(); ++i) {
        ASSERT_TRUE(std::regex_match(rows["C.UTF-8"][i][0], english)) << rows["C.UTF-8"][i][0];
        ASSERT_TRUE(std::regex_match(rows["de_DE.UTF-8"][i][0], german)) << rows["de_DE.UTF-8"][i][0];
    }
    ASSERT_GT(fills["C.UTF-8"].size(), 2u) << "a header and fills";
    EXPECT_EQ(fills["de_DE.UTF-8"], fills["C.UTF-8"]);
    EXPECT_TRUE(std::regex_match(fillTime["C.UTF-8"], english)) << fillTime["C.UTF-8"];
    EXPECT_TRUE(std::regex_match(fillTime["de_DE.UTF-8"], german)) << fillTime["de_DE.UTF-8"];
}
