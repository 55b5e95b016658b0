// The machine simulator: a filling machine on the far end of a pseudo-terminal.
#include "sim/Machine.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <poll.h>
#include <random>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// The handler writes this while the main loop and WriteAll read it; volatile sig_atomic_t is the
// type the standard allows for that.
volatile std::sig_atomic_t Stop = 0;

// Just sets the flag: removing the link and closing the descriptors is left to the end of main,
// outside the handler.
void OnSignal(int) { Stop = 1; }

// Filled by Parse. TakeOff stays apart from the machine's options until all arguments are read,
// since its default depends on the overshoot, which may come later on the command line.
struct Arguments {
    double Rate = 10;
    std::string Link;
    std::string Replay;
    bool Loop = false;
    bool Help = false;
    bool Version = false;
    double NoiseRate = 0;
    double TakeOff = -1; // -1: the default for the overshoot given
    brimora::sim::Machine::Options Machine;
};

void Usage(std::ostream &out) {
    out << "usage: brimora-sim [--rate N] [--link PATH] [--self-check 0|1|2|3] [--jitter N] [--flow N]\n"
           "                   [--noise RATE] [--seed N] [--overshoot MEAN] [--spread SD] [--take-off S]\n"
           "                   [--replay FILE [--loop]]\n"
           "  --rate N        status frames per second (default 10)\n"
           "  --link PATH     also make PATH a symbolic link to the device\n"
           "  --self-check C  self-check code shown at power-up until Set (default 1, 0 for none)\n"
           "  --jitter N      scale noise of +-N on every frame\n"
           "  --flow N        weight units per second while filling (default 150)\n"
           "  --noise RATE    share of frames (0..1) replaced by broken lines or split in two writes\n"
           "  --seed N        seed for jitter, noise and overshoot, for repeatable runs\n"
           "  --overshoot M   liquid still landing after an automatic fill stops: M units on average\n"
           "  --spread SD     standard deviation of that overshoot from fill to fill\n"
           "  --take-off S    the container is taken off S seconds after an automatic fill and an\n"
           "                  empty one put on (default 2.5 with an overshoot, else never)\n"
           "  --replay FILE   send the lines of FILE instead of a simulated machine\n"
           "  --loop          with --replay, start again at the end\n"
           "  --help          this text\n"
           "  --version       the version\n";
}

// Returns false, and main then shows the usage, for a missing value, an unknown option or a rate
// that is not above 0. Text that is no number reads as 0, so "--rate abc" is refused too.
bool Parse(int argc, char **argv, Arguments &a) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](const char *name) -> const char * {
            if (i + 1 >= argc) {
                std::cerr << "brimora-sim: " << name << " needs a value\n";
                return nullptr;
            }
            // Moves the loop's own index, so the value is not taken for the next option.
            return argv[++i];
        };
        const char *v = nullptr;
        if (arg == "--loop") {
            a.Loop = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            a.Help = true;
            continue;
        }
        if (arg == "--version") {
            a.Version = true;
            continue;
        }
        // From here on an option takes a value, which is why those without one are dealt with
        // above and continue.
        if (!(v = value(arg.c_str())))
            return false;
        if (arg == "--rate")
            a.Rate = std::atof(v);
        else if (arg == "--link")
            a.Link = v;
        else if (arg == "--replay")
            a.Replay = v;
        else if (arg == "--self-check")
            a.Machine.SelfCheck = std::atoi(v);
        else if (arg == "--jitter")
            a.Machine.Jitter = std::atoi(v);
        else if (arg == "--flow")
            a.Machine.FlowPerSecond = std::atoi(v);
        else if (arg == "--noise")
            a.NoiseRate = std::atof(v);
        else if (arg == "--seed")
            a.Machine.Seed = uint32_t(std::strtoul(v, nullptr, 10));
        else if (arg == "--overshoot")
            a.Machine.OvershootMean = std::atof(v);
        else if (arg == "--spread")
            a.Machine.OvershootSpread = std::atof(v);
        else if (arg == "--take-off")
            a.TakeOff = std::atof(v);
        else {
            std::cerr << "brimora-sim: unknown option " << arg << "\n";
            return false;
        }
    }
    // An explicit value wins, 0 included: "--overshoot 20" alone gives 2.5 s, while adding
    // "--take-off 0" leaves the container on.
    a.Machine.TakeOffSeconds =
        a.TakeOff >= 0 ? a.TakeOff : (a.Machine.OvershootMean > 0 || a.Machine.OvershootSpread > 0 ? 2.5 : 0);
    // The main loop divides by the rate to get the time between frames.
    return a.Rate > 0;
}

