#pragma once

#include "tests/core/TestFiles.h"

#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// What another process has used so far, read from /proc, for the benches that run programs.

// CPU seconds (user and system).
inline double CpuSeconds(int pid) {
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/stat"));
    std::string field;
    std::vector<std::string> fields;
    while (in >> field)
        fields.push_back(field);
    if (fields.size() < 15)
        return 0;
    return double(std::stoull(fields[13]) + std::stoull(fields[14])) / double(sysconf(_SC_CLK_TCK));
}

// Resident memory in KiB.
inline long ResidentKiB(int pid) {
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}
