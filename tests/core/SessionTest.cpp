#include "core/PlantReading.h"
#include "core/CsvLog.h"
#include "core/FillsFile.h"
#include "core/FillTracker.h"
#include "core/LogReader.h"
#include "core/Session.h"
#include "tests/core/TestFiles.h"
#include "tests/support/LogText.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace brimora;

namespace {

// A frame with the fields the tests change; the rest as a machine at rest sends them.
struct Frame {
    int Container = 1, Weight = 0, Tare = 0, Limit = 500, FillStatus = 0, AutoFill = 0;
    int RunState = 0, MenuIndex = 0, MenuStep = 0;
    std::string Line() const {
        char text[160];
        std::snprintf(text, sizeof text, "#%d,%d,%d,%d,%d,0,0,%d,0,0,%d,%d,%d,0,0,0,0,0,0,0,200$", Container, Weight,
                      Tare, Limit, FillStatus, AutoFill, RunState, MenuIndex, MenuStep);
        return text;
    }
};

// The instant of `ms` milliseconds after 10:00:00, with a steady clock that runs along.
Instant At(int ms) {
    char log[40], iso[48];
    std::snprintf(log, sizeof log, "2026/12/16 10:%02d:%02d.%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
    std::snprintf(iso, sizeof iso, "2026-12-16T10:%02d:%02d.%03d+01:00", ms / 60000, ms / 1000 % 60, ms % 1000);
    return {log, iso, ms};
}
// The steady time of a disconnect after every frame of these tests.
constexpr int64_t EndMs = 60000;

ConnectionOptions Options(const std::string &stamp, bool logging = true, size_t autosave = 1) {
    ConnectionOptions o;
    o.Stamp = stamp;
    o.Units = "gr";
    o.Logging = logging;
    o.Autosave = autosave;
    o.Publishing = true;
    return o;
}

} // namespace

// Part of what the run keeps is the status: a reconnect compares its first frame with the last
// frame of the connection before, so a key inferred across it is the one the machine saw.
TEST(Session, StatusNoticeAndHoldCarryThroughAReconnect) {
    const ScratchDirectory dir;
    Session s;
    s.SetDirectory(dir.Dir());
    s.Connect(Options("2026-12-16-10-00-00"));
    Frame f;
    f.MenuIndex = 3;
    f.MenuStep = 4;
    s.Line(f.Line(), At(0));
    EXPECT_EQ(s.Status().LastKey, "Menu");
    s.Hold();
    s.Disconnect(EndMs);

    s.Connect(Options("2026-12-16-10-00-05"));
    f.MenuStep = 5; // same entry, next step: a short Set, not a Menu press from zero
    const LineOutcome out = s.Line(f.Line(), At(5000));
    EXPECT_EQ(s.Status().LastKey, "SetShort");
    ASSERT_TRUE(out.Logged);
    s.Disconnect(EndMs);
    const std::string second = ReadFile(CsvFileName(dir.Dir(), "2026-12-16-10-00-05", "gr"));
    EXPECT_NE(second.find(",true\r\n"), std::string::npos) << "the Hold mark waited for the next row";
}

// One reading of the clock per frame: the row, the plant's message and the fill carry it.
TEST(Session, OneInstantForTheRowTheMessageAndTheFill) {
    const ScratchDirectory dir;
    Session s;
    s.SetDirectory(dir.Dir());
    s.Connect(Options("2026-12-16-10-00-00"));
    Frame f;
    f.FillStatus = 2;
    f.AutoFill = 1;
    f.Weight = 300;
    LineOutcome out = s.Line(f.Line(), At(1000));
    EXPECT_NE(out.FrameMessage.find("\"seq\":1,"), std::string::npos);
    EXPECT_NE(out.FrameMessage.find("\"time\":\"2026-12-16T10:00:01.000+01:00\""), std::string::npos);
    f.FillStatus = 4;
    f.AutoFill = 0;
    f.Weight = 497;
    out = s.Line(f.Line(), At(2345));
    f.FillStatus = 0;
    f.Weight = 0; // taken off: the fill ends with the frame before
    out = s.Line(f.Line(), At(3000));
    ASSERT_EQ(out.Fills.size(), 1u);
    EXPECT_EQ(out.Fills[0].Record.EndTime, "2026/12/16 10:00:02.345");
    EXPECT_NE(out.Fills[0].Message.find("\"EndTime\":\"2026/12/16 10:00:02.345\""), std::string::npos);
    EXPECT_EQ(out.Fills[0].Message.rfind("{\"seq\":1,\"connection\":\"2026-12-16-10-00-00\","
                                         "\"time\":\"2026-12-16T10:00:02.345+01:00\"", 0), 0u)
        << out.Fills[0].Message;
    EXPECT_NE(out.FrameMessage.find("\"seq\":3,"), std::string::npos);
    s.Disconnect(EndMs);
    const std::string csv = ReadFile(CsvFileName(dir.Dir(), "2026-12-16-10-00-00", "gr"));
    EXPECT_NE(csv.find("2026/12/16 10:00:02.345,1,497,"), std::string::npos) << csv;

    // A new connection numbers its messages from 1 again; without publishing there are none.
    ConnectionOptions quiet = Options("2026-12-16-10-00-09");
    quiet.Publishing = false;
    s.Connect(quiet);
    EXPECT_TRUE(s.Line(f.Line(), At(9000)).FrameMessage.empty());
    s.Connect(Options("2026-12-16-10-00-10"));
    EXPECT_NE(s.Line(f.Line(), At(10000)).FrameMessage.find("\"seq\":1,"), std::string::npos);
}

// The 3-second settling rule runs on the frames' log times, whatever the steady clock did: the
// live fills and the fills read back from the log are the same records.
TEST(Session, LiveFillsAreTheFillsOfItsLog) {
    const ScratchDirectory dir;
    Session s;
    s.SetDirectory(dir.Dir());
    s.Connect(Options("2026-12-16-10-00-00", true, 7));
    std::vector<FillRecord> live;
    Frame f;
    int ms = 0;
    auto send = [&](int fillStatus, int weight, int stepMs) {
        f.FillStatus = fillStatus;
        f.Weight = weight;
        ms += stepMs;
        Instant at = At(ms);
        at.SteadyMs = ms / 3; // a steady clock that disagrees with the wall clock
        for (const EndedFill &e : s.Line(f.Line(), at).Fills)
            live.push_back(e.Record);
    };
    for (int fill = 0; fill < 3; ++fill) {
        send(1, 0, 500);
        for (int w = 100; w <= 500; w += 100)
            send(2, w, 250);
        send(3, 597, 250);
        // Settling: 2.9 s in the weight still creeps, 3.1 s is past the rule, then taken off.
        send(3, 599, 1000);
        send(3, 600, 1900);
        send(3, 603, 200);
        send(0, 0, 2000);
    }
    for (const EndedFill &e : s.Disconnect(EndMs).Fills)
        live.push_back(e.Record);
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(live[0].FinalNet, 600);

    const ReadBack read = ReadLogFiles({CsvFileName(dir.Dir(), "2026-12-16-10-00-00", "gr")});
    EXPECT_EQ(read.Said, "");
    const std::vector<FillRecord> &fromLog = read.Fills;
    std::string liveText = FillsHeaderLine(), logText = FillsHeaderLine();
    for (const FillRecord &r : live)
        liveText += FillsRowLine(r);
    for (const FillRecord &r : fromLog)
        logText += FillsRowLine(r);
    EXPECT_EQ(liveText, logText);
    EXPECT_EQ(ReadFile(dir.File("2026-12-16-10-00-00-gr-fills.csv")), liveText);
}

// A folder that refuses the rows: one episode, retries paced by the steady clock, every row
// written once when the folder is back.
TEST(Session, AFailedSaveIsOneEpisodeAndLosesNoRow) {
    const ScratchDirectory dir;
    const std::string gone = dir.File("gone");
    SessionLimits limits;
    limits.CsvRetryMs = 1000;
    limits.CsvBatchRows = 2;
    Session s(limits);
    s.SetDirectory(gone);
    s.Connect(Options("2026-12-16-10-00-00", true, 3));
    Frame f;
    std::vector<SaveOutcome> saves;
    auto send = [&](int container, int steadyMs) {
        f.Container = container;
        Instant at = At(container * 10);
        at.SteadyMs = steadyMs;
        saves.push_back(s.Line(f.Line(), at).Save);
    };
    send(1, 0);
    send(2, 10);
    send(3, 20); // due: fails, the episode starts
    EXPECT_TRUE(saves[2].Tried);
    EXPECT_FALSE(saves[2].Ok);
    EXPECT_TRUE(saves[2].EpisodeStarted);
    EXPECT_EQ(saves[2].Path, gone + Separator + "2026-12-16-10-00-00-gr.csv");
    send(4, 500); // within the pause: not tried
    EXPECT_FALSE(saves[3].Tried);
    send(5, 1100); // tried again, the same episode and reason
    EXPECT_TRUE(saves[4].Tried);
    EXPECT_FALSE(saves[4].EpisodeStarted);
    EXPECT_FALSE(saves[4].ReasonChanged);
    EXPECT_TRUE(s.SaveFailing());
    EXPECT_EQ(s.UnsavedRows(), 5u);

    std::filesystem::create_directories(gone);
    send(6, 2200);
    EXPECT_TRUE(saves[5].Ok);
    EXPECT_TRUE(saves[5].Recovered);
    EXPECT_EQ(s.UnsavedRows(), 0u);
    EXPECT_EQ(s.Book().Dropped(), 6u);
    const EndOutcome end = s.Disconnect(EndMs);
    EXPECT_TRUE(end.Saved);
    const std::string csv = ReadFile(gone + "/2026-12-16-10-00-00-gr.csv");
    for (int i = 1; i <= 6; ++i)
        EXPECT_NE(csv.find("," + std::to_string(i) + ",0,0,0,500,"), std::string::npos) << i;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 7) << "the header and six rows, once each";
}

