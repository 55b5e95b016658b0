#include "process/Translations.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// The offscreen platform's own screen is 800 by 800; the tests run on a desktop of an operator's
// size, so that window geometry from a settings file is not cut to a tiny screen.
void UseADesktopSizedScreen() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && platform != "offscreen")
        return;
    char path[] = "/tmp/brimora-screen-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return;
    }
    const std::string config = R"({"screens":[{"name":"desk","x":0,"y":0,"width":1920,"height":1080,)"
                               R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})";
    const bool written = write(fd, config.data(), config.size()) == ssize_t(config.size());
    close(fd);
    qputenv("QT_QPA_PLATFORM", written ? QByteArray("offscreen:configfile=") + path : QByteArray("offscreen"));
    static const std::string remove = path;
    std::atexit([] { std::remove(remove.c_str()); });
}

} // namespace

int main(int argc, char **argv) {
    UseADesktopSizedScreen();
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // English as the programs start in it: with the plural forms of its counted texts.
    brimora::UseLanguage("en", {QStringLiteral(BRIMORA_TRANSLATIONS_DIR)});
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
