/*
 * Draws the stage's effect objects and picture objects once a frame. Each function first advances
 * the object's time and returns 1 when the object is over, leaving its removal to the caller.
 * Otherwise the object is drawn colour-keyed at its position less the camera, and a missing
 * surface draws nothing.
 */
#include "objects/effect/EffectObjectsDraw.h"

#include "core/Int32Math.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "objects/chara/CharaGraphic.h"
#include "project/cDatabase.h"

int EffectSurfaceIndex(int nNumber, int bStretchCopy)
{
    // For example, entry 3 gives surface 4 for the plain copy and 5 for the stretch copy.
    return 2 * nNumber - (bStretchCopy ? 1 : 2);
}

int DrawEffectObj(cEffectObj& effect, DDSURFACEDATA* target, DDSURFACEDATA* lpSurface, DDSURFACEDATA* lpStretchSurface,
                  double dScrollX, double dScrollY, int bPaused)
{
    const int frame = effect.NextFrame(bPaused);
    if (frame == cEffectObj::kOver) {
        return 1;
    }
    const int x = TruncToInt(effect.x - dScrollX);
    const int y = TruncToInt(effect.y - dScrollY);
    if (!effect.stretched) {
        if (lpSurface != nullptr) {
            DDBlt(target, x, y, effect.width, effect.height, lpSurface, WrapMul(frame, effect.width), 0, 1);
        }
        return 0;
    }
    const cDbEffect& entry = Database.Effect[static_cast<std::int16_t>(effect.number)];
    // DirectDraw stretching from video memory reads the plain copy, as the other sprites do.
    DDSURFACEDATA* source = lpDDCon != nullptr && CharaDrawSettings.bVideoStretch != 0 ? lpSurface : lpStretchSurface;
    if (source != nullptr) {
        // The stretched cell is read at the database entry's cell size, not at the effect's width,
        // and then stretched to width by height.
        DDStretchBlt(target, x, y, effect.width, effect.height, source, WrapMul(frame, entry.nCellWidth), 0,
                     entry.nCellWidth, entry.nCellHeight, 1);
    }
    return 0;
}

int DrawPictureObj(cPictureObj& picture, DDSURFACEDATA* target, double dScrollX, double dScrollY, int bPaused)
{
    // The count comes before drawing, so a picture whose time ends this frame is not drawn.
    if (picture.CountDown(bPaused)) {
        return 1;
    }
    int x = 0;
    int y = 0;
    picture.ScreenPosition(dScrollX, dScrollY, x, y);
    DDSURFACEDATA* surface = picture.surface.get();
    if (surface == nullptr) {
        return 0;
    }
    if (picture.stretched) {
        DDStretchBlt(target, x, y, picture.width, picture.height, surface, 0, 0, surface->nWidth, surface->nHeight, 1);
    } else {
        DDBlt(target, x, y, picture.width, picture.height, surface, 0, 0, 1);
    }
    return 0;
}
