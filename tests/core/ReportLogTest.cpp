#include "core/ReportLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CoreTestSupport.h"
#include "core/FailureClose.h"
#include "core/TextHelpers.h"
#include "platform/win/MessageBox.h"

namespace {

using coretest::CrLfLines;
using coretest::MainWindow;
using coretest::TempFolder;

class ReportLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetECLog(0, "EC_Game.txt");
        SetErrorBoxHook(nullptr);
        ClearRecordedMessageBoxes();
    }
    void TearDown() override
    {
        SetECLog(0, "EC_Game.txt");
        SetErrorBoxHook(nullptr);
    }
    std::vector<std::string> Lines(const char* name) const { return CrLfLines(folder.Read(name)); }

    MessageBoxRecording boxRecording;
    TempFolder folder;
};

TEST_F(ReportLogTest, EachStartTruncatesTheReportLog)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    EXPECT_EQ(ReportLog("App : ver %s", "720"), 1);
    EXPECT_EQ(ReportLog("first run"), 1);
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    EXPECT_EQ(ReportLog("App : ver %s", "720"), 1);
    EXPECT_EQ(Lines("Report_Game.txt"), std::vector<std::string>{"App : ver 720"});
    EXPECT_EQ(folder.Read("Report_Game.txt"), "App : ver 720\r\n");
}

// A game folder unpacked from an archive may hold a link named like a log. The report log gets a
// file of its own in the folder; the file the link points at, outside it, keeps its content (the
// trace log, on for this test, never writes through its link either).
TEST_F(ReportLogTest, LogsReplaceALinkAtTheirNameAndLeaveItsTargetAlone)
{
    TempFolder outside;  // the current folder from here on: the game folder is below it
    outside.Write("secret.txt", "keep me");
    outside.MakeFolder("game");
    std::filesystem::create_symlink(outside.Host("secret.txt"), outside.Host("game/Report_Game.txt"));
    std::filesystem::create_symlink(outside.Host("secret.txt"), outside.Host("game/EC_Game.txt"));
    ASSERT_TRUE(SetCurrentDirectoryA("game"));
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    SetECLog(1, "EC_Game.txt");
    EXPECT_EQ(ReportLogEC("%s", "App : ver 720"), 1);
    EXPECT_EQ(ReportLog("second line"), 1);
    ASSERT_TRUE(SetCurrentDirectoryA(".."));
    EXPECT_EQ(outside.Read("secret.txt"), "keep me");
    const std::filesystem::path log = outside.Host("game/Report_Game.txt");
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(log)));
    EXPECT_EQ(outside.Read("game/Report_Game.txt"), "App : ver 720\r\nsecond line\r\n");
}

// Another program that puts a second name of its own file (a hard link) or a symbolic link at the
// log's name while the player runs gets no line of the log: the lines go to the file made at the
// start.
TEST_F(ReportLogTest, ANameSwappedWhileRunningGetsNoLines)
{
    struct Case {
        const char* what;
        bool bHardLink;
    };
    for (const Case& c : {Case{"a hard link", true}, Case{"a symbolic link", false}}) {
        SCOPED_TRACE(c.what);
        folder.Write("other.txt", "theirs\n");
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
        EXPECT_EQ(ReportLog("first"), 1);
        const std::filesystem::path log = folder.Host("Report_Game.txt");
        const std::filesystem::path swap = folder.Host("swap");
        std::filesystem::remove(swap);
        if (c.bHardLink) {
            std::filesystem::create_hard_link(folder.Host("other.txt"), swap);
        } else {
            std::filesystem::create_symlink(folder.Host("other.txt"), swap);
        }
        std::filesystem::rename(swap, log);
        ReportLog("second");
        ReportLogEC("third");
        EXPECT_EQ(folder.Read("other.txt"), "theirs\n");
    }
}

// The log cut short by the user while the player runs goes on at its new end, without a gap.
TEST_F(ReportLogTest, ALogCutShortMeanwhileGoesOnAtItsEnd)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    EXPECT_EQ(ReportLog("first"), 1);
    folder.Write("Report_Game.txt", "");
    EXPECT_EQ(ReportLog("second"), 1);
    EXPECT_EQ(folder.Read("Report_Game.txt"), "second\r\n");
}

