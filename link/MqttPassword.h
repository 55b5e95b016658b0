#pragma once

#include <optional>
#include <string>

namespace brimora {

// The broker's password in BRIMORA_MQTT_PASSWORD, taken out of the environment at the first call
// (every program calls it at its start).
std::optional<std::string> PasswordFromEnvironment();
// The broker's password for a publisher or a view: the environment's, else the file's, else none;
// the reason in `error` when the file cannot be read.
std::string BrokerPassword(const std::string &passwordFile, std::string &error);

} // namespace brimora
