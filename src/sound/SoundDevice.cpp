// Start and end of DirectSound for the sound effects, and building the whole table.
#include "core/ReportLog.h"
#include "platform/host/AudioOutput.h"
#include "sound/SoundEffects.h"
#include "sound/SoundRequests.h"

LPDIRECTSOUND lpDS = nullptr;
LPDIRECTSOUNDBUFFER lpDSBPrimary = nullptr;

namespace {

// The table and list of the last DS_CreateSoundTable; DS_UnInit frees the table's slots.
cVector<DSSOUNDDATA>* pRememberedTable = nullptr;
cVector<SOUNDINFO>* pRememberedList = nullptr;

// Releases the primary buffer before the device that made it, and nulls each pointer, so a
// repeated call does nothing.
void ReleaseDevice()
{
    if (lpDSBPrimary != nullptr) {
        lpDSBPrimary->Release();
        lpDSBPrimary = nullptr;
    }
    if (lpDS != nullptr) {
        lpDS->Release();
        lpDS = nullptr;
    }
}

}  // namespace

bool DS_Init(HWND hWnd, int nSamplesPerSec, int nBitsPerSample, int nChannels)
{
    // lpDS is reset to null here, so every DS_ function then treats DirectSound as not up.
    if (DirectSoundCreate(nullptr, &lpDS, nullptr) != DS_OK) {
        lpDS = nullptr;
        ECLogText("DIRECTSOUNDCREATE_ERR!");
        return false;
    }
    if (TakeAudioOutputNotice()) {
        ReportLog("No audio device could be opened: the game runs without sound.");
    }
    // On this or the buffer failure, what was made so far is released, so lpDS and lpDSBPrimary
    // are both null again.
    if (lpDS->SetCooperativeLevel(hWnd, DSSCL_PRIORITY) != DS_OK) {
        ECLogText("SETCOOPERATIVELEVEL_ERR!");
        ReleaseDevice();
        return false;
    }
    DSBUFFERDESC desc;
    desc.dwSize = sizeof(DSBUFFERDESC);
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    if (lpDS->CreateSoundBuffer(&desc, &lpDSBPrimary, nullptr) != DS_OK) {
        lpDSBPrimary = nullptr;
        ECLogText("CREATESOUNDBUFFER_ERR!");
        ReleaseDevice();
        return false;
    }
    WAVEFORMATEX format;
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(nChannels);
    format.nSamplesPerSec = static_cast<DWORD>(nSamplesPerSec);
    format.wBitsPerSample = static_cast<WORD>(nBitsPerSample);
    // Bytes per sample frame: with 22050 Hz, 8 bits and 1 channel this is 1 * (8 / 8) = 1, so
    // nAvgBytesPerSec is 22050.
    format.nBlockAlign = static_cast<WORD>(nChannels * (nBitsPerSample / 8));
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    lpDSBPrimary->SetFormat(&format);  // the output keeps its own format whatever this says
    // After this, DS_UnInit frees only a table built after this call.
    pRememberedTable = nullptr;
    pRememberedList = nullptr;
    return true;
}

void DS_UnInit()
{
    // Requests the main thread has not reached by now would find their buffers gone.
    DropQueuedRequests();
    if (lpDS == nullptr) {
        return;
    }
    // DS_FreeSound skips slots never built and null buffers.
    if (pRememberedTable != nullptr) {
        for (int i = 0; i < static_cast<int>(pRememberedTable->size()); ++i) {
            DS_FreeSound(&(*pRememberedTable)[i]);
        }
    }
    pRememberedTable = nullptr;
    pRememberedList = nullptr;
    ReleaseDevice();
}

int DS_CreateSoundTable(cVector<DSSOUNDDATA>* pTable, cVector<SOUNDINFO>* pList, int nVolume)
{
    if (pTable == nullptr || pList == nullptr) {
        return 1;
    }
    // The pointers are remembered before the loop, so DS_UnInit frees these slots even when a
    // build fails partway.
    pRememberedTable = pTable;
    pRememberedList = pList;
    for (int i = 0; i < static_cast<int>(pTable->size()); ++i) {
        DSSOUNDDATA& slot = (*pTable)[i];
        // Built slots are skipped. A slot whose buffer 0 failed still holds a null entry, so a
        // later call does not retry it.
        if (!slot.buffers.empty()) {
            continue;
        }
        // pList is read at the table's positions, so it needs at least as many entries.
        SOUNDINFO& info = (*pList)[i];
        // For example, nVolume -1500 sets every slot to -1500, while 0 uses each entry's own
        // volume.
        const int volume = nVolume != 0 ? nVolume : info.nVolume;
        DS_CreateSound(&slot, info.szFileName.c_str(), info.nBufferCount, volume);
    }
    return 1;
}
