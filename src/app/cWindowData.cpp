#include "app/cWindowData.h"

#include <algorithm>

#include "app/cMainWindow.h"
#include "platform/win/Messages.h"
#include "platform/win/WorkArea.h"

cWindowData WindowData;

cWindowData::cWindowData()
{
    RegisterMembers(nDataVersion);
}

void cWindowData::RegisterMembers(int)
{
    ClearMemberList();
    AddDwordMember(&x, 1);
    AddDwordMember(&y, 1);
    AddDwordMember(&nWidth, 1);
    AddDwordMember(&nHeight, 1);
    AddDwordMember(&bMaximized, 1);
}

int cWindowData::Load(FILE* fp)
{
    const int ok = cDataRecord::Load(fp);
    KeepCornerOnScreen();
    return ok;
}

void cWindowData::KeepCornerOnScreen()
{
    // The title bar is what the user moves the window by: enough of it stays on the screen to be
    // taken hold of, its whole height and kTitleGrip pixels of its width.
    const int right = std::max(GetSystemMetrics(SM_CXFULLSCREEN) - kTitleGrip, 0);
    const int bottom = std::max(GetSystemMetrics(SM_CYFULLSCREEN) - GetSystemMetrics(SM_CYDLGFRAME), 0);
    // Where the display draws no frame around the main window, what it shows starts at the client
    // area: the frame counted left of and above it may lie off the screen, the picture at its edge.
    RECT outer{};
    RECT shown{};
    const HWND hWnd = wndMain.Handle();
    const bool bShownKnown =
        hWnd != nullptr && GetWindowRect(hWnd, &outer) != FALSE && GetShownWindowRect(hWnd, &shown) != FALSE;
    const int left = bShownKnown ? static_cast<int>(std::min<LONG>(outer.left - shown.left, 0)) : 0;
    const int top = bShownKnown ? static_cast<int>(std::min<LONG>(outer.top - shown.top, 0)) : 0;
    x = std::clamp<std::int32_t>(x, left, std::max(right, left));
    y = std::clamp<std::int32_t>(y, top, std::max(bottom, top));
}
