/*
 * Keeps one connection to an MQTT broker alive on a thread of its own and lets other threads
 * publish and subscribe through it. Start checks the options and starts Run, which makes a fresh
 * library client for each attempt, drives it in Connection until it fails or a stop is asked,
 * reports the reason and waits before the next try. The library's callbacks arrive on that loop
 * thread and pass events to the handlers. InstanceLock guards the client's lifetime, MapLock the
 * pairing of message ids with the caller's contexts, and StopLock the request to end.
 */
#include "link/MqttClient.h"

#include "core/Decimal.h"
#include "link/TlsProbe.h"

#include <mosquitto.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#ifdef _WIN32
#include <winsock2.h> // before windows.h, which would bring the old one
#include <windows.h>
#include <wincrypt.h>
#endif

namespace brimora {

namespace {

// The longest one turn of the library's loop waits when nothing arrives. Connection looks at
// Stopping between turns, so this also bounds how late an idle connection notices a stop.
constexpr int LoopMilliseconds = 50;

// The client whose loop runs on this thread: it calls the library without the instance lock.
thread_local const MqttClient *LoopOf = nullptr;

// Clients may be started from several threads: the first call initialises, and the others wait
// until it has finished.
void InitialiseLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

// The error of a failed socket call, as the library leaves it: on Windows either a Winsock code
// or one of the C runtime's POSIX codes, which its strerror does not know.
std::string SystemError() {
#ifdef _WIN32
    // Copied at once, because the calls below may overwrite errno.
    const int code = errno;
    static const struct {
        int Code;
        const char *Text;
    } Posix[] = {{ECONNREFUSED, "Connection refused"},     {ECONNRESET, "Connection reset by peer"},
                 {ECONNABORTED, "Connection aborted"},     {ETIMEDOUT, "Connection timed out"},
                 {EHOSTUNREACH, "No route to host"},       {ENETUNREACH, "Network is unreachable"},
                 {ENETDOWN, "Network is down"},            {ENOTCONN, "Transport endpoint is not connected"},
                 {EPROTO, "Protocol error"},               {EADDRNOTAVAIL, "Cannot assign requested address"},
                 {ENOBUFS, "No buffer space available"}};
    for (const auto &p : Posix)
        if (p.Code == code)
            return p.Text;
    // Winsock's codes start at 10000, so a smaller one that the table lacks belongs to the C
    // runtime.
    if (code < 10000)
        return std::strerror(code);
    // Without FORMAT_MESSAGE_IGNORE_INSERTS a system text with placeholders such as %1 would look
    // for arguments, and none are passed.
    char text[256] = {};
    if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, DWORD(code), 0, text,
                       sizeof text, nullptr) == 0)
        return "error " + std::to_string(code);
    std::string said = text;
    // System texts end in a full stop and a line break; both go, since the text is put inside
    // brackets or in the middle of a sentence.
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r' || said.back() == '.'))
        said.pop_back();
    return said;
#else
    return std::strerror(errno);
#endif
}

#ifdef _WIN32
// A path as the library opens files on Windows (fopen with the system's code page), from UTF-8.
std::string LibraryPath(const std::string &utf8) {
    // The first call only measures. As the length is passed explicitly, no terminating null is
    // counted and the string gets exactly its characters.
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring w(size_t(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), wide);
    BOOL lossy = FALSE;
    const int narrow = WideCharToMultiByte(CP_ACP, 0, w.data(), int(w.size()), nullptr, 0, nullptr, &lossy);
    std::string out(size_t(narrow), '\0');
    WideCharToMultiByte(CP_ACP, 0, w.data(), int(w.size()), out.data(), narrow, nullptr, &lossy);
    // A character the code page lacks would be replaced by another and name a different file, so
    // the UTF-8 text is then returned unchanged.
    return lossy ? utf8 : out;
}

