#include "core/PlantSettings.h"
#include "core/ProgramOptions.h"
#include "tests/core/TestFiles.h"

#include <gtest/gtest.h>

#include <functional>

namespace brimora {
namespace {

// Every option of a program's table, as its users write it: `--x v` and `--x=v` taken, a
// missing value and a value given to a flag refused with the same words in every program.
TEST(Options, EveryOptionOfEveryTableReadsBothWays) {
    struct Program {
        const char *Switch; // what makes the program this one; nullptr: the window
        const OptionTable &Table;
        std::vector<std::string> Needed; // what the program cannot do without
        std::function<std::string(const std::vector<std::string> &)> Parse;
        const char *Unknown = "unknown option \"--frobnicate\"";
        bool TakesFiles = false; // a stray argument is one of its files
    };
    const Program programs[] = {
        {"--headless", HeadlessOptions(), {},
         [](const std::vector<std::string> &a) {
             HeadlessArguments out;
             return ParseHeadlessArguments(a, out);
         }},
        {"--plant", PlantOptions(), {"--mqtt", "mqtt://broker.plant"},
         [](const std::vector<std::string> &a) {
             PlantArguments out;
             return ParsePlantArguments(a, out);
         }},
        {nullptr, WindowOptions(), {}, CheckWindowArguments},
        // The arguments after --fills, the logs among them.
        {nullptr, FillsOptions(), {"old-gr.csv"},
         [](const std::vector<std::string> &a) {
             FillsArguments out;
             return ParseFillsArguments(a, out);
         },
         "unknown option \"--frobnicate\" (a log whose name starts with - goes after --)", true},
    };
    for (const Program &p : programs) {
        for (const Option &o : p.Table) {
            const std::string name = o.Name;
            std::vector<std::string> base;
            if (p.Switch)
                base.push_back(p.Switch);
            if (!(p.Needed.size() && p.Needed[0] == name))
                base.insert(base.end(), p.Needed.begin(), p.Needed.end());
            auto with = [&](std::vector<std::string> more) {
                std::vector<std::string> all = base;
                all.insert(all.end(), more.begin(), more.end());
                return p.Parse(all);
            };
            if (o.Value) {
                EXPECT_EQ(with({name, o.Sample}), "") << p.Switch << " " << name;
                EXPECT_EQ(with({name + "=" + o.Sample}), "") << p.Switch << " " << name;
                if (!(p.Needed.size() && p.Needed[0] == name)) { // without it the program says so first
                    EXPECT_EQ(with({name}), "the option " + name + " needs a value") << p.Switch;
                }
            } else {
                EXPECT_EQ(with({name}), "") << p.Switch << " " << name;
                EXPECT_EQ(with({name + "=1"}), "the option " + name + " takes no value") << p.Switch;
            }
            if (o.Alias) {
                EXPECT_EQ(with({o.Alias}), "") << p.Switch << " " << o.Alias;
            }
        }
        std::vector<std::string> base;
        if (p.Switch)
            base.push_back(p.Switch);
        base.insert(base.end(), p.Needed.begin(), p.Needed.end());
        auto with = [&](const std::string &more) {
            std::vector<std::string> all = base;
            all.push_back(more);
            return p.Parse(all);
        };
        EXPECT_EQ(with("--frobnicate"), p.Unknown);
        EXPECT_EQ(with("stray"), p.TakesFiles ? "" : "unexpected argument \"stray\"");
    }
    // After "--" every argument is a log, whatever its name; "-" is one too.
    FillsArguments fills;
    EXPECT_EQ(ParseFillsArguments({"a.csv", "--pdf=r.pdf", "--", "--pdf", "-b.csv"}, fills), "");
    EXPECT_EQ(fills.Logs, (std::vector<std::string>{"a.csv", "--pdf", "-b.csv"}));
    EXPECT_EQ(fills.Pdf, "r.pdf");
    EXPECT_EQ(ParseFillsArguments({"-"}, fills), "");
    EXPECT_EQ(ParseFillsArguments({"--pdf", "r.pdf"}, fills), "no log file given");
    // The plant view takes no empty value; the logger takes one where it means "none" (an article).
    PlantArguments plant;
    EXPECT_EQ(ParsePlantArguments({"--plant", "--mqtt", "mqtt://b", "--plant-db", ""}, plant),
              "the option --plant-db needs a value");
    HeadlessArguments headless;
    EXPECT_EQ(ParseHeadlessArguments({"--headless", "--article="}, headless), "");
    EXPECT_EQ(headless.Article, std::optional<std::string>(""));
}

// What each program's --help lists is what it takes, and the manual and the README name each.
TEST(Options, TheUsageTheManualAndTheReadmeListEveryOption) {
    const std::string manual = ReadFile(std::string(BRIMORA_TEST_DATA) + "/../../packaging/man/brimora-datalogger.1");
    const std::string readme = ReadFile(std::string(BRIMORA_TEST_DATA) + "/../../README.md");
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(readme.empty());
    const std::pair<const OptionTable &, std::string> programs[] = {
        {HeadlessOptions(), HeadlessUsage("brimora-datalogger")},
        {PlantOptions(), PlantUsage("brimora-datalogger")},
        {WindowOptions(), DataloggerUsage("brimora-datalogger")},
        {WindowOptions(), DataloggerUsage("brimora-datalogger-window", {}, false)},
    };
    for (const auto &[table, usage] : programs) {
        size_t listed = 0;
        for (const Option &o : table) {
            const std::string name = o.Name;
            if (!o.Usage) {
                EXPECT_EQ(usage.find("  " + name + " "), std::string::npos) << name;
                continue;
            }
            ++listed;
            EXPECT_NE(usage.find("  " + name + (o.Value ? " " + std::string(o.Value) : std::string())),
                      std::string::npos)
                << name << "\n" << usage;
            std::string troff;
            for (const char c : name)
                troff += c == '-' ? std::string("\\-") : std::string(1, c);
            EXPECT_NE(manual.find(troff), std::string::npos) << name << " is not in the manual";
            EXPECT_NE(readme.find(name), std::string::npos) << name << " is not in the README";
        }
        // Nothing listed that the table does not take.
        size_t entries = 0;
        for (size_t at = usage.find("\n  --"); at != std::string::npos; at = usage.find("\n  --", at + 1))
            ++entries;
        EXPECT_EQ(entries, listed) << usage;
    }
    // The launcher's modes, each with its line; the window program has those it runs itself.
    const std::string launcher = DataloggerUsage("brimora-datalogger"),
                      window = DataloggerUsage("brimora-datalogger-window", {}, false);
    for (const Option &mode : DataloggerModes()) {
        EXPECT_NE(launcher.find(std::string("brimora-datalogger ") + mode.Name + " " + mode.Value), std::string::npos)
            << mode.Name;
        EXPECT_EQ(window.find(std::string(" ") + mode.Name + " ") == std::string::npos, mode.LauncherOnly) << mode.Name;
    }
    EXPECT_NE(launcher.find("--fills LOG.csv [LOG2.csv ...] [--pdf REPORT.pdf]"), std::string::npos) << launcher;
    // The options of --fills, in its line and in both documents.
    for (const Option &o : FillsOptions()) {
        const std::string name = o.Name;
        EXPECT_NE(launcher.find("[" + name), std::string::npos) << name << "\n" << launcher;
        std::string troff;
        for (const char c : name)
            troff += c == '-' ? std::string("\\-") : std::string(1, c);
        EXPECT_NE(manual.find(troff), std::string::npos) << name << " is not in the manual";
        EXPECT_NE(readme.find(name), std::string::npos) << name << " is not in the README";
    }
}

} // namespace
} // namespace brimora
