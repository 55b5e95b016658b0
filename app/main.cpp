#include "FillsCommand.h"
#include "Program.h"

#include <QApplication>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char *argv[]) {
    // The fill report of old logs needs no window and no display.
    if (argc >= 2 && std::strcmp(argv[1], "--fills") == 0) {
        if (argc == 2) {
            std::cerr << "usage: " << argv[0] << " --fills LOG.csv [LOG2.csv ...]\n";
            return 2;
        }
        return brimora::RunFillsCommand(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    }
    QApplication app(argc, argv);
    brimora::PrepareApplication();
    return brimora::RunProgram();
}
