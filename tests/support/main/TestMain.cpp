// The main of every test program: gtest's, with a watch on the running case. Each case's
// standard error is held back and shown only when it fails; a crash, or a case that runs longer
// than one case may (QB_TEST_CASE_LIMIT seconds, set by the test registration; none when unset),
// names the case that was running. The limit is one case's, not the program's: a program that is
// slow as a whole on a busy machine goes on as long as each of its cases ends in time.
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/main/CaseWatch.h"
#include "support/main/Watchdog.h"

// Present when a sanitizer runtime is linked in: called before a sanitizer ends the program.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

// A sanitizer's death and the abort it ends in report once.
std::atomic<bool>& CrashReported()
{
    static std::atomic<bool> reported{false};
    return reported;
}

void ReportCrashOnce()
{
    const testsupport::CaseWatch* watch = testsupport::CaseWatch::Installed();
    if (watch != nullptr && !CrashReported().exchange(true)) {
        watch->ReportCrash();
    }
}

// SIGABRT: a failed check or a sanitizer ending with abort_on_error. The handler resets itself,
// so the abort then goes on as usual.
void OnAbort(int)
{
    ReportCrashOnce();
}

void InstallCrashReports()
{
    struct sigaction action = {};
    action.sa_handler = OnAbort;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGABRT, &action, nullptr);
    if (__sanitizer_set_death_callback != nullptr) {
        __sanitizer_set_death_callback(ReportCrashOnce);
    }
}

// QB_TEST_CASE_LIMIT in seconds; 0 (no limit) when unset or not a positive whole number.
int CaseLimitSeconds()
{
    const char* text = std::getenv("QB_TEST_CASE_LIMIT");
    if (text == nullptr) {
        return 0;
    }
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && seconds > 0 && seconds <= 24 * 3600 ? static_cast<int>(seconds) : 0;
}

std::string ProgramName(const char* szPath)
{
    const std::string path = szPath != nullptr ? szPath : "tests";
    return path.substr(path.find_last_of('/') + 1);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // gtest owns the listener and destroys it when the program exits, also from inside a case
    // (a death test's child).
    auto* watch = new testsupport::CaseWatch(ProgramName(argc > 0 ? argv[0] : nullptr));
    ::testing::UnitTest::GetInstance()->listeners().Append(watch);
    InstallCrashReports();
    std::unique_ptr<testsupport::Watchdog> watchdog;
    if (const int limit = CaseLimitSeconds(); limit > 0) {
        watchdog = std::make_unique<testsupport::Watchdog>(
            std::chrono::seconds(limit), [watch] { return watch->LastMove(); },
            [watch, limit] {
                watch->ReportTimeOut(limit);
                std::fflush(stdout);
                std::_Exit(1);
            });
    }
    const int result = RUN_ALL_TESTS();
    watchdog.reset();
    return result;
}
