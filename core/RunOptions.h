#pragma once

#include <cstddef>
#include <string>

namespace brimora {

// What a run of the logger is told by its settings, the window's or the headless logger's: the
// same fields for the frame rule, the session, the connection and the command line, each default
// written once here.
struct RunOptions {
    std::string Units = "gr";
    bool Logging = true;
    bool ShowDetails = false;
    size_t Autosave = 1;      // unsaved rows that make a save due
    int SaveEverySeconds = 0; // rows waiting this long are saved whatever their count; 0: off
    bool Reconnect = false;   // a lost device is waited for, and followed when it comes back renamed
};

} // namespace brimora
