#include "tests/support/FileSizeLimit.h"
#include "core/FillsFile.h"
#include "core/IniFile.h"
#include "core/MessageJournal.h"

#include "core/PlantMessages.h"
#include "core/PlantSettings.h"
#include "tests/core/TestFiles.h"
#include <filesystem>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace brimora;

TEST(PlantMessagesTest, FrameJsonCarriesTheSequenceTimeAndEveryField) {
    DeviceStatus s;
    ASSERT_TRUE(DecodeFrame("#7,1200,200,1000,2,1,0,1,0,0,1,1,3,45,2,900,11,12,13,14,-500$", s));
    const std::string json = FrameJson(42, "2026-12-16-10-00-00", "2026-12-16T10:00:00.250+01:00", "gr", s);
    EXPECT_EQ(json, "{\"seq\":42,\"connection\":\"2026-12-16-10-00-00\",\"time\":\"2026-12-16T10:00:00.250+01:00\","
                    "\"units\":\"gr\",\"ContainerNumber\":7,\"Weight\":1200,\"Tare\":200,\"WeightLimit\":1000,"
                    "\"FillStatus\":2,\"ManualFill\":true,\"Weighing\":false,\"AutoFill\":true,"
                    "\"AutoFillAborted\":false,\"SelfCheck\":0,\"RunState\":1,\"MenuIndex\":1,\"MenuStep\":3,"
                    "\"Duration\":45,\"MemoryNumber\":2,\"SavedLimit\":900,\"RawUnloaded1\":11,\"RawUnloaded2\":12,"
                    "\"RawLoaded1\":13,\"RawLoaded2\":14,\"CalibrationWeight\":-500}");
}

TEST(PlantMessagesTest, FillJsonHasTheColumnsOfTheFillsFile) {
    FillRecord f;
    f.EndTime = "2026/12/16 10:00:05.000";
    f.Container = 3;
    f.Automatic = true;
    f.Target = 500;
    f.Duration = 40;
    f.NetAtStop = 495;
    f.FinalNet = 503;
    f.EndIsoTime = "2026-12-16T10:00:05.000+01:00";
    f.Batch = "L-17 \"night\"";
    f.Article = "Oil, 500 ml";
    EXPECT_EQ(FillJson(7, f, "2026-12-16-10-00-00", "dg"),
              "{\"seq\":7,\"connection\":\"2026-12-16-10-00-00\",\"time\":\"2026-12-16T10:00:05.000+01:00\","
              "\"units\":\"dg\",\"EndTime\":\"2026/12/16 10:00:05.000\","
              "\"Container\":3,\"Kind\":\"Automatic\",\"Target\":500,\"Duration\":40,\"NetAtStop\":495,"
              "\"FinalNet\":503,\"Deviation\":3,\"Aborted\":false,\"Interrupted\":false,"
              "\"Batch\":\"L-17 \\\"night\\\"\",\"Article\":\"Oil, 500 ml\"}");
    EXPECT_EQ(FillsRowLine(f),
              "2026/12/16 10:00:05.000,3,Automatic,500,40,495,503,3,false,false,\"L-17 \"\"night\"\"\","
              "\"Oil, 500 ml\"\r\n");
}