// Two loggers on one folder, started in the same second: the first claims the name by making the
// file; the second is refused and takes a later second, so that each file holds one connection's
// rows under one header. A claimed file that no save reached yet is empty; its first save (or the
// disconnect) gives it the header.
TEST(Session, TwoLoggersInOneSecondWriteTwoFiles) {
    const ScratchDirectory dir;
    Session first, second;
    first.SetDirectory(dir.Dir());
    second.SetDirectory(dir.Dir());
    const std::string stamp = "2026-12-16-10-00-00";
    ASSERT_TRUE(first.ClaimStamp(stamp, "gr", true));
    EXPECT_EQ(ReadFile(CsvFileName(dir.Dir(), stamp, "gr")), "");
    EXPECT_FALSE(second.ClaimStamp(stamp, "gr", true));
    ASSERT_TRUE(second.ClaimStamp("2026-12-16-10-00-01", "gr", true));
    first.Connect(Options(stamp, true, 2));
    second.Connect(Options("2026-12-16-10-00-01", true, 2));
    Frame f;
    for (int i = 0; i < 3; ++i) {
        first.Line(f.Line(), At(1000 * i));
        second.Line(f.Line(), At(1000 * i + 500));
    }
    EXPECT_TRUE(first.Disconnect(EndMs).Saved);
    EXPECT_TRUE(second.Disconnect(EndMs).Saved);
    for (const char *name : {"2026-12-16-10-00-00", "2026-12-16-10-00-01"}) {
        const std::string csv = ReadFile(CsvFileName(dir.Dir(), name, "gr"));
        EXPECT_EQ(csv.rfind(CsvHeaderLine(), 0), 0u) << name;
        EXPECT_EQ(csv.find("TIME", 1), std::string::npos) << name << ": one header";
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 4) << name;
    }
    // Without logging no file is made, and a folder that cannot take one does not stop a connection.
    EXPECT_TRUE(first.ClaimStamp("2026-12-16-10-00-02", "gr", false));
    EXPECT_FALSE(std::filesystem::exists(CsvFileName(dir.Dir(), "2026-12-16-10-00-02", "gr")));
    first.SetDirectory(dir.File("missing"));
    EXPECT_TRUE(first.ClaimStamp("2026-12-16-10-00-03", "gr", true));
}

