#include "core/Languages.h"
#include "core/ConsoleSettings.h"
#include "core/IniFile.h"
#include "core/PlantSettings.h"

#include <gtest/gtest.h>

using namespace brimora;

TEST(Languages, TheLanguageOfANameOrLocale) {
    const struct {
        const char *Name;
        const char *Language; // "": none of ours
    } cases[] = {
        {"de", "de"},         {"de_AT", "de"}, {"fr-CH", "fr"}, {"it_IT.UTF-8", "it"},
        {"es_ES@euro", "es"}, {"DE", "de"},    {"en", "en"},    {"en-US", "en"},
        {"nl", ""},           {"C", ""},       {"POSIX", ""},   {"", ""},
        {"deu", ""},          {"d", ""},       {"pt_BR", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(OurLanguage(c.Name), c.Language) << c.Name;
}

// The command line over the setting over the desktop; English when none names one of ours.
TEST(Languages, TheChoiceOfLanguage) {
    const struct {
        std::optional<std::string> CommandLine;
        std::string Setting;
        std::vector<std::string> Desktop;
        const char *Chosen;
    } cases[] = {
        {std::nullopt, "", {}, "en"},
        {std::nullopt, "", {"C"}, "en"},
        {std::nullopt, "", {"de-DE", "en-US"}, "de"},
        {std::nullopt, "", {"nl-NL", "fr-BE"}, "fr"}, // the first of the desktop's that is ours
        {std::nullopt, "", {"en-GB", "de-DE"}, "en"}, // English chosen on the desktop stays
        {std::nullopt, "it", {"de-DE"}, "it"},        // the setting over the desktop
        {std::nullopt, "xx", {"es-ES"}, "es"},        // a setting that names none: the desktop
        {std::string("en"), "it", {"de-DE"}, "en"},   // the command line over both
        {std::string("fr_FR"), "", {}, "fr"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChooseLanguage(c.CommandLine, c.Setting, c.Desktop), c.Chosen)
            << (c.CommandLine ? *c.CommandLine : "-") << " " << c.Setting;
}

TEST(Languages, TheOptionOnEveryWindowsCommandLine) {
    EXPECT_EQ(CheckWindowArguments({"--language", "de"}), "");
    EXPECT_EQ(CheckWindowArguments({"--home-folder", "--language", "fr_FR"}), "");
    EXPECT_EQ(CheckWindowArguments({"--language", "nl"}),
              "the language \"nl\" is not one of the program's (en, de, es, fr, it)");
    EXPECT_EQ(CheckWindowArguments({"--language"}), "the option --language needs a value");
    EXPECT_EQ(LanguageArgument({"-style", "fusion", "--language", "it"}), std::optional<std::string>("it"));
    EXPECT_EQ(LanguageArgument({"--home-folder"}), std::nullopt);

    PlantArguments plant;
    EXPECT_EQ(ParsePlantArguments({"--plant", "--mqtt", "mqtt://b", "--language", "es"}, plant), "");
    EXPECT_EQ(plant.Language, "es");
    EXPECT_NE(ParsePlantArguments({"--plant", "--mqtt", "mqtt://b", "--language", "xx"}, plant), "");
}

// The key comes at the end of [Settings] and only when it was chosen: a file that never chose a
// language is written as before.
TEST(Languages, TheSettingIsWrittenOnlyWhenChosen) {
    ConsoleSettings s;
    IniFile without;
    WriteConsoleSettings(without, s);
    EXPECT_EQ(without.Serialize().find("Language"), std::string::npos);

    s.Language = "de";
    IniFile with;
    WriteConsoleSettings(with, s);
    const std::string text = with.Serialize();
    EXPECT_NE(text.find("Reconnect=0\r\nLanguage=de\r\n"), std::string::npos) << text;

    ConsoleSettings read;
    SettingsReader reader(with);
    ASSERT_TRUE(ReadConsoleSettings(reader, read));
    EXPECT_EQ(read.Language, "de");
}

// "Also save every N seconds" comes after every other key of [Settings], only once chosen; the
// window is off without it, the headless logger at its own default.
TEST(Languages, TheSaveBoundIsWrittenOnlyWhenChosen) {
    ConsoleSettings s;
    s.Language = "de";
    IniFile without;
    WriteConsoleSettings(without, s);
    EXPECT_EQ(without.Serialize().find("SaveEverySeconds"), std::string::npos);
    HeadlessArguments arguments;
    HeadlessSettings headless;
    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "p"}, arguments), "");
    ASSERT_EQ(ResolveHeadlessSettings(arguments, without, headless), "");
    EXPECT_EQ(headless.SaveEverySeconds, ConsoleSettings::HeadlessSaveEverySeconds);

    s.SaveEverySeconds = 30;
    IniFile with;
    WriteConsoleSettings(with, s);
    EXPECT_NE(with.Serialize().find("Language=de\r\nSaveEverySeconds=30\r\n"), std::string::npos)
        << with.Serialize();
    ConsoleSettings read;
    SettingsReader reader(with);
    ASSERT_TRUE(ReadConsoleSettings(reader, read));
    EXPECT_EQ(read.SaveEverySeconds, 30);
    ASSERT_EQ(ResolveHeadlessSettings(arguments, with, headless), "");
    EXPECT_EQ(headless.SaveEverySeconds, 30);
    // The option over the file; 0 turns it off; a file set back to 0 keeps its key.
    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "p", "--save-every", "0"}, arguments), "");
    ASSERT_EQ(ResolveHeadlessSettings(arguments, with, headless), "");
    EXPECT_EQ(headless.SaveEverySeconds, 0);
    EXPECT_NE(ParseHeadlessArguments({"--headless", "--port", "p", "--save-every", "3601"}, arguments), "");
    EXPECT_NE(ParseHeadlessArguments({"--headless", "--port", "p", "--save-every", "-1"}, arguments), "");
    s.SaveEverySeconds = 0;
    WriteConsoleSettings(with, s);
    EXPECT_NE(with.Serialize().find("SaveEverySeconds=0\r\n"), std::string::npos);
}
