#include "support/main/CaseWatch.h"

#include <string>
#include <utility>

namespace testsupport {

namespace {

// Said with every time-out: on a slow or busy machine the limits are raised this way.
constexpr const char* kMoreTimeHint =
    "A busy or slow machine needs more time: QB_TEST_TIMEOUT_SCALE=N multiplies every test program's time limit "
    "(QB_TEST_TIMEOUT_SCALE=3 bash scripts/test.sh; see the README's test section).\n";

std::chrono::steady_clock::rep Now()
{
    return std::chrono::steady_clock::now().time_since_epoch().count();
}

long long SecondsSince(std::chrono::steady_clock::rep start)
{
    const std::chrono::steady_clock::duration ran(Now() - start);
    return std::chrono::duration_cast<std::chrono::seconds>(ran).count();
}

std::atomic<const CaseWatch*>& InstalledWatch()
{
    static std::atomic<const CaseWatch*> watch{nullptr};
    return watch;
}

}  // namespace

CaseWatch::CaseWatch(std::string program) : m_program(std::move(program))
{
    InstalledWatch() = this;
}

CaseWatch::~CaseWatch()
{
    const CaseWatch* self = this;
    InstalledWatch().compare_exchange_strong(self, nullptr);
}

const CaseWatch* CaseWatch::Installed()
{
    return InstalledWatch();
}

void CaseWatch::OnTestStart(const ::testing::TestInfo& info)
{
    m_startedAt = Now();
    m_last = &info;
    m_running = &info;
    m_held.Begin();
}

void CaseWatch::OnTestEnd(const ::testing::TestInfo& info)
{
    m_held.End();
    m_running = nullptr;
    if (info.result() != nullptr && info.result()->Failed() && m_held.HasHeld()) {
        m_held.Say(("standard error of " + Where(info) + ":\n").c_str());
        m_held.ShowHeld();
    }
}

void CaseWatch::ReportTimeOut(int limit) const
{
    std::string text = m_program + ": timed out after " + std::to_string(limit) + " s ";
    if (const ::testing::TestInfo* running = m_running) {
        text += "in " + Where(*running) + " (which had run " + std::to_string(SecondsSince(m_startedAt)) + " s)\n";
    } else if (const ::testing::TestInfo* last = m_last) {
        text += "after " + Where(*last) + ", outside any test case\n";
    } else {
        text += "before the first test case\n";
    }
    m_held.Say(text.c_str());
    m_held.Say(kMoreTimeHint);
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
