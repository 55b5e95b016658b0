/*
 * Makes a real TLS connection to a broker and turns the way it ended into one sentence for the
 * user. ProbeTls looks in a table of recent answers and, when none is fresh, runs Handshake and
 * stores what it returns. Handshake checks the CA file, then the certificate errors, then the
 * socket's error, and returns at the first that explains the failure.
 */
#include "link/TlsProbe.h"

#include "link/MqttClient.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslError>
#include <QSslSocket>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>

namespace brimora {

namespace {

std::string Handshake(const std::string &address, const std::string &caFile) {
    // ssl://HOST:PORT, as the broker address is made: the port is always given.
    const size_t colon = address.rfind(':');
    if (address.rfind("ssl://", 0) != 0 || colon == std::string::npos || colon + 1 >= address.size())
        return std::string();
    const std::string host = MqttClient::Host(address);
    const quint16 port = quint16(std::strtoul(address.c_str() + colon + 1, nullptr, 10));

    QSslSocket socket;
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    if (!caFile.empty()) {
        const QList<QSslCertificate> authorities = QSslCertificate::fromPath(QString::fromStdString(caFile));
        if (authorities.isEmpty())
            return "the file " + caFile + " holds no certificate (--mqtt-ca names the authority's certificate, PEM)";
        // This replaces the default list: once a file is given, the system's own authorities no
        // longer count.
        config.setCaCertificates(authorities);
    }
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    socket.setSslConfiguration(config);
    socket.connectToHostEncrypted(QString::fromStdString(host), port);
    if (socket.waitForEncrypted(2000)) {
        socket.abort();
        return std::string();
    }
    // One certificate can fail in several ways: an expired self-signed one sets both `expired` and
    // `untrusted`, and only the trust text is returned.
    bool hostName = false, untrusted = false, expired = false;
    for (const QSslError &e : socket.sslHandshakeErrors()) {
        switch (e.error()) {
        case QSslError::HostNameMismatch:
            hostName = true;
            break;
        case QSslError::CertificateExpired:
        case QSslError::CertificateNotYetValid:
            expired = true;
            break;
        default:
            untrusted = true;
            break;
        }
    }
    // The most telling first: an authority not trusted also makes the name unchecked.
    if (untrusted)
        return "the broker's certificate is not signed by an authority this PC trusts (--mqtt-ca names the one "
               "that signed it)";
    if (hostName)
        return "the broker's certificate is for another host name than " + host;
    if (expired)
        return "the broker's certificate has expired or is not valid yet";
    // Reached when no certificate error was recorded. The 2 s in the timeout text repeats the
    // limit given to waitForEncrypted, so the two must change together.
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return "no broker listens at " + host + " port " + std::to_string(port);
    case QAbstractSocket::HostNotFoundError:
        return "the host " + host + " is not found";
    case QAbstractSocket::SocketTimeoutError:
        return "no answer from " + host + " port " + std::to_string(port) + " within 2 s";
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::RemoteHostClosedError:
        return "the TLS handshake failed (" + socket.errorString().toStdString() +
               "); is that port the broker's TLS port?";
    default:
        return socket.errorString().toStdString();
    }
}

} // namespace

std::string ProbeTls(const std::string &address, const std::string &caFile) {
    static std::mutex lock;
    static std::map<std::string, std::pair<std::chrono::steady_clock::time_point, std::string>> answers;
    const std::string key = address + '\n' + caFile;
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard<std::mutex> guard(lock);
        const auto found = answers.find(key);
        if (found != answers.end() && now - found->second.first < std::chrono::seconds(30))
            return found->second.second;
    }
    // Runs outside the lock, so that a slow broker does not hold up callers asking about another;
    // two threads may then probe the same key, and the later store wins.
    std::string answer = Handshake(address, caFile);
    std::lock_guard<std::mutex> guard(lock);
    // `now` was read before the handshake, so an answer that took 2 s to get is reused for 28 s
    // after it came.
    answers[key] = {now, answer};
    return answer;
}

} // namespace brimora