TEST(PlantMessagesTest, TextsAreEscapedAndTimesCarryTheirOffset) {
    EXPECT_EQ(JsonString("a\"b\\c\r\n\x01\x7f\xc3\xa9"), "\"a\\\"b\\\\c\\u000d\\u000a\\u0001\\u007f\xc3\xa9\"");
    // JSON is UTF-8: what is not (a Latin-1 name, a cut sequence) reaches the broker as U+FFFD.
    const struct {
        const char *Text, *Json;
    } encodings[] = {
        {"Lot \xe9t\xe9", "\"Lot \xef\xbf\xbdt\xef\xbf\xbd\""},
        {"\xf0\x9f\x98\x80", "\"\xf0\x9f\x98\x80\""},
        {"\xf0\x9f\x98", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""},
        {"\xc0\xaf", "\"\xef\xbf\xbd\xef\xbf\xbd\""},      // overlong '/'
        {"\xed\xa0\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""}, // a surrogate
        {"\xf4\x90\x80\x80", "\"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\""}, // beyond U+10FFFF
    };
    for (const auto &e : encodings)
        EXPECT_EQ(JsonString(e.Text), e.Json) << e.Text;
    const LocalTime t{2026, 3, 29, 2, 59, 59, 7};
    EXPECT_EQ(IsoTime(t, 3600), "2026-03-29T02:59:59.007+01:00");
    EXPECT_EQ(IsoTime(t, -(3 * 3600 + 1800)), "2026-03-29T02:59:59.007-03:30");
    EXPECT_EQ(IsoTime(t, 0), "2026-03-29T02:59:59.007+00:00");
    EXPECT_EQ(PlantTopic("line-3", "fill"), "brimora/line-3/fill");
}

TEST(PlantMessagesTest, MachineIdsCannotReshapeTopics) {
    for (const char *good :
         {"m1", "Line_3.filler-2", "A", "0123456789012345678901234567890123456789012345678901234567890123"})
        EXPECT_TRUE(IsValidMachineId(good)) << good;
    for (const char *bad : {"", "a/b", "+", "#", "line 3", "caf\xc3\xa9", "a\nb",
                            "01234567890123456789012345678901234567890123456789012345678901234"})
        EXPECT_FALSE(IsValidMachineId(bad)) << bad;
}

TEST(PlantSettingsTest, BrokerAddresses) {
    struct Case {
        const char *Url;
        const char *Address; // "" when refused
    };
    const Case cases[] = {
        {"mqtt://broker.plant", "tcp://broker.plant:1883"},
        {"mqtt://10.0.0.5:1884/", "tcp://10.0.0.5:1884"},
        {"tcp://localhost:1883", "tcp://localhost:1883"},
        {"mqtts://broker.plant", "ssl://broker.plant:8883"},
        {"ssl://broker.plant:443", "ssl://broker.plant:443"},
        {"http://broker.plant", ""},
        {"broker.plant:1883", ""},
        {"mqtt://", ""},
        {"mqtt://host:0", ""},
        {"mqtt://host:65536", ""},
        {"mqtt://host:+80", ""},
        {"mqtt://host:port", ""},
        {"mqtt://host/path", ""},
        {"mqtt://user:secret@host", ""},
    };
    for (const Case &c : cases) {
        std::string error;
        EXPECT_EQ(BrokerAddress(c.Url, error), c.Address) << c.Url;
        EXPECT_EQ(error.empty(), *c.Address != 0) << c.Url << ": " << error;
    }
    std::string error;
    BrokerAddress("mqtt://user:secret@host", error);
    EXPECT_EQ(error.find("secret"), std::string::npos) << "the password is not repeated in the message";
}

TEST(PlantSettingsTest, PasswordFromTheEnvironmentOrAFile) {
    ScratchDirectory dir;
    WriteFile(dir.File("pw"), "s3cret\r\nsecond line\r\n");
    std::string error;
    EXPECT_EQ(ReadMqttPassword("from-env", dir.File("pw"), error), "from-env");
    EXPECT_EQ(ReadMqttPassword(nullptr, dir.File("pw"), error), "s3cret");
    EXPECT_EQ(ReadMqttPassword(nullptr, "", error), "");
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(ReadMqttPassword(nullptr, dir.File("missing"), error), "");
    EXPECT_NE(error.find("missing"), std::string::npos);
}

TEST(PlantSettingsTest, CommandLines) {
    struct Case {
        std::vector<std::string> Arguments;
        const char *Error; // a part of the message; "" when accepted
    };
    const Case cases[] = {
        {{"--headless", "--port", "/dev/ttyUSB0"}, ""},
        {{"--headless", "--port=/dev/ttyUSB0", "--autosave=10", "--units", "dg", "--reconnect"}, ""},
        {{"--headless", "--port", "p", "--mqtt", "mqtt://h", "--machine", "m1", "--mqtt-queue", "50"}, ""},
        {{"--headless", "--frobnicate"}, "unknown option \"--frobnicate\""},
        {{"--headless", "--port"}, "--port needs a value"},
        {{"--headless", "--port", ""}, "--port needs a port name"},
        {{"--headless", "--autosave", "0"}, "--autosave takes"},
        {{"--headless", "--autosave", "10000"}, "--autosave takes"},
        {{"--headless", "--autosave", "x"}, "--autosave takes"},
        {{"--headless", "--units", "kg"}, "--units takes gr or dg"},
        {{"--headless", "--mqtt-queue", "-1"}, "--mqtt-queue takes"},
        {{"--headless", "--reconnect=yes"}, "takes no value"},
    };
    for (const Case &c : cases) {
        HeadlessArguments a;
        const std::string error = ParseHeadlessArguments(c.Arguments, a);
        if (*c.Error == 0)
            EXPECT_EQ(error, "") << c.Arguments[1];
        else
            EXPECT_NE(error.find(c.Error), std::string::npos) << error;
    }
}

TEST(PlantSettingsTest, CommandLineOverSettingsFileOverDefaults) {
    IniFile empty;
    HeadlessArguments a;
    HeadlessSettings s;
    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "ttyUSB0"}, a), "");
    ASSERT_EQ(ResolveHeadlessSettings(a, empty, s), "");
    EXPECT_EQ(s.Port, "ttyUSB0");
    EXPECT_EQ(s.Output, ".");
    EXPECT_EQ(s.Autosave, 1);
    EXPECT_EQ(s.Units, "gr");
    EXPECT_TRUE(s.Logging);
    EXPECT_FALSE(s.Reconnect);
    EXPECT_FALSE(s.Mqtt.Enabled);
    EXPECT_EQ(s.MqttStore, "." + Separator + ".mqtt-queue");
    EXPECT_EQ(s.Rules.Kind, InspectionKind::NonDestructive);
    EXPECT_FALSE(s.Rules.Density);
    // The article's rules as --fills takes them; a wrong one is refused as there.
    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "ttyUSB0", "--test", "destructive", "--density=1.2",
                                      "--scale-interval", "0.5", "--rulebook", "uk"},
                                     a),
              "");
    ASSERT_EQ(ResolveHeadlessSettings(a, empty, s), "");
    EXPECT_EQ(s.Rules.Book, Rulebook::Uk);
    EXPECT_EQ(s.Rules.Kind, InspectionKind::Destructive);
    EXPECT_EQ(s.Rules.Density, 1.2);
    EXPECT_EQ(s.Rules.ScaleInterval, 0.5);
    IniFile article;
    article.Parse("[Article]\nInspection=destructive\nDensity=1.1\n");
    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "ttyUSB0"}, a), "");
    ASSERT_EQ(ResolveHeadlessSettings(a, article, s), "");
    EXPECT_EQ(s.Rules.Kind, InspectionKind::Destructive) << "the window's choice, from the settings file";
    EXPECT_EQ(s.Rules.Density, 1.1);
    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "ttyUSB0", "--rulebook", "eu"}, a), "");
    ASSERT_EQ(ResolveHeadlessSettings(a, article, s), "");
    EXPECT_EQ(s.Rules.Kind, InspectionKind::NonDestructive) << "the command line's rules, whole";
    EXPECT_FALSE(s.Rules.Density);
    EXPECT_EQ(ParseHeadlessArguments({"--headless", "--density", "7"}, a),
              "--density takes a number from 0.5 to 2.5, not \"7\"");

    IniFile ini;
    ini.Parse("[Settings]\nInterfacePort=/dev/ttyS1\nOutputPath=\"/var/lib/brimora\"\nSaveEveryXMs=0100\n"
              "UseDg=true\nReconnect=true\nEnableLogging=false\n"
              "[Mqtt]\nEnabled=true\nBroker=mqtt://plant\nMachineId=line-2\nUser=filler\nQueueLimit=5\n");
    ASSERT_EQ(ParseHeadlessArguments({"--headless"}, a), "");
    ASSERT_EQ(ResolveHeadlessSettings(a, ini, s), "");
    EXPECT_EQ(s.Port, "/dev/ttyS1");
    EXPECT_EQ(s.Output, "/var/lib/brimora");
    EXPECT_EQ(s.Autosave, 100);
    EXPECT_EQ(s.Units, "dg");
    EXPECT_FALSE(s.Logging);
    EXPECT_TRUE(s.Reconnect);
    EXPECT_TRUE(s.Mqtt.Enabled);
    EXPECT_EQ(s.Mqtt.Broker, "mqtt://plant");
    EXPECT_EQ(s.Mqtt.MachineId, "line-2");
    EXPECT_EQ(s.Mqtt.User, "filler");
    EXPECT_EQ(s.Mqtt.QueueLimit, 5);
    EXPECT_EQ(s.MqttStore, "/var/lib/brimora" + Separator + ".mqtt-queue");

    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "p", "--output", "/o", "--autosave", "7", "--units", "gr",
                                      "--mqtt", "mqtt://other", "--machine", "m9", "--mqtt-store", "/q"},
                                     a),
              "");
    ASSERT_EQ(ResolveHeadlessSettings(a, ini, s), "");
    EXPECT_EQ(s.Port, "p");
    EXPECT_EQ(s.Output, "/o");
    EXPECT_EQ(s.Autosave, 7);
    EXPECT_EQ(s.Units, "gr");
    EXPECT_EQ(s.Mqtt.Broker, "mqtt://other");
    EXPECT_EQ(s.Mqtt.MachineId, "m9");
    EXPECT_EQ(s.MqttStore, "/q");
}