TEST_F(ReportLogTest, ReportLogKeepsItsPathWhenTheCurrentFolderChanges)
{
    char full[MAX_PATH];
    ASSERT_GT(GetFullPathNameA("Report_Game.txt", MAX_PATH, full, nullptr), 0u);
    ASSERT_EQ(CreateReportLog(full), 1);
    folder.MakeFolder("elsewhere");
    ASSERT_TRUE(SetCurrentDirectoryA("elsewhere"));
    EXPECT_EQ(ReportLog("after the move"), 1);
    ASSERT_TRUE(SetCurrentDirectoryA(".."));
    EXPECT_EQ(Lines("Report_Game.txt"), std::vector<std::string>{"after the move"});
}

TEST_F(ReportLogTest, UncreatableReportLogFails)
{
    EXPECT_EQ(CreateReportLog("missing_folder\\Report_Game.txt"), 0);
    EXPECT_EQ(CreateReportLog(std::string(300, 'a').c_str()), 0);
}

TEST_F(ReportLogTest, FinishedTextsWithPercentAreWrittenUnchanged)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    folder.Write("EC_Game.txt", "");  // later trace lines of a run only append to an existing file
    SetECLog(1, "EC_Game.txt");
    EXPECT_EQ(ReportLogEC("%s", "100% %d %s"), 1);
    EXPECT_EQ(ECLog("50% %n"), 1);
    EXPECT_EQ(Lines("Report_Game.txt"), std::vector<std::string>{"100% %d %s"});
    EXPECT_EQ(Lines("EC_Game.txt"), (std::vector<std::string>{"100% %d %s", "50% %n"}));
}

TEST_F(ReportLogTest, ReportLogECCutsAt1023Bytes)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    std::string text(3000, 'y');
    EXPECT_EQ(ReportLogEC("%s", text.c_str()), 1);
    EXPECT_EQ(Lines("Report_Game.txt"), std::vector<std::string>{std::string(1023, 'y')});
}

TEST_F(ReportLogTest, ReportLogECCutsLongJapaneseTextsAtACharacterBoundary)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    folder.Write("EC_Game.txt", "");
    SetECLog(1, "EC_Game.txt");
    // 1022 bytes, then double-byte characters: the one at bytes 1022-1023 does not fit.
    const std::string head(1022, 'y');
    EXPECT_EQ(ReportLogEC("%s%s", head.c_str(), "\x83\x47\x83\x89\x81\x5b"), 1);
    EXPECT_EQ(Lines("Report_Game.txt"), std::vector<std::string>{head});
    EXPECT_EQ(Lines("EC_Game.txt"), std::vector<std::string>{head});
}

TEST_F(ReportLogTest, ReportLogECWritesNothingWithoutReportLog)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    ASSERT_TRUE(DeleteFileA("Report_Game.txt"));
    SetECLog(1, "EC_Game.txt");
    EXPECT_EQ(ReportLogEC("lost"), 0);
    EXPECT_FALSE(folder.Exists("EC_Game.txt"));
    EXPECT_FALSE(folder.Exists("Report_Game.txt"));  // "rt+" never creates it
}

// A closed log gets no more lines, and a log made afterwards gets them again.
TEST_F(ReportLogTest, AClosedReportLogGetsNoLinesUntilOneIsMadeAgain)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    EXPECT_EQ(ReportLog("kept"), 1);
    CloseReportLog();
    EXPECT_EQ(ReportLog("lost"), 0);
    EXPECT_EQ(ReportLogEC("lost too"), 0);
    EXPECT_EQ(folder.Read("Report_Game.txt"), "kept\r\n");
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    EXPECT_EQ(ReportLog("again"), 1);
    EXPECT_EQ(folder.Read("Report_Game.txt"), "again\r\n");
}

