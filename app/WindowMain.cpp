#include "Program.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    brimora::PrepareApplication();
    return brimora::RunProgram();
}