TEST(PlantSettingsTest, WhatIsMissingOrWrongIsSaid) {
    struct Case {
        const char *Ini;
        std::vector<std::string> Arguments;
        const char *Error;
    };
    const Case cases[] = {
        {"", {"--headless"}, "no port"},
        {"", {"--headless", "--port", "p", "--mqtt", "http://h", "--machine", "m"}, "is not a broker address"},
        {"", {"--headless", "--port", "p", "--mqtt", "mqtt://h"}, "no machine id"},
        {"", {"--headless", "--port", "p", "--machine", "m"}, "no broker"},
        {"", {"--headless", "--port", "p", "--mqtt", "mqtt://h", "--machine", "a/b"}, "must be 1 to 64"},
        {"[Settings]\nSaveEveryXMs=lots\n", {"--headless", "--port", "p"}, "Settings.ini: "},
        {"[Mqtt]\nEnabled=maybe\n", {"--headless", "--port", "p"}, "Settings.ini: "},
    };
    for (const Case &c : cases) {
        IniFile ini;
        ini.Parse(c.Ini);
        HeadlessArguments a;
        HeadlessSettings s;
        ASSERT_EQ(ParseHeadlessArguments(c.Arguments, a), "");
        const std::string error = ResolveHeadlessSettings(a, ini, s);
        EXPECT_NE(error.find(c.Error), std::string::npos) << c.Error << " / " << error;
    }
}

