/*
 * Keeps topic and payload pairs in an append-only file until they are stored, then rewrites the
 * file without them. Open reads back what is there through Parse and hands it to Settle, which
 * writes the records to a second file, renames it over the first and opens the result for
 * appending; Add then appends to that stream. Open must come first, since it sets the path Settle
 * uses, and Add returns false without an open file.
 */
#include "core/FillInbox.h"

#include "core/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>


namespace brimora {

namespace {

// The sizes count bytes, so topic and payload may hold line ends themselves: "a/b" and "hi" give
// the header "R 3 2" and the body "a/bhi".
std::string RecordText(const std::string &topic, const std::string &payload) {
    return "R " + std::to_string(topic.size()) + " " + std::to_string(payload.size()) + "\n" + topic + payload + "\n";
}

bool ParseSize(const std::string &text, size_t &value) {
    // Twelve digits at most stay within the range of stoull, so a damaged header cannot make it
    // throw.
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = size_t(std::stoull(text));
    return true;
}

// Appending, unbuffered: each record goes to the system in one call.
std::FILE *OpenAppend(const std::string &path) {
    std::FILE *file = OpenFile(path, "ab");
    if (file)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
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
        // The length is tested before the closing byte is read, so sizes larger than the text
        // never index past it.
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
    const std::string record = RecordText(topic, payload);
    return File && std::fwrite(record.data(), 1, record.size(), File) == record.size();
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
    // The old stream is closed first because Windows will not replace a file held open this way,
    // and elsewhere it would go on writing to the replaced one. The file is opened again even when
    // the move failed, so that Add can go on.
    Close();
    const int moved = PutInPlace(temporary, Path);
    File = OpenAppend(Path);
    if (moved != 0) {
        std::remove(temporary.c_str());
        return SystemReason(moved);
    }
    return File ? std::string() : SystemReason(errno ? errno : EIO);
}

void FillInbox::Close() {
    if (File)
        std::fclose(File);
    File = nullptr;
}

} // namespace brimora
