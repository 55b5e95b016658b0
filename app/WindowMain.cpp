#include "PlantSettings.h"
#include "Program.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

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

} // namespace

int main(int argc, char *argv[]) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::string wrong = brimora::CheckWindowArguments(arguments);
    if (!wrong.empty()) {
        std::fprintf(stderr, "%s: %s (--help lists what it takes)\n", argv[0], wrong.c_str());
        return 2;
    }
    if (!HasDisplay(arguments)) {
        std::fprintf(stderr, "%s: no display to open the window on (DISPLAY or WAYLAND_DISPLAY is not set); "
                             "the logger without a window is --headless\n",
                     argv[0]);
        return 1;
    }
    QApplication app(argc, argv);
    brimora::PrepareApplication();
    return brimora::RunProgram();
}