TEST(PlantSettingsTest, MqttSectionRoundTripsWithoutAPassword) {
    MqttSettings m;
    m.Enabled = true;
    m.Broker = "mqtts://broker.plant:8883";
    m.MachineId = "line-1";
    m.User = "filler";
    m.PasswordFile = "/etc/brimora/mqtt-password";
    m.QueueLimit = 2500;
    IniFile ini;
    WriteMqttSettings(ini, m);
    const std::string text = ini.Serialize();
    EXPECT_NE(text.find("[Mqtt]\r\n"), std::string::npos);
    EXPECT_EQ(text.find("Password="), std::string::npos);
    IniFile back;
    back.Parse(text);
    SettingsReader reader(back);
    MqttSettings read;
    ASSERT_TRUE(ReadMqttSettings(reader, read));
    EXPECT_EQ(read.Enabled, m.Enabled);
    EXPECT_EQ(read.Broker, m.Broker);
    EXPECT_EQ(read.MachineId, m.MachineId);
    EXPECT_EQ(read.User, m.User);
    EXPECT_EQ(read.PasswordFile, m.PasswordFile);
    EXPECT_EQ(read.QueueLimit, m.QueueLimit);
}

TEST(MessageJournalTest, ReplayKeepsWhatHasNoDoneLine) {
    const MessageJournal::Replayed read = MessageJournal::ReplayAll("M 1 frame {\"seq\":1}\n"
                                                "M 2 fill {\"a\":\"b c\"}\n"
                                                "A 1\n"
                                                "garbage line\n"
                                                "M x frame bad-id\n"
                                                "M 3 frame {\"seq\":3}\n"
                                                "A 9\n"
                                                "M 4 frame {\"torn");
    const auto &waiting = read.Waiting;
    const uint64_t next = read.NextId;
    ASSERT_EQ(waiting.size(), 2u);
    EXPECT_EQ(waiting[0].Id, 2u);
    EXPECT_EQ(waiting[0].Leaf, "fill");
    EXPECT_EQ(waiting[0].Payload, "{\"a\":\"b c\"}");
    EXPECT_EQ(waiting[1].Id, 3u);
    EXPECT_EQ(next, 10u) << "ids are never reused, not even those of done lines";
}

