/*
 * Draws composite pictures from basic blits and fills. A frame is four strips filled inside one
 * box batch, and a framed box is a skin blit with a frame around it. A number is blitted digit by
 * digit from a strip of ten equal pictures.
 */
#include "graphics/DrawHelpers.h"

#include "core/Int32Math.h"
#include "graphics/Blit.h"
#include "graphics/BoxBatch.h"
#include "graphics/Fill.h"

void DDDrawFrame(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, int nThick, DWORD dwPalNum)
{
    DDBeginBoxBatch();
    DDFillRectPal(lpDstSD, x, y, nWidth, nThick, dwPalNum);
    // The bottom strip starts nThick above the lower edge: y 10, height 50 and thick 2 put it at
    // row 58.
    DDFillRectPal(lpDstSD, x, WrapSub(WrapAdd(y, nHeight), nThick), nWidth, nThick, dwPalNum);
    DDFillRectPal(lpDstSD, x, y, nThick, nHeight, dwPalNum);
    DDFillRectPal(lpDstSD, WrapSub(WrapAdd(x, nWidth), nThick), y, nThick, nHeight, dwPalNum);
    DDEndBoxBatch();
}

void DDDrawFrameBox(DDSURFACEDATA* lpDstSD, int x, int y, int nWidth, int nHeight, DDSURFACEDATA* lpSkinSD, int nThick,
                    DWORD dwPalNum)
{
    DDBlt(lpDstSD, x, y, nWidth, nHeight, lpSkinSD, 0, 0, 0);
    const int nBorders = WrapMul(2, nThick);
    // The frame lies outside the skin rectangle: it grows by nThick on each side, so the width
    // becomes nWidth plus 2 times nThick.
    DDDrawFrame(lpDstSD, WrapSub(x, nThick), WrapSub(y, nThick), WrapAdd(nWidth, nBorders), WrapAdd(nHeight, nBorders),
                nThick, dwPalNum);
}

void DDDrawNumber(DDSURFACEDATA* lpDstSD, int x, int y, int nDigitWidth, int nDigitHeight, DDSURFACEDATA* lpDigitSD,
                  int sx, int sy, int nFlags, int nValue, int nMinDigits, BOOL bCenter, int /*nUnused*/)
{
    // A negative value would address pictures left of the strip: it is shown as 0.
    if (nValue < 0) nValue = 0;
    int digits[10];
    int count = 0;
    int rest = nValue;
    // The do-loop yields one digit for 0. Ten digits hold any non-negative int.
    do {
        digits[count++] = rest % 10;
        rest /= 10;
    } while (rest != 0 && count < 10);
    int pad = 0;
    if (count < nMinDigits) {
        // Padding only shifts the digits and draws no zeros. For example, 2 digits with nMinDigits
        // 5 and width 8 give a shift of 24, or 12 when centred.
        pad = (nMinDigits - count) * nDigitWidth;
        if (bCenter) pad /= 2;
    }
    for (int i = count - 1; i >= 0; --i) {
        // Digit d is taken from column sx + d times nDigitWidth of the strip.
        DDBlt(lpDstSD, x + pad, y, nDigitWidth, nDigitHeight, lpDigitSD, sx + nDigitWidth * digits[i], sy, nFlags);
        x += nDigitWidth;
    }
}
