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
    x = std::clamp<std::int32_t>(x, 0, GetSystemMetrics(SM_CXFULLSCREEN));
    y = std::clamp<std::int32_t>(y, 0, GetSystemMetrics(SM_CYFULLSCREEN));
}