// Ids of 20 digits and more (a store edited by hand, or one from a very long life) are taken,
// told apart and numbered again; a mark past the largest it holds sends them again, never drops them.
TEST(MessageJournalTest, AnyIdIsTakenAndNumberedAgain) {
    ScratchDirectory dir;
    const std::string path = dir.File("queue");
    WriteFile(path, "M 9999999999999999999 frame {\"n\":1}\n"
                    "M 10000000000000000000 frame {\"n\":2}\n"
                    "M 18446744073709551615 fill {\"n\":3}\n"
                    "M 18446744073709551616 frame {\"n\":4}\n"
                    "M 000123456789012345678901234567890 frame {\"n\":5}\n"
                    "M 123456789012345678901234567891 frame {\"n\":6}\n"
                    "A 123456789012345678901234567890\n");
    const MessageJournal::Replayed read = MessageJournal::ReplayAll(ReadFile(path));
    EXPECT_EQ(read.Waiting.size(), 5u);
    EXPECT_EQ(read.NextId, std::numeric_limits<uint64_t>::max());

    std::deque<MessageJournal::Entry> waiting;
    {
        MessageJournal journal;
        ASSERT_EQ(journal.Open(path, waiting), "");
        ASSERT_EQ(waiting.size(), 5u);
        for (size_t i = 0; i < waiting.size(); ++i)
            EXPECT_EQ(waiting[i].Id, i + 1);
        EXPECT_EQ(waiting[2].Leaf, "fill");
        EXPECT_EQ(waiting[4].Payload, "{\"n\":6}");
        // The first is delivered, as the ids of the file still say until it is written anew.
        EXPECT_TRUE(journal.MarkDelivered(1));
        journal.Close();
    }
    MessageJournal journal;
    ASSERT_EQ(journal.Open(path, waiting), "");
    ASSERT_GE(waiting.size(), 4u);
    EXPECT_EQ(waiting.back().Payload, "{\"n\":6}");
}

TEST(MessageJournalTest, WhatWaitsOutlivesTheProcessAndTheFileStaysSmall) {
    ScratchDirectory dir;
    const std::string path = dir.File("queue");
    std::deque<MessageJournal::Entry> waiting;
    {
        MessageJournal journal;
        ASSERT_EQ(journal.Open(path, waiting), "");
        EXPECT_TRUE(waiting.empty());
        for (int i = 1; i <= 100; ++i)
            journal.Append("frame", "{\"seq\":" + std::to_string(i) + "}");
        for (uint64_t id = 1; id <= 60; ++id)
            journal.Done(id);
        ASSERT_EQ(journal.Flush(false), "");
        // The file as a killed process would leave it: flushed, never closed.
        const auto seen = MessageJournal::ReplayAll(ReadFile(path)).Waiting;
        ASSERT_EQ(seen.size(), 40u);
        EXPECT_EQ(seen.front().Payload, "{\"seq\":61}");
    }
    MessageJournal journal;
    ASSERT_EQ(journal.Open(path, waiting), "");
    ASSERT_EQ(waiting.size(), 40u);
    EXPECT_EQ(waiting.front().Id, 1u) << "what waits is numbered from 1 again";
    EXPECT_EQ(waiting.back().Payload, "{\"seq\":100}");
    EXPECT_EQ(journal.Append("fill", "{}"), 41u);
    const uint64_t opened = journal.FileBytes();
    EXPECT_EQ(opened, ReadFile(path).size()) << "the file was rewritten with only what waits";

    // Compaction rewrites only when the file has outgrown what waits by the slack.
    for (uint64_t id = 1; id <= 41; ++id)
        journal.Done(id);
    ASSERT_EQ(journal.Flush(true), "");
    ASSERT_EQ(journal.CompactIfLarge({}, 1 << 20), "");
    EXPECT_GT(journal.FileBytes(), opened);
    ASSERT_EQ(journal.CompactIfLarge({}, 0), "");
    EXPECT_EQ(journal.FileBytes(), 0u);
    EXPECT_EQ(ReadFile(path), "");
    journal.Append("frame", "{\"seq\":1}");
    journal.Close();
    MessageJournal again;
    ASSERT_EQ(again.Open(path, waiting), "");
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting.front().Id, 1u);
}

// Deliveries the disk had no room to note: the mark beside the journal keeps them, so that a
// restart sends only what was not delivered, also while the disk stays full.
TEST(MessageJournalTest, DeliveriesOutliveAFullDisk) {
    ScratchDirectory dir;
    const std::string path = dir.File("queue");
    std::deque<MessageJournal::Entry> waiting;
    {
        MessageJournal journal;
        ASSERT_EQ(journal.Open(path, waiting), "");
        for (int i = 1; i <= 100; ++i)
            journal.Append("frame", "{\"seq\":" + std::to_string(i) + "}");
        ASSERT_EQ(journal.Flush(true), "");
        FileSizeLimit full(rlim_t(ReadFile(path).size())); // not a byte more
        BRIMORA_SKIP_WITHOUT_LIMIT(full);
        for (uint64_t id = 1; id <= 60; ++id)
            journal.Done(id);
        EXPECT_NE(journal.Flush(true), "") << "the done lines find no room";
        EXPECT_TRUE(journal.MarkDelivered(60));
        journal.Close();
    }
    for (int start = 0; start < 2; ++start) {
        // The disk is still full at the next starts and no done line is ever written, yet what
        // was delivered stays out.
        FileSizeLimit full(rlim_t(ReadFile(path).size()));
        MessageJournal journal;
        journal.Open(path, waiting);
        ASSERT_EQ(waiting.size(), size_t(40 - 10 * start)) << start;
        EXPECT_EQ(waiting.front().Payload, "{\"seq\":" + std::to_string(61 + 10 * start) + "}") << start;
        EXPECT_EQ(waiting.front().Id, 1u) << start;
        EXPECT_TRUE(journal.MarkDelivered(10)) << start << ": the first ten of those now";
        journal.Close();
    }
    MessageJournal roomy;
    ASSERT_EQ(roomy.Open(path, waiting), "");
    ASSERT_EQ(waiting.size(), 20u);
    EXPECT_EQ(waiting.front().Payload, "{\"seq\":81}");
}

