// Figures of the running program: CPU while idle and at line rate, burst throughput, graph redraw
// time with a million points, memory and start-up. Prints one "name value" line per figure.
// Usage: brimora-bench [--quick] [--only idle|line|burst|graph|faults|reconnect|fills|memory|outages] [--faults-seconds N]
//   [--held N] [--no-xvfb]; the line phase runs again under Xvfb when xvfb-run is there (figures
//   ending in _xvfb)
//   --quick shortens the timed phases for a trial run; --only runs one phase (for profiling).
#include "sim/Batch.h"
#include "core/CsvLog.h"
#include "core/FillsCommand.h"
#include "core/FillTracker.h"
#include "core/LogBook.h"
#include "core/LogReader.h"
#include "core/PlantMessages.h"
#include "core/Session.h"
#include "link/MqttPublisher.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Pty.h"
#include "tests/support/WindowProbe.h"
#include "ui/Dialogs.h"
#include "ui/LogTableModel.h"
#include "ui/UnitAbout.h"
#include "ui/UnitGraph.h"
#include "ui/UnitMain.h"
#include "tests/support/LogText.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <sys/mman.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace brimora;

namespace {

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long StatusKiB(pid_t pid, const std::string &field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(field.size()));
    return -1;
}

long ResidentKiB() { return StatusKiB(getpid(), "VmRSS:"); }

// Seconds since this process started, from the kernel's own record.
double SinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i)
        fields >> field; // field 22: start time in clock ticks after boot
    std::ifstream uptime("/proc/uptime");
    double up = 0;
    uptime >> up;
    return up - std::stod(field) / double(sysconf(_SC_CLK_TCK));
}

void Figure(const char *name, double value, const char *unit) {
    std::printf("%-32s %.3f %s\n", name, value, unit);
    std::fflush(stdout);
}

void Run(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RunUntil(const std::function<bool()> &done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        Run(50);
    }
    return true;
}

std::string Frame(long n) {
    return "#" + std::to_string(n) + ",1450,150,1500,2,0,0,1,0,0,0,1,2," + std::to_string(n % 1000) +
           ",3,400,0,0,0,0,200$\r\n";
}

long CsvRows(const QString &dir) {
    long rows = 0;
    for (const QString &name : QDir(dir).entryList({"*-gr.csv", "*-dg.csv"})) {
        std::ifstream in(QDir(dir).filePath(name).toStdString());
        for (std::string line; std::getline(in, line);)
            ++rows;
        --rows; // header
    }
    return rows;
}

template <class T> T *Find(QWidget *w, const char *name) { return w->findChild<T *>(QString::fromLatin1(name)); }

struct Bench {
    TFormMain *Main = nullptr;
    TFormGraph *Graph = nullptr;
    QString Dir;
    std::unique_ptr<Pty> Machine;

    void Connect(int autosave, int maximum) {
        Machine = std::make_unique<Pty>();
        Find<QComboBox>(Main, "EditPort")->setCurrentText(QString::fromStdString(Machine->SlavePath()));
        Find<QLineEdit>(Main, "EditOutputPath")->setText(Dir);
        Find<QSpinBox>(Main, "SpinEditSaveEveryXEntries")->setValue(autosave);
        Find<QSpinBox>(Graph, "SpinEditMaxXValues")->setValue(maximum);
        Find<QPushButton>(Main, "ButtonConnectDisconnect")->click();
        if (!probe::PortOpen(*Main)) {
            std::fprintf(stderr, "cannot connect to the pseudo-terminal\n");
            std::exit(1);
        }
    }
    void Disconnect() {
        Find<QPushButton>(Main, "ButtonConnectDisconnect")->click();
        RunUntil([&] { return !probe::PortOpen(*Main); }, 10000);
        Machine.reset();
    }
    void ClearCsv() {
        for (const QString &name : QDir(Dir).entryList({"*.csv"}))
            QFile::remove(QDir(Dir).filePath(name));
    }
};

