#include "ui/Program.h"

#include "link/MqttPassword.h"
#include "link/MqttPublisher.h"
#include "process/ProcessSignals.h"
#include "ui/Logo.h"
#include "ui/UnitAbout.h"
#include "ui/UnitFills.h"
#include "ui/UnitGraph.h"
#include "ui/UnitMain.h"

#include <QApplication>
#include <QIcon>
#include <QSessionManager>

namespace brimora {

void PrepareApplication() {
    PasswordFromEnvironment(); // out of the environment at once
    // A file-size limit must fail the write (reported as a failed save), not end the program and
    // take the rows in memory with it.
    IgnoreWriteSignals();
    QApplication::setApplicationName(QStringLiteral("Brimora-Data-logger"));
    // The desktop matches the windows to their menu entry (its name and icon) by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("brimora-datalogger"));
    QApplication::setWindowIcon(QIcon(DrawLogo(64)));
}

int RunProgram(const std::function<void(TFormMain &, TFormGraph &, TFormAbout &)> &started) {
    // The main window comes first: its settings are loaded before the graph window reads its own.
    TFormMain formMain;
    TFormGraph formGraph([&formMain] { return formMain.OutputPath(); }, [&formMain] { return formMain.UseDgOrGr(); },
                         &formMain);
    TFormAbout formAbout(&formMain);
    TFormFills formFills(&formMain);
    formFills.SetFolder([&formMain] { return formMain.OutputPath(); });
    formMain.SetGraphWindow(&formGraph);
    formMain.SetAboutWindow(&formAbout);
    formMain.SetFillsWindow(&formFills);
    // The program ends when the main window has closed, whatever other windows are open then.
    QObject::connect(&formMain, &TFormMain::Closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    // A logout, a shutdown or `kill` ends the program as a close does, without questions.
    HandleProcessSignals(&formMain, [&formMain](int) { formMain.EndWithoutQuestions(); });
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &formMain,
                     [&formMain] { formMain.EndWithoutQuestions(); });

    formMain.show();
    if (started)
        started(formMain, formGraph, formAbout);
    return QApplication::exec();
}

} // namespace brimora
