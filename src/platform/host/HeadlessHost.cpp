/*
 * Keeps the window's state in a spec behind one mutex so that tests on other threads can read it,
 * and stands in for the event loop with a condition variable and a wake flag. Frames go to the
 * FrameStore, which is not under this mutex.
 */
#include "platform/host/HeadlessHost.h"

#include <chrono>

#include "platform/win/MessageBox.h"
#include "platform/win/Threads.h"

bool HeadlessHost::OpenWindow(HWND hWnd, const HostWindowSpec& spec)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hWnd = hWnd;
    m_spec = spec;
    m_open = true;
    return true;
}

void HeadlessHost::CloseWindow()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_hWnd = nullptr;
    m_open = false;
}

void HeadlessHost::SetTitle(const std::string& titleSjis)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spec.titleSjis = titleSjis;
}

void HeadlessHost::SetFullScreen(bool bFullScreen)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spec.fullScreen = bFullScreen;
}

bool HeadlessHost::ShowsFullScreen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open && m_spec.fullScreen;
}

void HeadlessHost::SetResizable(bool bResizable)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spec.resizable = bResizable;
}

void HeadlessHost::PlaceWindow(int clientX, int clientY, int clientWidth, int clientHeight)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_spec.x = clientX;
    m_spec.y = clientY;
    m_spec.clientWidth = clientWidth;
    m_spec.clientHeight = clientHeight;
}

void HeadlessHost::Pump()
{}

void HeadlessHost::WaitForEvents(DWORD timeoutMs)
{
    // The predicate guards against spurious wakeups, and a flag already set ends the wait at once.
    std::unique_lock<std::mutex> lock(m_mutex);
    auto woken = [this] { return m_woken; };
    if (timeoutMs == INFINITE) {
        m_wake.wait(lock, woken);
    } else {
        m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
    }
    // Cleared after a timeout too, so one Wake() ends at most one wait.
    m_woken = false;
}

void HeadlessHost::Wake()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_woken = true;
    }
    // Notified after the lock is released, so the woken thread does not block straight away on the
    // mutex.
    m_wake.notify_all();
}

bool HeadlessHost::WriteFrame(int width, int height, const FrameWriter& write)
{
    return m_frames.Write(width, height, write);
}

HostFrame HeadlessHost::LastFrame() const
{
    return m_frames.Last();
}

unsigned HeadlessHost::FrameCount() const
{
    return m_frames.Count();
}

int HeadlessHost::ShowMessageBox(const std::string&, const std::string&, UINT uType)
{
    // The low four bits of uType name the box's buttons; only Yes/No gets IDYES.
    return (uType & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

HostWindowSpec HeadlessHost::WindowSpec() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_spec;
}

bool HeadlessHost::IsWindowOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

HWND HeadlessHost::Window() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_hWnd;
}

std::unique_ptr<Host> CreateHeadlessHost()
{
    return std::make_unique<HeadlessHost>();
}
