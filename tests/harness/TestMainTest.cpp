// The test programs' main: a case's standard error shows only when the case fails, and a program
// that crashes or has a case run out of time names the case it was in, with that case's standard
// error and, for a time-out, how to give the tests more time. The time limit is each case's, not
// the program's. The cases it is tried on are this program's own disabled ones, run in a child of
// their own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs this program's disabled cases DISABLED_Fixture.<names> (":" between patterns, each after
// the first with its suite's name) repeat times over, in a child with
// QB_TEST_CASE_LIMIT set to limit (unset when empty), stopped after 30 s at the latest. Its
// standard output and error, and whether it ended with exit code 0.
struct ChildRun {
    std::string output;
    bool bSucceeded = false;
};

ChildRun RunFixtureCases(const std::string& names, const std::string& limit, int repeat = 1)
{
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "env " + (limit.empty() ? std::string("-u QB_TEST_CASE_LIMIT") : "QB_TEST_CASE_LIMIT=" + limit) +
        " timeout 30 '" + self +
        "' --gtest_brief=1 --gtest_also_run_disabled_tests --gtest_repeat=" + std::to_string(repeat) +
        " --gtest_filter=DISABLED_Fixture." + names + " 2>&1";
    ChildRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return run;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.output.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    run.bSucceeded = status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

TEST(TestMainTest, ACasesStandardErrorShowsOnlyWhenItFailsCrashesOrRunsOutOfTime)
{
    struct Case {
        const char* fixture;  // the cases run
        const char* limit;    // QB_TEST_CASE_LIMIT, "" for none
        bool bSucceeds;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {"Passes", "", true, {}, {"held by a passing case", "held from a program a passing case ran"}},
        {"Passes:DISABLED_Fixture.Fails",
         "",
         false,
         {"standard error of DISABLED_Fixture.Fails:\nshown for a failing case\n"},
         {"held by a passing case"}},
        {"RunsOutOfTime",
         "1",
         false,
         {"timed out after 1 s in DISABLED_Fixture.RunsOutOfTime",
          "QB_TEST_TIMEOUT_SCALE=", "written before the time ran out"},
         {}},
        {"Aborts", "", false, {"crashed in DISABLED_Fixture.Aborts", "written before the abort"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const ChildRun run = RunFixtureCases(c.fixture, c.limit);
        EXPECT_EQ(run.bSucceeded, c.bSucceeds) << run.output;
        for (const std::string& text : c.shown) {
            EXPECT_NE(run.output.find(text), std::string::npos) << text << " missing from:\n" << run.output;
        }
        for (const std::string& text : c.hidden) {
            EXPECT_EQ(run.output.find(text), std::string::npos) << text << " shown in:\n" << run.output;
        }
    }
}

TEST(TestMainTest, AProgramIsStoppedByACaseThatHangsNotByItsTotalTime)
{
    struct Case {
        const char* fixture;  // the cases run
        const char* limit;    // QB_TEST_CASE_LIMIT
        int repeat;
        bool bSucceeds;
        const char* shown;  // nullptr: nothing is said of a time-out
    };
    const Case cases[] = {
        // Five cases of a second each: longer together than the limit of one, each in time.
        {"TakesASecond", "3", 5, true, nullptr},
        // A hang between cases is found and placed too.
        {"Passes:DISABLED_HangingSuite.*", "1", 1, false,
         "timed out after 1 s outside any test case, since DISABLED_Fixture.Passes ended"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const ChildRun run = RunFixtureCases(c.fixture, c.limit, c.repeat);
        EXPECT_EQ(run.bSucceeded, c.bSucceeds) << run.output;
        if (c.shown != nullptr) {
            EXPECT_NE(run.output.find(c.shown), std::string::npos) << c.shown << " missing from:\n" << run.output;
        } else {
            EXPECT_EQ(run.output.find("timed out"), std::string::npos) << run.output;
        }
    }
}

// Sleeps a minute, longer than the children are let run.
void SleepPastAnyLimit()
{
    for (int i = 0; i < 600; ++i) {
        ::usleep(100 * 1000);
    }
}

// The cases the tests above run, one at a time; never run in the program's own run.
TEST(DISABLED_Fixture, Passes)
{
    std::fprintf(stderr, "held by a passing case\n");
    EXPECT_EQ(std::system("echo held from a program a passing case ran >&2"), 0);
}

TEST(DISABLED_Fixture, Fails)
{
    std::fprintf(stderr, "shown for a failing case\n");
    ADD_FAILURE() << "failed on purpose";
}

TEST(DISABLED_Fixture, RunsOutOfTime)
{
    std::fprintf(stderr, "written before the time ran out\n");
    SleepPastAnyLimit();
}

TEST(DISABLED_Fixture, TakesASecond)
{
    ::usleep(1000 * 1000);
}

TEST(DISABLED_Fixture, Aborts)
{
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    std::fprintf(stderr, "written before the abort\n");
    std::abort();
}

// A suite whose set-up never ends, so that its cases never start.
class DISABLED_HangingSuite : public ::testing::Test {
public:
    static void SetUpTestSuite() { SleepPastAnyLimit(); }
};

TEST_F(DISABLED_HangingSuite, NeverStarts)
{}

}  // namespace
