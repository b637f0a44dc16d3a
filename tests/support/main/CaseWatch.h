// What a test program says when it does not end as gtest would have it: which case was running
// when it was taken as hung (Watchdog) or when it crashed, with what that case wrote to standard
// error. It also notes when the program last moved on (a case begun or ended), which the
// Watchdog judges a hang by.
// Every case's standard error is held back (HeldStandardError) and shown only when the case
// fails, crashes or runs out of time.
//
// The listener's events come on the test thread; LastMove and ReportTimeOut may be called from
// any thread, ReportCrash also from a signal handler.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>

#include "support/main/HeldStandardError.h"

namespace testsupport {

class CaseWatch : public ::testing::EmptyTestEventListener {
public:
    // program: the name that starts each report (the test program's file name). The newest
    // watch alive is the one Installed() gives.
    explicit CaseWatch(std::string program);
    ~CaseWatch() override;
    CaseWatch(const CaseWatch&) = delete;
    CaseWatch& operator=(const CaseWatch&) = delete;

    // The watch that crash reports go to: nullptr before one is made and once it is destroyed
    // (gtest destroys the listeners it owns when the program exits). Any thread, signal-safe.
    static const CaseWatch* Installed();

    // When the program last moved on: the start or end of a case, or else the watch's making.
    // Any thread.
    std::chrono::steady_clock::time_point LastMove() const;

    void OnTestStart(const ::testing::TestInfo& info) override;
    void OnTestEnd(const ::testing::TestInfo& info) override;

    // "<program>: timed out after N s in Suite.Case" (or where between cases), how to give the
    // tests more time, and the case's standard error so far. limit: the seconds the program went
    // without moving on, one case's time limit.
    void ReportTimeOut(int limit) const;
    // "<program>: crashed in Suite.Case" and the case's standard error so far (which holds a
    // sanitizer's report of the crash).
    void ReportCrash() const;

private:
    // "Suite.Case".
    static std::string Where(const ::testing::TestInfo& info);

    std::string m_program;
    HeldStandardError m_held;
    // The running case (nullptr between cases) and the last one started; gtest keeps both alive
    // until the program ends.
    std::atomic<const ::testing::TestInfo*> m_running{nullptr};
    std::atomic<const ::testing::TestInfo*> m_last{nullptr};
    std::atomic<std::chrono::steady_clock::rep> m_movedAt;  // LastMove, since the clock's epoch
};

}  // namespace testsupport
