// Abrupt hang-ups at line rate: the machine's end of the line vanishes right after a frame, again
// and again, while the program waits for it with reconnect on. What the system held for the port
// and the program had not read is gone with it; prints, per program, the frames sent, the rows in
// its CSV files, the frames lost and the rows written twice.
//
// Usage: brimora-bench-hangups [--hangups N] [--rate FRAMES_PER_SECOND] [--frames PER_CONNECTION]
//                              [--headless PATH] [--window PATH]
//   --headless: the brimora-datalogger to measure (the built one by default); --window: a program
//   that runs the window with Connect pressed on the port it is given (the tests' driver by
//   default); "none" leaves one out.

#include "tests/support/ChildProcess.h"
#include "tests/core/TestFiles.h"
#include "tests/support/Pty.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

namespace {

bool WaitFor(const std::function<bool()> &condition, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

size_t Count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The container numbers of every row of the CSV logs in a folder.
std::vector<long> Containers(const std::string &folder) {
    std::vector<long> numbers;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() < 8 || name.substr(name.size() - 7) != "-gr.csv")
            continue;
        std::istringstream in(ReadFile(entry.path().string()));
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            numbers.push_back(std::atol(line.substr(line.find(',') + 1).c_str()));
    }
    return numbers;
}

std::string Frame(long container) {
    return "#" + std::to_string(container) + ",500,100,1000,0,0,0,0,0,0,1,0,0,0,0,0,0,0,0,0,200$\r\n";
}

struct Program {
    const char *Name;
    std::vector<std::string> Arguments; // the port's path is the last
    std::string Connected;              // what its log says each time it (re)connects
    std::string Lost;                   // and each time it has seen the device go
};

void Measure(const Program &program, const std::string &folder, int hangups, double rate, int perConnection) {
    std::filesystem::create_directories(folder + "/out");
    const std::string port = folder + "/port", log = folder + "/program.log";
    WriteFile(folder + "/Settings.ini", "[Settings]\r\nInterfacePort=" + port + "\r\nEnableLogging=-1\r\n"
                                        "EnableGraph=-1\r\nOutputPath=\"" + folder + "/out\"\r\nSaveEveryXMs=100\r\n"
                                        "Reconnect=-1\r\n");
    auto line = std::make_unique<Pty>();
    std::filesystem::create_symlink(line->SlavePath(), port);
    std::vector<std::string> arguments = program.Arguments;
    arguments.push_back(port);
    ChildProcess child;
    if (!child.Start(arguments, folder, log)) {
        std::printf("%s: could not be started\n", program.Name);
        return;
    }
    long sent = 0;
    const auto gap = std::chrono::duration<double>(1.0 / rate);
    for (int h = 0; h < hangups; ++h) {
        if (!WaitFor([&] { return Count(ReadFile(log), program.Connected) > size_t(h); }, 20000)) {
            std::printf("%s: no connection %d\n%s\n", program.Name, h + 1, ReadFile(log).c_str());
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < perConnection; ++i) {
            std::this_thread::sleep_until(start + gap * i);
            line->Write(Frame(++sent));
        }
        // The cable goes right after the last frame.
        std::filesystem::remove(port);
        line.reset();
        if (!WaitFor([&] { return Count(ReadFile(log), program.Lost) > size_t(h); }, 20000)) {
            std::printf("%s: the hang-up %d was not seen\n", program.Name, h + 1);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1000)); // a new second for the new file
        line = std::make_unique<Pty>();
        std::filesystem::create_symlink(line->SlavePath(), port);
    }
    child.Signal(SIGTERM);
    child.Wait(20000);
    const std::vector<long> rows = Containers(folder + "/out");
    const std::set<long> unique(rows.begin(), rows.end());
    std::printf("%s_hangups                %d\n", program.Name, hangups);
    std::printf("%s_frames_sent            %ld\n", program.Name, sent);
    std::printf("%s_rows_in_csv            %zu\n", program.Name, rows.size());
    std::printf("%s_frames_lost            %ld\n", program.Name, sent - long(unique.size()));
    std::printf("%s_rows_duplicated        %zu\n", program.Name, rows.size() - unique.size());
    std::printf("%s_lost_per_hangup        %.2f\n", program.Name, double(sent - long(unique.size())) / hangups);
    // A frame written just before the line vanished may never have reached the port: the system
    // drops what it had not yet passed on. Only the others are the program's.
    long lastOfConnection = 0;
    for (long container = 1; container <= sent; ++container)
        if (unique.count(container) == 0 && container % perConnection == 0)
            ++lastOfConnection;
    std::printf("%s_lost_last_before_hangup %ld\n", program.Name, lastOfConnection);
    std::printf("%s_lost_others            %ld\n", program.Name, sent - long(unique.size()) - lastOfConnection);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[]) {
    int hangups = 30, perConnection = 100;
    double rate = 200;
    std::string headless = BRIMORA_DATALOGGER_PATH, window = BRIMORA_WINDOW_DRIVER_PATH;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--hangups")
            hangups = std::atoi(argv[i + 1]);
        else if (arg == "--rate")
            rate = std::atof(argv[i + 1]);
        else if (arg == "--frames")
            perConnection = std::atoi(argv[i + 1]);
        else if (arg == "--headless")
            headless = argv[i + 1];
        else if (arg == "--window")
            window = argv[i + 1];
    }
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const ScratchDirectory work;
    if (headless != "none")
        Measure({"headless", {headless, "--headless", "--output", work.File("headless/out"), "--reconnect", "--port"},
                 "connected to", "device lost"},
                work.File("headless"), hangups, rate, perConnection);
    if (window != "none")
        Measure({"window", {window}, "Status : CONNECTED", "Status : WAITING FOR THE DEVICE"}, work.File("window"),
                hangups, rate, perConnection);
    return 0;
}