// A damaged or edited store: any id the reader takes gives a clean run of ids, in the file's order,
// and the rewritten file reads back the same.
TEST(MessageJournalTest, AnyIdsAreNumberedAgainOnOpening) {
    const struct {
        const char *Name;
        std::string Text;
        std::vector<std::string> Payloads;
    } cases[] = {
        {"zero", "M 0 frame {a}\nM 1 frame {b}\n", {"{a}", "{b}"}},
        {"past 44 bits", "M 17592186044416 frame {a}\nM 17592186044417 frame {b}\nA 17592186044416\n", {"{b}"}},
        {"the largest", "M 9223372036854775807 frame {a}\nM 5 fill {b}\n", {"{a}", "{b}"}},
        {"twice", "M 7 frame {a}\nM 7 frame {b}\nM 8 frame {c}\n", {"{a}", "{b}", "{c}"}},
        {"out of order", "M 9 frame {a}\nM 3 frame {b}\nA 9\nM 4 frame {c}\n", {"{b}", "{c}"}},
    };
    for (const auto &c : cases) {
        ScratchDirectory dir;
        const std::string path = dir.File("queue");
        WriteFile(path, c.Text);
        std::deque<MessageJournal::Entry> waiting;
        MessageJournal journal;
        ASSERT_EQ(journal.Open(path, waiting), "") << c.Name;
        std::vector<std::string> payloads;
        for (size_t i = 0; i < waiting.size(); ++i) {
            EXPECT_EQ(waiting[i].Id, i + 1) << c.Name;
            payloads.push_back(waiting[i].Payload);
        }
        EXPECT_EQ(payloads, c.Payloads) << c.Name;
        EXPECT_EQ(journal.Append("frame", "{new}"), waiting.size() + 1) << c.Name;
        journal.Done(1);
        ASSERT_EQ(journal.Flush(false), "") << c.Name;
        const auto reread = MessageJournal::ReplayAll(ReadFile(path)).Waiting;
        ASSERT_EQ(reread.size(), waiting.size()) << c.Name << ": the first is done, the new one waits";
        EXPECT_EQ(reread.back().Payload, "{new}") << c.Name;
    }
}

// An entry that cannot be published (a topic level that is not UTF-8, or a wildcard the broker
// would end the connection for, a payload that is no JSON object) is set aside once, kept as it
// stood beside the store and said; every other message still waits, in order.
TEST(MessageJournalTest, EntriesThatCannotBePublishedAreSetAside) {
    ScratchDirectory dir;
    const std::string path = dir.File("queue");
    WriteFile(path, "M 1 frame {\"seq\":1}\n"
                    "M 2 fr\xff\xfe {\"seq\":2}\n"
                    "M 3 # {\"seq\":3}\n"
                    "M 4 fill {\"seq\":4}\n"
                    "M 5 a/+ {\"seq\":5}\n"
                    "M 6 frame {\"seq\":\"\xc3\x28\"}\n"
                    "M 7 frame not json\n"
                    "?? damaged\n"
                    "M 8 frame {\"seq\":8}\n");
    std::deque<MessageJournal::Entry> waiting;
    MessageJournal journal;
    ASSERT_EQ(journal.Open(path, waiting), "");
    std::vector<std::string> payloads;
    for (const auto &e : waiting)
        payloads.push_back(e.Payload);
    EXPECT_EQ(payloads, (std::vector<std::string>{"{\"seq\":1}", "{\"seq\":4}", "{\"seq\":8}"}));
    ASSERT_EQ(journal.Problems().size(), 2u);
    EXPECT_NE(journal.Problems()[0].find("5 messages in the store cannot be published"), std::string::npos)
        << journal.Problems()[0];
    EXPECT_NE(journal.Problems()[1].find("1 damaged lines"), std::string::npos) << journal.Problems()[1];
    const std::string rejected = ReadFile(path + ".rejected");
    EXPECT_EQ(std::count(rejected.begin(), rejected.end(), '\n'), 5);
    EXPECT_NE(rejected.find("M 3 # {\"seq\":3}\n"), std::string::npos);
    journal.Close();
    // Said once: the store no longer holds them.
    MessageJournal again;
    ASSERT_EQ(again.Open(path, waiting), "");
    EXPECT_EQ(waiting.size(), 3u);
    EXPECT_TRUE(again.Problems().empty());
    for (const char *leaf : {"frame", "fill", "state", "audit"})
        EXPECT_TRUE(MessageJournal::Publishable(leaf, "{}")) << leaf;
}

