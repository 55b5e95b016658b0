#pragma once

#include <string>

namespace brimora {

// Why a TLS connection to a broker cannot be made, found by making one: the MQTT library says only
// that it could not connect. `address` is ssl://HOST:PORT; `caFile` the authority the client
// trusts (empty: the system's). Empty when the handshake succeeds. A probe of the same address
// within half a minute gives the last answer again, so that a broker retried every second is
// not probed every second. Waits at most 2 s.
std::string ProbeTls(const std::string &address, const std::string &caFile);

} // namespace brimora
