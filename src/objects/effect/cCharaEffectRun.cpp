/*
 * Runs one character effect from the effect tables. Start copies an entry's forward or reversed
 * working values, and StepFrame, called each frame, moves the value by its step until it passes
 * the end. At that point the run restarts (when looping, or for the return leg of mode 2) or
 * clears its number. Kind and parameters come from the record the working values point to, and a
 * null record gives kind 0, which StepFrame ignores.
 */
#include "objects/effect/cCharaEffectRun.h"

#include "core/Int32Math.h"
#include "project/DerivedTables.h"
#include "project/EffectParamTable.h"
#include "project/cDatabase.h"

namespace {

constexpr int kWaveH = 4;
constexpr int kWaveV = 5;
constexpr int kBlink = 6;
constexpr int kTranslucent = 14;
// The wave kinds' counter runs 0..359 and then wraps to 0.
constexpr int kWavePhases = 360;

}  // namespace

void cCharaEffectRun::AssignWork(const CHARAEFFECTWORK& work)
{
    lpRecord = work.lpRecord;
    nStart = work.nStart;
    nEnd = work.nEnd;
    dValue = work.dValue;
    dStep = work.dStep;
    nCounter = work.nCounter;
    bShown = work.bShown;
    // Both counters restart on every assignment, so each leg of a loop or of mode 2 counts its run
    // time anew.
    nSpare = 0;
    nFrames = 0;
}

void cCharaEffectRun::Start(int nNumber, int nMode, int bLoop)
{
    bEndsInTime = 0;
    bReversedNow = nMode == 1 ? 1 : 0;
    // The table is indexed before the number is checked; an invalid number becomes 0, which
    // StepFrame ignores.
    AssignWork(bReversedNow ? CharaEffectWorkRev[nNumber] : CharaEffectWork[nNumber]);
    // A number outside the table has been reported by the checked access; it runs nothing.
    const bool bValid = nNumber >= 0 && nNumber < static_cast<int>(CharaEffectWork.size());
    this->nNumber = static_cast<std::int16_t>(bValid ? nNumber : 0);
    this->nMode = nMode;
    this->bLoop = bLoop;
}

void cCharaEffectRun::Restart()
{
    if (nMode == 2) {
        // Only mode 2 flips direction on a restart, so it runs forward, then reversed; other modes
        // replay the same direction.
        bReversedNow = bReversedNow ? 0 : 1;
    }
    AssignWork(bReversedNow ? CharaEffectWorkRev[nNumber] : CharaEffectWork[nNumber]);
}

int cCharaEffectRun::RunFrames() const
{
    const int tenths = Param(0);
    // Param 0 below 1 counts as 1, and each unit is 6 frames: a Param 0 of 10 gives 60 frames.
    return WrapMul(tenths < 1 ? 1 : tenths, 6);
}

int cCharaEffectRun::Step()
{
    ++nFrames;
    bool goesOn;
    // Equal start and end count as forward: with start 0, end 100 and step 10, the run goes on
    // until the value exceeds 100.
    if (nStart <= nEnd) {
        dValue += dStep;
        goesOn = dValue <= nEnd;
    } else {
        dValue -= dStep;
        goesOn = dValue >= nEnd;
    }
    // A death effect that does not move would never pass its end and keep its character from
    // going: it lasts its run time like a moving one.
    if (goesOn && bEndsInTime && dStep == 0.0 && nFrames > RunFrames()) {
        goesOn = false;
    }
    if (goesOn) {
        return 0;
    }
    // A loop restarts unless the effect ends in time. Mode 2 restarts only after its forward leg
    // and finishes once the reversed leg passes its end.
    if ((bLoop && !bEndsInTime) || (nMode == 2 && bReversedNow == 0)) {
        Restart();
        return 0;
    }
    return 1;
}

int cCharaEffectRun::Advance(int bPaused)
{
    const int kind = Kind();
    // The toggle test runs even while paused, but the counter only advances unpaused. With Param 1
    // of 3, bShown flips every third unpaused frame; with 0 it flips on every call, paused or not.
    if (kind == kBlink || kind == kTranslucent) {
        if (nCounter >= Param(1)) {
            nCounter = 0;
            bShown = bShown ? 0 : 1;
        }
        if (bPaused) {
            return 0;
        }
        ++nCounter;
        return Step();
    }
    if (bPaused) {
        return 0;
    }
    if (kind == kWaveH || kind == kWaveV) {
        nCounter = nCounter + 1 >= kWavePhases ? 0 : nCounter + 1;
    }
    return Step();
}

int cCharaEffectRun::StepFrame(int bPaused)
{
    const int kind = Kind();
    // A cleared or invalid number, or a kind outside 1..kCharaEffectKinds-1, does nothing.
    if (nNumber == 0 || kind < 1 || kind >= kCharaEffectKinds) {
        return 0;
    }
    if (Advance(bPaused) != 1) {
        return 0;
    }
    // A finished effect clears its number, so it reports 1 only once and later calls return 0 at
    // once.
    Clear();
    return 1;
}

int cCharaEffectRun::Kind() const
{
    return lpRecord == nullptr ? 0 : lpRecord->nKind;
}

int cCharaEffectRun::Param(int i) const
{
    if (lpRecord == nullptr || i < 0 || i >= kEffectParamCount) {
        return 0;
    }
    return lpRecord->nParam[i];
}

void cCharaEffectRun::Clear()
{
    nNumber = 0;
}
