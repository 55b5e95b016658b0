#include "core/CommandLine.h"

namespace brimora {

std::string CommandLineTail(const std::string &line) {
    size_t at = 0;
    // The program's name ends at its closing quote, or at the first blank; no escapes in it.
    if (!line.empty() && line[0] == '"') {
        const size_t close = line.find('"', 1);
        at = close == std::string::npos ? line.size() : close + 1;
    }
    while (at < line.size() && line[at] != ' ' && line[at] != '\t')
        ++at;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return line.substr(at);
}

} // namespace brimora
