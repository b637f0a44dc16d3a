#include "core/FailureClose.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/CheckedAccess.h"
#include "core/ReportLog.h"
#include "platform/win/Files.h"
#include "platform/win/MessageBox.h"

namespace {

using coretest::CrLfLines;
using coretest::MainWindow;
using coretest::TempFolder;

class FailureCloseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetECLog(0, "EC_Game.txt");
        SetErrorBoxHook(nullptr);
        ClearRecordedMessageBoxes();
        FailureClose.bRequested = false;
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    }
    void TearDown() override { FailureClose.bRequested = false; }

    std::vector<std::string> ReportLines() const { return CrLfLines(folder.Read("Report_Game.txt")); }

    MessageBoxRecording boxRecording;
    TempFolder folder;
    MainWindow window;
};

// Every way of closing for a failure marks the run (the exit code says it failed), leaves the
// reason in the report log exactly once and asks the main window to close once; only the box form
// shows the reason, after it is logged.
TEST_F(FailureCloseTest, EveryFormMarksTheRunLogsItsReasonOnceAndClosesTheMainWindow)
{
    struct Case {
        const char* name;
        std::function<void()> close;
        std::vector<std::string> logged;
        int nPosted;
        bool bBox;
    };
    const std::vector<Case> cases = {
        {"with a reason", [] { CloseForFailure("Text object surface Err"); }, {"Text object surface Err"}, 1, false},
        // The failed call wrote its own line: nothing is added.
        {"after a logged failure",
         [] {
             ReportLog("bmp\\Title.bmp load failed");
             CloseForFailure();
         },
         {"bmp\\Title.bmp load failed"},
         1,
         false},
        {"with its box", [] { CloseForFailureWithBox("no memory"); }, {"no memory"}, 1, true},
        // The start-up's failures end by their result: marked and logged, no close posted.
        {"noted only", [] { NoteFailure("DS_Init failed"); }, {"DS_Init failed"}, 0, false},
        // A screen's fatal path: its trace line also goes to the report log.
        {"from a screen's fatal path", [] { ECLogClose(hWndMain.load(), "bad %s", "scene"); }, {"bad scene"}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
        FailureClose.bRequested = false;
        ClearRecordedMessageBoxes();
        // The box is answered only once the reason is in the log.
        std::vector<std::string> loggedWhenShown;
        SetMessageBoxOpenHook([&](const MessageBoxRecord&) {
            loggedWhenShown = ReportLines();
            return IDOK;
        });
        c.close();
        SetMessageBoxOpenHook(nullptr);
        EXPECT_TRUE(FailureClose.bRequested.load());
        EXPECT_EQ(ReportLines(), c.logged);
        EXPECT_EQ(window.TakePosted(WM_CLOSE), c.nPosted);
        const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), c.bBox ? 1u : 0u);
        if (c.bBox) {
            EXPECT_EQ(boxes[0].text, c.logged.front());
            EXPECT_EQ(loggedWhenShown, c.logged);
        }
    }
}

// However many failures follow one another, and by whichever form, one close waits in the main
// window's queue; once the main window has taken it, the next failure asks again (the close may
// have been one that only ended a wait).
TEST_F(FailureCloseTest, FailuresWhileACloseWaitsQueueNoOtherClose)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 1000; ++i) {
            ReportBadIndex('V', 100, 8, 24);
            CloseForFailure("again");
            CloseForFailure();
            ECLogClose(hWndMain.load(), "fatal %d", i);
        }
        EXPECT_EQ(window.TakePosted(WM_CLOSE), 1);
        EXPECT_TRUE(FailureClose.bRequested.load());
    }
}

// A log that cannot be written does not turn the failure into an orderly end, nor hide its box.
TEST_F(FailureCloseTest, AReportLogThatCannotBeWrittenStillMarksTheRunAndShowsTheBox)
{
    ASSERT_TRUE(DeleteFileA("Report_Game.txt"));
    CloseForFailureWithBox("no memory");
    EXPECT_TRUE(FailureClose.bRequested.load());
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 1);
    EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_FALSE(folder.Exists("Report_Game.txt"));
}

}  // namespace
