#pragma once

#include <string>

namespace brimora {

// A Windows program gets its arguments as one line that it splits itself (the rules of
// CommandLineToArgvW). To start another program with the same arguments, the line is passed on
// as the user gave it, behind the other program's own name.

// What follows the program's name in `line` (the name alone, or quoted when it holds spaces),
// exactly as written, without the blanks between; "" when nothing follows.
std::string CommandLineTail(const std::string &line);

} // namespace brimora