// The authorities Windows trusts, as a PEM file OpenSSL reads: the library has no way to Windows'
// own store. Written once per process into the temporary folder (the certificates are public).
std::string SystemRootsFile(std::string &why) {
    static std::once_flag once;
    static std::string path, problem;
    // The outcome holds for the life of the process, a failure too: later calls get the same empty
    // path and the same reason.
    std::call_once(once, [] {
        HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
        if (!store) {
            problem = "the system's trust store cannot be read";
            return;
        }
        std::string pem;
        // Each call frees the certificate passed to it, so running the loop to its null end leaves
        // none to free by hand.
        for (PCCERT_CONTEXT c = CertEnumCertificatesInStore(store, nullptr); c;
             c = CertEnumCertificatesInStore(store, c)) {
            // The size asked for first includes the terminating null; the second call sets it to
            // the length without one, hence the resize before the text is added.
            DWORD size = 0;
            if (!CryptBinaryToStringA(c->pbCertEncoded, c->cbCertEncoded, CRYPT_STRING_BASE64HEADER, nullptr, &size))
                continue;
            std::string one(size, '\0');
            if (CryptBinaryToStringA(c->pbCertEncoded, c->cbCertEncoded, CRYPT_STRING_BASE64HEADER, one.data(), &size)) {
                one.resize(size);
                pem += one;
            }
        }
        CertCloseStore(store, 0);
        wchar_t folder[MAX_PATH + 1] = {};
        if (!GetTempPathW(MAX_PATH + 1, folder)) {
            problem = "no temporary folder for the system's trust store";
            return;
        }
        // Each process writes under a name that ends in its own process id and then moves the
        // result over the shared name, so two processes starting together do not write into the
        // same file.
        const std::wstring final = std::wstring(folder) + L"brimora-system-roots.pem";
        const std::wstring part = final + L"." + std::to_wstring(GetCurrentProcessId());
        HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD written = 0;
        const bool ok = file != INVALID_HANDLE_VALUE && WriteFile(file, pem.data(), DWORD(pem.size()), &written, nullptr) &&
                        written == pem.size();
        // Closed before the move: the file was opened without sharing, and Windows would refuse to
        // rename it while the handle is open.
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        if (!ok || !MoveFileExW(part.c_str(), final.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            DeleteFileW(part.c_str());
            problem = "the system's trust store cannot be written for the MQTT library";
            return;
        }
        // The library takes a narrow path in the system's code page, so the wide name is measured
        // and converted as in LibraryPath.
        const int size = WideCharToMultiByte(CP_ACP, 0, final.data(), int(final.size()), nullptr, 0, nullptr, nullptr);
        path.assign(size_t(size), '\0');
        WideCharToMultiByte(CP_ACP, 0, final.data(), int(final.size()), path.data(), size, nullptr, nullptr);
    });
    why = problem;
    return path;
}
#endif

// Covers the refusal codes of MQTT 3.1.1, the version Make asks for; any other code keeps its
// number in the text.
std::string ConnackText(int code) {
    switch (code) {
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
    default:
        return "the broker refused the connection (" + std::to_string(code) + ")";
    }
}

// Return codes of a publish that say the message itself cannot be sent, however often it is tried.
bool RefusesTheMessage(int code) {
    switch (code) {
    case MOSQ_ERR_INVAL:
    case MOSQ_ERR_PAYLOAD_SIZE:
    case MOSQ_ERR_MALFORMED_UTF8:
    case MOSQ_ERR_QOS_NOT_SUPPORTED:
    case MOSQ_ERR_OVERSIZE_PACKET:
        return true;
    // Other failures, such as a lost connection or a lack of memory, say nothing against the
    // message; Publish reports them as NotConnected.
    default:
        return false;
    }
}

} // namespace

std::string MqttClient::Host(const std::string &address) {
    const size_t scheme = address.find("://");
    std::string host = scheme == std::string::npos ? address : address.substr(scheme + 3);
    if (!host.empty() && host.front() == '[')
        return host.substr(1, host.find(']') == std::string::npos ? std::string::npos : host.find(']') - 1);
    const size_t colon = host.rfind(':');
    return colon == std::string::npos ? host : host.substr(0, colon);
}

MqttClient::MqttClient(Options options, Handlers handlers) : Settings(std::move(options)), On(std::move(handlers)) {}

