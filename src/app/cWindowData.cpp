#include "app/cWindowData.h"

#include <algorithm>

#include "platform/win/Messages.h"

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
    x = std::clamp<std::int32_t>(x, 0, right);
    y = std::clamp<std::int32_t>(y, 0, bottom);
}