TEST_F(ReportLogTest, TraceLogOffWritesNothingButECLogCloseStillPosts)
{
    MainWindow window;
    EXPECT_EQ(ECLog("line"), 0);
    EXPECT_EQ(ECLogF("%d", 1), 0);
    ECLogClose(window.Handle(), "fatal %s", "text");
    EXPECT_FALSE(folder.Exists("EC_Game.txt"));
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 1);
    // The close is one for a failure: the exit code will say so.
    EXPECT_TRUE(FailureClose.bRequested.load());
    FailureClose.bRequested = false;
}

// "Of the run": checked in a freshly started copy of the test program.
TEST_F(ReportLogTest, FirstTraceLineOfTheRunTruncatesLaterOnesAppend)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            folder.Write("EC_Game.txt", "stale line\r\n");
            SetECLog(1, "EC_Game.txt");
            bool ok = ECLog("one") == 1 && ECLogText("two") == 1 && ECLogF("three %d", 3) == 1;
            ok = ok && folder.Read("EC_Game.txt") == "one\r\ntwo\r\nthree 3\r\n";
            folder.Remove();  // exit() skips the fixture's destructor
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ReportLogTest, ErrorBoxComesAfterTheClosedLineAndShowsTheText)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    static std::vector<std::string> logAtBoxTime;
    static std::vector<std::string> shown;
    logAtBoxTime.clear();
    shown.clear();
    SetErrorBoxHook([](const char* szText) {
        shown.emplace_back(szText);
        // Another thread appends while the box waits: its line must not be lost.
        std::thread other([] { ReportLog("other thread"); });
        other.join();
    });
    EXPECT_EQ(ReportLogECBox("%s の読み込みに失敗…", "data\\100%.dat"), 1);
    EXPECT_EQ(ReportLog("after the box"), 1);
    const std::string text = "data\\100%.dat の読み込みに失敗…";
    EXPECT_EQ(shown, std::vector<std::string>{text});
    EXPECT_EQ(Lines("Report_Game.txt"), (std::vector<std::string>{text, "other thread", "after the box"}));
}

TEST_F(ReportLogTest, DefaultErrorBoxIsAPlainBoxWithTheErrorCaption)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    EXPECT_EQ(ReportLogECBox("%s", "50% done"), 1);
    std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "50% done");
    EXPECT_EQ(boxes[0].caption, "\x83\x47\x83\x89\x81\x5b");  // "エラー" in Shift-JIS
    EXPECT_EQ(boxes[0].type & 0xF, MB_OK);
}

// A text naming an absolute path ("Z:\..." in the game's form) is logged with the host path its
// box shows, by each writer of the report log; relative paths stay in the game's form.
TEST_F(ReportLogTest, TheLogNamesAnAbsolutePathAsTheBoxShowsIt)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    const std::string game = GamePath("/tmp/qb outside/test_00.rpl4_720");
    ASSERT_EQ(game.rfind("Z:\\tmp\\", 0), 0u);
    const std::string format = Sjis("「%s」の読み込みに失敗しました！");
    const std::string shown = Sjis("「/tmp/qb outside/test_00.rpl4_720」の読み込みに失敗しました！");
    EXPECT_EQ(ReportLog(format.c_str(), game.c_str()), 1);
    EXPECT_EQ(ReportLogEC(format.c_str(), game.c_str()), 1);
    EXPECT_EQ(ReportLogECBox(format.c_str(), game.c_str()), 1);
    EXPECT_EQ(ReportLog("Stage : %s", "data\\stg4\\a.stg4_000"), 1);
    const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, shown);
    EXPECT_EQ(Lines("Report_Game.txt"),
              (std::vector<std::string>{shown, shown, shown, "Stage : data\\stg4\\a.stg4_000"}));
}