// Writes frames from a child process, paced or as fast as the line takes them, so that the
// machine's own work does not count in the program's CPU figures.
class Writer {
public:
    // Frames numbered from `first`; `sent`, when given, is shared memory where the child counts the
    // frames it has handed to the line.
    Writer(Pty &pty, double rate, long count, long first = 1, std::atomic<long> *sent = nullptr)
        : Writer(std::vector<Pty *>{&pty}, rate, count, first, sent) {}
    // The same stream into several lines, each frame to all of them in turn.
    Writer(const std::vector<Pty *> &lines, double rate, long count, long first = 1,
           std::atomic<long> *sent = nullptr) {
        Child = fork();
        if (Child != 0)
            return;
        const auto start = std::chrono::steady_clock::now();
        std::string batch;
        for (long n = first; n < first + count; ++n) {
            if (rate > 0) {
                std::this_thread::sleep_until(start + std::chrono::duration<double>(double(n - first) / rate));
                const std::string frame = Frame(n);
                for (Pty *line : lines)
                    line->Write(frame);
                if (sent)
                    sent->store(n);
                continue;
            }
            batch += Frame(n);
            if (batch.size() > 8192 || n == first + count - 1) {
                for (Pty *line : lines)
                    line->Write(batch);
                batch.clear();
            }
        }
        _exit(0);
    }
    ~Writer() { Stop(); }
    void Stop() {
        if (Child < 0)
            return;
        if (!Done())
            kill(Child, SIGKILL);
        waitpid(Child, nullptr, 0);
        Child = -1;
    }
    bool Done() {
        if (Finished)
            return true;
        Finished = waitpid(Child, nullptr, WNOHANG) == Child;
        return Finished;
    }

private:
    pid_t Child = -1;
    bool Finished = false;
};

// The container numbers of every row in the CSV files of the directories.
std::vector<long> CsvContainers(const QStringList &dirs) {
    std::vector<long> numbers;
    for (const QString &dir : dirs)
        for (const QString &name : QDir(dir).entryList({"*-gr.csv", "*-dg.csv"})) {
            std::ifstream in(QDir(dir).filePath(name).toStdString());
            std::string line;
            std::getline(in, line); // header
            while (std::getline(in, line)) {
                const size_t comma = line.find(',');
                numbers.push_back(std::stol(line.substr(comma + 1)));
            }
        }
    return numbers;
}

// The longest time the window thread was busy, seen by a 1 ms timer while it runs.
class Heartbeat {
public:
    Heartbeat() {
        Timer.setInterval(1);
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            const qint64 now = Clock.elapsed();
            Longest = std::max(Longest, now - Last);
            Last = now;
        });
    }
    void Start() {
        Clock.start();
        Last = 0;
        Timer.start();
    }
    void Stop() { Timer.stop(); }
    qint64 LongestPause() const { return Longest; }

private:
    QTimer Timer;
    QElapsedTimer Clock;
    qint64 Last = 0;
    qint64 Longest = 0;
};

// Seconds of CPU a process has used, from the kernel's record.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    if (stat.empty())
        return -1;
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15; ++i) {
        fields >> field;
        if (i == 14 || i == 15)
            ticks += std::stod(field); // utime, stime
    }
    return ticks / double(sysconf(_SC_CLK_TCK));
}

// bench/peer_logger.py (Debian's python3 with python3-serial), the cheapest useful logger there
// is, on a line of its own that the writer feeds the same frames as the program's.
class Peer {
public:
    explicit Peer(const QString &file) {
        const std::string script = std::string(BRIMORA_SOURCE_DIR) + "/bench/peer_logger.py";
        if (access("/usr/bin/python3", X_OK) != 0 || access(script.c_str(), R_OK) != 0)
            return;
        Child = fork();
        if (Child == 0) {
            execl("/usr/bin/python3", "python3", script.c_str(), Port.SlavePath().c_str(), file.toStdString().c_str(),
                  static_cast<char *>(nullptr));
            _exit(127);
        }
    }
    ~Peer() {
        if (Child > 0) {
            kill(Child, SIGTERM);
            waitpid(Child, nullptr, 0);
        }
    }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;
    bool Running() const { return Child > 0; }
    Pty &Line() { return Port; }
    double CpuSeconds() const { return Child > 0 ? ProcessCpuSeconds(Child) : -1; }

private:
    Pty Port;
    pid_t Child = -1;
};

// What each thread of this process did: its CPU time and how often it went to sleep (each such
// sleep ends in a wake, which on a virtual machine is what a thread pays for most).
struct ThreadUse {
    std::string Name;
    double Cpu = 0;  // seconds
    long Sleeps = 0; // voluntary context switches
};

std::map<long, ThreadUse> ThreadUses() {
    std::map<long, ThreadUse> uses;
    for (const QString &tid : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::string dir = "/proc/self/task/" + tid.toStdString();
        ThreadUse use;
        std::ifstream comm(dir + "/comm");
        std::getline(comm, use.Name);
        std::ifstream statFile(dir + "/stat");
        std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
        if (stat.empty())
            continue;
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::string field;
        for (int i = 3; i <= 15; ++i) {
            fields >> field;
            if (i == 14 || i == 15)
                use.Cpu += std::stod(field) / double(sysconf(_SC_CLK_TCK));
        }
        std::ifstream status(dir + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                use.Sleeps = std::stol(line.substr(24));
        uses[tid.toLong()] = use;
    }
    return uses;
}

// Per thread of the window: wakes per second and CPU share over the interval between two looks.
void ThreadFigures(const std::map<long, ThreadUse> &before, const std::map<long, ThreadUse> &after, double seconds,
                   const std::string &suffix) {
    for (const auto &[tid, use] : after) {
        const auto was = before.find(tid);
        if (was == before.end())
            continue;
        const double wakes = double(use.Sleeps - was->second.Sleeps) / seconds;
        const double cpu = (use.Cpu - was->second.Cpu) / seconds * 100;
        if (wakes < 0.5 && cpu < 0.05)
            continue; // threads Qt keeps that did nothing here
        std::string name = tid == long(getpid()) ? "window" : use.Name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        Figure(("wakes_" + name + suffix).c_str(), wakes, "per second");
        Figure(("cpu_" + name + suffix).c_str(), cpu, "% of one core");
    }
}

} // namespace

