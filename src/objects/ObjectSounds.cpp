#include "objects/ObjectSounds.h"

#include "sound/SoundEffects.h"

void PlayObjectSound(int nSound)
{
    // The stored ids are 16-bit: a negative one names a system sound, and 0 plays nothing.
    PlayDatabaseSE(static_cast<short>(nSound));
}

void PlayObjectSystemSound(int n)
{
    if (n <= 0) {
        return;
    }
    PlaySE(n);
}
