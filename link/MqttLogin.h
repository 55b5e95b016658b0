#pragma once

#include <mqtt/connect_options.h>
#include <mqtt/token.h>

#include <string>

namespace brimora {

// What the publisher and the plant's reader both give the broker: the login when there is one,
// and for ssl:// a verified server certificate (against `caFile`, or the system's trust store).
void AddLoginAndTls(mqtt::connect_options_builder &builder, const std::string &address, const std::string &user,
                    const std::string &password, const std::string &caFile);

// The host of a broker address (scheme://host:port, an IPv6 host in brackets), without the brackets.
std::string BrokerHost(const std::string &address);

// Why a connect to `address` failed, in words: a refused connection carries the broker's answer;
// the library's own codes say less, and a TLS connection that cannot be made is tried once more
// on its own to say why (see ProbeTls: it may take up to 2 s).
std::string ConnectFailure(const mqtt::token &token, const std::string &address = {},
                           const std::string &caFile = {});

} // namespace brimora