// A store removed, cut short or with its delivered mark set beyond it is said at the next start
// with what it means; a sound store, and one torn in its last line by a kill, are not.
TEST(MessageJournalTest, AStoreFoundDamagedIsSaidWithWhatItMeans) {
    struct Case {
        const char *What;
        std::function<void(const std::string &)> Damage;
        const char *Said; // "" for nothing
        size_t Waiting;
    };
    const Case cases[] = {
        {"sound", [](const std::string &) {}, "", 60},
        {"its last line torn by a kill",
         [](const std::string &path) {
             std::string text = ReadFile(path);
             WriteFile(path, text + "M 101 frame {\"to");
         },
         "", 60},
        {"removed", [](const std::string &path) { std::filesystem::remove(path); }, "up to 60 messages are lost", 0},
        {"cut in half",
         [](const std::string &path) {
             std::string text = ReadFile(path);
             text.resize(text.size() / 2);
             WriteFile(path, text.substr(0, text.rfind('\n') + 1));
         },
         "the store is cut short", 0},
        {"its mark set to the largest value",
         [](const std::string &path) { WriteFile(path + ".delivered", "9999999999999999999\n0000000000000000100\n"); },
         "is not trusted", 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        ScratchDirectory dir;
        const std::string path = dir.File("queue");
        std::deque<MessageJournal::Entry> waiting;
        {
            MessageJournal journal;
            ASSERT_EQ(journal.Open(path, waiting), "");
            for (int i = 1; i <= 100; ++i)
                journal.Append("frame", "{\"seq\":" + std::to_string(i) + "}");
            ASSERT_EQ(journal.Flush(false), "");
            for (uint64_t id = 1; id <= 40; ++id)
                journal.Done(id);
            journal.MarkDelivered(40);
            ASSERT_EQ(journal.Flush(false), "");
        }
        // After the run (a file open elsewhere cannot be removed on Windows).
        c.Damage(path);
        MessageJournal journal;
        ASSERT_EQ(journal.Open(path, waiting), "");
        std::string said;
        for (const std::string &line : journal.Problems())
            said += line + "\n";
        if (*c.Said == '\0') {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.Said), std::string::npos) << said;
        }
        if (std::string(c.What) != "cut in half") {
            EXPECT_EQ(waiting.size(), c.Waiting);
        }
    }
}

#ifndef _WIN32
// A kill at any step of a rewrite (at the start, or when the store is compacted) leaves the old or
// the new store whole: every waiting message is there at the next start.
TEST(MessageJournalTest, AKillAtAnyStepOfARewriteLosesNothing) {
    for (const bool compaction : {false, true}) {
        for (const char *step : {"written", "synced", "renamed"}) {
            SCOPED_TRACE(std::string(compaction ? "compaction, " : "start, ") + step);
            ScratchDirectory dir;
            const std::string path = dir.File("queue");
            std::string text;
            for (int i = 1; i <= 5000; ++i)
                text += "M " + std::to_string(i) + " frame {\"seq\":" + std::to_string(i) + "}\n";
            for (int i = 1; i <= 1000; ++i)
                text += "A " + std::to_string(i) + "\n";
            WriteFile(path, text);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                std::deque<MessageJournal::Entry> waiting;
                MessageJournal journal;
                if (compaction) {
                    if (!journal.Open(path, waiting).empty())
                        _exit(3);
                    for (uint64_t id = 1; id <= 500; ++id)
                        journal.Done(id);
                    waiting.erase(waiting.begin(), waiting.begin() + 500);
                }
                MessageJournal::StepHook() = [step](const char *at) {
                    if (std::string(at) == step)
                        _exit(0); // as a kill there would
                };
                if (compaction)
                    journal.CompactIfLarge(waiting, 0);
                else
                    journal.Open(path, waiting);
                _exit(2); // the step was never reached
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_EQ(WEXITSTATUS(status), 0);
            std::deque<MessageJournal::Entry> waiting;
            MessageJournal journal;
            ASSERT_EQ(journal.Open(path, waiting), "");
            ASSERT_GE(waiting.size(), compaction ? 3500u : 4000u);
            EXPECT_EQ(waiting.back().Payload, "{\"seq\":5000}");
            EXPECT_EQ(waiting[waiting.size() - 3500].Payload, "{\"seq\":1501}");
        }
    }
}
#endif

