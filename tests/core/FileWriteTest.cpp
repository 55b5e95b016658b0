#include "core/CsvLog.h"
#include "core/FileWrite.h"
#include "core/IniFile.h"
#include "tests/core/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

using namespace brimora;
namespace fs = std::filesystem;

// The file layer on the system it was built for; on Windows these are the cases that differ.

// Windows refuses a plain rename over an existing file; a settings file or a message store is
// always replaced that way.
TEST(FileLayer, PutInPlaceReplacesAnExistingFile) {
    ScratchDirectory dir;
    const std::string target = dir.File("Settings.ini");
    const std::string fresh = dir.File("Settings.ini.new");
    WriteFile(target, "old");
    WriteFile(fresh, "new");
    ASSERT_EQ(PutInPlace(fresh, target), 0);
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_NE(PutInPlace(dir.File("missing"), target), 0);
    EXPECT_EQ(ReadFile(target), "new");
}

// A reader may hold the file open (a viewer, a virus scanner): the replace either happens whole or
// is refused with a reason, and the file is never left half written nor a temporary file behind.
TEST(FileLayer, AFileOpenByAReaderIsReplacedWholeOrNotAtAll) {
    ScratchDirectory dir;
    const std::string path = dir.File("Settings.ini");
    WriteFile(path, "[Form]\r\nWidth=1\r\n");
    std::FILE *reader = OpenFile(path, "rb");
    ASSERT_NE(reader, nullptr);
    IniFile ini;
    ini.Load(path);
    ini.WriteString("Form", "Width", "2");
    const std::string error = ini.Save(path);
    std::fclose(reader);
    const std::string after = ReadFile(path);
    if (error.empty())
        EXPECT_EQ(after, "[Form]\r\nWidth=2\r\n");
    else
        EXPECT_EQ(after, "[Form]\r\nWidth=1\r\n") << error;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Dir()), {}), 1) << "no temporary file left";
    EXPECT_EQ(ini.Save(path), "") << "once the reader is gone";
    EXPECT_EQ(ReadFile(path), "[Form]\r\nWidth=2\r\n");
}

