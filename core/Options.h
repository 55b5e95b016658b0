#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brimora {

// One option of a program's command line. Every program reads its table the same way: `--x v`
// and `--x=v` alike, a flag refuses a value, a valued option needs one.
struct Option {
    const char *Name;  // "--port"
    const char *Value; // what the usage calls its value ("PORT"); nullptr: a flag
    // The usage's words for it, marked for translation in the "brimora::Usage" context, with %1,
    // %2 ... standing for `Shown`; nullptr: taken but not listed (the program's own switch).
    const char *Usage;
    std::vector<std::string> Shown = {};
    bool EmptyValue = true;       // whether an empty value is taken
    const char *Sample = "value"; // a value it takes, for the tests and the examples
    const char *Alias = nullptr;  // another name for it ("-h")
    bool LauncherOnly = false;    // a mode only the launcher runs (the window program leaves it to it)
};
using OptionTable = std::vector<Option>;

// The options found, by name (an alias under its option's name), each with its last value ("" for
// a flag).
struct GivenOptions {
    std::map<std::string, std::string> Values;
    bool Has(const std::string &name) const { return Values.count(name) > 0; }
    std::optional<std::string> Value(const std::string &name) const;
};

// Reads `arguments` (after the program's name) by `table`; empty, else what is wrong with the first
// argument at fault ("unknown option ...", "unexpected argument ...", "the option --x needs a
// value", "the option --x takes no value"). With `operands`, a program that takes files: what is
// not an option goes there ("-" too), and so does everything after "--".
std::string ReadOptions(const OptionTable &table, const std::vector<std::string> &arguments, GivenOptions &out,
                        std::vector<std::string> *operands = nullptr);
// The option of `table` that `argument` names (with or without "=value"), or null.
const Option *FindOption(const OptionTable &table, const std::string &argument);

} // namespace brimora