TEST(Session, DisconnectAndTheFilesOfAConnection) {
    const ScratchDirectory dir;
    Session s;
    s.SetDirectory(dir.Dir());
    // With logging on, a connection without rows still gets its file with the header.
    s.Connect(Options("2026-12-16-10-00-00"));
    EXPECT_TRUE(s.Disconnect(EndMs).Saved);
    EXPECT_EQ(ReadFile(CsvFileName(dir.Dir(), "2026-12-16-10-00-00", "gr")), CsvHeaderLine());
    // A second that names files already, or the last connection's, is not free.
    EXPECT_FALSE(s.StampFree("2026-12-16-10-00-00", "gr", true));
    EXPECT_FALSE(s.StampFree("2026-12-16-10-00-00", "gr", false));
    EXPECT_TRUE(s.StampFree("2026-12-16-10-00-01", "gr", true));
    WriteFile(dir.File("2026-12-16-10-00-02-gr-fills.csv"), "");
    EXPECT_FALSE(s.StampFree("2026-12-16-10-00-02", "gr", true));
    EXPECT_TRUE(s.StampFree("2026-12-16-10-00-02", "gr", false));

    // Rows an earlier connection could not save go to their own file at a later disconnect, even
    // with logging off; a frame without a connection does nothing.
    s.SetDirectory(dir.File("missing"));
    s.Connect(Options("2026-12-16-10-00-03", true, 100));
    Frame f;
    s.Line(f.Line(), At(3000));
    EXPECT_FALSE(s.Disconnect(EndMs).Saved);
    EXPECT_EQ(s.UnsavedRows(), 1u);
    s.SetDirectory(dir.Dir());
    s.Connect(Options("2026-12-16-10-00-04", false));
    EXPECT_TRUE(s.Disconnect(EndMs).Saved);
    EXPECT_EQ(s.UnsavedRows(), 0u);
    EXPECT_NE(ReadFile(CsvFileName(dir.Dir(), "2026-12-16-10-00-03", "gr")).find("2026/12/16 10:00:03.000,1,"),
              std::string::npos);
    EXPECT_FALSE(s.Line(f.Line(), At(5000)).Logged);
}

