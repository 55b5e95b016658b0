// The window program as users run it (RunProgram), driven as an operator drives it, for the
// Windows build under Wine: it connects to COM1, logging into the folder given, says so, and
// presses Start/Stop, Menu and Set once each (a mouse click), saying so. The test at the machine's
// end of the line checks the bytes, sends the frames and ends the session; every row must be in
// the CSV then. It prints the rows it shows and the rows it logged, for the test's log.
#include "ui/Program.h"
#include "tests/support/WindowProbe.h"
#include "ui/UnitMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: window_drive OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QApplication app(argc, argv);
    brimora::PrepareApplication();
    return brimora::RunProgram([&](brimora::TFormMain &main, brimora::TFormGraph &, brimora::TFormAbout &) {
        main.findChild<QComboBox *>(QStringLiteral("EditPort"))->setCurrentText(QStringLiteral("COM1"));
        main.findChild<QLineEdit *>(QStringLiteral("EditOutputPath"))->setText(folder);
        main.findChild<QSpinBox *>(QStringLiteral("SpinEditSaveEveryXEntries"))->setValue(9999);
        main.findChild<QPushButton *>(QStringLiteral("ButtonConnectDisconnect"))->click();
        auto *steps = new QTimer(&main);
        auto step = std::make_shared<int>(0);
        QObject::connect(steps, &QTimer::timeout, &main, [&main, steps, step] {
            if (*step == 0) {
                if (probe::Phase(main) != brimora::Connection::Phase::Connected)
                    return;
                std::printf("connected\n");
                std::fflush(stdout);
            } else if (*step <= 3) {
                const char *keys[] = {"BitBtnStartStop", "BitBtnMenu", "BitBtnSet"};
                auto *button = main.findChild<QPushButton *>(QString::fromLatin1(keys[*step - 1]));
                if (!button->isEnabled())
                    return; // the machine's display allows it once its first frame is in
                QTest::mouseClick(button, Qt::LeftButton);
                std::printf("pressed %s\n", keys[*step - 1]);
                std::fflush(stdout);
            } else {
                probe::RefreshView(main);
                std::printf("rows %d\n", probe::LogModel(main).Count());
                std::fflush(stdout);
                steps->setInterval(1000);
                return;
            }
            ++*step;
        });
        steps->start(300);
    });
}
