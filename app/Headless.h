#pragma once

namespace brimora {

// `--headless ...`: the logger without a window or display. Returns the exit code: 0 after a
// signal with every row saved, 1 when rows could not be saved or the program could not go on,
// 2 for bad arguments (nothing is opened then).
int RunHeadless(int argc, char *argv[]);

} // namespace brimora