// The slave end of the pseudo-terminal, opened by main; WriteAll needs it to discard unread bytes.
// -1 when it is not open.
int KeepOpen = -1;

// Writes to the non-blocking master, going on after partial writes. It gives up on a stop signal,
// a lasting error or a line nobody reads; the rest of the bytes is then dropped without telling
// the caller, so the next frame still gets its turn.
void WriteAll(int fd, const std::string &bytes) {
    size_t done = 0;
    bool flushed = false;
    while (done < bytes.size() && !Stop) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            return;
        } else {
            pollfd p{fd, POLLOUT, 0};
            // The short limit keeps a full line from holding up the frame clock and the keys for
            // long.
            if (::poll(&p, 1, 20) > 0)
                continue;
            // One flush per call: if there is still no room after it, the rest of this frame is
            // given up.
            if (flushed || KeepOpen < 0)
                return;
            // Nobody reads the line: what waits there is lost, as on a real line with no receiver.
            tcflush(KeepOpen, TCIFLUSH);
            flushed = true;
        }
    }
}

// A broken line of one of the kinds a noisy line produces, or the frame split across two writes.
void SendNoisy(int fd, const std::string &frame, std::mt19937 &random) {
    // Four kinds, equally likely. The last one damages nothing: a reader that joins what it
    // receives up to the line end gets the whole frame.
    std::uniform_int_distribution<int> kind(0, 3);
    switch (kind(random)) {
    case 0:
        WriteAll(fd, frame.substr(1) + "\r\n"); // no start mark
        break;
    case 1:
        // The second half is lost, and the end mark with it.
        WriteAll(fd, frame.substr(0, frame.size() / 2) + "\r\n"); // cut off
        break;
    case 2: {
        std::string garbage(12, ' ');
        for (char &c : garbage)
            c = char(random() % 256);
        WriteAll(fd, garbage + "\r\n");
        break;
    }
    default: {
        // The pause between the two writes gives the reader time to see the first third alone.
        const size_t cut = frame.size() / 3;
        WriteAll(fd, frame.substr(0, cut));
        ::usleep(2000);
        WriteAll(fd, frame.substr(cut) + "\r\n");
        break;
    }
    }
}

} // namespace

