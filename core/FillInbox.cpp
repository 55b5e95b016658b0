#include "FillInbox.h"

#include "FileWrite.h"

#include <cerrno>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace brimora {

namespace {

std::string RecordText(const std::string &topic, const std::string &payload) {
    return "R " + std::to_string(topic.size()) + " " + std::to_string(payload.size()) + "\n" + topic + payload + "\n";
}

bool ParseSize(const std::string &text, size_t &value) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = size_t(std::stoull(text));
    return true;
}

int OpenAppend(const std::string &path) {
#ifdef _WIN32
    std::FILE *probe = OpenFile(path, "ab"); // made when missing, with the program's rules
    if (!probe)
        return -1;
    std::fclose(probe);
    return _open(path.c_str(), _O_WRONLY | _O_APPEND | _O_BINARY);
#else
    std::FILE *probe = OpenFile(path, "ab"); // made when missing, with the program's rules
    if (!probe)
        return -1;
    std::fclose(probe);
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
#endif
}

bool WriteAll(int fd, const std::string &text) {
    size_t done = 0;
    while (done < text.size()) {
#ifdef _WIN32
        const int n = _write(fd, text.data() + done, unsigned(text.size() - done));
#else
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

void CloseFd(int fd) {
#ifdef _WIN32
    _close(fd);
#else
    ::close(fd);
#endif
}

} // namespace

FillInbox::~FillInbox() { Close(); }

std::vector<FillInbox::Record> FillInbox::Parse(const std::string &text) {
    std::vector<Record> out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            break;
        std::istringstream head(text.substr(pos, end - pos));
        std::string mark, topicSize, payloadSize;
        size_t t = 0, p = 0;
        if (!(head >> mark >> topicSize >> payloadSize) || mark != "R" || !ParseSize(topicSize, t) ||
            !ParseSize(payloadSize, p))
            break; // what follows cannot be told apart any more
        const size_t body = end + 1;
        if (body + t + p + 1 > text.size() || text[body + t + p] != '\n')
            break; // torn by a kill
        out.emplace_back(text.substr(body, t), text.substr(body + t, p));
        pos = body + t + p + 1;
    }
    return out;
}

std::string FillInbox::Open(const std::string &path, std::vector<Record> &left) {
    Close();
    Path = path;
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            left = Parse(text.str());
        }
    }
    // What was left stays until it is stored; a torn end is cut off by writing the file anew.
    if (const std::string error = Settle(left); !error.empty())
        return error;
    return IsOpen() ? std::string() : SystemReason(errno ? errno : EIO);
}

bool FillInbox::Add(const std::string &topic, const std::string &payload) {
    return File >= 0 && WriteAll(File, RecordText(topic, payload));
}

std::string FillInbox::Settle(const std::vector<Record> &kept) {
    std::string text;
    for (const Record &r : kept)
        text += RecordText(r.first, r.second);
    const std::string temporary = Path + ".new";
    const WriteOutcome written = WriteToFile(temporary, "wb", text, false);
    if (written.Error) {
        std::remove(temporary.c_str());
        return SystemReason(written.Error);
    }
    if (File >= 0)
        CloseFd(File);
    File = -1;
    const int moved = PutInPlace(temporary, Path);
    File = OpenAppend(Path);
    if (moved != 0) {
        std::remove(temporary.c_str());
        return SystemReason(moved);
    }
    return File >= 0 ? std::string() : SystemReason(errno ? errno : EIO);
}

void FillInbox::Close() {
    if (File >= 0)
        CloseFd(File);
    File = -1;
}

} // namespace brimora
