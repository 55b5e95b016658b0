// The window program as an operator runs it, with Connect pressed at once on the port given: for
// tests that end the window from outside (signals) and compare it with the headless logger. The
// settings come from Settings.ini in the working directory, as always. Each new text of the
// status bar is printed on a line of its own. The windows are in the language the program would
// choose (the settings', else the desktop's), from the build's translations.
#include "process/Translations.h"
#include "ui/Program.h"
#include "tests/support/WindowProbe.h"
#include "ui/UnitAbout.h"
#include "ui/UnitGraph.h"
#include "ui/UnitMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PORT\n", argv[0]);
        return 2;
    }
    const QString port = QString::fromLocal8Bit(argv[1]);
    QApplication app(argc, argv);
    brimora::UseLanguage(brimora::ChosenLanguage({}, brimora::SettingsFile),
                         {QStringLiteral(BRIMORA_TRANSLATIONS_DIR)});
    brimora::PrepareApplication();
    return brimora::RunProgram([port](brimora::TFormMain &main, brimora::TFormGraph &, brimora::TFormAbout &) {
        main.findChild<QComboBox *>(QStringLiteral("EditPort"))->setCurrentText(port);
        main.findChild<QPushButton *>(QStringLiteral("ButtonConnectDisconnect"))->click();
        std::printf("%s\n", probe::PortOpen(main) ? "connected" : "not connected");
        std::fflush(stdout);
        auto *status = main.findChild<QLabel *>(QStringLiteral("StatusPanel0"));
        auto *watch = new QTimer(&main);
        QObject::connect(watch, &QTimer::timeout, &main, [status, shown = QString()]() mutable {
            if (status->text() == shown)
                return;
            shown = status->text();
            std::printf("%s\n", qPrintable(shown));
            std::fflush(stdout);
        });
        watch->start(20);
    });
}