// Prepares everything that can fail before the loop starts: options, replay file, pseudo-terminal
// and link. The loop then serves keys and frames from one thread until a signal sets Stop. Returns
// 2 for a wrong command line, 1 when a file, terminal or link fails, else 0.
int main(int argc, char **argv) {
    Arguments args;
    if (!Parse(argc, argv, args)) {
        Usage(std::cerr);
        return 2;
    }
    if (args.Help) {
        Usage(std::cout);
        return 0;
    }
    if (args.Version) {
        std::cout << "brimora-sim " << BRIMORA_VERSION << "\n";
        return 0;
    }
    std::vector<std::string> replay;
    if (!args.Replay.empty()) {
        std::ifstream in(args.Replay, std::ios::binary);
        if (!in) {
            std::cerr << "cannot read " << args.Replay << ": " << std::strerror(errno) << "\n";
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            // The line end is added again on sending; a CR kept from the file would go out twice.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            replay.push_back(line);
        }
    }

    // O_NOCTTY keeps the terminal from becoming this program's controlling terminal. grantpt and
    // unlockpt must come before the slave is opened.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::cerr << "cannot open a pseudo-terminal: " << std::strerror(errno) << "\n";
        return 1;
    }
    termios t{};
    tcgetattr(master, &t);
    // Raw mode turns off echo and line editing. With echo on, the frames sent would come back on
    // the master and be read as keys.
    cfmakeraw(&t);
    tcsetattr(master, TCSANOW, &t);
    // WriteAll counts on a full line failing with EAGAIN instead of blocking.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Copied at once, as ptsname returns a static buffer that a later call may overwrite.
    const std::string device = ptsname(master);
    // Keep the slave open ourselves so the line does not hang up between two connections.
    KeepOpen = ::open(device.c_str(), O_RDWR | O_NOCTTY);

    if (!args.Link.empty()) {
        ::unlink(args.Link.c_str());
        // symlink fails on an existing name, so whatever stood at the path is removed first.
        if (::symlink(device.c_str(), args.Link.c_str()) != 0) {
            std::cerr << "cannot link " << args.Link << ": " << std::strerror(errno) << "\n";
            return 1;
        }
    }
    // Printed after the link is made and flushed by endl, so a program that reads this line can
    // open either path right away.
    std::cout << device << std::endl;
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::signal(SIGHUP, OnSignal);

    brimora::sim::Machine machine(args.Machine);
    // Separate from the machine's generator, so choosing the frames to break does not change the
    // simulated weights.
    std::mt19937 random(args.Machine.Seed);
    // The distribution requires a probability from 0 to 1, so values outside are clamped.
    std::bernoulli_distribution noisy(std::min(1.0, std::max(0.0, args.NoiseRate)));
    const auto period = std::chrono::duration<double>(1.0 / args.Rate);
    // The first frame is due at once, with almost no simulated time passed.
    auto next = std::chrono::steady_clock::now();
    auto last = next;
    size_t replayIndex = 0;

    while (!Stop) {
        const auto now = std::chrono::steady_clock::now();
        // Waits until the next frame is due, or not at all when it is late. Rounding down may wake
        // the loop a little early; the check further down then sends it round again.
        const int waitMs = int(std::max(0.0, std::chrono::duration<double, std::milli>(next - now).count()));
        pollfd p{master, POLLIN, 0};
        if (::poll(&p, 1, waitMs) > 0 && (p.revents & POLLIN)) {
            char keys[64];
            const ssize_t n = ::read(master, keys, sizeof keys);
            for (ssize_t i = 0; i < n; ++i) {
                // A replay still reads the keys, so they do not pile up on the line, but they
                // change nothing.
                const std::string did = replay.empty() ? machine.Key(keys[i]) : "replaying, key ignored";
                std::cerr << "key '" << (keys[i] >= 32 && keys[i] < 127 ? keys[i] : '?') << "': " << did << std::endl;
            }
        }
        // A key ends the wait early; it takes effect now, but the frame keeps its time.
        if (std::chrono::steady_clock::now() < next)
            continue;
        const auto tick = std::chrono::steady_clock::now();
        // Counted from the planned time, not from now, so small delays do not add up. At 10 frames
        // a second, one sent 3 ms late is followed by one 97 ms later.
        next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        if (next < tick)
            next = tick; // fell behind: do not burst to catch up
        if (!replay.empty()) {
            if (replayIndex >= replay.size()) {
                // Without --loop the program stays up after the last line, keeping the device open
                // until it is stopped.
                if (!args.Loop)
                    continue;
                replayIndex = 0;
            }
            WriteAll(master, replay[replayIndex++] + "\r\n");
            continue;
        }
        // The time really passed, not the nominal period, so the fill keeps its rate when frames
        // come late.
        machine.Advance(std::chrono::duration<double>(tick - last).count());
        last = tick;
        const std::string frame = machine.Frame();
        if (args.NoiseRate > 0 && noisy(random))
            SendNoisy(master, frame, random);
        else
            WriteAll(master, frame + "\r\n");
    }
    // Reached when Stop ends the loop; the link would otherwise point to a device that is gone.
    if (!args.Link.empty())
        ::unlink(args.Link.c_str());
    if (KeepOpen >= 0)
        ::close(KeepOpen);
    ::close(master);
    return 0;
}
