/*
 * Draws a character through its current character effect and advances that effect by one frame.
 * DrawCharaEffect packs the character's screen rectangle, size factor, own sheet scale and graphic
 * sources into an EFFECTFRAME. It then calls one of the kHandlers by effect kind; kind 0, the
 * plain draw, is used when there is no effect or the kind is unknown. Each handler picks its
 * source among the plain, stretch and effect sheets and its intermediate work surface, depending
 * on enlargement, the Direct3D back-end and the colour pair. An enlarged character is first
 * stretched into a work surface, and the effect's amounts are multiplied by k. The effect is
 * stepped even when nothing is drawn.
 */
#include "objects/effect/CharaEffectDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/Int32Math.h"
#include "core/ReportLog.h"
#include "graphics/BackEnd.h"
#include "graphics/BlendBlit.h"
#include "graphics/BlendState.h"
#include "graphics/BlendTable.h"
#include "graphics/BlitEffects.h"
#include "graphics/Blur.h"
#include "graphics/Fill.h"
#include "graphics/Lens.h"
#include "graphics/Mosaic.h"
#include "graphics/Palette.h"
#include "graphics/Rotation.h"

namespace {

// A square with sides √2 times w holds a w by w image at any rotation, so rotated and lens areas
// are sized with this factor.
constexpr double kSqrt2 = 1.4142135623730951;
// Must match the number of entries in kHandlers, because a kind below this bound indexes that
// table directly.
constexpr int kKindCount = 17;
constexpr int kWorkA = 67;  // work slots of the built-in surfaces
constexpr int kWorkB = 68;
constexpr int kWorkC = 69;
constexpr int kBlurTintColour = 31;  // the blur's stand-in at 8 bits: a tint toward this colour

// What one handler call works with: the character's screen rectangle, its size factor and the
// graphic's sources.
struct EFFECTFRAME {
    cCharaBase& chara;
    DDSURFACEDATA* target;
    const CHARAGRAPHIC& g;
    int L, T, W, H;
    int k;     // size factor, 1..
    int s;     // the sheet's own scale (1 without one)
    int srcW;  // the unscaled cell in the stretch source: own scale x base size
    int srcH;
    // The result of IsCharaEnlarged for this character and graphic.
    bool enlarged;
    // The effect's current amount (run.dValue), which most handlers truncate to an int.
    double value;
};

using EffectHandler = void (*)(EFFECTFRAME& f);

// Direct3D counts as the back-end whenever its context exists.
bool Direct3D()
{
    return lpDTCon != nullptr;
}

DDSURFACEDATA* WorkSlot(int n)
{
    // Null when there is no table or n is past its count.
    return lpSDTable != nullptr && n < nSDCount ? &lpSDTable[n] : nullptr;
}

// The colour pair set around a blit that reads the source directly.
class PairScope {
public:
    // Sets the graphic's diffuse colour and colour operation for the lifetime of the scope, when
    // the pair is on, and resets both at the end. Copying is deleted so the reset happens exactly
    // once.
    explicit PairScope(const CHARAGRAPHIC& g) : m_on(g.bColorPair != 0)
    {
        if (m_on) {
            DDSetDiffuse(g.pair.dwDiffuse);
            DDSetColorOp(g.pair.dwColorOp);
        }
    }
    ~PairScope()
    {
        if (m_on) {
            DDResetDiffuse();
            DDResetColorOp();
        }
    }
    PairScope(const PairScope&) = delete;
    PairScope& operator=(const PairScope&) = delete;

private:
    bool m_on;
};

// The cell stretched to W x H at (0, 0) of work, without colour key, with the pair when asked.
void StretchCell(const EFFECTFRAME& f, DDSURFACEDATA* work)
{
    // Reads the srcW by srcH cell of the stretch sheet. Colour key is off because the work copy is
    // blitted keyed later.
    if (f.g.bColorPair) {
        DDStretchBltColorOp(work, 0, 0, f.W, f.H, f.g.lpStretch, f.g.sx, f.g.sy, f.srcW, f.srcH, 0, &f.g.pair);
    } else {
        DDStretchBlt(work, 0, 0, f.W, f.H, f.g.lpStretch, f.g.sx, f.g.sy, f.srcW, f.srcH, 0);
    }
}

// The plain cell copied to (0, 0) of work with the pair (stretched when enlarged).
void CopyCell(const EFFECTFRAME& f, DDSURFACEDATA* work)
{
    // An unenlarged cell is copied at its own W by H from the plain sheet; an enlarged one is
    // stretched.
    if (f.enlarged) {
        StretchCell(f, work);
    } else if (f.g.bColorPair) {
        DDBltColorOp(work, 0, 0, f.W, f.H, f.g.lpPlain, f.g.sx, f.g.sy, 0, &f.g.pair);
    } else {
        DDBlt(work, 0, 0, f.W, f.H, f.g.lpPlain, f.g.sx, f.g.sy, 0);
    }
}

// W x H of src at (sx, sy) to the character's place, colour-keyed, with the pair when asked.
void KeyedBlt(const EFFECTFRAME& f, DDSURFACEDATA* src, int sx, int sy)
{
    if (f.g.bColorPair) {
        DDBltColorOp(f.target, f.L, f.T, f.W, f.H, src, sx, sy, 1, &f.g.pair);
    } else {
        DDBlt(f.target, f.L, f.T, f.W, f.H, src, sx, sy, 1);
    }
}

void DrawPlain(EFFECTFRAME& f)
{
    if (f.enlarged) {
        if (f.g.bColorPair) {
            DDStretchBltColorOp(f.target, f.L, f.T, f.W, f.H, f.g.lpStretch, f.g.sx, f.g.sy, f.srcW, f.srcH, 1,
                                &f.g.pair);
        } else {
            DDStretchBlt(f.target, f.L, f.T, f.W, f.H, f.g.lpStretch, f.g.sx, f.g.sy, f.srcW, f.srcH, 1);
        }
    } else {
        KeyedBlt(f, f.g.lpPlain, f.g.sx, f.g.sy);
    }
}

void DrawBurst(EFFECTFRAME& f)
{
    // When enlarged, the cell is stretched into the stretch work first, and the amount is
    // multiplied by k before truncation. For example, a value of 3.5 with k = 2 gives 7, while the
    // unenlarged path gives 3.
    if (f.enlarged) {
        StretchCell(f, f.g.lpStretchWork);
        DDBltBurst(f.target, f.L, f.T, f.W, f.H, f.g.lpStretchWork, 0, 0, TruncToInt(f.k * f.value), 1);
    } else {
        PairScope pair(f.g);
        DDBltBurst(f.target, f.L, f.T, f.W, f.H, f.g.lpPlain, f.g.sx, f.g.sy, TruncToInt(f.value), 1);
    }
}

// Band size: the side cut into p4 bands, rounded up (fewer than one band counts as one).
int BandSize(int nSide, int nBands)
{
    // For example, a side of 50 cut into 3 bands gives (50 + 2) / 3 = 17. A count of 0 or less
    // gives one band of 50.
    const int n = nBands < 1 ? 1 : nBands;
    return (nSide + n - 1) / n;
}

void DrawSplit(EFFECTFRAME& f, BOOL bVertical)
{
    // Vertical splits cut the width and horizontal splits cut the height. The number of bands is
    // the effect's parameter 3.
    const int band = BandSize(bVertical ? f.W : f.H, f.chara.charaEffect.Param(3));
    if (f.enlarged) {
        StretchCell(f, f.g.lpStretchWork);
        DDBltSplit(f.target, f.L, f.T, f.W, f.H, band, TruncToInt(f.k * f.value), f.g.lpStretchWork, 0, 0, 1,
                   bVertical);
    } else {
        PairScope pair(f.g);
        DDBltSplit(f.target, f.L, f.T, f.W, f.H, band, TruncToInt(f.value), f.g.lpPlain, f.g.sx, f.g.sy, 1, bVertical);
    }
}

void DrawSplitH(EFFECTFRAME& f)
{
    DrawSplit(f, FALSE);
}

void DrawSplitV(EFFECTFRAME& f)
{
    DrawSplit(f, TRUE);
}

void DrawWave(EFFECTFRAME& f, BOOL bVertical)
{
    const cCharaEffectRun& run = f.chara.charaEffect;
    if (f.enlarged) {
        StretchCell(f, f.g.lpStretchWork);
        // When enlarged, the amount and parameter 4 are multiplied by k. Parameter 3 and the
        // counter are passed unscaled on both paths.
        DDBltWave(f.target, f.L, f.T, f.W, f.H, run.Param(3), f.k * f.value, run.nCounter, f.k * run.Param(4),
                  f.g.lpStretchWork, 0, 0, 1, bVertical);
    } else {
        PairScope pair(f.g);
        DDBltWave(f.target, f.L, f.T, f.W, f.H, run.Param(3), f.value, run.nCounter, run.Param(4), f.g.lpPlain, f.g.sx,
                  f.g.sy, 1, bVertical);
    }
}

void DrawWaveH(EFFECTFRAME& f)
{
    DrawWave(f, FALSE);
}

void DrawWaveV(EFFECTFRAME& f)
{
    DrawWave(f, TRUE);
}

void DrawBlink(EFFECTFRAME& f)
{
    // Drawn only on frames where bShown is 1. DrawHalf draws on the frames where it is 0.
    if (f.chara.charaEffect.bShown == 1) {
        DrawPlain(f);
    }
}

void DrawRotateB(EFFECTFRAME& f)
{
    // The rotation centre is the middle of the screen rectangle, and the cell turns around its own
    // middle.
    const int cx = WrapAdd(f.L, f.W >> 1);
    const int cy = WrapAdd(f.T, f.H >> 1);
    if (f.enlarged) {
        // The enlarged cell is stretched into slot 67 under Direct3D and into slot 68 otherwise.
        DDSURFACEDATA* work = WorkSlot(Direct3D() ? kWorkA : kWorkB);
        StretchCell(f, work);
        DDBltRotate(f.target, cx, cy, f.W, f.H, f.W >> 1, f.H >> 1, TruncToInt(f.value), work, 0, 0, 1);
    } else if (Direct3D()) {
        PairScope pair(f.g);
        DDBltRotate(f.target, cx, cy, f.W, f.H, f.W >> 1, f.H >> 1, TruncToInt(f.value), f.g.lpEffect, f.g.sx, f.g.sy,
                    1);
    } else {
        DDBltRotate(f.target, cx, cy, f.W, f.H, f.W >> 1, f.H >> 1, TruncToInt(f.value), f.g.lpEffect, f.g.sx, f.g.sy,
                    1);
    }
}

void DrawRotateA(EFFECTFRAME& f)
{
    // Under Direct3D this kind draws exactly as DrawRotateB.
    if (Direct3D()) {
        DrawRotateB(f);
        return;
    }
    const int cx = WrapAdd(f.L, f.W >> 1);
    const int cy = WrapAdd(f.T, f.H >> 1);
    if (!f.enlarged) {
        DDBltRotate(f.target, cx, cy, f.W, f.H, f.W >> 1, f.H >> 1, TruncToInt(f.value), f.g.lpEffect, f.g.sx, f.g.sy,
                    1);
        return;
    }
    // Rotated at the sheet's own size inside a square, then that square stretched.
    const int q = TruncToInt(f.s * f.chara.baseGfxWidth * kSqrt2);
    DDSURFACEDATA* work = f.g.lpStretchWork;
    DDFillRectPal(work, 0, 0, q, q, 0);
    DDBltRotate(work, q >> 1, q >> 1, f.srcW, f.srcH, f.srcW >> 1, f.srcH >> 1, TruncToInt(f.value), f.g.lpStretch,
                f.g.sx, f.g.sy, 1);
    const int r = TruncToInt(f.W * kSqrt2);
    DDStretchBlt(f.target, WrapSub(cx, r >> 1), WrapSub(cy, r >> 1), r, r, work, 0, 0, q, q, 1);
}

void DrawTurn(EFFECTFRAME& f)
{
    // Reads the stretch and turn sheets at the srcW by srcH cell whether enlarged or not, with the
    // colour pair set around the blit.
    PairScope pair(f.g);
    DDBltTurn(f.target, f.L, f.T, f.W, f.H, f.g.lpStretch, f.g.sx, f.g.sy, f.g.lpTurn, f.g.sx, f.g.sy, f.srcW, f.srcH,
              1, TruncToInt(f.value), 0);
}

void DrawCircle(EFFECTFRAME& f)
{
    const int cx = WrapAdd(f.L, f.W >> 1);
    const int cy = WrapAdd(f.T, f.H >> 1);
    const int roughness = f.chara.charaEffect.Param(3);
    // Under Direct3D, or when enlarged, the cell is stretched into the work surface and read from
    // its middle, with both amounts multiplied by k. Otherwise the middle of the cell is read
    // directly from the plain sheet.
    if (Direct3D() || f.enlarged) {
        StretchCell(f, f.g.lpStretchWork);
        DDBltCircle(f.target, cx, cy, f.W >> 1, f.H >> 1, TruncToInt(f.k * f.value), f.k * roughness, f.g.lpStretchWork,
                    f.W >> 1, f.H >> 1, 1);
    } else {
        PairScope pair(f.g);
        DDBltCircle(f.target, cx, cy, f.W >> 1, f.H >> 1, TruncToInt(f.value), roughness, f.g.lpPlain,
                    WrapAdd(f.g.sx, f.W >> 1), WrapAdd(f.g.sy, f.H >> 1), 1);
    }
}

void DrawZoom(EFFECTFRAME& f)
{
    if (f.enlarged) {
        // A value of 32 keeps the size; the growth g is added to the width and height, and half of
        // it is taken off the position. Enlarged, the growth is halved after scaling: a value of
        // 40 with k = 2 gives 8, drawn at L - 4 with width W + 8. Unenlarged, 40 gives g = 8
        // directly. Values below 32 shrink the drawing.
        const int g = TruncToInt((f.value - 32) * f.k) >> 1;
        StretchCell(f, f.g.lpStretchWork);
        DDStretchBlt(f.target, WrapSub(f.L, g >> 1), WrapSub(f.T, g >> 1), WrapAdd(f.W, g), WrapAdd(f.H, g),
                     f.g.lpStretchWork, 0, 0, f.W, f.H, 1);
        return;
    }
    const int g = TruncToInt(f.value - 32);
    if (f.g.bColorPair) {
        DDStretchBltColorOp(f.target, WrapSub(f.L, g >> 1), WrapSub(f.T, g >> 1), WrapAdd(f.W, g), WrapAdd(f.H, g),
                            f.g.lpEffect, f.g.sx, f.g.sy, f.W, f.H, 1, &f.g.pair);
    } else {
        DDStretchBlt(f.target, WrapSub(f.L, g >> 1), WrapSub(f.T, g >> 1), WrapAdd(f.W, g), WrapAdd(f.H, g),
                     f.g.lpEffect, f.g.sx, f.g.sy, f.W, f.H, 1);
    }
}

void DrawLens(EFFECTFRAME& f)
{
    const cCharaEffectRun& run = f.chara.charaEffect;
    const int c = WrapMul(run.Param(3), f.k);
    const int d = WrapMul(run.Param(4), f.k);
    // c and d are the lens centre's offset from the cell's middle, taken from parameters 3 and 4
    // and multiplied by k. For example, c = 4, d = -10 and W = 32 give r = trunc(1.414 × 26) = 36.
    const int r = TruncToInt(kSqrt2 * WrapAdd(std::max(WrapAbs(c), WrapAbs(d)), f.W >> 1));
    // The work is cleared to colour 0 over 4r under Direct3D or on a 16-bit screen, and over 2r
    // otherwise, before the cell is copied in.
    const int side = (Direct3D() || nScreenBpp == 16) ? WrapMul(4, r) : WrapMul(2, r);
    DDSURFACEDATA* work = f.g.lpEffectWork;
    DDFillRectPal(work, 0, 0, side, side, 0);
    CopyCell(f, work);
    // The distance is truncated first and then scaled: an enlarged character's lens deepens in
    // whole steps of its size factor.
    const int depth = f.enlarged ? WrapMul(TruncToInt(f.value), f.k) : TruncToInt(f.value);
    const int scx = WrapAdd(f.W >> 1, c);
    const int scy = WrapAdd(f.H >> 1, d);
    const int cx = WrapAdd(f.L, scx);
    const int cy = WrapAdd(f.T, scy);
    // Under Direct3D with a colour pair, the lens is built around (r, r) of cleared slot 69, and
    // that 2r square is then blitted with the pair at cx - r, cy - r.
    if (Direct3D() && f.g.bColorPair) {
        DDSURFACEDATA* slot = WorkSlot(kWorkC);
        DDFillRectPal(slot, 0, 0, WrapMul(4, r), WrapMul(4, r), 0);
        DDBltLens(slot, r, r, r, depth, work, scx, scy, 1, TRUE);
        DDBltColorOp(f.target, WrapSub(cx, r), WrapSub(cy, r), WrapMul(2, r), WrapMul(2, r), slot, 0, 0, 1, &f.g.pair);
    } else {
        DDBltLens(f.target, cx, cy, r, depth, work, scx, scy, 1, FALSE);
    }
}

void DrawTint(EFFECTFRAME& f)
{
    const cCharaEffectRun& run = f.chara.charaEffect;
    // Parameter 3 is the tint colour and the truncated value is its level. When enlarged, or with
    // a colour pair, the cell is first copied into slot 68.
    if (f.enlarged || f.g.bColorPair) {
        DDSURFACEDATA* work = WorkSlot(kWorkB);
        CopyCell(f, work);
        DDBltTint(f.target, f.L, f.T, f.W, f.H, work, 0, 0, 1, PaletteBackup, BlendTable, run.Param(3),
                  TruncToInt(f.value));
    } else {
        DDBltTint(f.target, f.L, f.T, f.W, f.H, f.g.lpEffect, f.g.sx, f.g.sy, 1, PaletteBackup, BlendTable,
                  run.Param(3), TruncToInt(f.value));
    }
}

void DrawHalf(EFFECTFRAME& f)
{
    // Drawn only on frames where bShown is 0.
    if (f.chara.charaEffect.bShown != 0) {
        return;
    }
    if (f.enlarged || (Direct3D() && f.g.bColorPair)) {
        DDSURFACEDATA* work = WorkSlot(kWorkB);
        CopyCell(f, work);
        DDBltHalf(f.target, f.L, f.T, f.W, f.H, work, 0, 0, 1, BlendTable);
    } else {
        DDBltHalf(f.target, f.L, f.T, f.W, f.H, f.g.lpEffect, f.g.sx, f.g.sy, 1, BlendTable);
    }
}

// A filter (mosaic or blur) of the W x H image at (sx, sy) of src into dst at (x, y).
using FilterFunc = void (*)(const EFFECTFRAME& f, DDSURFACEDATA* dst, int x, int y, DDSURFACEDATA* src, int sx, int sy);

void MosaicFilter(const EFFECTFRAME& f, DDSURFACEDATA* dst, int x, int y, DDSURFACEDATA* src, int sx, int sy)
{
    DDMosaic(dst, x, y, f.W, f.H, TruncToInt(f.value), src, sx, sy, 1);
}

void BlurFilter(const EFFECTFRAME& f, DDSURFACEDATA* dst, int x, int y, DDSURFACEDATA* src, int sx, int sy)
{
    DDBlur(dst, x, y, f.W, f.H, TruncToInt(f.value), TruncToInt(f.value), src, sx, sy, 1);
}

// The filter through work slot 69 (Direct3D): made at (0, 0) of the cleared slot, then blitted.
void FilterThroughSlot(const EFFECTFRAME& f, FilterFunc filter)
{
    // Slot 69 is cleared over twice the cell's width and height before the filter writes at (0,
    // 0).
    DDSURFACEDATA* slot = WorkSlot(kWorkC);
    DDFillRectPal(slot, 0, 0, 2 * f.W, 2 * f.H, 0);
    filter(f, slot, 0, 0, f.g.lpEffectWork, 0, 0);
    KeyedBlt(f, slot, 0, 0);
}

void DrawFiltered(EFFECTFRAME& f, FilterFunc filter)
{
    // There are three paths. An unenlarged cell without Direct3D is filtered straight from the
    // effect sheet. An unenlarged cell under Direct3D is copied into the effect work and filtered
    // through slot 69. An enlarged cell is stretched into the effect work, then filtered through
    // slot 69 only under Direct3D with a pair, and straight to the target otherwise.
    if (!f.enlarged && !Direct3D()) {
        filter(f, f.target, f.L, f.T, f.g.lpEffect, f.g.sx, f.g.sy);
        return;
    }
    if (!f.enlarged) {
        CopyCell(f, f.g.lpEffectWork);
        FilterThroughSlot(f, filter);
        return;
    }
    StretchCell(f, f.g.lpEffectWork);
    if (Direct3D() && f.g.bColorPair) {
        FilterThroughSlot(f, filter);
    } else {
        filter(f, f.target, f.L, f.T, f.g.lpEffectWork, 0, 0);
    }
}

void DrawMosaic(EFFECTFRAME& f)
{
    DrawFiltered(f, MosaicFilter);
}

void DrawBlur(EFFECTFRAME& f)
{
    // On an 8-bit screen, the blur is drawn as a tint toward kBlurTintColour at the truncated
    // value's level.
    if (nScreenBpp == 8) {
        const int level = TruncToInt(f.value);
        if (f.enlarged) {
            StretchCell(f, f.g.lpEffectWork);
            DDBltTint(f.target, f.L, f.T, f.W, f.H, f.g.lpEffectWork, 0, 0, 1, PaletteBackup, BlendTable,
                      kBlurTintColour, level);
        } else {
            DDBltTint(f.target, f.L, f.T, f.W, f.H, f.g.lpEffect, f.g.sx, f.g.sy, 1, PaletteBackup, BlendTable,
                      kBlurTintColour, level);
        }
        return;
    }
    DrawFiltered(f, BlurFilter);
}

// The position in this table is the kind number: 0 plain through 16 blur.
const std::array<EffectHandler, kKindCount> kHandlers = {
    DrawPlain, DrawBurst,  DrawSplitH, DrawSplitV, DrawWaveH, DrawWaveV, DrawBlink,  DrawRotateA, DrawRotateB,
    DrawTurn,  DrawCircle, DrawZoom,   DrawLens,   DrawTint,  DrawHalf,  DrawMosaic, DrawBlur,
};

// The kinds outside the table already reported (game thread only).
std::array<bool, 256>& ReportedKinds()
{
    // One flag for each low byte of a kind. Kinds that differ only above the low byte, such as -1
    // and 255, share a flag, so only the first of them is reported.
    static std::array<bool, 256> reported{};
    return reported;
}

int CheckedKind(int nKind)
{
    if (nKind >= 0 && nKind < kKindCount) {
        return nKind;
    }
    bool& reported = ReportedKinds()[static_cast<unsigned>(nKind) & 0xFF];
    if (!reported) {
        reported = true;
        ReportLog("Character effect kind %d is unknown; the character is drawn plainly\n", nKind);
    }
    return 0;
}

}  // namespace

