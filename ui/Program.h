#pragma once

#include <functional>

namespace brimora {

class TFormAbout;
class TFormGraph;
class TFormMain;

// The application's name and icon (the window titles stay exactly as each window gives them), and
// the process settings the program relies on.
void PrepareApplication();

// Creates the three windows in their order, shows the main window and runs the event loop until the
// main window has closed. `started` runs once the main window is shown (tests drive the program
// through it). Returns the event loop's exit code.
int RunProgram(const std::function<void(TFormMain &, TFormGraph &, TFormAbout &)> &started = {});

} // namespace brimora
