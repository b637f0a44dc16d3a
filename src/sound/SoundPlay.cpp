// Playing sound effects and changing their volume.
#include <algorithm>

#include "core/AppGlobals.h"
#include "core/MainWindowRequests.h"
#include "platform/win/Messages.h"
#include "sound/SoundEffects.h"
#include "sound/SoundRequests.h"

namespace {

// The buffer at nIndex of the slot, or null when there is none.
LPDIRECTSOUNDBUFFER BufferAt(const DSSOUNDDATA* pSound, int nIndex)
{
    if (pSound == nullptr || nIndex < 0 || static_cast<std::size_t>(nIndex) >= pSound->buffers.size()) {
        return nullptr;
    }
    return pSound->buffers[static_cast<std::size_t>(nIndex)];
}

}  // namespace

void DS_Play(DSSOUNDDATA* pSound, DWORD dwFlags)
{
    LPDIRECTSOUNDBUFFER buffer = BufferAt(pSound, pSound != nullptr ? pSound->nNext : -1);
    if (lpDS == nullptr || buffer == nullptr) {
        return;
    }
    buffer->Stop();
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, dwFlags);
    pSound->nNext = pSound->nNext + 1;
    if (pSound->nNext >= pSound->nCount) {
        pSound->nNext = 0;
    }
}

int DS_SetVolume(DSSOUNDDATA* pSound, int nIndex, int nVolume, bool bRelative)
{
    LPDIRECTSOUNDBUFFER buffer = BufferAt(pSound, nIndex);
    if (lpDS == nullptr || buffer == nullptr) {
        return 0;
    }
    long volume = nVolume;
    if (bRelative) {
        volume += DS_GetVolume(pSound, nIndex);
    }
    const auto clamped = static_cast<LONG>(std::clamp<long>(volume, DSBVOLUME_MIN, DSBVOLUME_MAX));
    buffer->SetVolume(clamped);
    return clamped;
}

int DS_GetVolume(DSSOUNDDATA* pSound, int nIndex)
{
    LPDIRECTSOUNDBUFFER buffer = BufferAt(pSound, nIndex);
    if (lpDS == nullptr || buffer == nullptr) {
        return 0;
    }
    LONG volume = 0;
    if (buffer->GetVolume(&volume) != DS_OK) {
        return 0;
    }
    return volume;
}

void DS_PlayCursorSE(const short* pDirection, BYTE axes, int nSound)
{
    if (pDirection == nullptr) {
        return;
    }
    if ((axes & 1) != 0 && (*pDirection & 0x3) != 0) {
        PlayCursorSlot(nSound);
    }
    if ((axes & 2) != 0 && (*pDirection & 0xC) != 0) {
        PlayCursorSlot(nSound);
    }
}

LRESULT PlaySE(int n)
{
    const HWND hWnd = hWndMain.load();
    if (hWnd == nullptr) {
        return 0;  // as a send to no window
    }
    if (GetCurrentThreadId() != thGame.m_dwThreadID.load()) {
        // The other threads ask seldom and wait, as a send does; what the game thread queued
        // is played first.
        PlayWaitingRequests();
        return SendMessage(hWnd, WM_PLAYSE, static_cast<WPARAM>(n), 0);
    }
    if (QueueRequest(SoundRequest{n, false})) {
        // A window that is gone plays nothing, as a send to it; what waits goes at shutdown.
        PostMessage(hWnd, WM_PLAYQUEUEDSE, 0, 0);
    }
    return 0;
}

void PlayDatabaseSE(short id)
{
    // Negative ids -1..-16 reach the system sounds 15..0; one further down is a sound number
    // outside the table, which the window procedure reports as a bad index.
    if (id == 0) {
        return;
    }
    PlaySE(id + SE_DATABASE_BASE);
}
