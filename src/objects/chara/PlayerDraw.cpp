/*
 * Draws two overlays of the hero: box displays, each filled or framed at one of the hero's boxes
 * in a colour that steps with its phase, and the view mask, a 640 x 480 window of a larger mask
 * surface placed around the hero. BoxDisplayRect, BoxDisplayColour and ViewMaskWindow compute
 * positions, colour and window, and the Draw functions blit with them. DrawBoxDisplay advances
 * each active entry's phase on every call, even without a target.
 */
#include "objects/chara/PlayerDraw.h"

#include "core/Int32Math.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/DrawHelpers.h"
#include "graphics/Fill.h"
#include "project/cSystemData.h"

namespace {

// The phase wraps every 32 calls and the colour moves by phase / 8, so the cycle has four colours.
constexpr int kBoxPhases = 32;
constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;

const BOXRECT* BoxOf(const cPlayer& hero, int nKind)
{
    switch (nKind) {
    case 1: return &hero.bodyBox;
    case 2: return &hero.itemBox;
    case 3: return &hero.shotBox;
    // Any other kind is placed at the hit box offset alone, with no extra box offset.
    default: return nullptr;  // the hit box itself
    }
}

int Clamp(int n, int lo, int hi)
{
    if (n > hi) n = hi;
    if (n < lo) n = lo;
    return n;
}

}  // namespace

void BoxDisplayRect(const cPlayer& hero, const BOXDISPLAY& entry, int& x, int& y)
{
    const BOXRECT* box = BoxOf(hero, entry.kind);
    x = WrapAdd(WrapAdd(hero.screenLeft, hero.gfxOffsetX), box != nullptr ? box->offsetX : 0);
    y = WrapAdd(WrapAdd(hero.screenTop, hero.gfxOffsetY), box != nullptr ? box->offsetY : 0);
}

int BoxDisplayColour(const BOXDISPLAY& entry, bool bFixed)
{
    // For example colour 10 at phase 17 gives 12; a fixed palette keeps 10.
    return bFixed ? entry.colour : WrapAdd(entry.colour, entry.phase / 8);
}

void DrawBoxDisplay(cPlayer& hero, DDSURFACEDATA* target)
{
    // On an 8-bit screen with palette cycling the palette itself changes, so the colour index
    // stays fixed.
    const bool bFixed = nScreenBpp == 8 && SystemData.bPaletteCycle != 0;
    for (BOXDISPLAY& entry : hero.boxDisplay) {
        if (entry.mode != 1 && entry.mode != 2) continue;
        int x = 0;
        int y = 0;
        BoxDisplayRect(hero, entry, x, y);
        const DWORD dwColour = static_cast<DWORD>(BoxDisplayColour(entry, bFixed));
        if (target != nullptr) {
            if (entry.mode == 1) {
                DDFillRectPal(target, x, y, entry.width, entry.height, dwColour);
            } else {
                DDDrawFrame(target, x, y, entry.width, entry.height, 1, dwColour);
            }
        }
        entry.phase = (entry.phase + 1) % kBoxPhases;
    }
}

void ViewMaskWindow(const cPlayer& hero, int nMaskWidth, int nMaskHeight, int& sx, int& sy)
{
    // Places the hero's centre at the mask's centre; for a 1280-wide mask, a 32-wide hero at
    // screenLeft 100 gives 640 - 16 - 100 = 524.
    std::int64_t x = std::int64_t{nMaskWidth / 2} - hero.gfxWidth / 2 - hero.screenLeft;
    const int nShape = hero.def.m_nViewShape;
    if (nShape == 2 || nShape == 4) {
        const int nSign = hero.DirSign();
        // View shapes 2 and 4 shift the window by the hero's facing, by half its width minus its
        // view range.
        x += std::int64_t{nSign} * (hero.gfxWidth / 2) - std::int64_t{nSign} * hero.viewRange;
    }
    sx = WrapToInt(x);
    sy = WrapToInt(std::int64_t{nMaskHeight / 2} - hero.gfxHeight / 2 - hero.screenTop);
    // Keeps the 640 x 480 window inside the mask; a mask no larger than the view gives 0.
    sx = Clamp(sx, 0, nMaskWidth - kViewWidth > 0 ? nMaskWidth - kViewWidth : 0);
    sy = Clamp(sy, 0, nMaskHeight - kViewHeight > 0 ? nMaskHeight - kViewHeight : 0);
}

void DrawViewMask(const cPlayer& hero, DDSURFACEDATA* target, DDSURFACEDATA* mask)
{
    // View shape 0 draws no mask.
    if (target == nullptr || mask == nullptr || hero.def.m_nViewShape == 0) {
        return;
    }
    int sx = 0;
    int sy = 0;
    ViewMaskWindow(hero, mask->nWidth, mask->nHeight, sx, sy);
    DDBlt(target, 0, 0, kViewWidth, kViewHeight, mask, sx, sy, 1);
}
