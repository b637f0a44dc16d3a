/*
 * Draws a stage field's current screen effect for one frame. DrawScrEffect reads the effect's kind
 * from the database, checks it, and calls the handler at that index of ScrEffectFunc. Most
 * handlers first copy the composed frame into a work surface and fill the back buffer with the
 * background entry. They then draw the work surface back with their own transform, reset the alpha
 * operation and, unless only drawing, advance the run through Step. The run's nA, nB, dOffset and
 * dValue carry each handler's state between frames, and a handler result of 1 makes DrawScrEffect
 * clear the run.
 */
#include "stage/draw/ScrEffectDraw.h"

#include <algorithm>
#include <array>

#include "core/Int32Math.h"
#include "core/ReportLog.h"
#include "graphics/BackEnd.h"
#include "graphics/BlendState.h"
#include "graphics/Blit.h"
#include "graphics/BlitEffects.h"
#include "graphics/Fill.h"
#include "graphics/Lens.h"
#include "graphics/Mosaic.h"
#include "graphics/Rotation.h"
#include "objects/StageObjects.h"
#include "project/cDatabase.h"

namespace {

// The index of ScrEffectBlink in ScrEffectFunc; DrawScrEffect redraws the backgrounds for this
// kind before calling its handler.
constexpr int kBlinkKind = 8;

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;
constexpr int kBackground = 16;  // palette entry of the uncovered screen
// Slots of lpSDTable that serve as the work surfaces the frame is copied into.
constexpr int kWorkA = 67;
constexpr int kWorkB = 68;
// The wave's phase, kept in nA, runs from 0 to 359 and then starts again.
constexpr int kWavePhases = 360;
constexpr double kSqrt2 = 1.4142135623730951;
constexpr double kZoomPerPixel = 0.0015625;  // 1 / 640

using ScrEffectHandler = int (*)(cScrEffectRun& run, int bDrawOnly);

// Null when the surface table is missing or too short for slot n.
DDSURFACEDATA* WorkSlot(int n)
{
    return lpSDTable != nullptr && n < nSDCount ? &lpSDTable[n] : nullptr;
}

// The zoom reads work surface B (work surface A only with DirectDraw's stretching in video
// memory, which this back-end never needs).
DDSURFACEDATA* ZoomSource()
{
    return WorkSlot(kWorkB);
}

// The common start of a frame: the composed frame copied into work, the back buffer filled
// (unless bFill is false), the alpha operation set.
void BeginFrame(DDSURFACEDATA* work, bool bFill)
{
    // The copy must come before the fill, since the fill overwrites the back buffer that the
    // handlers later draw back from work.
    DDBlt(work, 0, 0, kScreenW, kScreenH, &BackBuffer, 0, 0, 0);
    if (bFill) {
        DDFillSurfacePal(&BackBuffer, kBackground);
    }
    DDSetAlphaOp(1);
}

// The common end: the alpha operation reset, then the advance unless only drawing.
int EndFrame(cScrEffectRun& run, int bDrawOnly, int nStart, int nEnd)
{
    DDResetAlphaOp();
    // The handler's own range and dStep go to Step; its result is passed up, and DrawScrEffect
    // ends the effect when it is 1.
    return bDrawOnly ? 0 : run.Step(nStart, nEnd, run.dStep);
}

// The player's graphic centre on the screen.
void PlayerCentre(int& cx, int& cy)
{
    // With no player the centre stays at the top-left corner, so player-centred effects are
    // centred there.
    cx = 0;
    cy = 0;
    if (!Player.empty()) {
        cx = Player[P1].ScreenCentreX();
        cy = Player[P1].ScreenCentreY();
    }
}

// Distances from a centre to the farther vertical and the farther horizontal screen edge.
int FarX(int cx)
{
    // For example, cx = 100 gives 540 (the right edge is farther), while cx = 400 gives 400.
    return cx < kScreenW / 2 ? WrapSub(kScreenW, cx) : cx;
}

int FarY(int cy)
{
    return cy < kScreenH / 2 ? WrapSub(kScreenH, cy) : cy;
}

// Divisions below 1 count as 1; the band is the side divided, rounded up.
int Band(int nSide, int nDivisions)
{
    // For example, side 640 with 3 divisions gives (640 + 2) / 3 = 214.
    const int n = nDivisions < 1 ? 1 : nDivisions;
    return (nSide + n - 1) / n;
}

int ScrEffectNone(cScrEffectRun&, int)
{
    // Returns 0, so this kind never ends the run by itself.
    if (lpDTCon != nullptr && lpDTCon->bVirBackBuffer) {
        DDSetVirBackBuffer(FALSE);
    }
    return 0;
}

int ScrEffectMove(cScrEffectRun& run, int bDrawOnly)
{
    DDSURFACEDATA* work = WorkSlot(kWorkA);
    BeginFrame(work, true);
    DDBlt(&BackBuffer, run.nA, run.nB, kScreenW, kScreenH, work, 0, 0, 0);
    if (!bDrawOnly) {
        const double p1 = run.RunTenths();
        // nA and nB are the offset drawn next frame, moved from (p1, p2) towards (p3, p4) in
        // proportion to dValue; with p1 = 0, p3 = 100, RunTenths 10 and dValue 5, nA becomes 50.
        run.nA = TruncToInt(WrapSub(run.Param(3), run.Param(1)) / p1 * run.dValue + run.Param(1));
        run.nB = TruncToInt(WrapSub(run.Param(4), run.Param(2)) / p1 * run.dValue + run.Param(2));
    }
    return EndFrame(run, bDrawOnly, 0, run.RunTenths());
}

// The shake's swing: the offset moves by p3 x p2 x 4 / (p1 x 6) per frame between +p2 and -p2.
void Swing(cScrEffectRun& run)
{
    const double amplitude = run.Param(1);
    // nA is the direction (0 rising, 1 falling) and flips at either clamp; with Param(1) = 8,
    // Param(2) = 3 and RunTenths 2 the offset moves 3 x 8 x 4 / 12 = 8 per frame.
    const double speed = run.Param(2) * amplitude * 4 / (run.RunTenths() * 6.0);
    if (run.nA == 0) {
        run.dOffset += speed;
        if (run.dOffset >= amplitude) {
            run.dOffset = amplitude;
            run.nA = 1;
        }
    } else {
        run.dOffset -= speed;
        if (run.dOffset <= -amplitude) {
            run.dOffset = -amplitude;
            run.nA = 0;
        }
    }
}

int ScrEffectShakeX(cScrEffectRun& run, int bDrawOnly)
{
    DDSURFACEDATA* work = WorkSlot(kWorkA);
    // Only the strip the shifted frame leaves uncovered is filled: for an offset of 5 that is
    // columns 0 to 5, and for -5 it is 6 columns starting at 635.
    BeginFrame(work, false);
    const double o = run.dOffset;
    if (o > 0) {
        DDFillRectPal(&BackBuffer, 0, 0, TruncToInt(o + 1), kScreenH, kBackground);
    } else if (o < 0) {
        DDFillRectPal(&BackBuffer, TruncToInt(o + kScreenW), 0, TruncToInt(1 - o), kScreenH, kBackground);
    }
    DDBlt(&BackBuffer, TruncToInt(o), 0, kScreenW, kScreenH, work, 0, 0, 0);
    if (!bDrawOnly) {
        Swing(run);
    }
    return EndFrame(run, bDrawOnly, 0, run.RunTenths());
}

int ScrEffectShakeY(cScrEffectRun& run, int bDrawOnly)
{
    DDSURFACEDATA* work = WorkSlot(kWorkA);
    BeginFrame(work, true);
    DDBlt(&BackBuffer, 0, TruncToInt(run.dOffset), kScreenW, kScreenH, work, 0, 0, 0);
    if (!bDrawOnly) {
        Swing(run);
    }
    return EndFrame(run, bDrawOnly, 0, run.RunTenths());
}

int Split(cScrEffectRun& run, int bDrawOnly, BOOL bVertical)
{
    DDSURFACEDATA* work = WorkSlot(kWorkA);
    BeginFrame(work, true);
    // Vertical splits cut the 640 width into Param(3) bands, horizontal ones the 480 height;
    // dValue is how far the bands are moved.
    const int band = Band(bVertical ? kScreenW : kScreenH, run.Param(3));
    DDBltSplit(&BackBuffer, 0, 0, kScreenW, kScreenH, band, TruncToInt(run.dValue), work, 0, 0, 0, bVertical);
    return EndFrame(run, bDrawOnly, run.Param(1), run.Param(2));
}

int ScrEffectSplitX(cScrEffectRun& run, int bDrawOnly)
{
    return Split(run, bDrawOnly, FALSE);
}

int ScrEffectSplitY(cScrEffectRun& run, int bDrawOnly)
{
    return Split(run, bDrawOnly, TRUE);
}

int Wave(cScrEffectRun& run, int bDrawOnly, BOOL bVertical)
{
    DDSURFACEDATA* work = WorkSlot(kWorkA);
    BeginFrame(work, true);
    DDBltWave(&BackBuffer, 0, 0, kScreenW, kScreenH, run.Param(3), run.dValue, run.nA, run.Param(4), work, 0, 0, 0,
              bVertical);
    if (!bDrawOnly) {
        // The phase advances one step per advancing frame, so a draw-only call repeats the same
        // wave.
        run.nA = run.nA + 1 >= kWavePhases ? 0 : run.nA + 1;
    }
    return EndFrame(run, bDrawOnly, run.Param(1), run.Param(2));
}

int ScrEffectWaveX(cScrEffectRun& run, int bDrawOnly)
{
    return Wave(run, bDrawOnly, FALSE);
}

int ScrEffectWaveY(cScrEffectRun& run, int bDrawOnly)
{
    return Wave(run, bDrawOnly, TRUE);
}

int ScrEffectBlink(cScrEffectRun& run, int bDrawOnly)
{
    // While b is 0 the caller has drawn the backgrounds again over the frame (DrawScrEffect);
    // the switch shows from the next frame on.
    if (run.nA >= run.Param(1)) {
        run.nA = 0;
        run.nB = run.nB ? 0 : 1;
    }
    if (bDrawOnly) {
        return 0;
    }
    ++run.nA;
    return run.Step(0, run.RunTenths(), run.dStep);
}

int ScrEffectRotate(cScrEffectRun& run, int bDrawOnly)
{
    DDSURFACEDATA* work = WorkSlot(kWorkB);
    BeginFrame(work, true);
    // The frame from work B is turned by dValue about the screen centre.
    DDBltRotate(&BackBuffer, kScreenW / 2, kScreenH / 2, kScreenW, kScreenH, kScreenW / 2, kScreenH / 2,
                TruncToInt(run.dValue), work, 0, 0, 0);
    return EndFrame(run, bDrawOnly, run.Param(1), run.Param(2));
}

int ScrEffectCircle(cScrEffectRun& run, int bDrawOnly)
{
    DDSURFACEDATA* work = WorkSlot(kWorkA);
    BeginFrame(work, true);
    int cx = 0;
    int cy = 0;
    PlayerCentre(cx, cy);
    // The circle is centred on the player and sized by the distances to the farther edges, so it
    // can reach every corner.
    DDBltCircle(&BackBuffer, cx, cy, FarX(cx), FarY(cy), TruncToInt(run.dValue), run.Param(3), work, cx, cy, 0);
    return EndFrame(run, bDrawOnly, run.Param(1), run.Param(2));
}

// One axis of the zoomed window: its start, kept inside the screen.
int ZoomWindowStart(int nCentre, int nHalf, int nScreen, double s)
{
    // The window is nScreen / s wide and centred on nCentre, then pulled back inside the screen:
    // with s = 2 and centre 600, size 320 and start 440 overrun 640, so start becomes 320.
    const int size = TruncToInt(nScreen / s);
    int start = TruncToInt(nCentre - nHalf / s);
    if (WrapAdd(start, size) >= nScreen) {
        start = TruncToInt(nScreen - nScreen / s);
    } else if (start < 0) {
        start = 0;
    }
    return start;
}

int ScrEffectZoom(cScrEffectRun& run, int bDrawOnly)
{
    DDSURFACEDATA* work = ZoomSource();
    // s = dValue / 640, so dValue 640 shows the frame at its own size. At s of 1 or more a window
    // around the player is enlarged over the whole buffer, so no fill is needed. Below 1 the frame
    // shrinks onto a filled buffer, for example s = 0.5 draws 320 x 240 at (160, 120), and s of 0
    // or less leaves only the fill.
    const double s = run.dValue * kZoomPerPixel;
    BeginFrame(work, s < 1.0);
    if (s >= 1.0) {
        int cx = 0;
        int cy = 0;
        PlayerCentre(cx, cy);
        const int left = ZoomWindowStart(cx, kScreenW / 2, kScreenW, s);
        const int top = ZoomWindowStart(cy, kScreenH / 2, kScreenH, s);
        DDStretchBlt(&BackBuffer, 0, 0, kScreenW, kScreenH, work, left, top, TruncToInt(kScreenW / s),
                     TruncToInt(kScreenH / s), 1);
    } else if (s > 0.0) {
        DDStretchBlt(&BackBuffer, TruncToInt((kScreenW - kScreenW * s) / 2), TruncToInt((kScreenH - kScreenH * s) / 2),
                     TruncToInt(kScreenW * s), TruncToInt(kScreenH * s), work, 0, 0, kScreenW, kScreenH, 1);
    }
    return EndFrame(run, bDrawOnly, run.Param(1), run.Param(2));
}

int ScrEffectLens(cScrEffectRun& run, int bDrawOnly)
{
    DDSURFACEDATA* work = WorkSlot(kWorkB);
    int cx = 0;
    int cy = 0;
    PlayerCentre(cx, cy);
    cx = WrapAdd(cx, run.Param(3));
    cy = WrapAdd(cy, run.Param(4));
    // sqrt 2 times the larger far distance reaches the farthest corner from the shifted centre.
    const int radius = TruncToInt(kSqrt2 * std::max(FarX(cx), FarY(cy)));
    // The square is cut to the work surface by the fill itself.
    const int side = nScreenBpp == 16 ? WrapMul(4, radius) : WrapMul(2, radius);
    // The square is cleared before BeginFrame, so the copied frame overwrites the cleared area it
    // covers and anything beyond it stays 0.
    DDFillRectPal(work, 0, 0, side, side, 0);
    BeginFrame(work, true);
    DDBltLens(&BackBuffer, cx, cy, radius, TruncToInt(run.dValue), work, cx, cy, 0, FALSE);
    return EndFrame(run, bDrawOnly, run.Param(1), run.Param(2));
}

int ScrEffectMosaic(cScrEffectRun& run, int bDrawOnly)
{
    DDSURFACEDATA* work = WorkSlot(kWorkB);
    BeginFrame(work, true);
    DDMosaic(&BackBuffer, 0, 0, kScreenW, kScreenH, TruncToInt(run.dValue), work, 0, 0, 0);
    return EndFrame(run, bDrawOnly, run.Param(1), run.Param(2));
}

// The order must match the kind numbers in the database, and kBlinkKind must stay at
// ScrEffectBlink's index.
const std::array<ScrEffectHandler, kScrEffectKindCount> ScrEffectFunc = {
    ScrEffectNone,  ScrEffectMove,  ScrEffectShakeX, ScrEffectShakeY, ScrEffectSplitX, ScrEffectSplitY, ScrEffectWaveX,
    ScrEffectWaveY, ScrEffectBlink, ScrEffectRotate, ScrEffectCircle, ScrEffectZoom,   ScrEffectLens,   ScrEffectMosaic,
};

int CheckedKind(int nKind)
{
    // A flag per low byte of the kind, so each unknown kind is reported once; kinds sharing a low
    // byte, such as 300 and 44, share one report.
    static std::array<bool, 256> reported{};
    if (nKind >= 0 && nKind < kScrEffectKindCount) {
        return nKind;
    }
    bool& once = reported[static_cast<unsigned>(nKind) & 0xFF];
    if (!once) {
        once = true;
        ReportLog("Screen effect kind %d is unknown; it draws nothing\n", nKind);
    }
    return 0;
}

}  // namespace

int DrawScrEffect(cStageField& field, int bDrawOnly, const std::function<void()>& redrawBackgrounds)
{
    cScrEffectRun& run = field.m_ScrEffect;
    // A number of 0 means no effect is running.
    if (run.nNumber == 0) {
        return 0;
    }
    const int kind = CheckedKind(Database.ScrEffect[run.nNumber].nKind);
    // The blink shows its phase before its handler switches it.
    if (kind == kBlinkKind && run.nB == 0 && redrawBackgrounds) {
        redrawBackgrounds();
    }
    const int ended = ScrEffectFunc[static_cast<std::size_t>(kind)](run, bDrawOnly);
    if (ended != 1) {
        return 0;
    }
    // An ended effect clears the run, so later frames return at the nNumber check until a new
    // effect starts.
    run.Clear();
    if (lpDTCon != nullptr) {
        DDSetVirBackBuffer(FALSE);
    }
    return 1;
}
