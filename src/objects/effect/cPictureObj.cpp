/*
 * Stores the picture command's values, marking the picture stretched when its scale isn't 100.
 * CountDown ends pictures of duration mode 2, and ScreenPosition maps the world position to the
 * screen, keeping the first result for screen-fixed pictures.
 */
#include "objects/effect/cPictureObj.h"
#include "core/Int32Math.h"

cPictureObj::cPictureObj(int nNumber, double dX, double dY, int nWidth, int nHeight, int bScreenFixed, int nLayer,
                         int nScalePercent, int nDurationMode, int nFrames, int bCountDuringWait, int bHasId, int nId)
    : number(nNumber), x(dX), y(dY), width(nWidth), height(nHeight), stretched(nScalePercent != 100 ? 1 : 0),
      layer(nLayer), durationMode(nDurationMode), framesLeft(nFrames), countDuringWait(bCountDuringWait),
      screenFixed(bScreenFixed), hasId(bHasId), id(nId)
{}

int cPictureObj::CountDown(int bPaused)
{
    if (durationMode != 2) {
        return 0;
    }
    if (countDuringWait || !bPaused) {
        framesLeft = WrapSub(framesLeft, 1);
    }
    // The time ends once framesLeft drops below 0: nFrames 2 reports 1 on the third counting call
    // (2→1, 1→0, 0→-1).
    return framesLeft < 0 ? 1 : 0;
}

void cPictureObj::ScreenPosition(double dScrollX, double dScrollY, int& outX, int& outY)
{
    const int worldX = WrapSub(TruncToInt(x), TruncToInt(dScrollX));
    const int worldY = WrapSub(TruncToInt(y), TruncToInt(dScrollY));
    if (!screenFixed) {
        outX = worldX;
        outY = worldY;
        return;
    }
    // Taken once; later scroll values never move a screen-fixed picture.
    if (!positionTaken) {
        positionTaken = 1;
        screenX = worldX;
        screenY = worldY;
    }
    outX = screenX;
    outY = screenY;
}