bool IsCharaEnlarged(const cCharaBase& chara, const CHARAGRAPHIC& graphic)
{
    // With its own scale, the graphic counts as enlarged whenever the size factor differs from
    // that scale, including a smaller factor. For example, own scale 2 with factor 1 is enlarged,
    // and factor 2 is not. Without its own scale, only a factor above 1 counts.
    const int k = chara.def.m_nScale;
    return graphic.bOwnScale ? k != graphic.nOwnScale : k > 1;
}

int DrawCharaEffect(cCharaBase& chara, DDSURFACEDATA* target, const CHARAGRAPHIC* graphic, int bPaused, int bDraw)
{
    cCharaEffectRun& run = chara.charaEffect;
    // An nNumber of 0 means no effect, so the character is drawn plainly without the kind being
    // checked.
    const int kind = run.nNumber == 0 ? 0 : CheckedKind(run.Kind());
    // With bDraw 0, or with no target or graphic, nothing is drawn, but the effect is still
    // stepped below.
    if (bDraw && target != nullptr && graphic != nullptr) {
        const int s = graphic->bOwnScale ? graphic->nOwnScale : 1;
        // k is at least 1, even for a size factor of 0 or less.
        EFFECTFRAME frame{chara,
                          target,
                          *graphic,
                          chara.screenLeft,
                          chara.screenTop,
                          chara.gfxWidth,
                          chara.gfxHeight,
                          std::max<int>(1, chara.def.m_nScale),
                          s,
                          WrapMul(s, chara.baseGfxWidth),
                          WrapMul(s, chara.baseGfxHeight),
                          IsCharaEnlarged(chara, *graphic),
                          run.dValue};
        kHandlers[static_cast<std::size_t>(kind)](frame);
    }
    return run.StepFrame(bPaused);
}