TEST(FileLayer, AReadOnlyFileIsNotReplaced) {
#ifndef _WIN32
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes through permissions (the unprivileged case is in IniFile's table)";
#endif
    ScratchDirectory dir;
    const std::string path = dir.File("Settings.ini");
    WriteFile(path, "[Form]\r\nWidth=1\r\n");
    fs::permissions(fs::u8path(path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_FALSE(MayWrite(path));
    IniFile ini;
    ini.Load(path);
    ini.WriteString("Form", "Width", "2");
    EXPECT_NE(ini.Save(path), "");
    EXPECT_EQ(ReadFile(path), "[Form]\r\nWidth=1\r\n");
    fs::permissions(fs::u8path(path), fs::perms::owner_write, fs::perm_options::add);
}

// Text mode would turn each LF into CR LF on Windows, and the logs' CR LF into CR CR LF.
TEST(FileLayer, LineEndsAreWrittenAsGiven) {
    ScratchDirectory dir;
    const std::string text = "a,b\r\nc,d\r\nlone LF\n";
    ASSERT_EQ(WriteToFile(dir.File("plain.txt"), "wb", text).Error, 0);
    EXPECT_EQ(ReadFile(dir.File("plain.txt")), text);
    const std::string csv = CsvFileName(dir.Dir(), "2026-12-16-10-00-00", "gr");
    ASSERT_TRUE(AppendWithHeader(csv, "H\r\n", "1\r\n").Ok);
    ASSERT_TRUE(AppendWithHeader(csv, "H\r\n", "2\r\n").Ok);
    EXPECT_EQ(ReadFile(csv), "H\r\n1\r\n2\r\n");
}

// Folder and file names are UTF-8 to the program; the system must see the same name.
TEST(FileLayer, NamesBeyondAsciiAreKept) {
    ScratchDirectory dir;
    const std::string name = dir.File("Abf\xC3\xBCllung-\xC3\x9F.ini"); // "Abfüllung-ß.ini"
    ASSERT_EQ(WriteToFile(name, "wb", "x", true).Error, 0);
    EXPECT_TRUE(fs::exists(fs::u8path(name)));
    const PathInfo info = InfoOf(name);
    EXPECT_TRUE(info.Exists);
    EXPECT_TRUE(info.Regular);
    EXPECT_EQ(info.Size, 1u);
    EXPECT_FALSE(InfoOf(dir.File("missing")).Exists);
}

#ifndef _WIN32
// A name the program chose, with something planted in its place: a link of another user, a link
// to another user's file, another name of such a file, or no regular file at all. Nothing is
// written through it (as root it would be a system file), the save says why, and what is there
// stays as it was. Links and files of the user's own are written through as ever.
TEST(FileLayer, NothingIsWrittenThroughAPlantedLinkOrFile) {
    const bool root = ::geteuid() == 0;
    struct Case {
        const char *What;
        bool LinkOfOther;   // the link belongs to another user (root only can make one)
        bool TargetOfOther; // the file it leads to does
        bool HardLink;      // another name of the file instead of a symbolic link
        bool Device;        // leads to a device instead of a file
        bool Refused;
    };
    const Case cases[] = {
        {"a link of the user's own to a file of the user's own", false, false, false, false, false},
        {"a link of another user", true, false, false, false, true},
        {"a link to a file of another user", false, true, false, false, true},
        {"another name of a file of another user", false, true, true, false, true},
        {"a link to a device", false, false, false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        if ((c.LinkOfOther || c.TargetOfOther) && !root)
            continue; // only root can give a file to another user; the rule is the same
        ScratchDirectory dir;
        const std::string target = c.Device ? std::string("/dev/null") : dir.File("passwd-copy");
        if (!c.Device) {
            WriteFile(target, "root:x:0:0\n");
            if (c.TargetOfOther) {
                ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
            }
        }
        const std::string named = dir.File("Settings.ini");
        if (c.HardLink)
            fs::create_hard_link(target, named);
        else
            fs::create_symlink(target, named);
        if (c.LinkOfOther) {
            ASSERT_EQ(::lchown(named.c_str(), 65534, 65534), 0);
        }

        IniFile ini;
        ini.Load(named);
        ini.WriteString("Form", "Width", "800");
        const std::string saved = ini.Save(named);
        const WriteOutcome appended = WriteToFile(named, "ab", "row\r\n", true);
        std::FILE *opened = OpenFile(named, "ab");
        if (opened)
            std::fclose(opened);
        if (c.Refused) {
            EXPECT_NE(saved, "");
            if (!c.Device) {
                EXPECT_NE(saved.find("Settings.ini"), std::string::npos) << saved;
            }
            EXPECT_EQ(appended.Error, ForeignFileError);
            EXPECT_FALSE(appended.Opened);
            EXPECT_EQ(opened, nullptr);
            if (!c.Device) {
                EXPECT_EQ(ReadFile(target), "root:x:0:0\n");
            }
            EXPECT_EQ(fs::is_symlink(named), !c.HardLink);
        } else {
            EXPECT_EQ(saved, "");
            EXPECT_EQ(appended.Error, 0);
            const std::string content = ReadFile(target);
            const std::string written = "[Form]\r\nWidth=800\r\nrow\r\n";
            EXPECT_EQ(content.substr(content.size() - std::min(content.size(), written.size())), written);
            EXPECT_TRUE(fs::is_symlink(named));
        }
    }
}

// A save goes to the system in one write, however large: a kill cannot leave half of it. The
// thread's count of write calls is read from /proc where the system keeps it.
TEST(FileLayer, ASaveIsOneWrite) {
    auto writeCalls = [] {
        std::ifstream io("/proc/thread-self/io");
        std::string key;
        uint64_t value = 0;
        while (io >> key >> value)
            if (key == "syscw:")
                return std::optional<uint64_t>(value);
        return std::optional<uint64_t>();
    };
    ScratchDirectory dir;
    const std::string path = dir.File("log.csv");
    const std::string rows(3 * 65536 + 17, 'x');
    const std::optional<uint64_t> before = writeCalls();
    const WriteOutcome written = WriteToFile(path, "ab", rows, false);
    const std::optional<uint64_t> after = writeCalls();
    EXPECT_EQ(written.Error, 0);
    EXPECT_EQ(ReadFile(path), rows);
    if (!before || !after)
        GTEST_SKIP() << "the system does not count write calls";
    EXPECT_EQ(*after - *before, 1u);
}
#endif
