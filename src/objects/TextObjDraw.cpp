// The drawing side of the text objects: measuring with Font16, the objects' own surfaces, the
// rendering of their texts and their drawing.
#include <cstddef>

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/Int32Math.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/Fill.h"
#include "graphics/FontTable.h"
#include "graphics/SurfaceCatalogue.h"
#include "graphics/Surfaces.h"
#include "objects/TextObjects.h"
#include "objects/chara/CharaGraphic.h"
#include "platform/win/Messages.h"

namespace {

// The surfaces of the text objects and their definitions. Game thread.
struct TEXTSURFACES {
    // Each text object's lpTextSurface points at its element of list. ReleaseSurface removes that
    // element again.
    DDSurfaceList list;
    DDSurfaceInfoList infos;
};

TEXTSURFACES& Surfaces()
{
    // A function-local static, built on first use and shared by all text objects.
    static TEXTSURFACES surfaces;
    return surfaces;
}

// The icon kinds draw from SDTable at this index, source row kBuiltInIconY.
constexpr int kBuiltInIconSheet = 49;
constexpr int kBuiltInIconY = 48;
constexpr int kIconSize = 16;
// Icons rise one pixel every 4 frames: nRemaining 30 gives offset 0, and nRemaining 10 gives (30 -
// 10) >> 2 = 5 pixels up.
constexpr int kIconFrames = 30;
constexpr int kOpeningFrames = 10;
constexpr int kColourKey = 1;

}  // namespace

// The 2 extra pixels leave a one-pixel margin on each side, because Render draws the text at (1,
// 1).
void cTextObj::MeasureText(const std::string& text, int& nWidth, int& nHeight)
{
    SIZE size{0, 0};
    FontTable[Font16].GetTextExtent(&size, text.c_str());
    nWidth = static_cast<int>(size.cx) + 2;
    nHeight = static_cast<int>(size.cy) + 2;
}

bool cTextObj::CreateSurface()
{
    TEXTSURFACES& s = Surfaces();
    if (!bDDReady.load()) {
        // A headless play has no surfaces: the text lives and steps without its picture.
        lpTextSurface = nullptr;
        return true;
    }
    // The surface takes its size from nWidth and nHeight, so those must already hold the measured
    // size. On failure the program is closed as failed.
    if (!DDAddSurfaceList(s.list, s.infos, nWidth, nHeight, kColourKey, 0, 0, 0)) {
        lpTextSurface = nullptr;
        CloseForFailure("Text object surface Err");
        return false;
    }
    lpTextSurface = &s.list.back();
    return true;
}

void cTextObj::Render()
{
    if (lpTextSurface == nullptr) return;
    Font& font = FontTable[Font16];
    if (bWindow != 0) {
        font.DrawWindowText(lpTextSurface, 1, 1, 0, 0, strText.c_str(), 0);
    } else {
        // The plain style clears the surface with palette entry 0 before drawing the text over it.
        DDFillSurfacePal(lpTextSurface, 0);
        font.Draw(lpTextSurface, 1, 1, strText.c_str(), 0);
    }
}

void cTextObj::ReleaseSurface()
{
    if (lpTextSurface == nullptr) return;
    TEXTSURFACES& s = Surfaces();
    DDRemoveSurfaceList(s.list, s.infos, lpTextSurface);
    lpTextSurface = nullptr;
}

void cTextObj::Draw(DDSURFACEDATA* target)
{
    const int x = nScreenX;
    const int y = nScreenY;
    // Kind 3 is the built-in icon, 2 a mini icon, 1 the rendered text; any other kind draws
    // nothing.
    switch (nKind) {
    case 3:
        DDBlt(target, x, y - ((kIconFrames - nRemaining) >> 2), kIconSize, kIconSize, &SDTable[kBuiltInIconSheet], 0,
              kBuiltInIconY, kColourKey);
        return;
    case 2: DrawMiniIcon(target, x, y - ((kIconFrames - nRemaining) >> 2), nIconSheet, nIconIndex, nIconSub); return;
    case 1: break;
    default: return;
    }
    if (lpTextSurface == nullptr || strText.empty()) return;
    // A surface marked lost is cleared of the mark and drawn again before it is blitted.
    if (lpTextSurface->bLost != 0) {
        lpTextSurface->bLost = 0;
        Render();
    }
    // dOpening grows by 1 per Draw, and s = dOpening / 10. Before 10, only the window frame is
    // drawn, scaled about the object's centre; at dOpening 5 it is half size, starting at x + hw -
    // hw * 0.5. The text itself appears from the tenth Draw.
    if (bOpening != 0) {
        dOpening += 1.0;
        const double s = dOpening * 0.1;
        if (dOpening < kOpeningFrames) {
            if (bWindow != 0) {
                const int hw = nWidth >> 1;
                const int hh = nHeight >> 1;
                FontTable[Font16].DrawWindow(target, TruncToInt(WrapAdd(x, hw) - hw * s),
                                             TruncToInt(WrapAdd(y, hh) - hh * s), static_cast<int>(nWidth * s),
                                             static_cast<int>(nHeight * s));
            }
            return;
        }
    }
    DDBlt(target, x, y, nWidth, nHeight, lpTextSurface, 0, 0, kColourKey);
}

void UpdateDrawTextObjects(std::list<cTextObj>& list, DDSURFACEDATA* target, int bInWait, int nFrame)
{
    for (auto it = list.begin(); it != list.end();) {
        // An object whose Step returns nonzero is removed before it would draw in this frame.
        if (it->Step(bInWait, nFrame) != 0) {
            it = list.erase(it);
            continue;
        }
        it->Draw(target);
        ++it;
    }
}

void ClearTextObjects(std::list<cTextObj>& list)
{
    // Each surface is released before the list drops its objects.
    for (cTextObj& obj : list) {
        obj.ReleaseSurface();
    }
    list.clear();
}

void EraseTextObject(std::list<cTextObj>& list, const cTextObj* obj)
{
    // Matching is by address: the first match is released and erased, and an object not in the
    // list changes nothing.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (&*it == obj) {
            it->ReleaseSurface();
            list.erase(it);
            return;
        }
    }
}
