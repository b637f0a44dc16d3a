// A time limit for the whole test program, a little shorter than the one its runner enforces, so
// that the program can say which case was running before it is stopped (CaseWatch).
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

class Watchdog {
public:
    // Calls onExpiry once on a thread of its own when limit has passed, unless the watchdog is
    // destroyed first. onExpiry does not return (it ends the program).
    Watchdog(std::chrono::seconds limit, std::function<void()> onExpiry);
    // Stops the wait; returns once the thread has ended.
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bStop = false;  // under m_mutex
    std::thread m_thread;
};

}  // namespace testsupport