// A save refused at the close is timed by the close, not by the last frame: its retry waits a
// pause from then, as every refused save's does.
TEST(Session, ASaveRefusedAtTheCloseIsRetriedAPauseAfterIt) {
    const ScratchDirectory dir;
    Session s;
    s.SetDirectory(dir.File("missing"));
    s.Connect(Options("2026-12-16-10-00-00", true, 100));
    Frame f;
    s.Line(f.Line(), At(1000));
    const int64_t pause = s.CurrentLimits().CsvRetryMs;
    const int64_t closeMs = 1000 + 10 * pause;
    const EndOutcome end = s.Disconnect(closeMs);
    EXPECT_FALSE(end.Saved);
    EXPECT_TRUE(end.Save.EpisodeStarted);
    EXPECT_FALSE(s.RetryRows(closeMs + pause - 1).Tried);
    const SaveOutcome retry = s.RetryRows(closeMs + pause);
    EXPECT_TRUE(retry.Tried);
    EXPECT_FALSE(retry.Ok);
    EXPECT_FALSE(retry.EpisodeStarted);
    EXPECT_EQ(s.UnsavedRows(), 1u);
}

// A batch belongs to the run, not to a connection: it goes with every fill into the fills file and
// the message until it is changed, across reconnects; each connection numbers its fills from 1.
TEST(Session, TheBatchGoesWithEveryFillAcrossReconnects) {
    const ScratchDirectory dir;
    Session s;
    s.SetDirectory(dir.Dir());
    s.SetBatch("L-17", "Oil, 500 ml");
    auto oneFill = [&](int startMs) {
        Frame f;
        f.FillStatus = 2;
        f.Weight = 300;
        s.Line(f.Line(), At(startMs));
        f.FillStatus = 3;
        f.Weight = 500;
        s.Line(f.Line(), At(startMs + 1000));
        f.FillStatus = 0;
        f.Weight = 0;
        const LineOutcome out = s.Line(f.Line(), At(startMs + 2000));
        EXPECT_EQ(out.Fills.size(), 1u);
        return out.Fills.empty() ? EndedFill{} : out.Fills[0];
    };
    s.Connect(Options("2026-12-16-10-00-00"));
    EXPECT_EQ(oneFill(0).Record.Batch, "L-17");
    const EndedFill second = oneFill(5000);
    EXPECT_NE(second.Message.find("\"seq\":2,"), std::string::npos) << second.Message;
    s.Disconnect(EndMs);
    s.Connect(Options("2026-12-16-10-00-20")); // a reconnect keeps the batch
    const EndedFill third = oneFill(20000);
    EXPECT_EQ(third.Record.Article, "Oil, 500 ml");
    EXPECT_NE(third.Message.find("\"seq\":1,"), std::string::npos) << third.Message;
    // The article's rules follow the fill's own keys.
    EXPECT_NE(third.Message.find("\"Batch\":\"L-17\",\"Article\":\"Oil, 500 ml\",\"rulebook\":\"EU\","
                                 "\"test\":\"non-destructive\"}"),
              std::string::npos)
        << third.Message;
    s.SetBatch("L-18", "");
    ArticleRules volume;
    volume.Kind = InspectionKind::Destructive;
    volume.Density = 1.2;
    s.SetArticleRules(volume);
    const EndedFill fourth = oneFill(30000);
    EXPECT_EQ(fourth.Record.Batch, "L-18");
    EXPECT_NE(fourth.Message.find("\"Article\":\"\",\"rulebook\":\"EU\",\"test\":\"destructive\",\"density\":1.2000}"),
              std::string::npos)
        << fourth.Message;
    // The operator named for the batch, last, and read back by the plant; not a column of the file.
    s.SetOperator("Anna Weber");
    const EndedFill fifth = oneFill(40000);
    EXPECT_NE(fifth.Message.find("\"density\":1.2000,\"operator\":\"Anna Weber\"}"), std::string::npos)
        << fifth.Message;
    PlantFill read;
    ASSERT_EQ(ReadFillMessage(fifth.Message, read), "");
    EXPECT_EQ(read.Record.Operator, "Anna Weber");
    s.Disconnect(EndMs);
    const std::string fills = ReadFile(dir.File(FillsBaseName("2026-12-16-10-00-20", "gr")));
    EXPECT_NE(fills.find(",false,false,L-17,\"Oil, 500 ml\"\r\n"), std::string::npos) << fills;
    EXPECT_NE(fills.find(",false,false,L-18,\r\n"), std::string::npos) << fills;
}

