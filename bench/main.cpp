// Figures of the running program: CPU while idle and at line rate, burst throughput, graph redraw
// time with a million points, memory and start-up. Prints one "name value" line per figure.
// Usage: brimora-bench [--quick] [--only idle|line|burst|graph]
//   --quick shortens the timed phases for a trial run; --only runs one phase (for profiling).
#include "LogTableModel.h"
#include "Pty.h"
#include "UnitAbout.h"
#include "UnitGraph.h"
#include "UnitMain.h"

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
#include <fstream>
#include <sstream>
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

long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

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
    for (const QString &name : QDir(dir).entryList({"*.csv"})) {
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
        if (!Main->IsConnected()) {
            std::fprintf(stderr, "cannot connect to the pseudo-terminal\n");
            std::exit(1);
        }
    }
    void Disconnect() {
        Find<QPushButton>(Main, "ButtonConnectDisconnect")->click();
        RunUntil([&] { return !Main->IsConnected(); }, 10000);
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
    Writer(Pty &pty, double rate, long count) {
        Child = fork();
        if (Child != 0)
            return;
        const auto start = std::chrono::steady_clock::now();
        std::string batch;
        for (long n = 1; n <= count; ++n) {
            if (rate > 0) {
                std::this_thread::sleep_until(start + std::chrono::duration<double>(double(n - 1) / rate));
                pty.Write(Frame(n));
                continue;
            }
            batch += Frame(n);
            if (batch.size() > 8192 || n == count) {
                pty.Write(batch);
                batch.clear();
            }
        }
        _exit(0);
    }
    ~Writer() {
        if (!Done())
            kill(Child, SIGKILL);
        waitpid(Child, nullptr, 0);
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

} // namespace

int main(int argc, char **argv) {
    bool quick = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick")
            quick = true;
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
    }
    auto phase = [&](const char *name) { return only.empty() || only == name; };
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

    // 2. The line's rate: 200 frames per second, everything on, graph window shown.
    if (phase("line")) {
        b.ClearCsv();
        graph.show();
        b.Connect(100, 100000);
        const int seconds = quick ? 5 : 60;
        const long frames = 200L * seconds;
        const double cpu = CpuSeconds();
        QElapsedTimer wall;
        wall.start();
        {
            Writer writer(*b.Machine, 200, frames);
            RunUntil([&] { return writer.Done(); }, (seconds + 30) * 1000);
            Run(300);
        }
        const double share = (CpuSeconds() - cpu) / (double(wall.elapsed()) / 1000) * 100;
        b.Disconnect();
        Figure("line_rate_frames_sent", double(frames), "frames");
        Figure("line_rate_rows_in_csv", double(CsvRows(b.Dir)), "rows");
        Figure("line_rate_cpu_share", share, "% of one core");
        graph.hide();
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
            RunUntil([&] { return main.Reader()->Status.ContainerNumber == frames; }, 600000);
            processed = main.Reader()->Status.ContainerNumber;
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
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0, longestPause = 0;
        QTimer heartbeat;
        heartbeat.setInterval(1);
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            const qint64 now = clock.elapsed();
            longestPause = std::max(longestPause, now - last);
            last = now;
        });
        QTimer feeder;
        feeder.setInterval(5);
        QObject::connect(&feeder, &QTimer::timeout, [&] { graph.AddGraphPoint(s); });
        last = clock.elapsed();
        heartbeat.start();
        feeder.start();
        Run(quick ? 2000 : 10000);
        heartbeat.stop();
        feeder.stop();
        Figure("graph_longest_window_pause", double(longestPause), "ms");
    }
    main.close();
    return 0;
}