TEST(PlantSettingsTest, WindowCommandLines) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{"-platform", "offscreen"}, ""},
        {{"-session", "1234_5", "-reverse", "-style", "Fusion"}, ""},
        {{"-platform"}, "the option -platform needs a value"},
        {{"--prot", "/dev/ttyUSB0"}, "unknown option \"--prot\""},
        {{"--port", "/dev/ttyUSB0"}, "the option --port is one of the logger without a window: add --headless"},
        {{"--reconnect"}, "the option --reconnect is one of the logger without a window: add --headless"},
        {{"--mqtt=mqtt://broker"}, "the option --mqtt is one of the logger without a window: add --headless"},
        {{"-x"}, "unknown option \"-x\""},
        {{"Settings.ini"}, "unexpected argument \"Settings.ini\""},
        {{"--language=de", "--home-folder"}, ""},
        {{"--language="}, "the option --language needs a value"},
        {{"--help=1"}, "the option --help takes no value"},
        {{"--home-folder=~"}, "the option --home-folder takes no value"},
        {{"--language", "de", "-style", "Fusion", "--version"}, ""},
    };
    for (const auto &[arguments, error] : cases)
        EXPECT_EQ(CheckWindowArguments(arguments), error) << (arguments.empty() ? "" : arguments[0]);
}

// A headless machine's batch: asked for (option over the settings' key), else the one kept from
// the last run, else one named after the start; an article not asked for is the kept one.
TEST(PlantSettingsTest, AHeadlessBatchIsKeptUntilChanged) {
    IniFile ini;
    ini.WriteString("Settings", "Batch", "\"L-7\"");
    HeadlessArguments a;
    HeadlessSettings s;
    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "p"}, a), "");
    ASSERT_EQ(ResolveHeadlessSettings(a, ini, s), "");
    EXPECT_EQ(s.Batch, std::optional<std::string>("L-7"));
    EXPECT_FALSE(s.Article);
    ASSERT_EQ(ParseHeadlessArguments({"--headless", "--port", "p", "--batch", "L-8", "--article=Rose oil 50 ml"}, a), "");
    ASSERT_EQ(ResolveHeadlessSettings(a, ini, s), "");
    EXPECT_EQ(s.Batch, std::optional<std::string>("L-8"));
    EXPECT_EQ(s.Article, std::optional<std::string>("Rose oil 50 ml"));
    EXPECT_NE(ParseHeadlessArguments({"--headless", "--port", "p", "--batch", "a\nb"}, a), "");

    const KeptBatch kept{"L-1", "Oil"};
    HeadlessSettings none;
    EXPECT_EQ(ChooseBatch(none, std::nullopt, "2026-12-16-10-00-00").Batch, "2026-12-16-10-00-00");
    EXPECT_EQ(ChooseBatch(none, kept, "2026-12-16-10-00-00").Batch, "L-1") << "a restart goes on with the lot";
    EXPECT_EQ(ChooseBatch(none, kept, "2026-12-16-10-00-00").Article, "Oil");
    HeadlessSettings other;
    other.Batch = "L-2";
    EXPECT_EQ(ChooseBatch(other, kept, "x").Batch, "L-2");
    EXPECT_EQ(ChooseBatch(other, kept, "x").Article, "Oil") << "a new batch keeps the article";
    IniFile file;
    WriteKeptBatch(file, KeptBatch{"L \"3\"", ""});
    ASSERT_TRUE(ReadKeptBatch(file));
    EXPECT_EQ(ReadKeptBatch(file)->Batch, "L \"3\"");
    EXPECT_FALSE(ReadKeptBatch(IniFile()));
}

// Standard error is journald's only when JOURNAL_STREAM names its own device and inode.
TEST(PlantSettingsTest, EventLinesGoToTheJournalWithoutATimeOfTheirOwn) {
    const struct {
        const char *Variable;
        bool Journal;
    } cases[] = {
        {"8:12345", true},  {nullptr, false},  {"", false},        {"8:12346", false}, {"9:12345", false},
        {"8:", false},      {":12345", false}, {"8:12345x", false}, {"x8:12345", false}, {"8-12345", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WritesToJournal(c.Variable, 8, 12345), c.Journal) << (c.Variable ? c.Variable : "(unset)");
}
