#include "MqttLogin.h"

#include "TlsProbe.h"

#include <mqtt/exception.h>
#include <mqtt/ssl_options.h>

namespace brimora {

void AddLoginAndTls(mqtt::connect_options_builder &builder, const std::string &address, const std::string &user,
                    const std::string &password, const std::string &caFile) {
    // Without a user name the password is left out too: MQTT 3.1.1 allows none on its own.
    if (!user.empty())
        builder.user_name(user).password(password);
    if (address.rfind("ssl://", 0) == 0) {
        auto ssl = mqtt::ssl_options_builder().enable_server_cert_auth(true).verify(true);
        if (!caFile.empty())
            ssl.trust_store(caFile);
        builder.ssl(ssl.finalize());
    }
}

std::string BrokerHost(const std::string &address) {
    const size_t scheme = address.find("://");
    std::string host = scheme == std::string::npos ? address : address.substr(scheme + 3);
    // Handled before the port search, since an IPv6 host has colons itself: "[::1]:8883" gives
    // "::1".
    if (!host.empty() && host.front() == '[')
        return host.substr(1, host.find(']') == std::string::npos ? std::string::npos : host.find(']') - 1);
    const size_t colon = host.rfind(':');
    return colon == std::string::npos ? host : host.substr(0, colon);
}

std::string ConnectFailure(const mqtt::token &token, const std::string &address, const std::string &caFile) {
    // Codes 1 to 5 are the broker's answer, so TLS already worked; only -1 leaves that open. An
    // empty probe result falls through to the general text.
    if (token.get_return_code() == -1 && address.rfind("ssl://", 0) == 0) {
        const std::string why = ProbeTls(address, caFile);
        if (!why.empty())
            return "cannot connect (TLS handshake failed: " + why + ")";
    }
    switch (token.get_return_code()) {
    case 0:
        return "no answer";
    case 1:
        return "the broker refused the protocol version";
    case 2:
        return "the broker refused the client id";
    case 3:
        return "the broker is unavailable";
    case 4:
        return "bad user name or password";
    case 5:
        return "not authorised";
    case -1:
        return "cannot connect (no broker there, or the TLS handshake failed)";
    default:
        return mqtt::exception::error_str(token.get_return_code());
    }
}

} // namespace brimora
