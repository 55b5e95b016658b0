#include "link/MqttPassword.h"

#include "core/PlantSettings.h"

#include <cstdlib>
#include <cstring>

namespace brimora {

std::optional<std::string> PasswordFromEnvironment() {
    // Read once and wiped: the process's environment (its /proc entry too) no longer shows it.
    static const std::optional<std::string> password = [] {
        char *value = std::getenv(MqttPasswordVariable);
        if (!value)
            return std::optional<std::string>();
        std::string taken = value;
        std::memset(value, 0, taken.size());
#ifdef _WIN32
        _putenv_s(MqttPasswordVariable, ""); // Windows has no unsetenv: an empty value removes it
#else
        unsetenv(MqttPasswordVariable);
#endif
        return std::optional<std::string>(taken);
    }();
    return password;
}

std::string BrokerPassword(const std::string &passwordFile, std::string &error) {
    const std::optional<std::string> fromEnvironment = PasswordFromEnvironment();
    return ReadMqttPassword(fromEnvironment ? fromEnvironment->c_str() : nullptr, passwordFile, error);
}

} // namespace brimora