// Stops without waiting for outstanding acknowledgements, but still joins the thread: destroying a
// std::thread that is joinable would end the program.
MqttClient::~MqttClient() { Stop(std::chrono::milliseconds(0)); }

// Returns an empty string once the loop thread runs, otherwise the reason it was not started. A
// broker that cannot be reached is no failure here; that is reported later through the Down
// handler.
std::string MqttClient::Start() {
    const std::string &a = Settings.Address;
    if (a.rfind("tcp://", 0) == 0)
        Tls = false;
    else if (a.rfind("ssl://", 0) == 0)
        Tls = true;
    else
        return "the broker address \"" + a + "\" is not tcp://HOST:PORT or ssl://HOST:PORT";
    HostName = Host(a);
    const size_t colon = a.rfind(':');
    int64_t port = 0;
    if (colon == std::string::npos || !ParseWhole(std::string_view(a).substr(colon + 1), port))
        port = 0;
    Port = int(port > 0 && port <= 65535 ? port : 0);
    if (HostName.empty() || Port == 0)
        return "the broker address \"" + a + "\" has no host or port";
    if (Tls) {
        // Elsewhere than on Windows CaPath stays empty here, which makes Make ask for the system's
        // own certificates.
        if (Settings.CaFile.empty()) {
#ifdef _WIN32
            std::string why;
            CaPath = SystemRootsFile(why);
            if (CaPath.empty())
                return why;
#endif
        } else {
#ifdef _WIN32
            CaPath = LibraryPath(Settings.CaFile);
#else
            CaPath = Settings.CaFile;
#endif
        }
    }
    InitialiseLibrary();
    // The options are checked on a client of their own: a fault in them is said now, not retried.
    std::string why;
    mosquitto *probe = Make(why);
    if (!probe)
        return why;
    mosquitto_destroy(probe);
    // Started last, since the loop reads HostName, Port, Tls and CaPath without a lock; they must
    // not change from here on.
    Loop = std::thread([this] { Run(); });
    return std::string();
}

