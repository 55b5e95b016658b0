#include "core/FillsCommand.h"
#include "app/Headless.h"
#include "core/PlantSettings.h"
#include "core/ProgramOptions.h"
#include "core/RecordChain.h"
#include "process/Translations.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "core/CommandLine.h"

#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// The window lives in a program of its own, so that the logger without a window never loads a GUI
// library: this one needs Qt Core and the serial port only.
constexpr const char *WindowProgram = "brimora-datalogger-window";

} // namespace

int main(int argc, char *argv[]) {
#ifdef _WIN32
    // Every text of the program is UTF-8; a console shows it so only when told (its own code page
    // is the DOS one, which would turn "Fülldateien" into mojibake).
    SetConsoleOutputCP(CP_UTF8);
#endif
    const std::string program = brimora::CommandName(argc > 0 ? argv[0] : nullptr, "brimora-datalogger");
    // The fill report of old logs needs no window and no display.
    // With --pdf the window program writes it (the PDF writer is in Qt's GUI library), still
    // without a display.
    bool pdf = false;
    if (argc >= 2 && std::strcmp(argv[1], "--fills") == 0) {
        brimora::FillsArguments fills;
        const std::string wrong = brimora::ParseFillsArguments(std::vector<std::string>(argv + 2, argv + argc), fills);
        if (!wrong.empty()) {
            std::cerr << program << ": " << wrong << "\n" << brimora::FillsUsage(program);
            return 2;
        }
        if (fills.Pdf.empty())
            return brimora::RunFillsCommand(fills.Logs, std::cout, std::cerr, nullptr, &fills.Rules, fills.Json);
        pdf = true;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--verify") == 0) {
        std::vector<std::string> paths;
        for (int i = 2; i < argc; ++i)
            if (std::strcmp(argv[i], "--") != 0)
                paths.emplace_back(argv[i]);
        if (paths.empty()) {
            std::cerr << program << ": --verify needs a file or a folder\n";
            return 2;
        }
        return brimora::RunVerifyCommand(paths, std::cout, std::cerr);
    }
    bool plant = false; // the plant window: its options are the window program's to check
    for (int i = 1; i < argc && !pdf; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0)
            return brimora::RunHeadless(argc, argv);
        plant = plant || std::strcmp(argv[i], "--plant") == 0;
    }
    pdf = pdf || plant;
    // A misspelt option is said before any window opens; --help and --version need no window.
    const std::vector<std::string> given(argv + 1, argv + argc);
    const std::string wrong = pdf ? std::string() : brimora::CheckWindowArguments(given);
    // The usage in the language the window would be shown in.
    const brimora::Translation translation = brimora::CommandLineTranslation(given, argc > 0 ? argv[0] : "");
    if (!wrong.empty()) {
        std::cerr << brimora::BadWindowArguments(program, wrong, translation);
        return 2;
    }
    if (const std::string info =
            pdf ? std::string() : brimora::WindowInfoText(given, program, BRIMORA_VERSION, translation);
        !info.empty()) {
        std::cout << info;
        return 0;
    }
    const std::string window =
        (std::filesystem::path(brimora::ProgramFolder(argc > 0 ? argv[0] : "").toStdString()) / WindowProgram).string();
#ifdef _WIN32
    // Windows has no exec: the window program runs as a child with the same arguments, as the
    // user wrote them, and its status is this program's.
    (void)plant;
    const std::wstring path = std::filesystem::path(window + ".exe").wstring();
    std::wstring line = L"\"" + path + L"\"";
    const std::wstring given_line = GetCommandLineW();
    const int length = WideCharToMultiByte(CP_UTF8, 0, given_line.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, given_line.c_str(), -1, utf8.data(), length, nullptr, nullptr);
    const std::string tail = brimora::CommandLineTail(utf8);
    if (!tail.empty()) {
        const int wide = MultiByteToWideChar(CP_UTF8, 0, tail.c_str(), -1, nullptr, 0);
        std::wstring tailWide(size_t(wide > 0 ? wide - 1 : 0), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, tail.c_str(), -1, tailWide.data(), wide);
        line += L" " + tailWide;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION child{};
    if (CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &child)) {
        // Ctrl+C in the console reaches the child too; this one waits for it to end.
        SetConsoleCtrlHandler(nullptr, TRUE);
        CloseHandle(child.hThread);
        WaitForSingleObject(child.hProcess, INFINITE);
        DWORD status = 1;
        GetExitCodeProcess(child.hProcess, &status);
        CloseHandle(child.hProcess);
        return int(status);
    }
    std::cerr << program << ": the window program " << window << ".exe could not be started: error "
              << GetLastError() << "\n";
    return 1;
#else
    std::vector<char *> arguments(argv, argv + argc);
    arguments.push_back(nullptr);
    // The plant window takes an end (a logout, a kill) through its own path once it can: the mask
    // goes through the exec, so one that comes while its libraries load waits for it.
    sigset_t ending, before;
    sigemptyset(&ending);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&ending, signal);
    if (plant)
        sigprocmask(SIG_BLOCK, &ending, &before);
    execv(window.c_str(), arguments.data());
    if (plant)
        sigprocmask(SIG_SETMASK, &before, nullptr);
    std::cerr << program << ": the window program " << window << " could not be started: " << std::strerror(errno)
              << "\n";
    return 1;
#endif
}
