/*
 * Exercises the settings file from text to disk: parsing, changing and serialising an IniFile,
 * loading and saving it, and turning its strings into integers and booleans, alone or through
 * SettingsReader. Load and Save return the reason for a failure, or an empty string on success,
 * and the tests compare that text as well as the bytes left on disk. Failures are provoked for
 * real, with a file size limit, file modes met by an unprivileged user, links, a pipe and a
 * device, each in a scratch directory.
 */
#include "core/IniFile.h"
#include "tests/core/TestFiles.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Unprivileged.h"

#include <clocale>
#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace brimora;

TEST(IniFile, ReadingIsForgiving) {
    IniFile ini;
    // Mixes line endings, letter case and blanks around a key and its value. Width stands in two
    // sections with different values, so a lookup that ignored the section would show.
    ini.Parse("\xEF\xBB\xBF; comment\n[form]\r\n  width = 1024  \r\n\r\nHEIGHT=700\n[Other]\nWidth=5\n");
    EXPECT_EQ(ini.ReadString("Form", "Width", "800"), "1024");
    EXPECT_EQ(ini.ReadString("FORM", "height", "600"), "700");
    EXPECT_EQ(ini.ReadString("Form", "Top", "0"), "0");
    EXPECT_EQ(ini.ReadString("Missing", "Width", "d"), "d");
    EXPECT_EQ(ini.ReadString("Other", "width", "d"), "5");
}

TEST(IniFile, WriteKeepsForeignLinesAndBom) {
    IniFile ini;
    ini.Parse("\xEF\xBB\xBF; top comment\n[Form]\nWidth=1\n; keep me\nforeign=x\n\n\n[Foreign]\na=b\n");
    ini.WriteString("Form", "Width", "900");
    ini.WriteString("Form", "Height", "700");
    ini.WriteString("Settings", "UseDg", "0");
    // Every line ends in CRLF and one blank line stands before each section, however many the
    // input had. A new key goes to the end of its section, here after foreign=x, and a new section
    // to the end of the file.
    EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF; top comment\r\n"
                               "\r\n"
                               "[Form]\r\nWidth=900\r\n; keep me\r\nforeign=x\r\nHeight=700\r\n"
                               "\r\n"
                               "[Foreign]\r\na=b\r\n"
                               "\r\n"
                               "[Settings]\r\nUseDg=0\r\n");
}

TEST(IniFile, MarkBehindLeadingBlanksStaysTheMark) {
    IniFile ini;
    // The length is given because the text begins with NUL bytes, where construction from a plain
    // C string would stop. The NULs and the blank are dropped on output and the mark comes first
    // again.
    ini.Parse(std::string("\0\0 \xEF\xBB\xBF[Settings]\r\nOutputPath=a\r\n", 33));
    ini.WriteString("Settings", "OutputPath", "b");
    EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF[Settings]\r\nOutputPath=b\r\n");
}

TEST(IniFile, RoundTripThroughAFile) {
    ScratchDirectory dir;
    const std::string path = dir.File("Settings.ini");
    IniFile missing;
    // A file that is not there loads as an empty one.
    missing.Load(path);
    EXPECT_EQ(missing.Serialize(), "");
    // The quotes protect the outer blanks, which parsing would otherwise trim from the value.
    missing.WriteString("Form", "SettingsCaption", QuotedIni(" >> "));
    missing.WriteString("Settings", "OutputPath", QuotedIni(""));
    ASSERT_EQ(missing.Save(path), "");
    EXPECT_EQ(ReadFile(path), "[Form]\r\nSettingsCaption=\" >> \"\r\n\r\n[Settings]\r\nOutputPath=\"\"\r\n");

    IniFile again;
    again.Load(path);
    EXPECT_EQ(StripQuotes(again.ReadString("Form", "SettingsCaption", "")), " >> ");
    // The default "x" tells a stored empty value from a missing key: only the stored one gives ""
    // here.
    EXPECT_EQ(StripQuotes(again.ReadString("Settings", "OutputPath", "x")), "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 1) << "no temporary file left";
}

// The file size limit makes the write of the new content stop part-way, as a full disk would.
TEST(IniFile, FailedSaveLeavesThePreviousFile) {
    ScratchDirectory dir;
    const std::string path = dir.File("Settings.ini");
    WriteFile(path, "[Form]\r\nWidth=1\r\n");
    IniFile ini;
    ini.Load(path);
    // Makes the new content longer than the 1024 bytes allowed below, so the save cannot finish.
    ini.WriteString("Form", "Caption", std::string(4096, 'x'));
    std::string error;
    {
        FileSizeLimit limit(1024);
        BRIMORA_SKIP_WITHOUT_LIMIT(limit);
        error = ini.Save(path);
    }
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadFile(path), "[Form]\r\nWidth=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 1) << "no temporary file left";
}

// A Settings.ini that is a link, as an administrator may make one to share or keep it elsewhere:
// the link stays a link and its target gets the content; a hard-linked file keeps its inode, so
// every name of it shows the new content.
TEST(IniFile, SaveWritesThroughLinks) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need a privilege on Windows";
#else
    ScratchDirectory dir;
    std::filesystem::create_directories(dir.File("shared"));
    const std::string target = dir.File("shared/Settings.ini");
    WriteFile(target, "[Form]\r\nWidth=1\r\n");
    const std::string link = dir.File("Settings.ini");
    // The link's text is relative, so it has to be resolved from the folder of the link and not
    // from the working directory.
    std::filesystem::create_symlink("shared/Settings.ini", link);
    IniFile ini;
    ini.Load(link);
    ini.WriteString("Form", "Width", "2");
    ASSERT_EQ(ini.Save(link), "");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(target), "[Form]\r\nWidth=2\r\n");

    const std::string other = dir.File("other.ini");
    // Replacing the file by renaming a new one over it would give this name a new inode and leave
    // the target with the old content. The inode and the link count of 2 below rule that out.
    std::filesystem::create_hard_link(target, other);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    ini.WriteString("Form", "Width", "3");
    ASSERT_EQ(ini.Save(other), "");
    struct stat after {};
    ASSERT_EQ(::stat(other.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);
    EXPECT_EQ(ReadFile(target), "[Form]\r\nWidth=3\r\n");
    EXPECT_EQ(ReadFile(link), ReadFile(other));

    // A link whose target is not there yet: the target is made.
    const std::string dangling = dir.File("dangling.ini");
    std::filesystem::create_symlink("shared/new.ini", dangling);
    ASSERT_EQ(ini.Save(dangling), "");
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(ReadFile(dir.File("shared/new.ini")), "[Form]\r\nWidth=3\r\n");
#endif
}

