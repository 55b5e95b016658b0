#include "CsvLog.h"
#include "FileWrite.h"
#include "IniFile.h"
#include "TestFiles.h"

#include <filesystem>
#include <fstream>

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
