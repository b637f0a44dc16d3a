// A watch on a test program's progress: when the program has not moved on (a case begun or
// ended, as CaseWatch notes) for a set time, it is taken as hung, and the watch is told so while
// the program can still say which case it was in (CaseWatch). A program that is only slow as a
// whole, its cases each ending in time, is never stopped by it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

class Watchdog {
public:
    // Calls onExpiry once, on a thread of its own, as soon as limit has passed since the time
    // lastMove gives (the program's last step forward), unless the watchdog is destroyed first.
    // lastMove is called on that thread, from any time on, so it must be thread-safe; onExpiry
    // does not return (it ends the program).
    Watchdog(std::chrono::seconds limit, std::function<std::chrono::steady_clock::time_point()> lastMove,
             std::function<void()> onExpiry);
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
