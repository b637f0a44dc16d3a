#include "support/main/Watchdog.h"

#include <utility>

namespace testsupport {

Watchdog::Watchdog(std::chrono::seconds limit, std::function<std::chrono::steady_clock::time_point()> lastMove,
                   std::function<void()> onExpiry)
{
    m_thread = std::thread([this, limit, lastMove = std::move(lastMove), onExpiry = std::move(onExpiry)] {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Sleeps until the last move's deadline; a move since then only puts the deadline off,
        // so no move has to wake the thread.
        for (auto deadline = lastMove() + limit; !m_bStop; deadline = lastMove() + limit) {
            if (std::chrono::steady_clock::now() >= deadline) {
                onExpiry();
                return;
            }
            m_wake.wait_until(lock, deadline, [this] { return m_bStop; });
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
