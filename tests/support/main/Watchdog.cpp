#include "support/main/Watchdog.h"

#include <utility>

namespace testsupport {

Watchdog::Watchdog(std::chrono::seconds limit, std::function<void()> onExpiry)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    m_thread = std::thread([this, deadline, onExpiry = std::move(onExpiry)] {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_wake.wait_until(lock, deadline, [this] { return m_bStop; })) {
            onExpiry();
        }
    });
}

Watchdog::~Watchdog()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

}  // namespace testsupport
