#include "core/AuditTrail.h"
#include "core/ConsoleSettings.h"
#include "core/RecordChain.h"
#include "tests/core/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace brimora;

// Events go to the file of their own day, in order, each field as it was (quoted where CSV must);
// what the disk refuses waits and goes first once the folder takes it; the file's chain verifies.
TEST(AuditTrail, EventsKeepTheirOrderAndValuesThroughARefusal) {
    ScratchDirectory dir;
    const std::string later = dir.File("later");
    AuditTrail trail;
    trail.SetIdentity({"op", "line-1", "1.5.0"});
    std::vector<AuditEvent> copies;
    trail.SetSink([&](const AuditEvent &e) { copies.push_back(e); });
    trail.SetFolder(later); // not there yet: the disk refuses
    EXPECT_FALSE(
        trail.RecordAt("2027-01-04T10:00:00.000+01:00", "setting", "OutputPath", "C:\\logs, old", "D:\\\"new\""));
    EXPECT_FALSE(trail.RecordAt("2027-01-04T10:00:01.000+01:00", "key", KeyAuditName('1'), "", "written"));
    EXPECT_TRUE(trail.Waiting());
    EXPECT_NE(trail.LastError().find("audit-2027-01-04.csv"), std::string::npos) << trail.LastError();
    std::filesystem::create_directory(later);
    EXPECT_TRUE(trail.RecordAt("2027-01-04T10:00:02.000+01:00", "hold", "the next row", "", "marked\r\nline two"));
    EXPECT_TRUE(trail.RecordAt("2027-01-05T00:00:00.000+01:00", "end", "", "", "every row and fill saved"));
    EXPECT_FALSE(trail.Waiting());
    EXPECT_EQ(copies.size(), 4u) << "every event goes to the copy, written or not";

    const std::string day = AuditFileName(later, "2027-01-04");
    const std::string text = ReadFile(day);
    EXPECT_EQ(text.substr(0, AuditHeaderLine().size()), AuditHeaderLine());
    const std::vector<AuditEvent> events = ReadAuditText(text);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].Event, "setting");
    EXPECT_EQ(events[0].Old, "C:\\logs, old");
    EXPECT_EQ(events[0].New, "D:\\\"new\"");
    EXPECT_EQ(events[1].Detail, "Start/Stop (1)");
    EXPECT_EQ(events[2].New, "marked\r\nline two");
    for (const AuditEvent &e : events) {
        EXPECT_EQ(e.User, "op");
        EXPECT_EQ(e.Machine, "line-1");
        EXPECT_EQ(e.Version, "1.5.0");
    }
    EXPECT_EQ(ReadAuditText(ReadFile(AuditFileName(later, "2027-01-05"))).size(), 1u) << "the next day's file";
    // The refused two went in one save with the third: one save in the day's chain.
    const ChainVerdict v = VerifyChain(text, ReadFile(ChainFileName(day)));
    EXPECT_EQ(v.Result, ChainVerdict::State::Intact) << v.Text();
    EXPECT_EQ(v.Saves, 1u);
}

// A setting is said by its key in the file and its values as the file writes them, only when it
// changed.
TEST(AuditTrail, ChangedSettingsByTheirKeys) {
    ConsoleSettings before;
    before.InterfacePort = "/dev/ttyUSB0";
    before.OutputPath = "/logs";
    ConsoleSettings after = before;
    EXPECT_TRUE(ChangedSettings(before, after).empty());
    after.InterfacePort = "COM3";
    after.Autosave = 50;
    after.UseDg = true;
    after.OutputPath = "/logs two";
    after.KeepRowsInView = 100;
    const std::vector<SettingChange> changes = ChangedSettings(before, after);
    const std::vector<std::vector<std::string>> expected = {{"InterfacePort", "/dev/ttyUSB0", "COM3"},
                                                            {"OutputPath", "/logs", "/logs two"},
                                                            {"SaveEveryXMs", "1", "50"},
                                                            {"UseDg", "0", "-1"},
                                                            {"KeepRowsInView", "", "100"}};
    ASSERT_EQ(changes.size(), expected.size());
    for (size_t i = 0; i < changes.size(); ++i)
        EXPECT_EQ((std::vector<std::string>{changes[i].Key, changes[i].Old, changes[i].New}), expected[i]) << i;
}
