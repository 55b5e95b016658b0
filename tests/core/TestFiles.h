#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

// The system's own separator, which the program puts between a folder and a file name.
#ifdef _WIN32
inline const std::string Separator = "\\";
#else
inline const std::string Separator = "/";
#endif

// A fresh directory for one test, removed with everything in it at the end.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::random_device random;
        Path = std::filesystem::temp_directory_path() / ("brimora-test-" + std::to_string(random()));
        std::filesystem::create_directories(Path);
    }
    ~ScratchDirectory() {
        std::error_code ec;
        std::filesystem::permissions(Path, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(Path, ec);
    }
    std::string File(const std::string &name) const { return (Path / name).string(); }
    std::string Dir() const { return Path.string(); }

private:
    std::filesystem::path Path;
};

inline std::string ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::string &path, const std::string &content) {
    std::ofstream(path, std::ios::binary) << content;
}
