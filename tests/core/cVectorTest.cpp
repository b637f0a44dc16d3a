/*
 * Tests cVector's checked access and its helpers. A bad index on the subscript or CheckedPointer
 * logs "err V[index] ( size , element size )" and posts WM_CLOSE. It also sets
 * FailureClose.bRequested, so the exit code marks a failure. The subscript then returns element 0,
 * or a shared default when the vector is empty. CheckedPointer returns null instead. Remove,
 * Count, Fill, Reset and assignment are checked without the window.
 */
#include "core/cVector.h"

#include <gtest/gtest.h>

#include <string>

#include "CoreTestSupport.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"

namespace {

using coretest::CrLfLines;
using coretest::MainWindow;
using coretest::TempFolder;

// Report log in a temporary folder and a main window that receives the WM_CLOSE.
class CheckedContainerTest : public ::testing::Test {
protected:
    // Level 0 keeps the trace log off, so by default a bad index reaches only the report log. The
    // folder member already exists here, since members are built before SetUp runs.
    void SetUp() override
    {
        SetECLog(0, "EC_Game.txt");
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    }
    // Turns the trace log off again, so a test that switched it on does not leak it.
    void TearDown() override { SetECLog(0, "EC_Game.txt"); }

    std::vector<std::string> ReportLines() const { return CrLfLines(folder.Read("Report_Game.txt")); }

    TempFolder folder;
    MainWindow window;
};

// 124 bytes, so the report line's last number is 124.
struct Block124 {
    char bytes[124] = {};
};

TEST_F(CheckedContainerTest, BadIndexIsReportedClosedAndYieldsElementZero)
{
    struct Case {
        int index;
        const char* message;
    };
    // Below zero, equal to the size, and the int maximum: each case must land on element 0.
    const Case cases[] = {
        {-1, "err V[-1] ( 3 , 4 )"},
        {3, "err V[3] ( 3 , 4 )"},
        {2147483647, "err V[2147483647] ( 3 , 4 )"},
    };
    for (const Case& c : cases) {
        // A fresh log holds only this case's line. The global flag is cleared because the previous
        // case set it.
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
        FailureClose.bRequested = false;
        cVector<int> v{10, 20, 30};
        int& element = v[c.index];
        EXPECT_EQ(&element, &v[0]) << c.index;
        EXPECT_EQ(ReportLines(), std::vector<std::string>{c.message});
        EXPECT_EQ(window.TakePosted(WM_CLOSE), 1) << c.index;
        // The close is a failure: the program's exit code will say so.
        EXPECT_TRUE(FailureClose.bRequested.load()) << c.index;
    }
    // FailureClose is global; clearing it keeps later tests from seeing this test's close.
    FailureClose.bRequested = false;
}

// CheckedPointer reports and closes as the subscript does, but hands back no element in place of
// the bad one.
TEST_F(CheckedContainerTest, CheckedPointerReportsABadIndexAndGivesNull)
{
    cVector<int> v{10, 20, 30};
    // An index in range gives the element's own address and reports nothing.
    EXPECT_EQ(v.CheckedPointer(2), &v[2]);
    EXPECT_TRUE(ReportLines().empty());
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 0);
    EXPECT_EQ(v.CheckedPointer(3), nullptr);
    EXPECT_EQ(v.CheckedPointer(-1), nullptr);
    EXPECT_EQ(ReportLines(), (std::vector<std::string>{"err V[3] ( 3 , 4 )", "err V[-1] ( 3 , 4 )"}));
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 1) << "one close waits for both reports";
    EXPECT_TRUE(FailureClose.bRequested.load());
    // Bad lookups leave the contents untouched.
    EXPECT_EQ(v, (cVector<int>{10, 20, 30}));
    FailureClose.bRequested = false;
}

TEST_F(CheckedContainerTest, GoodIndexWritesNothingAndPostsNothing)
{
    cVector<int> v{10, 20, 30};
    EXPECT_EQ(v[2], 30);
    v[1] = 21;
    EXPECT_EQ(v[1], 21);
    EXPECT_TRUE(ReportLines().empty());
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 0);
    EXPECT_FALSE(FailureClose.bRequested.load());
}

TEST_F(CheckedContainerTest, MessageCarriesTheElementSize)
{
    cVector<Block124> v(3);
    // Reading the result is not needed; the lookup alone reports.
    v[5];
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"err V[5] ( 3 , 124 )"});
}

TEST_F(CheckedContainerTest, EmptyVectorReportsClosesAndYieldsTheSharedDefault)
{
    // With no elements there is no element 0, so the shared default is returned.
    cVector<int> empty;
    int& first = empty[0];
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"err V[0] ( 0 , 4 )"});
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 1);
    first = 77;
    const cVector<int>& constEmpty = empty;
    // The const subscript hands back the same shared default element.
    EXPECT_EQ(&constEmpty[3], &first);  // the same harmless element, never a throw
}

TEST_F(CheckedContainerTest, BadIndexAlsoGoesToTheTraceLogWhenItIsOn)
{
    folder.Write("EC_Game.txt", "");  // later trace lines of a run only append to an existing file
    // Level 1 turns the trace log on, so the bad index is written to both files.
    SetECLog(1, "EC_Game.txt");
    cVector<int> v{1};
    v[1];
    EXPECT_EQ(CrLfLines(folder.Read("EC_Game.txt")), std::vector<std::string>{"err V[1] ( 1 , 4 )"});
    EXPECT_EQ(ReportLines(), std::vector<std::string>{"err V[1] ( 1 , 4 )"});
}

TEST(cVectorTest, RemoveTakesEveryEqualElementAndKeepsTheOrder)
{
    int a = 0, b = 0, c = 0;
    cVector<int*> objects{&a, &b, &a, &c};
    // Both copies of &a go, yet the result is 1. It says whether anything was removed, not how
    // many.
    EXPECT_EQ(objects.Remove(&a), 1);
    EXPECT_EQ(objects, (cVector<int*>{&b, &c}));
    EXPECT_EQ(objects.Remove(&a), 0);
    EXPECT_EQ(objects, (cVector<int*>{&b, &c}));
}

TEST(cVectorTest, FillAndCount)
{
    cVector<int> v{1, 2, 1, 3};
    EXPECT_EQ(v.Count(1), 2);
    EXPECT_EQ(v.Count(4), 0);
    v.Fill(9);
    EXPECT_EQ(v, (cVector<int>{9, 9, 9, 9}));
}

// The default of 5 shows whether Reset rebuilt the elements or kept old values.
struct Counted {
    int value = 5;
    bool operator==(const Counted&) const = default;
};

TEST(cVectorTest, ResetHoldsOnlyDefaultElements)
{
    cVector<Counted> v(5);
    for (Counted& c : v) {
        c.value = 1;
    }
    // Growing from five elements set to 1 still leaves all twenty at 5.
    v.Reset(20);
    ASSERT_EQ(v.size(), 20u);
    for (const Counted& c : v) {
        EXPECT_EQ(c.value, 5);
    }
    v.Reset(0);
    EXPECT_TRUE(v.empty());
}

// Covers shrinking a larger target (5 to 2) and growing an empty one (0 to 5).
TEST(cVectorTest, AssignmentResizesThenAssignsElementwise)
{
    cVector<Counted> source(2);
    source[0].value = 1;
    source[1].value = 2;

    cVector<Counted> five(5);
    five = source;
    EXPECT_EQ(five, source);

    cVector<Counted> empty;
    cVector<Counted> bigSource(5);
    bigSource[4].value = 9;
    empty = bigSource;
    EXPECT_EQ(empty, bigSource);
}

}  // namespace