TEST(IniFile, SaveIntoMissingDirectoryReportsTheReason) {
    ScratchDirectory dir;
    IniFile ini;
    ini.WriteString("Form", "Width", "2");
    EXPECT_NE(ini.Save(dir.File("missing/Settings.ini")).find("No such file"), std::string::npos);
}

TEST(IniValues, QuoteRule) {
    // Only a matching pair at both ends is removed: a lone quote and a mixed pair stay as they
    // are, and blanks inside the quotes are kept.
    const std::pair<const char *, const char *> cases[] = {
        {"\"abc\"", "abc"},   {"'abc'", "abc"}, {"\"\"", ""}, {"\"", "\""},
        {"\"abc'", "\"abc'"}, {"abc", "abc"},   {"'1'", "1"}, {"\" a \"", " a "},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(StripQuotes(in), out) << in;
}

TEST(IniValues, Integers) {
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF reads as -1, while decimal has to fit the
    // signed range, so 2147483648 fails by one. Leading zeros do not count towards the size,
    // blanks around the number are accepted, and blanks within it, a second sign or a prefix
    // without digits are not.
    const std::tuple<const char *, bool, int32_t> cases[] = {
        {"800", true, 800}, {"-5", true, -5},         {"+7", true, 7},   {"$10", true, 16},
        {"0x1F", true, 31}, {"$FFFFFFFF", true, -1},  {"abc", false, 0}, {"", false, 0},
        {"1.5", false, 0},  {"2147483648", false, 0}, {"0x", false, 0},  {"12 3", false, 0},
        {"000000000900", true, 900}, {"-00000000002147483648", true, INT32_MIN}, {"0000000000000", true, 0},
        {"00000000002147483648", false, 0}, {"+-5", false, 0}, {"--5", false, 0}, {" 42 ", true, 42},
    };
    for (const auto &[text, ok, value] : cases) {
        int32_t v = 0;
        std::string message;
        EXPECT_EQ(IniToInteger(text, v, message), ok) << text;
        if (ok)
            EXPECT_EQ(v, value) << text;
        else
            EXPECT_EQ(message, "\"" + std::string(text) + "\" is an invalid integer");
    }
}

TEST(IniValues, Booleans) {
    // Any complete decimal number counts, and is true unless its value is zero: "0.5" is true,
    // "0e5" is false. The words true and false match in any case. A lone ".", an exponent without
    // digits and "inf" are refused.
    const std::tuple<const char *, bool, bool> cases[] = {
        {"-1", true, true},     {"0", true, false},   {"1", true, true},     {"2", true, true},  {"TRUE", true, true},
        {"False", true, false}, {"true", true, true}, {"yes", false, false}, {"", false, false}, {"1x", false, false},
        {"0.0", true, false},   {"0.5", true, true},  {"-0", true, false},   {"1.", true, true}, {"1e3", true, true},
        {"0e5", true, false},   {"1,5", false, false}, {"0,0", false, false}, {".", false, false}, {"inf", false, false},
        {"1e", false, false},
    };
    // The decimal separator is "." whatever the locale says: the same answers under a German one.
    for (const char *locale : {"C", "de_DE.UTF-8", "de_DE"}) {
        // A null result means that the locale is not installed here, and its pass is left out.
        if (!std::setlocale(LC_ALL, locale))
            continue;
        for (const auto &[text, ok, value] : cases) {
            // Starts as the opposite of the expected value, so a conversion that reports success
            // without setting it fails the test.
            bool v = !value;
            std::string message;
            EXPECT_EQ(IniToBoolean(text, v, message), ok) << text << " under " << locale;
            if (ok)
                EXPECT_EQ(v, value) << text << " under " << locale;
            else
                EXPECT_EQ(message, "\"" + std::string(text) + "\" is not a valid boolean.");
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(BooleanToIni(true), "-1");
    EXPECT_EQ(BooleanToIni(false), "0");
}

TEST(IniValues, Clamp) {
    EXPECT_EQ(ClampToRange(200, 8, 99), 99);
    EXPECT_EQ(ClampToRange(3, 8, 99), 8);
    EXPECT_EQ(ClampToRange(50, 8, 99), 50);
}

TEST(SettingsReader, StopsAtTheFirstFailure) {
    IniFile ini;
    ini.Parse("[Form]\nWidth=abc\nHeight=700\n[Settings]\nShowDetails='1'\n");
    SettingsReader r(ini);
    bool details = false;
    EXPECT_TRUE(r.Boolean("Settings", "ShowDetails", "true", details));
    EXPECT_TRUE(details);
    int32_t width = 0, height = 0;
    EXPECT_FALSE(r.Integer("Form", "Width", "800", width));
    // Height=700 is valid, yet after the bad Width this read fails too, leaves its output alone
    // and keeps the first message. The value read before the failure stays set.
    EXPECT_FALSE(r.Integer("Form", "Height", "600", height));
    EXPECT_EQ(height, 0);
    EXPECT_EQ(r.Error(), "\"abc\" is an invalid integer");
}

namespace {

// The states a settings file can be found in, set up by the test's own user (perhaps root) and then
// met by an unprivileged one.
struct FileStateCase {
    const char *Name;
    // Called when the folder exists and the file does not yet.
    std::function<void(const std::string &dir, const std::string &file)> Prepare;
    const char *LoadError; // part of Load's reason; "" when it loads
    const char *Loaded;    // the Width read
    const char *SaveError; // part of Save's reason; "" when it saves
    const char *After;     // the file's content after the save, or "<gone>"
    mode_t ModeAfter;      // 0: not checked
};

// The two texts differ only in Width; the [Other] section shows whether a save kept what it did
// not change.
const char *const Previous = "[Form]\r\nWidth=1\r\n\r\n[Other]\r\nKeep=me\r\n";
const char *const Saved = "[Form]\r\nWidth=2\r\n\r\n[Other]\r\nKeep=me\r\n";

} // namespace

TEST(IniFile, LoadAndSaveOverEveryFileState) {
#ifdef _WIN32
    GTEST_SKIP() << "POSIX file modes and another user to run as";
#else
    const std::vector<FileStateCase> cases = {
        {"missing", [](auto &dir, auto &) { chmod(dir.c_str(), 0777); }, "", "800", "", "[Form]\r\nWidth=2\r\n", 0},
        {"unreadable file",
         [](auto &dir, auto &file) {
             WriteFile(file, Previous);
             // Writable but not readable: saving has to fail as well, because content built
             // without the old text would lose the [Other] section.
             chmod(file.c_str(), 0200);
             chmod(dir.c_str(), 0777);
         },
         "Permission denied", "800", "Permission denied", Previous, 0200},
        {"read-only file",
         [](auto &dir, auto &file) {
             WriteFile(file, Previous);
             // The folder would allow the file to be replaced, so this shows that the save
             // respects the mode of the file itself.
             chmod(file.c_str(), 0444);
             chmod(dir.c_str(), 0777);
         },
         "", "1", "Permission denied", Previous, 0444},
        {"read-only folder, writable file",
         [](auto &dir, auto &file) {
             WriteFile(file, Previous);
             chmod(file.c_str(), 0666);
             // No new file can be made in this folder, so the save has to succeed by writing into
             // the existing one.
             chmod(dir.c_str(), 0555);
         },
         "", "1", "", Saved, 0666},
        {"writable file keeps its mode",
         [](auto &dir, auto &file) {
             WriteFile(file, Previous);
             // An unusual mode, which a newly created replacement would not normally have.
             chmod(file.c_str(), 0646);
             chmod(dir.c_str(), 0777);
         },
         "", "1", "", Saved, 0646},
        {"folder gone", [](auto &dir, auto &) { std::filesystem::remove_all(dir); }, "", "800",
         "No such file or directory", "<gone>", 0},
        {"a folder where the file should be",
         [](auto &dir, auto &file) {
             std::filesystem::create_directory(file);
             chmod(dir.c_str(), 0777);
         },
         "not a regular file", "800", "not a regular file", "<gone>", 0},
    };
    for (const FileStateCase &c : cases) {
        ScratchDirectory scratch;
        const std::string dir = scratch.File("work");
        const std::string file = dir + "/Settings.ini";
        std::filesystem::create_directory(dir);
        c.Prepare(dir, file);
        // Root is not held back by file modes, so load and save run as another user. The outcome
        // comes back as one string, "load error|width|save error"; a missing file that saves well
        // gives "|800|".
        const std::optional<std::string> outcome = RunUnprivileged([&] {
            IniFile ini;
            const std::string loadError = ini.Load(file);
            const std::string width = ini.ReadString("Form", "Width", "800");
            ini.WriteString("Form", "Width", "2");
            return loadError + "|" + width + "|" + ini.Save(file);
        });
        if (!outcome)
            GTEST_SKIP() << "no unprivileged user to test file permissions with";
        const size_t first = outcome->find('|');
        const size_t second = outcome->find('|', first + 1);
        const std::string loadError = outcome->substr(0, first);
        // Takes everything after the second bar, so a bar within the save error does no harm.
        const std::string saveError = outcome->substr(second + 1);
        EXPECT_NE(loadError.find(c.LoadError), std::string::npos) << c.Name << ": " << *outcome;
        // An empty expected text is found in any string, so success needs this separate check that
        // no error came back.
        EXPECT_EQ(*c.LoadError == 0, loadError.empty()) << c.Name << ": " << *outcome;
        EXPECT_EQ(outcome->substr(first + 1, second - first - 1), c.Loaded) << c.Name;
        EXPECT_NE(saveError.find(c.SaveError), std::string::npos) << c.Name << ": " << saveError;
        EXPECT_EQ(*c.SaveError == 0, saveError.empty()) << c.Name << ": " << saveError;
        if (std::string(c.After) == "<gone>") {
            EXPECT_FALSE(std::filesystem::is_regular_file(file)) << c.Name;
        } else {
            struct stat st {};
            ASSERT_EQ(stat(file.c_str(), &st), 0) << c.Name;
            if (c.ModeAfter) {
                // The mask drops the file type bits and leaves the permissions. This has to come
                // before the chmod below, which opens the file for reading back.
                EXPECT_EQ(st.st_mode & 07777, c.ModeAfter) << c.Name;
            }
            chmod(file.c_str(), 0644);
            EXPECT_EQ(ReadFile(file), c.After) << c.Name;
        }
        std::error_code ec;
        // Gives the owner the folder back, so that it can be listed and emptied. The error code
        // keeps the case without a folder from throwing.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        if (std::filesystem::is_directory(dir))
            for (const auto &entry : std::filesystem::directory_iterator(dir)) {
                EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                    << c.Name << ": temporary file left";
            }
    }
#endif
}

// A pipe, a device or a huge file named like the settings file is not read (a pipe would hang the
// start-up), is reported, and is never written over.
TEST(IniFile, OnlyARegularFileOfSensibleSizeIsRead) {
#ifdef _WIN32
    GTEST_SKIP() << "FIFOs and /dev/zero are POSIX";
#else
    ScratchDirectory dir;
    const std::string fifo = dir.File("fifo.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const std::string huge = dir.File("huge.ini");
    // The filler alone reaches the limit and the two lines before it add 17 bytes. Width=1 stands
    // at the very start, so reading the default below proves that no part of the file was used.
    WriteFile(huge, "[Form]\r\nWidth=1\r\n" + std::string(size_t(IniFile::MaxFileBytes), ';'));
    const std::pair<std::string, const char *> cases[] = {
        {fifo, "not a regular file"},
        {"/dev/zero", "not a regular file"},
        {huge, "larger than 1 MiB"},
    };
    for (const auto &[path, reason] : cases) {
        IniFile ini;
        EXPECT_EQ(ini.Load(path), reason) << path;
        EXPECT_EQ(ini.ReadString("Form", "Width", "800"), "800") << path;
        ini.WriteString("Form", "Width", "2");
        // The save looks at the file on disk again and refuses with the same reason as the load.
        EXPECT_EQ(ini.Save(path), reason) << path;
    }
    struct stat st {};
    ASSERT_EQ(stat(fifo.c_str(), &st), 0);
    // Still a pipe, so the save did not put a regular file in its place.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(ReadFile(huge).size(), size_t(IniFile::MaxFileBytes) + 17) << "left as it was";
#endif
}
