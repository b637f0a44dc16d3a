#include "app/cWindowData.h"

#include <algorithm>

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
    KeepCornerOnWorkArea();
    return ok;
}

void cWindowData::KeepCornerOnWorkArea()
{
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    const int reach = GetSystemMetrics(SM_CYCAPTION);
    x = std::clamp<std::int32_t>(x, area.left, std::max<std::int32_t>(area.left, area.right - reach));
    y = std::clamp<std::int32_t>(y, area.top, std::max<std::int32_t>(area.top, area.bottom - reach));
}