// Rows below the autosave count are not left in memory for ever: with a bound, rows that have
// waited that long are saved by the next frame or by the clock, whatever their count; without
// one (the window's default) the count alone decides, as before.
TEST(Session, RowsThatWaitedTheBoundAreSavedWhateverTheirCount) {
    struct Case {
        const char *What;
        int64_t BoundMs;
        int SilenceMs;        // after the 250th frame, when the clock looks
        size_t RowsOnDisk;    // then
    };
    const Case cases[] = {
        {"no bound: the count alone", 0, 60000, 200},
        {"before the bound", 5000, 4000, 200},
        {"at the bound", 5000, 5200, 250},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        const ScratchDirectory dir;
        Session s;
        s.SetDirectory(dir.Dir());
        ConnectionOptions options = Options("2026-12-16-10-00-00", true, 100);
        options.SaveAfterMs = c.BoundMs;
        s.Connect(options);
        Frame f;
        for (int i = 0; i < 250; ++i)
            s.Line(f.Line(), At(i));
        EXPECT_EQ(s.AgeWaiting(), c.BoundMs > 0);
        const SaveOutcome aged = s.SaveAged(249 + c.SilenceMs);
        EXPECT_EQ(aged.Tried, c.RowsOnDisk == 250);
        const std::string csv = ReadFile(CsvFileName(dir.Dir(), options.Stamp, "gr"));
        EXPECT_EQ(size_t(std::count(csv.begin(), csv.end(), '\n')), c.RowsOnDisk + 1);
    }
    // A frame that comes after the bound saves what waits with it.
    const ScratchDirectory dir;
    Session s;
    s.SetDirectory(dir.Dir());
    ConnectionOptions options = Options("2026-12-16-10-00-00", true, 100);
    options.SaveAfterMs = 1000;
    s.Connect(options);
    Frame f;
    EXPECT_FALSE(s.Line(f.Line(), At(0)).Save.Tried);
    EXPECT_FALSE(s.Line(f.Line(), At(999)).Save.Tried);
    EXPECT_TRUE(s.Line(f.Line(), At(1000)).Save.Tried);
    EXPECT_EQ(s.UnsavedRows(), 0u);
    EXPECT_FALSE(s.AgeWaiting());
}