int main(int argc, char **argv) {
    bool quick = false;
    std::string only;
    int faultSeconds = 600;
    long held = 0;      // graph points held before the line-rate run
    std::string suffix; // of the figures that depend on the platform
    bool xvfb = true;   // the line phase again under an X server
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick")
            quick = true;
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else if (arg == "--faults-seconds" && i + 1 < argc)
            faultSeconds = std::stoi(argv[++i]);
        else if (arg == "--held" && i + 1 < argc)
            held = std::stol(argv[++i]);
        else if (arg == "--under-xvfb")
            suffix = "_xvfb";
        else if (arg == "--no-xvfb")
            xvfb = false;
    }
    // The faults phase is long; it runs when asked for.
    auto phase = [&](const char *name) { return only == name || (only.empty() && std::string(name) != "faults"); };
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    QDir::setCurrent(work.path());

    TFormMain main;
    TFormGraph graph([&] { return main.OutputPath(); }, [&] { return main.UseDgOrGr(); }, &main);
    TFormAbout about(&main);
    main.SetGraphWindow(&graph);
    main.SetAboutWindow(&about);
    main.show();
    app.processEvents();
    Figure("startup_to_window_shown", SinceProcessStart() * 1000, "ms");
    Figure("rss_at_start", double(ResidentKiB()) / 1024, "MiB");
    std::printf("%-32s %u\n", "cores", std::thread::hardware_concurrency());

    Bench b{&main, &graph, work.path(), nullptr};
    Find<QCheckBox>(&main, "CheckBoxShowDetails")->setChecked(true);

    // 1. Connected, no data.
    if (phase("idle")) {
        b.Connect(100, 100000);
        const int seconds = quick ? 2 : 10;
        Run(200);
        const double cpu = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        Run(seconds * 1000);
        Figure("idle_cpu_share", (CpuSeconds() - cpu) / (double(wall.elapsed()) / 1000) * 100, "% of one core");
        b.Disconnect();
    }

    // 2. The line's rate: 200 frames per second, everything on, graph window shown; the same stream
    // into the peer logger at the same time, so that both meet the same machine load.
    if (phase("line")) {
        b.ClearCsv();
        graph.show();
        b.Connect(100, held > 0 ? held + 100000 : 100000);
        DeviceStatus point;
        for (long i = 0; i < held; ++i) {
            point.Weight = int32_t(1000 + i % 5000);
            graph.AddGraphPoint(point);
        }
        const int seconds = quick ? 5 : 60;
        const long frames = 200L * seconds;
        Peer peer(b.Dir + "/peer.log");
        Heartbeat heartbeat;
        Run(1500); // the interpreter starts
        std::vector<Pty *> lines{b.Machine.get()};
        if (peer.Running())
            lines.push_back(&peer.Line());
        const double cpu = CpuSeconds();
        const double peerCpu = peer.CpuSeconds();
        const auto threads = ThreadUses();
        QElapsedTimer wall;
        wall.start();
        {
            Writer writer(lines, 200, frames);
            // One stretch of the event loop for the stream's known length: the bench's own checks
            // would wake the window's thread and count in its figures.
            Run(seconds * 1000);
            RunUntil([&] { return writer.Done(); }, 30000);
            Run(300);
        }
        const double elapsed = double(wall.elapsed()) / 1000;
        const double share = (CpuSeconds() - cpu) / elapsed * 100;
        const double peerShare = peer.Running() ? (peer.CpuSeconds() - peerCpu) / elapsed * 100 : 0;
        ThreadFigures(threads, ThreadUses(), elapsed, suffix);
        // Measured apart from the CPU share: the heartbeat's own wakes would count in it.
        const long extra = 200L * (quick ? 2 : 10);
        heartbeat.Start();
        {
            Writer writer(*b.Machine, 200, extra, frames + 1);
            RunUntil([&] { return writer.Done(); }, 60000);
            Run(300); // what the machine sent is read before the disconnect purges the line
        }
        heartbeat.Stop();
        Figure("line_rate_graph_points_held", double(graph.PointCount()), "points");
        Figure(("line_rate_longest_window_pause" + suffix).c_str(), double(heartbeat.LongestPause()), "ms");
        b.Disconnect();
        Figure("line_rate_frames_sent", double(frames + extra), "frames");
        Figure("line_rate_rows_in_csv", double(CsvRows(b.Dir)), "rows");
        Figure(("line_rate_cpu_share" + suffix).c_str(), share, "% of one core");
        if (peerShare > 0) {
            Figure(("peer_logger_cpu_share" + suffix).c_str(), peerShare, "% of one core");
            Figure(("line_rate_cpu_ratio_to_peer" + suffix).c_str(), share / peerShare, "");
        }
        graph.hide();
        // The same under an X server, in a process of its own (the platform is chosen at start).
        if (xvfb && suffix.empty() && access("/usr/bin/xvfb-run", X_OK) == 0) {
            const std::string self = QCoreApplication::applicationFilePath().toStdString();
            std::string command =
                "QT_QPA_PLATFORM=xcb /usr/bin/xvfb-run -a -s '-screen 0 1280x1024x24 -nolisten tcp' '" + self +
                "' --only line --under-xvfb";
            if (quick)
                command += " --quick";
            if (held > 0)
                command += " --held " + std::to_string(held);
            command += " 2>/dev/null | grep -E '_xvfb '";
            std::fflush(stdout);
            if (std::system(command.c_str()) != 0)
                std::fprintf(stderr, "the run under Xvfb gave no figures\n");
        }
    }

    // 3. Burst: as fast as the pseudo-terminal takes them; maximum 100 points, so the graph stays small.
    if (phase("burst")) {
        b.ClearCsv();
        graph.ButtonClearGraphClick();
        graph.show();
        b.Connect(100, 100);
        const long frames = quick ? 20000 : 100000;
        const double cpu = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        long processed = 0;
        {
            Writer writer(*b.Machine, 0, frames);
            RunUntil([&] { return probe::Run(main).Status().ContainerNumber == frames; }, 600000);
            processed = probe::Run(main).Status().ContainerNumber;
        }
        const double seconds = double(wall.elapsed()) / 1000;
        const double cpuUsed = CpuSeconds() - cpu;
        b.Disconnect();
        Figure("burst_frames_per_second", double(processed) / seconds, "frames/s");
        Figure("burst_cpu_per_frame", cpuUsed / double(processed) * 1e6, "us");
        Figure("burst_rows_in_csv", double(CsvRows(b.Dir)), "rows");
        Figure("rss_after_100k_frames", double(ResidentKiB()) / 1024, "MiB");
        graph.hide();
    }

    // 4 and 5. A million held points, 200 more per second, the window shown.
    if (phase("graph")) {
        graph.ButtonClearGraphClick();
        Find<QSpinBox>(&graph, "SpinEditMaxXValues")->setValue(2000000);
        const long before = ResidentKiB();
        DeviceStatus s;
        for (int i = 0; i < 1000000; ++i) {
            s.Weight = 1000 + (i % 5000);
            graph.AddGraphPoint(s);
        }
        const long after = ResidentKiB();
        Figure("rss_with_1m_points", double(after) / 1024, "MiB");
        Figure("bytes_per_graph_point", double(after - before) * 1024 / 1e6, "bytes");

        graph.show();
        Run(200);
        double longestRedraw = 0, totalRedraw = 0;
        int redraws = 0;
        for (int i = 0; i < 20; ++i) {
            graph.AddGraphPoint(s);
            QElapsedTimer t;
            t.start();
            graph.RedrawNow();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            longestRedraw = std::max(longestRedraw, ms);
            totalRedraw += ms;
            ++redraws;
        }
        Figure("graph_redraw_mean_1m_points", totalRedraw / redraws, "ms");
        Figure("graph_redraw_max_1m_points", longestRedraw, "ms");

        // The longest pause of the window thread while points arrive at 200 per second.
        Heartbeat heartbeat;
        QTimer feeder;
        feeder.setInterval(5);
        QObject::connect(&feeder, &QTimer::timeout, [&] { graph.AddGraphPoint(s); });
        heartbeat.Start();
        feeder.start();
        Run(quick ? 2000 : 10000);
        heartbeat.Stop();
        feeder.stop();
        Figure("graph_longest_window_pause", double(heartbeat.LongestPause()), "ms");
    }
    // 6. Twenty losses in a row with "Reconnect automatically": the time from the machine's return
    // to the connected link, the CPU while waiting, and every row in the files once.
    if (phase("reconnect")) {
        const QString logs = b.Dir + "/reconnect";
        const QString link = b.Dir + "/machine";
        QDir().mkpath(logs);
        const QString before = b.Dir;
        b.Dir = logs;
        Find<QCheckBox>(&main, "CheckBoxReconnect")->setChecked(true);
        b.Machine = std::make_unique<Pty>();
        QFile::link(QString::fromStdString(b.Machine->SlavePath()), link);
        Find<QComboBox>(&main, "EditPort")->setCurrentText(link);
        Find<QLineEdit>(&main, "EditOutputPath")->setText(logs);
        Find<QSpinBox>(&main, "SpinEditSaveEveryXEntries")->setValue(100);
        Find<QPushButton>(&main, "ButtonConnectDisconnect")->click();
        const int losses = quick ? 5 : 20;
        long sent = 0;
        double slowest = 0, total = 0, waitingCpu = 0;
        for (int k = 1; k <= losses && probe::PortOpen(main); ++k) {
            {
                Writer writer(*b.Machine, 200, 200, sent + 1);
                RunUntil([&] { return writer.Done(); }, 10000);
            }
            sent += 200;
            Run(100);
            b.Machine->Close();
            QFile::remove(link);
            RunUntil([&] { return probe::IsWaiting(main); }, 10000);
            if (k == 1) {
                const double cpu = CpuSeconds();
                QElapsedTimer wall;
                wall.start();
                Run(quick ? 2000 : 10000);
                waitingCpu = (CpuSeconds() - cpu) / (double(wall.elapsed()) / 1000) * 100;
            } else {
                Run(300);
            }
            b.Machine = std::make_unique<Pty>();
            QFile::link(QString::fromStdString(b.Machine->SlavePath()), link);
            QElapsedTimer back;
            back.start();
            RunUntil([&] { return probe::PortOpen(main); }, 10000);
            Run(0);
            const double ms = double(back.nsecsElapsed()) / 1e6;
            slowest = std::max(slowest, ms);
            total += ms;
        }
        {
            Writer writer(*b.Machine, 200, 200, sent + 1);
            RunUntil([&] { return writer.Done(); }, 10000);
        }
        sent += 200;
        Run(300);
        b.Disconnect();
        const std::vector<long> rows = CsvContainers({logs});
        const std::set<long> unique(rows.begin(), rows.end());
        Figure("reconnect_losses", losses, "");
        Figure("reconnect_mean_back_to_connected", total / losses, "ms");
        Figure("reconnect_max_back_to_connected", slowest, "ms");
        Figure("reconnect_waiting_cpu_share", waitingCpu, "% of one core");
        Figure("reconnect_frames_sent", double(sent), "frames");
        Figure("reconnect_rows_in_csv", double(rows.size()), "rows");
        Figure("reconnect_rows_duplicated", double(rows.size() - unique.size()), "rows");
        Figure("reconnect_csv_files", double(QDir(logs).entryList({"*-gr.csv", "*-dg.csv"}).size()), "files");
        Find<QCheckBox>(&main, "CheckBoxReconnect")->setChecked(false);
        b.Dir = before;
    }

    // 7. The fill report: fills found in a 200-fill run of the simulated machine (with overshoot and
    // containers taken off), and the time to report on a log of 1,000,000 rows.
    if (phase("fills")) {
        sim::Machine::Options options;
        options.SelfCheck = 0;
        options.OvershootMean = 12;
        options.OvershootSpread = 4;
        options.TakeOffSeconds = 2.5;
        options.Seed = 3;
        sim::Machine machine(options);
        machine.WeightLimit = 500;
        DeviceStatus status;
        std::string log = CsvHeaderLine();
        long rows = 0;
        auto addRow = [&](const std::string &frame, double seconds) {
            DecodeFrame(frame, status);
            const auto ms = long(seconds * 1000);
            const LocalTime t{2026,          12, 16, int(ms / 3600000 % 24), int(ms / 60000 % 60), int(ms / 1000 % 60),
                              int(ms % 1000)};
            log += RowLine(BuildLogRow(status, FormatLogTime(t), false));
            ++rows;
        };
        const int made = sim::RunAutomaticFills(machine, 200, 0.005, addRow);
        const size_t found = TrackFills(ReadLogLines(log).Samples).size();
        Figure("fills_made_by_simulator", made, "fills");
        Figure("fills_found", double(found), "fills");
        // Grow the log to a million rows with more of the same batch.
        const std::string body = log.substr(CsvHeaderLine().size());
        while (rows < 1000000) {
            log += body;
            rows += long(std::count(body.begin(), body.end(), '\n'));
        }
        // The report as a user gets it: the program on a file, its time and its peak memory.
        const std::string file = (b.Dir + "/2026-12-16-00-00-00-gr.csv").toStdString();
        std::ofstream(file, std::ios::binary) << log;
        const size_t logRows = rows;
        log = std::string();
        // The best time of three runs of `--fills` on a file, and the program's peak memory.
        auto measure = [](const std::string &path) {
            double best = 1e9;
            long peakKiB = 0;
            for (int run = 0; run < 3; ++run) {
                QElapsedTimer clock;
                clock.start();
                const pid_t child = fork();
                if (child == 0) {
                    const int null = open("/dev/null", O_WRONLY);
                    dup2(null, 1);
                    dup2(null, 2);
                    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
                    execl(BRIMORA_DATALOGGER_PATH, BRIMORA_DATALOGGER_PATH, "--fills", path.c_str(), nullptr);
                    _exit(127);
                }
                // The peak of the program's own memory is read at its exit, while it still has it:
                // the kernel's count for a child also holds what the forked copy of this process had.
                int status = 0;
                waitpid(child, &status, 0); // stopped at the exec
                ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
                ptrace(PTRACE_CONT, child, nullptr, nullptr);
                waitpid(child, &status, 0); // stopped at the exit
                peakKiB = std::max(peakKiB, StatusKiB(child, "VmHWM:"));
                ptrace(PTRACE_CONT, child, nullptr, nullptr);
                waitpid(child, &status, 0);
                best = std::min(best, double(clock.nsecsElapsed()) / 1e9);
            }
            return std::make_pair(best, peakKiB);
        };
        const auto [best, peakKiB] = measure(file);
        std::ostringstream out, err;
        RunFillsCommand({file}, out, err);
        const std::string report = out.str();
        Figure("fills_report_rows", double(logRows), "rows");
        Figure("fills_report_seconds", best, "s");
        Figure("fills_report_peak_memory", double(peakKiB) / 1024, "MiB");
        // The fills as CSV, a header and a line a fill.
        Figure("fills_report_fills", double(std::count(report.begin(), report.end(), '\n') - 1), "fills");
        std::remove(file.c_str());

        // Dense logs: a fill every 10 rows, a row every 100 ms; 100,000 rows (10,000 fills) and
        // 1,000,000 rows (100,000 fills). The report includes the inspector's view (its exact
        // count check and 20,000 simulated inspections per target).
        auto writeDense = [](const std::string &path, long rowsWanted) {
            std::ofstream out(path, std::ios::binary);
            out << CsvHeaderLine();
            static const char *const statuses[] = {"Started", "Filling", "Filling",        "Filling",        "Filling",
                                                   "Filling", "Filling", "Stopped [auto]", "Stopped [auto]", "Stopped"};
            std::string chunk;
            for (long row = 0; row < rowsWanted; ++row) {
                const long ms = row * 100;
                const LocalTime t{2026,
                                  12,
                                  int(16 + ms / 86400000),
                                  int(ms / 3600000 % 24),
                                  int(ms / 60000 % 60),
                                  int(ms / 1000 % 60),
                                  int(ms % 1000)};
                const int step = int(row % 10);
                const long container = row / 10 + 1;
                const int net = step == 0 || step == 9 ? 0 : step < 7 ? step * 80 : 500 + step - 7 + int(container % 5);
                chunk += FormatLogTime(t) + "," + std::to_string(container) + ",0," + std::to_string(net) + ",0,500," +
                         (step >= 1 && step <= 6 ? "Auto fill" : "Idle") + "," + statuses[step] + ",0,false\r\n";
                if (chunk.size() > (1 << 20)) {
                    out << chunk;
                    chunk.clear();
                }
            }
            out << chunk;
        };
        for (const auto &[rowsWanted, name] : {std::pair<long, const char *>{100000, "fills_dense_10k"},
                                               std::pair<long, const char *>{1000000, "fills_dense"}}) {
            const std::string dense = (b.Dir + "/2026-12-16-00-00-01-gr.csv").toStdString();
            writeDense(dense, rowsWanted);
            const auto [denseBest, densePeakKiB] = measure(dense);
            std::ostringstream denseOut, denseErr;
            RunFillsCommand({dense}, denseOut, denseErr);
            const std::string denseTable = denseOut.str();
            Figure((std::string(name) + "_report_fills").c_str(), double(std::count(denseTable.begin(), denseTable.end(), '\n') - 1),
                   "fills");
            Figure((std::string(name) + "_report_seconds").c_str(), denseBest, "s");
            Figure((std::string(name) + "_report_peak_memory").c_str(), double(densePeakKiB) / 1024, "MiB");
            std::remove(dense.c_str());
        }
    }

    // 7b. What a log row not yet saved costs in memory (a disk that refuses the log for hours).
    if (phase("memory")) {
        const long before = ResidentKiB();
        {
            LogBook book;
            DeviceStatus status;
            const long rows = 300000;
            for (long n = 0; n < rows; ++n) {
                DecodeFrame("#" + std::to_string(n) + ",1234,180,1000,2,0,0,1,0,0,1,1,2," + std::to_string(n % 90) +
                                ",0,0,0,0,0,0,200$",
                            status);
                book.Append(BuildLogRow(status, "2026/12/16 10:00:00.000", false), "2026-12-16-10-00-00-gr.csv");
            }
            const long after = ResidentKiB();
            Figure("memory_per_unsaved_row", double(after - before) * 1024 / double(rows), "bytes");
        }
        // A broker that stays away: the frames' messages wait, journalled, in the publisher.
        {
            QTemporaryDir store;
            MqttPublisher::Config config;
            config.Address = "tcp://127.0.0.1:1"; // nothing listens there
            config.MachineId = "bench";
            config.StoreDirectory = store.path().toStdString();
            const long messages = 100000;
            config.QueueLimit = size_t(messages);
            MqttPublisher publisher(config, [](const std::string &) {});
            publisher.Start();
            DeviceStatus status;
            double payloadBytes = 0;
            qint64 longestPersist = 0;
            const long ready = ResidentKiB();
            for (long n = 0; n < messages; ++n) {
                DecodeFrame("#" + std::to_string(n) + ",1234,180,1000,2,0,0,1,0,0,1,1,2," + std::to_string(n % 90) +
                                ",0,0,0,0,0,0,200$",
                            status);
                std::string json =
                    FrameJson(uint64_t(n + 1), "2026-12-16-10-00-00", "2026-12-16T10:00:00.000+01:00", "gr", status);
                payloadBytes += double(json.size());
                publisher.PublishFrame(std::move(json));
                if (n % 20 == 19) {
                    // As the session does before each autosave: the caller's thread waits for this.
                    QElapsedTimer persist;
                    persist.start();
                    publisher.Persist();
                    longestPersist = std::max(longestPersist, persist.nsecsElapsed());
                }
            }
            publisher.Persist();
            const long after = ResidentKiB();
            Figure("memory_per_waiting_message", double(after - ready) * 1024 / double(messages), "bytes");
            Figure("waiting_message_payload", payloadBytes / double(messages), "bytes");
            Figure("waiting_longest_persist", double(longestPersist) / 1e6, "ms");
        }
    }

    // 7c. Both outages together, in one run: an hour at 200 frames a second (720,000 frames) with
    // the disk refusing the log and the MQTT store, and the broker away, through the session and
    // the publisher as the programs drive them. What the process holds at the end is the figure.
    if (phase("outages")) {
        std::signal(SIGXFSZ, SIG_IGN); // a full disk is a failed save, not the end
        // Twice: the disk full (the files there, no byte more taken), and the folders gone.
        for (const bool full : {true, false}) {
            QTemporaryDir scratch;
            const std::string base = scratch.path().toStdString();
            const std::string blocked = base + "/file";
            std::ofstream(blocked) << "a file where the folders should be";
            const std::string logs = full ? base + "/logs" : blocked + "/logs";
            const std::string store = full ? base + "/store" : blocked + "/store";
            QDir().mkpath(QString::fromStdString(logs));
            const long before = ResidentKiB();
            MqttPublisher::Config config;
            config.Address = "tcp://127.0.0.1:1"; // nothing listens there
            config.MachineId = "bench";
            config.StoreDirectory = store;
            MqttPublisher publisher(config, [](const std::string &) {});
            publisher.Start();
            std::unique_ptr<FileSizeLimit> limit;
            if (full)
                limit = std::make_unique<FileSizeLimit>(rlim_t(0));
            Session session;
            session.SetDirectory(logs);
            session.SetMessageSink([&publisher](bool fill, std::string json) {
                fill ? publisher.PublishFill(std::move(json)) : publisher.PublishFrame(std::move(json));
            });
            session.SetBeforeSave([&publisher] { publisher.Persist(); });
            ConnectionOptions options;
            options.Stamp = "2026-12-16-10-00-00";
            options.Autosave = 100;
            options.Publishing = true;
            session.Connect(options);
            const long frames = quick ? 72000 : 720000;
            for (long n = 0; n < frames; ++n) {
                const long ms = n * 5;
                char log[40], iso[48];
                std::snprintf(log, sizeof log, "2026/12/16 %02ld:%02ld:%02ld.%03ld", 10 + ms / 3600000,
                              ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
                std::snprintf(iso, sizeof iso, "2026-12-16T%02ld:%02ld:%02ld.%03ld+01:00", 10 + ms / 3600000,
                              ms / 60000 % 60, ms / 1000 % 60, ms % 1000);
                session.Line("#" + std::to_string(n) + ",1234,180,1000,2,0,0,1,0,0,1,1,2," + std::to_string(n % 90) +
                                 ",0,0,0,0,0,0,200$",
                             Instant{log, iso, ms});
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the worker's last passes
            const std::string name = full ? "outages_full_disk_" : "outages_folders_gone_";
            Figure((name + "unsaved_rows").c_str(), double(session.UnsavedRows()), "rows");
            Figure((name + "waiting_messages").c_str(), double(publisher.Snapshot().Waiting), "messages");
            Figure((name + "memory").c_str(), double(ResidentKiB() - before) / 1024, "MiB");
            limit.reset();
            publisher.Stop(std::chrono::milliseconds(0));
        }
    }

    // 8. Faults at line rate: the disk fills up and is freed, the cable is pulled and plugged back,
    // and the window is closed after a failed save. Every frame sent must be in a CSV file once.
    if (phase("faults")) {
        std::signal(SIGXFSZ, SIG_IGN); // a full disk is a failed save, not the end
        const int seconds = quick ? 60 : faultSeconds;
        const QString logs = b.Dir + "/faults";
        const QString rescue = b.Dir + "/rescue";
        QDir().mkpath(logs);
        QDir().mkpath(rescue);
        graph.show();
        auto *sent = static_cast<std::atomic<long> *>(
            mmap(nullptr, sizeof(std::atomic<long>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        new (sent) std::atomic<long>(0);
        probe::SetCsvRetryInterval(main, 1000);
        b.Dir = logs;
        b.Connect(100, 100000);
        const long total = 200L * seconds;
        long pulledAt = 0;
        {
            auto writer = std::make_unique<Writer>(*b.Machine, 200, total, 1, sent);
            QElapsedTimer clock;
            clock.start();
            std::unique_ptr<FileSizeLimit> full;
            bool filled = false, freed = false, pulled = false;
            while (!(writer->Done() && pulled)) {
                Run(100);
                const double at = double(clock.elapsed()) / 1000 / seconds;
                if (!filled && at > 0.2) {
                    filled = true; // the disk is full: no file may grow any more
                    long size = 0;
                    for (const QString &name : QDir(logs).entryList({"*.csv"}))
                        size = std::max<long>(size, QFileInfo(QDir(logs).filePath(name)).size());
                    full = std::make_unique<FileSizeLimit>(rlim_t(size + 1000));
                }
                if (filled && !freed && at > 0.4) {
                    freed = true;
                    full.reset();
                }
                if (!pulled && at > 0.6) {
                    pulled = true; // the cable: the writer and the line go together
                    writer->Stop();
                    pulledAt = sent->load();
                    b.Machine->Close();
                    RunUntil([&] { return !probe::PortOpen(main); }, 10000);
                    Find<QPushButton>(&main, "ButtonConnectDisconnect")->setEnabled(true);
                    b.Machine = std::make_unique<Pty>();
                    Find<QComboBox>(&main, "EditPort")->setCurrentText(QString::fromStdString(b.Machine->SlavePath()));
                    Run(1100); // a new second: the new connection gets its own file
                    Find<QPushButton>(&main, "ButtonConnectDisconnect")->click();
                    const long left = total - pulledAt;
                    writer = std::make_unique<Writer>(*b.Machine, 200, left, pulledAt + 1, sent);
                }
            }
            Run(300);
        }
        // The output folder goes away before the disconnect: the last save fails, the close asks,
        // and the operator answers by choosing another folder.
        QDir(logs).rename(logs, logs + "-gone");
        Find<QPushButton>(&main, "ButtonConnectDisconnect")->click();
        RunUntil([&] { return !probe::PortOpen(main); }, 10000);
        const long unsaved = probe::LogModel(main).Count();
        SetDialogHooks({[](QWidget *, const QString &) {}, [](QWidget *, const QString &) { return true; },
                        [](QWidget *, const QString &) { return false; },
                        [&](QWidget *, const QString &) { return rescue; }});
        const bool closedFirst = main.close();
        Find<QPushButton>(&main, "ButtonOutputPath")->click();
        const bool closedSecond = main.close();
        const std::vector<long> rows = CsvContainers({logs + "-gone", rescue});
        const std::set<long> unique(rows.begin(), rows.end());
        const long sentFrames = sent->load();
        long missing = 0;
        for (long n = 1; n <= sentFrames; ++n)
            missing += unique.count(n) ? 0 : 1;
        Figure("faults_seconds", seconds, "s");
        Figure("faults_frames_sent", double(sentFrames), "frames");
        Figure("faults_sent_when_pulled", double(pulledAt), "frames");
        Figure("faults_rows_in_csv", double(rows.size()), "rows");
        Figure("faults_rows_lost", double(missing), "rows");
        Figure("faults_rows_duplicated", double(rows.size() - unique.size()), "rows");
        Figure("faults_unsaved_at_close", double(unsaved), "rows");
        Figure("faults_close_refused_first", closedFirst ? 0 : 1, "");
        Figure("faults_closed_after_new_folder", closedSecond ? 1 : 0, "");
        return 0;
    }
    main.close();
    return 0;
}