// Builds a configured client that is not yet connected. The caller owns it and must pass it to
// mosquitto_destroy; on failure the result is null, `why` is filled and nothing is left to free.
// `this` goes in as the user pointer, from which the static callbacks find their object.
mosquitto *MqttClient::Make(std::string &why) {
    // A null id has the library generate one, which it accepts only with a clean session; without
    // one it fails with EINVAL.
    mosquitto *m = mosquitto_new(Settings.ClientId.empty() ? nullptr : Settings.ClientId.c_str(),
                                 Settings.CleanSession, this);
    if (!m) {
        why = errno == EINVAL ? "the MQTT client id is not valid" : "the MQTT client could not be made";
        return nullptr;
    }
    // The steps are chained on rc, so the first failure skips the rest and its code is the one
    // reported.
    int rc = mosquitto_int_option(m, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
    if (rc == MOSQ_ERR_SUCCESS)
        rc = mosquitto_threaded_set(m, true); // the loop below is ours, not the library's
    if (rc == MOSQ_ERR_SUCCESS)
        rc = mosquitto_max_inflight_messages_set(m, unsigned(Settings.MaxInFlight));
    if (rc == MOSQ_ERR_SUCCESS && !Settings.User.empty())
        rc = mosquitto_username_pw_set(m, Settings.User.c_str(), Settings.Password.c_str());
    // The will goes out with QoS 1 and retained, so a later subscriber to the topic still sees it.
    if (rc == MOSQ_ERR_SUCCESS && !Settings.WillTopic.empty())
        rc = mosquitto_will_set(m, Settings.WillTopic.c_str(), int(Settings.WillPayload.size()),
                                Settings.WillPayload.data(), 1, true);
    if (rc != MOSQ_ERR_SUCCESS) {
        why = std::string("the MQTT client could not be set up: ") + mosquitto_strerror(rc);
        mosquitto_destroy(m);
        return nullptr;
    }
    if (Tls) {
        if (CaPath.empty()) {
            rc = mosquitto_int_option(m, MOSQ_OPT_TLS_USE_OS_CERTS, 1);
        } else {
            rc = mosquitto_tls_set(m, CaPath.c_str(), nullptr, nullptr, nullptr, nullptr);
            if (rc == MOSQ_ERR_INVAL)
                why = "the CA file \"" + Settings.CaFile + "\" cannot be read";
        }
        if (rc == MOSQ_ERR_SUCCESS)
            rc = mosquitto_tls_opts_set(m, 1, nullptr, nullptr); // the broker's certificate verified
        if (rc != MOSQ_ERR_SUCCESS) {
            if (why.empty())
                why = std::string("TLS cannot be set up: ") + mosquitto_strerror(rc);
            mosquitto_destroy(m);
            return nullptr;
        }
    }
    mosquitto_connect_callback_set(m, &MqttClient::OnConnect);
    mosquitto_publish_callback_set(m, &MqttClient::OnPublish);
    mosquitto_message_callback_set(m, &MqttClient::OnMessage);
    mosquitto_subscribe_callback_set(m, &MqttClient::OnSubscribe);
    mosquitto_log_callback_set(m, &MqttClient::OnLog);
    return m;
}

bool MqttClient::OnLoop() const { return LoopOf == this; }

// Makes and drives one client after another until a stop. The wait doubles after each attempt that
// never came up and starts over after one that did: with a first retry of 1 s and a last of 8 s,
// an absent broker is tried after 1, 2, 4, 8 and again 8 s.
void MqttClient::Run() {
    LoopOf = this;
    auto retry = Settings.FirstRetry;
    for (;;) {
        {
            std::lock_guard<std::mutex> guard(StopLock);
            if (Stopping)
                break;
        }
        std::string why;
        bool wasUp = false;
        mosquitto *m = Make(why);
        if (m) {
            {
                // Other threads can reach the client from here, but Publish and Subscribe turn
                // them away until OnConnect sets Up.
                std::lock_guard<std::mutex> guard(InstanceLock);
                Instance = m;
            }
            {
                // Message ids belong to one client and a new one numbers afresh, so an old entry
                // could pair an acknowledgement with the wrong context.
                std::lock_guard<std::mutex> guard(MapLock);
                Contexts.clear();
                EarlyAcks.clear();
            }
            why = Connection(m, wasUp);
            {
                // No other thread uses the client once it is out of reach.
                std::lock_guard<std::mutex> guard(InstanceLock);
                Instance = nullptr;
                Up = false;
            }
            mosquitto_destroy(m);
        }
        std::unique_lock<std::mutex> guard(StopLock);
        // A connection ended by a stop is not reported as down.
        if (Stopping)
            break;
        // The handler runs without StopLock, so Stop can set its flag meanwhile. The predicate
        // below is checked before sleeping, so that request is not missed.
        guard.unlock();
        if (On.Down)
            On.Down(why, wasUp);
        if (wasUp)
            retry = Settings.FirstRetry;
        guard.lock();
        StopWake.wait_for(guard, retry, [this] { return Stopping; });
        if (!wasUp)
            retry = std::min(retry * 2, Settings.LastRetry);
    }
}

// Drives one client from connecting to its end and returns the reason, empty after a requested
// stop. `wasUp` tells Run whether the broker had accepted the connection.
std::string MqttClient::Connection(mosquitto *m, bool &wasUp) {
    // -1 means the broker has not answered yet, 0 that it accepted; Failure takes only values
    // above 0 as a refusal.
    ConnackCode = -1;
    LastError.clear();
    errno = 0;
    int rc = mosquitto_connect_async(m, HostName.c_str(), Port, Settings.KeepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS)
        return Failure(rc, false);
    const auto giveUp = std::chrono::steady_clock::now() + Settings.ConnectTimeout;
    bool disconnecting = false;
    std::chrono::steady_clock::time_point closeBy;
    for (;;) {
        // Cleared before each turn, so that SystemError does not report an error left over from an
        // earlier call.
        errno = 0;
        rc = mosquitto_loop(m, LoopMilliseconds, 1);
        // Noted before rc is looked at: a connection accepted and lost within the same turn still
        // counts as having been up.
        wasUp = wasUp || Up;
        const auto now = std::chrono::steady_clock::now();
        if (disconnecting) {
            // The DISCONNECT is out once the library has closed the socket, or the time is up.
            if (rc != MOSQ_ERR_SUCCESS || now >= closeBy)
                return std::string();
            continue;
        }
        if (rc != MOSQ_ERR_SUCCESS)
            return Failure(rc, wasUp);
        // The limit runs until the broker's acceptance, so a host that takes the connection but
        // never answers is given up as well.
        if (!Up && now >= giveUp)
            return "cannot connect (no answer from the broker)";
        std::unique_lock<std::mutex> guard(StopLock);
        if (!Stopping)
            continue;
        guard.unlock();
        size_t waiting = 0;
        {
            std::lock_guard<std::mutex> map(MapLock);
            waiting = Contexts.size();
        }
        // The loop must keep turning here, as acknowledgements are only read inside it. It ends
        // early once no context is left, else at the time Stop set.
        if (Up && waiting > 0 && now < FlushUntil)
            continue; // the last answers are given their time
        if (!Up)
            return std::string();
        mosquitto_disconnect(m);
        disconnecting = true;
        // Bounds the goodbye, so that a broker that no longer reads cannot hold up the join in
        // Stop.
        closeBy = now + std::chrono::milliseconds(500);
    }
}

// Puts the end of a connection into words. The broker's own refusal comes first, because the code
// that follows it may only say that the connection was lost.
std::string MqttClient::Failure(int code, bool wasUp) {
    if (ConnackCode > 0)
        return ConnackText(ConnackCode);
    std::string what;
    switch (code) {
    case MOSQ_ERR_EAI:
        return "the name \"" + HostName + "\" does not resolve";
    case MOSQ_ERR_ERRNO:
        what = SystemError();
        break;
    case MOSQ_ERR_CONN_LOST:
    case MOSQ_ERR_NO_CONN:
        what = "connection lost";
        break;
    case MOSQ_ERR_KEEPALIVE:
        what = "no answer within the keep-alive";
        break;
    case MOSQ_ERR_TLS:
        what = LastError.empty() ? "TLS failed" : "TLS: " + LastError;
        break;
    default:
        what = mosquitto_strerror(code);
        break;
    }
    // A connection that had been up gets the bare reason; only a failed attempt is worded as
    // "cannot connect" and probed.
    if (wasUp)
        return what;
    // A TLS connection that cannot be made is made once more on its own, to say why.
    if (Tls) {
        const std::string why = ProbeTls(Settings.Address, Settings.CaFile);
        if (!why.empty())
            return "cannot connect (TLS handshake failed: " + why + ")";
    }
    return "cannot connect (" + what + ")";
}

void MqttClient::OnConnect(mosquitto *, void *self, int code) {
    auto *c = static_cast<MqttClient *>(self);
    c->ConnackCode = code;
    if (code != 0)
        return;
    // Set before the handler runs, so that it can already subscribe and publish.
    c->Up = true;
    if (c->On.Connected)
        c->On.Connected();
}

// Turns an acknowledged message id back into the caller's context. The entry is removed under
// MapLock and the handler called after it is released, so the handler may itself call Publish,
// which takes that lock.
void MqttClient::OnPublish(mosquitto *, void *self, int mid) {
    auto *c = static_cast<MqttClient *>(self);
    uint64_t context = 0;
    {
        std::lock_guard<std::mutex> guard(c->MapLock);
        const auto found = c->Contexts.find(mid);
        // The answer can overtake Publish, which stores the context only after the library call
        // has returned. The id is left in EarlyAcks for Publish to find.
        if (found == c->Contexts.end()) {
            c->EarlyAcks.insert(mid);
            return;
        }
        context = found->second;
        c->Contexts.erase(found);
    }
    if (context != 0 && c->On.Published)
        c->On.Published(context);
}

void MqttClient::OnSubscribe(mosquitto *, void *self, int, int, const int *) {
    auto *c = static_cast<MqttClient *>(self);
    if (c->On.Subscribed)
        c->On.Subscribed();
}

void MqttClient::OnMessage(mosquitto *, void *self, const mosquitto_message *message) {
    auto *c = static_cast<MqttClient *>(self);
    // The payload is copied by its length, as it may hold null bytes, and because the library's
    // message lasts only for this callback.
    if (c->On.Message)
        c->On.Message(message->topic ? message->topic : "",
                      std::string(static_cast<const char *>(message->payload), size_t(message->payloadlen)));
}

void MqttClient::OnLog(mosquitto *, void *self, int level, const char *text) {
    // Keeps the latest error line, since a TLS failure's return code does not say what went wrong;
    // Failure adds this text.
    if (level == MOSQ_LOG_ERR && text)
        static_cast<MqttClient *>(self)->LastError = text;
}

// Hands a message to the library. Queued means accepted for sending, not delivered: with QoS 1 or
// 2 a context other than 0 comes back through the Published handler. NotConnected leaves the
// message to be tried again, Refused says that would not help. `why` is filled only when the
// library itself returned an error.
MqttClient::Sent MqttClient::Publish(const std::string &topic, const std::string &payload, int qos, bool retain,
                                     uint64_t context, std::string *why) {
    // Other threads hold the lock across the library call, so Run cannot destroy the client under
    // them. The loop thread needs none, as Run changes Instance on that same thread.
    std::unique_lock<std::mutex> guard(InstanceLock, std::defer_lock);
    if (!OnLoop())
        guard.lock();
    if (!Instance || !Up)
        return Sent::NotConnected;
    int mid = 0;
    const int rc = mosquitto_publish(Instance, &mid, topic.c_str(), int(payload.size()), payload.data(), qos, retain);
    if (rc != MOSQ_ERR_SUCCESS) {
        if (why)
            *why = mosquitto_strerror(rc);
        return RefusesTheMessage(rc) ? Sent::Refused : Sent::NotConnected;
    }
    // QoS 0 has no acknowledgement, so the context is dropped and Published is not called for it.
    if (qos == 0)
        return Sent::Queued;
    bool early = false;
    {
        std::lock_guard<std::mutex> map(MapLock);
        // Looking for an early answer and storing the context happen under one lock, so OnPublish
        // comes either before both or after both and the acknowledgement is not lost.
        early = EarlyAcks.erase(mid) > 0;
        if (!early)
            Contexts[mid] = context;
    }
    // Released before the handler, which may call back into this client. On the loop thread the
    // lock was not taken, hence the check.
    if (guard.owns_lock())
        guard.unlock();
    // In this case Published runs on the publishing thread, before Publish returns, and not on the
    // loop thread.
    if (early && context != 0 && On.Published)
        On.Published(context);
    return Sent::Queued;
}

// True means only that the request was handed to the library; the broker's answer arrives later
// through the Subscribed handler.
bool MqttClient::Subscribe(const std::string &filter, int qos) {
    std::unique_lock<std::mutex> guard(InstanceLock, std::defer_lock);
    if (!OnLoop())
        guard.lock();
    return Instance && Up && mosquitto_subscribe(Instance, nullptr, filter.c_str(), qos) == MOSQ_ERR_SUCCESS;
}

bool MqttClient::Unsubscribe(const std::string &filter) {
    std::unique_lock<std::mutex> guard(InstanceLock, std::defer_lock);
    if (!OnLoop())
        guard.lock();
    return Instance && Up && mosquitto_unsubscribe(Instance, nullptr, filter.c_str()) == MOSQ_ERR_SUCCESS;
}

// Ends the loop and returns once its thread has finished; does nothing if Start failed or a stop
// is already complete. `flush` is how long an open connection may still wait for acknowledgements,
// and the disconnect comes on top of it. Must not be called from a handler on the loop thread,
// which cannot join itself.
void MqttClient::Stop(std::chrono::milliseconds flush) {
    if (!Loop.joinable())
        return;
    {
        std::lock_guard<std::mutex> guard(StopLock);
        Stopping = true;
        FlushUntil = std::chrono::steady_clock::now() + flush;
    }
    // Cuts short a wait between two attempts; a running connection sees the flag on its next turn.
    StopWake.notify_all();
    Loop.join();
}

} // namespace brimora
