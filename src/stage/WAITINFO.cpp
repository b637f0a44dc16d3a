#include "stage/WAITINFO.h"

#include "core/Int32Math.h"

void WAITINFO::Set(int mode, int waitKey, int count, int noDelay)
{
    nMode = mode;
    bWaitKey = waitKey;
    nCount = count;
    nReserved = 0;
    nKeyDelay = (waitKey != 0 && mode == WAITMODE_MESSAGE && noDelay == 0) ? kMessageKeyDelay : 0;
}

bool WAITINFO::Step(bool bPressed, bool bPressedBefore)
{
    if (nKeyDelay > 0) {
        --nKeyDelay;
        return false;
    }
    if (bWaitKey != 0) {
        return bPressed && !bPressedBefore;
    }
    // A count of -2^31 goes round to 2^31-1, as the 32-bit count always did.
    nCount = WrapSub(nCount, 1);
    return nCount < 0;
}
