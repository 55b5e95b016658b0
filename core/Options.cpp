/*
 * Matches command-line arguments against a table of options and keeps what was given. ReadOptions
 * walks the arguments once, looks options up with FindOption and stops at the first error,
 * returned as text; an empty text means success. Value then answers from what was stored.
 */
#include "core/Options.h"

namespace brimora {

// nullopt means not given; an option that takes no value yields an empty string, so test the
// optional and not the text.
std::optional<std::string> GivenOptions::Value(const std::string &name) const {
    const auto found = Values.find(name);
    return found == Values.end() ? std::nullopt : std::optional<std::string>(found->second);
}

const Option *FindOption(const OptionTable &table, const std::string &argument) {
    // Only "--" forms are cut at "=": "--out=a" looks up "--out", while "-o=a" is compared whole.
    const std::string name = argument.rfind("--", 0) == 0 ? argument.substr(0, argument.find('=')) : argument;
    for (const Option &option : table)
        if (name == option.Name || (option.Alias && name == option.Alias))
            return &option;
    return nullptr;
}

std::string ReadOptions(const OptionTable &table, const std::vector<std::string> &arguments, GivenOptions &out,
                        std::vector<std::string> *operands) {
    out = GivenOptions();
    if (operands)
        operands->clear();
    bool options = true; // until "--"
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (operands && (!options || argument == "-" || argument.rfind('-', 0) != 0)) {
            operands->push_back(argument);
            continue;
        }
        if (operands && argument == "--") {
            options = false;
            continue;
        }
        const Option *option = FindOption(table, argument);
        if (!option)
            return argument.rfind("-", 0) == 0 ? "unknown option \"" + argument + "\""
                                               : "unexpected argument \"" + argument + "\"";
        std::optional<std::string> value;
        // The first "=" splits, so "--out=a=b" gives "a=b".
        if (const size_t equals = argument.find('='); argument.rfind("--", 0) == 0 && equals != std::string::npos)
            value = argument.substr(equals + 1);
        const std::string name = option->Name;
        if (!option->Value) {
            if (value)
                return "the option " + name + " takes no value";
            out.Values[name] = std::string();
            continue;
        }
        if (!value) {
            if (i + 1 >= arguments.size())
                return "the option " + name + " needs a value";
            // The next argument is taken whatever it looks like, even with a leading "-".
            value = arguments[++i];
        }
        if (value->empty() && !option->EmptyValue)
            return "the option " + name + " needs a value";
        // Stored under the table's name even when the alias was used; a repeated option keeps its
        // last value.
        out.Values[name] = *value;
    }
    return std::string();
}

} // namespace brimora
