#include "IniFile.h"
#include "FileSizeLimit.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace brimora;

TEST(IniFile, ReadingIsForgiving) {
    IniFile ini;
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
    ini.Parse(std::string("\0\0 \xEF\xBB\xBF[Settings]\r\nOutputPath=a\r\n", 33));
    ini.WriteString("Settings", "OutputPath", "b");
    EXPECT_EQ(ini.Serialize(), "\xEF\xBB\xBF[Settings]\r\nOutputPath=b\r\n");
}

TEST(IniFile, RoundTripThroughAFile) {
    ScratchDirectory dir;
    const std::string path = dir.File("Settings.ini");
    IniFile missing;
    missing.Load(path);
    EXPECT_EQ(missing.Serialize(), "");
    missing.WriteString("Form", "SettingsCaption", QuotedIni(" >> "));
    missing.WriteString("Settings", "OutputPath", QuotedIni(""));
    ASSERT_EQ(missing.Save(path), "");
    EXPECT_EQ(ReadFile(path), "[Form]\r\nSettingsCaption=\" >> \"\r\n\r\n[Settings]\r\nOutputPath=\"\"\r\n");

    IniFile again;
    again.Load(path);
    EXPECT_EQ(StripQuotes(again.ReadString("Form", "SettingsCaption", "")), " >> ");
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
    ini.WriteString("Form", "Caption", std::string(4096, 'x'));
    std::string error;
    {
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.Active);
        error = ini.Save(path);
    }
    EXPECT_NE(error, "");
    EXPECT_EQ(ReadFile(path), "[Form]\r\nWidth=1\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Dir()), {}), 1) << "no temporary file left";
}

TEST(IniFile, SaveIntoMissingDirectoryReportsTheReason) {
    ScratchDirectory dir;
    IniFile ini;
    ini.WriteString("Form", "Width", "2");
    EXPECT_NE(ini.Save(dir.File("missing/Settings.ini")).find("No such file"), std::string::npos);
}

TEST(IniValues, QuoteRule) {
    const std::pair<const char *, const char *> cases[] = {
        {"\"abc\"", "abc"},   {"'abc'", "abc"}, {"\"\"", ""}, {"\"", "\""},
        {"\"abc'", "\"abc'"}, {"abc", "abc"},   {"'1'", "1"}, {"\" a \"", " a "},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(StripQuotes(in), out) << in;
}

TEST(IniValues, Integers) {
    const std::tuple<const char *, bool, int32_t> cases[] = {
        {"800", true, 800}, {"-5", true, -5},         {"+7", true, 7},   {"$10", true, 16},
        {"0x1F", true, 31}, {"$FFFFFFFF", true, -1},  {"abc", false, 0}, {"", false, 0},
        {"1.5", false, 0},  {"2147483648", false, 0}, {"0x", false, 0},  {"12 3", false, 0},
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
    const std::tuple<const char *, bool, bool> cases[] = {
        {"-1", true, true},     {"0", true, false},   {"1", true, true},     {"2", true, true},  {"TRUE", true, true},
        {"False", true, false}, {"true", true, true}, {"yes", false, false}, {"", false, false}, {"1x", false, false},
    };
    for (const auto &[text, ok, value] : cases) {
        bool v = !value;
        std::string message;
        EXPECT_EQ(IniToBoolean(text, v, message), ok) << text;
        if (ok)
            EXPECT_EQ(v, value) << text;
        else
            EXPECT_EQ(message, "\"" + std::string(text) + "\" is not a valid boolean.");
    }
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
    EXPECT_FALSE(r.Integer("Form", "Height", "600", height));
    EXPECT_EQ(height, 0);
    EXPECT_EQ(r.Error(), "\"abc\" is an invalid integer");
}
