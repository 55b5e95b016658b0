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
        const char *Switch;
        const OptionTable &Table;
        std::vector<std::string> Needed; // what the program cannot do without
        std::function<std::string(const std::vector<std::string> &)> Parse;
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
    };
    for (const Program &p : programs) {
        for (const Option &o : p.Table) {
            const std::string name = o.Name;
            std::vector<std::string> base{p.Switch};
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
        EXPECT_EQ(p.Parse({p.Switch, "--frobnicate"}), "unknown option \"--frobnicate\"");
        EXPECT_EQ(p.Parse({p.Switch, "stray"}), "unexpected argument \"stray\"");
    }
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
}

} // namespace
} // namespace brimora
