#include "FillsCommand.h"
#include "Headless.h"
#include "PlantSettings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

// The window lives in a program of its own, so that the logger without a window never loads a GUI
// library: this one needs Qt Core and the serial port only.
constexpr const char *WindowProgram = "brimora-datalogger-window";

std::filesystem::path OwnDirectory(const char *argv0) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return self.parent_path();
    return std::filesystem::absolute(argv0, error).parent_path();
}

void PrintUsage(std::ostream &out, const std::string &program) {
    out << "usage: " << program << "                 the operator's window\n"
        << "       " << program << " --headless ...  the logger without a window (--headless --help)\n"
        << "       " << program << " --fills LOG.csv [LOG2.csv ...] [--pdf REPORT.pdf]\n"
        << "                         the fills of log files as CSV on standard output, the report on standard\n"
        << "                         error, and with --pdf the printable report\n"
        << "       " << program << " --version       the version\n";
}

} // namespace

int main(int argc, char *argv[]) {
    const std::string program = argc > 0 ? argv[0] : "brimora-datalogger";
    // The fill report of old logs needs no window and no display.
    // With --pdf the window program writes it (the PDF writer is in Qt's GUI library), still
    // without a display.
    bool pdf = false;
    if (argc >= 2 && std::strcmp(argv[1], "--fills") == 0) {
        brimora::FillsArguments fills;
        const std::string wrong =
            brimora::ParseFillsArguments(std::vector<std::string>(argv + 2, argv + argc), fills);
        if (!wrong.empty()) {
            std::cerr << program << ": " << wrong << "\nusage: " << program
                      << " --fills LOG.csv [LOG2.csv ...] [--pdf REPORT.pdf]\n";
            return 2;
        }
        if (fills.Pdf.empty())
            return brimora::RunFillsCommand(fills.Logs, std::cout, std::cerr);
        pdf = true;
    }
    for (int i = 1; i < argc && !pdf; ++i)
        if (std::strcmp(argv[i], "--headless") == 0)
            return brimora::RunHeadless(argc, argv);
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        PrintUsage(std::cout, program);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "brimora-datalogger " << BRIMORA_VERSION << "\n";
        return 0;
    }
    // A misspelt option is said before any window opens.
    const std::string wrong = pdf ? std::string() : brimora::CheckWindowArguments(std::vector<std::string>(argv + 1, argv + argc));
    if (!wrong.empty()) {
        std::cerr << program << ": " << wrong << "\n";
        PrintUsage(std::cerr, program);
        return 2;
    }
    const std::string window = (OwnDirectory(program.c_str()) / WindowProgram).string();
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
#ifdef _WIN32
    _execv(window.c_str(), arguments.data());
#else
    execv(window.c_str(), arguments.data());
#endif
    std::cerr << program << ": the window program " << window << " could not be started: " << std::strerror(errno)
              << "\n";
    return 1;
}