// A name holding control characters is written on one line: each as an escape, Shift-JIS
// characters whole (a trail byte 0x5C stays), an absolute path in the host form all along.
TEST_F(ReportLogTest, ANameWithControlCharactersStaysOnOneLine)
{
    struct Case {
        std::string name;
        std::string shown;
    };
    const Case cases[] = {
        {"data\\stg4\\a.stg4", "data\\stg4\\a.stg4"},
        {"data\\stg4\\a\nb\r\tc.stg4", "data\\stg4\\a\\nb\\r\\tc.stg4"},
        {std::string("x\0\x01\x1B\x1F\x7F.", 7), "x\\x00\\x01\\x1B\\x1F\\x7F."},
        {"\x95\x5C\n\x81\x40.stg4", "\x95\x5C\\n\x81\x40.stg4"},
        {"\x95\n.stg4", "\x95\\n.stg4"},  // a lead byte before a control character: not taken as one
        {"Z:\\tmp\\a\nb\\c.stg4", "/tmp/a\\nb/c.stg4"},
    };
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    std::vector<std::string> shown;
    for (const Case& c : cases) {
        EXPECT_EQ(LogName(c.name), c.shown);
        EXPECT_EQ(ReportLog("Stage : %s", LogName(c.name).c_str()), 1);
        shown.push_back("Stage : " + c.shown);
    }
    EXPECT_EQ(Lines("Report_Game.txt"), shown);
}

// Of equal repeatable reports in a row the log keeps three and then says how many it left out: at
// the next other line, at a block of the machine report, or when it is closed. Reports that only
// alternate are all kept, and so is a run that ends at its third report; plain lines are never
// left out, however often they repeat.
TEST_F(ReportLogTest, EqualRepeatableReportsInARowAreKeptThreeTimesAndTheRestCounted)
{
    const auto note = [](int n) { return "(" + std::to_string(n) + " more lines equal to the line above left out)"; };
    const auto writeBlock = [](FILE* fp, void*) { std::fputs("block\n", fp); };
    const auto repeat = [](int n, const char* text) {
        for (int i = 0; i < n; ++i) ReportLogRepeatable(text);
    };
    struct Case {
        const char* name;
        std::function<void()> write;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"ended by another line",
         [&] {
             repeat(10, "err V[100] ( 8 , 24 )");
             ReportLogEC("other");
         },
         {"err V[100] ( 8 , 24 )", "err V[100] ( 8 , 24 )", "err V[100] ( 8 , 24 )", note(7), "other"}},
        {"ended by the close", [&] { repeat(5, "same"); }, {"same", "same", "same", note(2)}},
        {"ended by a block",
         [&] {
             repeat(4, "same");
             AppendToReportLog(writeBlock, nullptr);
             repeat(1, "same");
         },
         {"same", "same", "same", note(1), "block", "same"}},
        {"a plain line between",
         [&] {
             repeat(4, "same");
             ReportLog("same");
             repeat(4, "same");
         },
         {"same", "same", "same", note(1), "same", "same", "same", "same", note(1)}},
        {"three in a row",
         [&] {
             repeat(3, "same");
             ReportLog("other");
         },
         {"same", "same", "same", "other"}},
        {"alternating",
         [&] {
             for (int i = 0; i < 3; ++i) {
                 repeat(1, "a");
                 repeat(1, "b");
             }
         },
         {"a", "b", "a", "b", "a", "b"}},
        {"plain lines",
         [] {
             for (int i = 0; i < 5; ++i) ReportLog("same");
         },
         {"same", "same", "same", "same", "same"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
        c.write();
        CloseReportLog();
        EXPECT_EQ(Lines("Report_Game.txt"), c.lines);
    }
}

TEST_F(ReportLogTest, ConcurrentAppendsLoseNoLine)
{
    ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    constexpr int kThreads = 4;
    constexpr int kLines = 100;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) {
                if (i % 2 == 0) {
                    ReportLog("thread %d line %d", t, i);
                } else {
                    ReportLogEC("thread %d line %d", t, i);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::vector<std::string> lines = Lines("Report_Game.txt");
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kLines));
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLines; ++i) {
            std::string expected = "thread " + std::to_string(t) + " line " + std::to_string(i);
            EXPECT_EQ(std::count(lines.begin(), lines.end(), expected), 1) << expected;
        }
    }
}

}  // namespace
