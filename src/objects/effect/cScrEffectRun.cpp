/*
 * Runs one screen effect from the effect tables. Start copies an entry's forward or reversed
 * working values, and Step moves the value toward an end given by the caller. Step restarts the
 * run when looping, or after the forward leg of mode 2; otherwise it returns 1. Unlike the
 * character effect, a loop always restarts, and the end test uses the truncated value.
 */
#include "objects/effect/cScrEffectRun.h"

#include "core/Int32Math.h"
#include "project/DerivedTables.h"
#include "project/EffectParamTable.h"
#include "project/cDatabase.h"

void cScrEffectRun::AssignWork(const SCREFFECTWORK& work)
{
    lpRecord = work.lpRecord;
    dValue = work.dValue;
    dOffset = work.dOffset;
    dStep = work.dStep;
    nA = work.nA;
    nB = work.nB;
    nSpare = 0;
}

void cScrEffectRun::Start(int nNumber, int nMode, int bLoop)
{
    bReversedNow = nMode == 1 ? 1 : 0;
    AssignWork(bReversedNow ? ScrEffectWorkRev[nNumber] : ScrEffectWork[nNumber]);
    // A number outside the table has been reported by the checked access; it runs nothing.
    const bool bValid = nNumber >= 0 && nNumber < static_cast<int>(ScrEffectWork.size());
    this->nNumber = static_cast<std::int16_t>(bValid ? nNumber : 0);
    this->nMode = nMode;
    this->bLoop = bLoop;
}

void cScrEffectRun::Restart()
{
    if (nMode == 2) {
        bReversedNow = bReversedNow ? 0 : 1;
    }
    AssignWork(bReversedNow ? ScrEffectWorkRev[nNumber] : ScrEffectWork[nNumber]);
}

int cScrEffectRun::RunTenths() const
{
    const int tenths = Param(0);
    // Param 0 below 1 counts as 1.
    return tenths < 1 ? 1 : tenths;
}

int cScrEffectRun::Step(int nStartValue, int nEndValue, double dStepValue)
{
    bool goesOn;
    // Equal start and end count as upward. With end 100, a value of 100.7 truncates to 100 and
    // goes on, while 101.0 stops.
    if (nEndValue < nStartValue) {
        dValue -= dStepValue;
        goesOn = TruncToInt(dValue) >= nEndValue;
    } else {
        dValue += dStepValue;
        goesOn = nEndValue >= TruncToInt(dValue);
    }
    if (goesOn) {
        return 0;
    }
    // Restart flips mode 2 to the reversed leg; reaching the end of that leg returns 1 unless
    // looping.
    if (bLoop || (nMode == 2 && bReversedNow == 0)) {
        Restart();
        return 0;
    }
    return 1;
}

int cScrEffectRun::Kind() const
{
    return lpRecord == nullptr ? 0 : lpRecord->nKind;
}

int cScrEffectRun::Param(int i) const
{
    if (lpRecord == nullptr || i < 0 || i >= kEffectParamCount) {
        return 0;
    }
    return lpRecord->nParam[i];
}

void cScrEffectRun::Clear()
{
    nNumber = 0;
}
