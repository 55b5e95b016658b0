/*
 * Checks with a table of whole command lines that CommandLineTail cuts off the program's name,
 * quoted or not, with the blanks after it, and leaves the quotes in the arguments as they are.
 */
#include "core/CommandLine.h"

#include <gtest/gtest.h>

using namespace brimora;

TEST(CommandLine, TheArgumentsAfterTheProgramsName) {
    const std::pair<const char *, const char *> cases[] = {
        {"brimora-datalogger.exe", ""},
        {"brimora-datalogger.exe --port COM3", "--port COM3"},
        {"\"C:\\Program Files\\Brimora\\brimora-datalogger.exe\" --port COM3", "--port COM3"},
        {"\"C:\\Program Files\\Brimora\\brimora-datalogger.exe\"", ""},
        {"C:\\Brimora\\brimora-datalogger.exe  \t --output \"D:\\Logs of line 2\\\"", "--output \"D:\\Logs of line 2\\\""},
        {"\"C:\\odd\"name.exe -x", "-x"}, // the name goes on to the first blank after its quotes
        {"\"unclosed quote", ""},
        {"", ""},
    };
    // Printing the line shows which case failed.
    for (const auto &[line, tail] : cases)
        EXPECT_EQ(CommandLineTail(line), tail) << line;
}
