/*
 * Implements the gtest listener that records which case is running and when the program last moved
 * on, and prints the time-out and crash reports. A function-local atomic pointer holds the newest
 * live watch, so a signal handler can find it without locking. OnTestStart and OnTestEnd bracket
 * each case: they stamp the steady-clock count, set the running case, and start or stop holding
 * standard error. The two report methods read only atomics and the held stream, and write through
 * HeldStandardError::Say to the real standard error.
 */
#include "support/main/CaseWatch.h"

#include <string>
#include <utility>

namespace testsupport {

namespace {

// Said with every time-out: the limit is one case's, ample on a busy machine, so the case is
// taken as hung; a machine far slower still raises it this way.
constexpr const char* kMoreTimeHint =
    "A test case that runs this long, many times its usual time, is taken as hung. Were it only slow (a machine far "
    "slower than a busy one), QB_TEST_TIMEOUT_SCALE=N multiplies each case's time limit "
    "(QB_TEST_TIMEOUT_SCALE=3 bash scripts/test.sh; see the README's test section).\n";

// This returns the clock's raw count rather than a time_point, so that m_movedAt can be a
// std::atomic of the plain representation; LastMove turns the count back into a time_point.
std::chrono::steady_clock::rep Now()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

std::atomic<const CaseWatch*>& InstalledWatch()
{
    static std::atomic<const CaseWatch*> watch{nullptr};
    return watch;
}

}  // namespace

CaseWatch::CaseWatch(std::string program) : m_program(std::move(program)), m_movedAt(Now())
{
    InstalledWatch() = this;
}

CaseWatch::~CaseWatch()
{
    const CaseWatch* self = this;
    // This clears the pointer only while it still names this watch, so destroying an older watch
    // leaves a newer one installed.
    InstalledWatch().compare_exchange_strong(self, nullptr);
}

const CaseWatch* CaseWatch::Installed()
{
    return InstalledWatch();
}

std::chrono::steady_clock::time_point CaseWatch::LastMove() const
{
    return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(m_movedAt));
}

void CaseWatch::OnTestStart(const ::testing::TestInfo& info)
{
    m_movedAt = Now();
    // m_last outlives the case, so a time-out between cases can still name the case that came
    // before.
    m_last = &info;
    m_running = &info;
    m_held.Begin();
}

void CaseWatch::OnTestEnd(const ::testing::TestInfo& info)
{
    m_held.End();
    m_running = nullptr;
    m_movedAt = Now();
    if (info.result() != nullptr && info.result()->Failed() && m_held.HasHeld()) {
        m_held.Say(("standard error of " + Where(info) + ":\n").c_str());
        m_held.ShowHeld();
    }
}

void CaseWatch::ReportTimeOut(int limit) const
{
    std::string text = m_program + ": timed out after " + std::to_string(limit) + " s ";
    if (const ::testing::TestInfo* running = m_running) {
        text += "in " + Where(*running) + ", the time limit of one test case\n";
    } else if (const ::testing::TestInfo* last = m_last) {
        text += "outside any test case, since " + Where(*last) + " ended (a suite's set-up or tear-down)\n";
    } else {
        text += "before the first test case\n";
    }
    m_held.Say(text.c_str());
    m_held.Say(kMoreTimeHint);
    // Held output is shown only for a case that is still running, never for time spent between
    // cases.
    if (const ::testing::TestInfo* running = m_running; running != nullptr && m_held.HasHeld()) {
        m_held.Say(("standard error of " + Where(*running) + " so far:\n").c_str());
        m_held.ShowHeld();
    }
}

void CaseWatch::ReportCrash() const
{
    // Only writes of what already exists: this runs in a signal handler.
    const ::testing::TestInfo* running = m_running;
    m_held.Say("\n");
    m_held.Say(m_program.c_str());
    if (running == nullptr) {
        m_held.Say(": crashed outside any test case\n");
        return;
    }
    m_held.Say(": crashed in ");
    m_held.Say(running->test_suite_name());
    m_held.Say(".");
    m_held.Say(running->name());
    m_held.Say("; its standard error:\n");
    m_held.ShowHeld();
}

std::string CaseWatch::Where(const ::testing::TestInfo& info)
{
    return std::string(info.test_suite_name()) + "." + info.name();
}

}  // namespace testsupport
