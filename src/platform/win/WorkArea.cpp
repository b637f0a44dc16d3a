/*
 * Answers the desktop work-area query, sizes dialog frames, and places dialogs centred over the
 * main window. SystemParametersInfoA returns the rectangle from SetWorkArea, shared under g_mutex;
 * while that is empty, it asks the display, and if the display cannot answer it uses the desktop
 * size. CentredOverMainWindow ties the parts together: it takes the work area, turns the frame
 * from NewDialogFrame into the size the display shows, takes the main window's shown rectangle,
 * and hands all of it to CentredOver.
 */
#include "platform/win/WorkArea.h"

#include <algorithm>
#include <mutex>

#include "platform/hostapi/Host.h"
#include "platform/hostapi/UsableDisplayArea.h"
#include "platform/win/HostLink.h"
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
        // Copy under the lock, so the display query below runs without holding g_mutex.
        area = g_area;
    }
    // A zero-width, zero-height or inverted rectangle, including the zero-initialised one, means
    // no fixed area is set.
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
    // Every work-area query gets TRUE, because the desktop size is the last fallback.
    return TRUE;
}

void SetWorkArea(const RECT& area)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_area = area;
}

SIZE DialogOuterSize(int clientWidth, int clientHeight, bool bCaption)
{
    return SIZE{clientWidth + 2 * GetSystemMetrics(SM_CXDLGFRAME),
                clientHeight + 2 * GetSystemMetrics(SM_CYDLGFRAME) + (bCaption ? GetSystemMetrics(SM_CYCAPTION) : 0)};
}

POINT CentredOver(const RECT& base, int width, int height, const RECT& area)
{
    // Centre, then clamp right and bottom first, then left and top. For example, with base 0..800
    // and width 300, x is 250. With area 0..1024 and x 800, x becomes min(800, 724) = 724. With
    // width 1200, x becomes max(-176, 0) = 0, so the left edge stays on the area.
    const LONG x = (base.left + base.right - width) / 2;
    const LONG y = (base.top + base.bottom - height) / 2;
    return POINT{std::max<LONG>(std::min<LONG>(x, area.right - width), area.left),
                 std::max<LONG>(std::min<LONG>(y, area.bottom - height), area.top)};
}

DialogFrame NewDialogFrame(const std::optional<FrameSides>& announced)
{
    if (announced) {
        // An announced all-zero frame means the display draws none, so bDrawn is false.
        return DialogFrame{!(*announced == FrameSides{}), *announced};
    }
    FrameSides drawn;
    if (standin::LinkedHost().DrawnFrame(drawn)) {
        return DialogFrame{!(drawn == FrameSides{}), drawn};
    }
    const int side = GetSystemMetrics(SM_CXDLGFRAME);
    const int top = GetSystemMetrics(SM_CYDLGFRAME);
    // The metric frame puts the dialog frame on the left, right and bottom, and the frame plus the
    // caption on top.
    return DialogFrame{true, FrameSides{side, top + GetSystemMetrics(SM_CYCAPTION), side, top}};
}

POINT CentredOverMainWindow(int clientWidth, int clientHeight, const DialogFrame& frame)
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // The dialog as the display shows it: its client area in its frame; else as large as its outer
    // rectangle, in whose middle the dialog driver puts a picture that no frame is drawn around.
    const FrameSides& sides = frame.sides;
    const SIZE shown = frame.bDrawn
                           ? SIZE{clientWidth + sides.left + sides.right, clientHeight + sides.top + sides.bottom}
                           : DialogOuterSize(clientWidth, clientHeight, true);
    HWND main = nullptr;
    {
        // The window is looked up only while the table lock is held. Only its handle is kept, so
        // GetShownWindowRect runs outside the lock.
        std::lock_guard<std::mutex> lock(standin::StandInMutex());
        const standin::Window* w = standin::FindLiveWindowLocked(standin::Windows().mainWindow);
        main = w != nullptr && w->visible && !w->minimized ? w->handle : nullptr;
    }
    // With no visible, unminimised main window, the dialog is centred over the work area itself.
    RECT base = area;
    if (main != nullptr) {
        GetShownWindowRect(main, &base);
    }
    return CentredOver(base, shown.cx, shown.cy, area);
}
