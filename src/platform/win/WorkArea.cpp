#include "platform/win/WorkArea.h"

#include <algorithm>
#include <mutex>

#include "platform/hostapi/UsableDisplayArea.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/ThreadState.h"
#include "platform/win/WindowTable.h"

namespace {

std::mutex g_mutex;  // guards g_area
RECT g_area{};       // empty: ask the display

}  // namespace

BOOL SystemParametersInfoA(UINT uiAction, UINT, void* pvParam, UINT)
{
    if (uiAction != SPI_GETWORKAREA || pvParam == nullptr) {
        return FALSE;
    }
    RECT area;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        area = g_area;
    }
    if (area.right <= area.left || area.bottom <= area.top) {
        DisplayArea usable;
        if (QueryUsableDisplayArea(usable)) {
            area = RECT{usable.left, usable.top, usable.right, usable.bottom};
        } else {
            const SystemFacts& facts = GetSystemFacts();
            area = RECT{0, 0, facts.desktopWidth, facts.desktopHeight};
        }
    }
    *static_cast<RECT*>(pvParam) = area;
    return TRUE;
}

void SetWorkArea(const RECT& area)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_area = area;
}

POINT CentredOver(const RECT& base, int outerWidth, int outerHeight, const RECT& area)
{
    const LONG x = (base.left + base.right - outerWidth) / 2;
    const LONG y = (base.top + base.bottom - outerHeight) / 2;
    return POINT{std::max<LONG>(std::min<LONG>(x, area.right - outerWidth), area.left),
                 std::max<LONG>(std::min<LONG>(y, area.bottom - outerHeight), area.top)};
}

POINT CentredOverMainWindow(int outerWidth, int outerHeight)
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    RECT base = area;
    {
        std::lock_guard<std::mutex> lock(standin::StandInMutex());
        const standin::Window* main = standin::FindLiveWindowLocked(standin::Windows().mainWindow);
        if (main != nullptr && main->visible && !main->minimized) {
            base = main->outer;
        }
    }
    return CentredOver(base, outerWidth, outerHeight, area);
}
