/*
 * Places an effect of the Effect database and plays its single pattern. The first constructor
 * takes a given place and size and marks the effect stretched when the width differs from the
 * entry's cell width. The second centres the effect on the overlap of two rectangles (left, top,
 * right, bottom) and adds random jitter scaled by k. NextFrame steps the animation each frame.
 */
#include "objects/effect/cEffectObj.h"

#include <cmath>

#include "core/Int32Math.h"
#include "platform/win/Random.h"
#include "project/DerivedTables.h"
#include "project/cDatabase.h"

namespace {

// The entry of a number: its low 16 bits, signed, through the checked access (a negative number
// is refused there).
const cDbEffect& EffectEntry(int nNumber)
{
    // The cast wraps the number: 65539 reaches entry 3.
    return Database.Effect[static_cast<std::int16_t>(nNumber)];
}

}  // namespace

cEffectObj::cEffectObj(int nNumber, double dX, double dY, int nWidth, int nHeight, int bKeepAdvancing)
    : number(nNumber), x(dX), y(dY), width(nWidth), height(nHeight), keepAdvancing(bKeepAdvancing)
{
    stretched = EffectEntry(nNumber).nCellWidth != nWidth ? 1 : 0;
    SetEffect(nNumber);
}

cEffectObj::cEffectObj(int nNumber, const double a[4], const double b[4], int k) : number(nNumber)
{
    const cDbEffect& entry = EffectEntry(nNumber);
    int m = 1;
    // Only a scalable entry with k above 1 grows; a scalable entry with k 1 or less keeps its cell
    // size but still scales the jitter by k.
    if (entry.bScalable && k > 1) {
        stretched = 1;
        width = WrapMul(k, entry.nCellWidth);
        height = WrapMul(k, entry.nCellHeight);
        m = k;
    } else {
        width = entry.nCellWidth;
        height = entry.nCellHeight;
        m = entry.bScalable ? k : 1;
    }
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    // Edges count as inside. Without overlap the rectangle stays at zero, so x becomes -(width >>
    // 1) before jitter.
    const bool overlap = a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
    if (overlap) {
        left = std::fmax(a[0], b[0]);
        right = std::fmin(a[2], b[2]);
        top = std::fmax(a[1], b[1]);
        bottom = std::fmin(a[3], b[3]);
    }
    // Overlap left 10 and right 29 spans 20, half of which is 10; with width 16, x = 10 + 10 - 8 =
    // 12.
    x = left + (TruncToInt(right - left + 1) >> 1) - (width >> 1);
    y = top + (TruncToInt(bottom - top + 1) >> 1) - (height >> 1);
    // A negative size factor would give a negative span: the span is kept at least 1.
    const int span = m < 0 ? 1 : 8 * m + 1;
    // x takes the first draw and y the second.
    const int r1 = Rand();
    const int r2 = Rand();
    x += (r1 % span) - 4 * m;
    y += (r2 % span) - 4 * m;
    SetEffect(nNumber);
}

void cEffectObj::SetEffect(int nNumber)
{
    // The table is local; SetPatterns copies its steps, so the animation keeps no pointer to it.
    PatternTable table;
    table.push_back(EffectPattern[static_cast<std::int16_t>(nNumber)]);
    anime.SetPatterns(&table);
    anime.SetPattern(0, 1);
}

int cEffectObj::NextFrame(int bPaused)
{
    if (EffectEntry(number).FrameList.empty()) {
        return kOver;
    }
    // An effect that keeps advancing steps even while paused; otherwise a paused frame repeats the
    // current cell.
    if (keepAdvancing || !bPaused) {
        const int frame = anime.Step();
        return frame == kOver ? kOver : frame;
    }
    return anime.GetFrame();
}
