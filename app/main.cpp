#include "Logo.h"
#include "UnitAbout.h"
#include "UnitGraph.h"
#include "UnitMain.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brimora-Data-logger"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brimora-Data-logger"));
    QApplication::setWindowIcon(QIcon(brimora::DrawLogo(64)));

    // The main window comes first: its settings are loaded before the graph window reads its own.
    brimora::TFormMain formMain;
    brimora::TFormGraph formGraph([&formMain] { return formMain.OutputPath(); },
                                  [&formMain] { return formMain.UseDgOrGr(); }, &formMain);
    brimora::TFormAbout formAbout(&formMain);
    formMain.SetGraphWindow(&formGraph);
    formMain.SetAboutWindow(&formAbout);

    formMain.show();
    return app.exec();
}
