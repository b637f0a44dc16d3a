// The sound request queue: a ring that the game thread writes at its tail and the main thread
// reads at its head. A request leaves the ring only once it has been played, so an empty ring
// means that nothing waits and nothing is being played for it. Both ends are sequentially
// consistent: a writer that finds the ring empty after its store wakes the main thread, and a
// reader that leaves finds every request whose writer did not.
#include "sound/SoundRequests.h"

#include <array>
#include <atomic>

#include "core/AppGlobals.h"
#include "core/MainWindowRequests.h"
#include "platform/win/Messages.h"
#include "sound/SoundEffects.h"

namespace {

struct RequestRing {
    std::array<SoundRequest, kMaxQueuedSE> slots;
    std::atomic<unsigned> head{0};  // next to play (main thread)
    std::atomic<unsigned> tail{0};  // next to write (game thread)
};

RequestRing& Ring()
{
    static RequestRing ring;
    return ring;
}

bool IsGameThread()
{
    return GetCurrentThreadId() == thGame.m_dwThreadID.load();
}

}  // namespace

bool QueueRequest(const SoundRequest& request)
{
    RequestRing& ring = Ring();
    const unsigned t = ring.tail.load(std::memory_order_relaxed);
    if (t - ring.head.load() >= static_cast<unsigned>(kMaxQueuedSE)) {
        PlayWaitingRequests();
        if (t - ring.head.load() >= static_cast<unsigned>(kMaxQueuedSE)) {
            return false;  // no main window plays them: this one is not heard either
        }
    }
    ring.slots[t % kMaxQueuedSE] = request;
    ring.tail.store(t + 1);
    return ring.head.load() == t;
}

bool QueueWaits()
{
    const RequestRing& ring = Ring();
    return ring.head.load() != ring.tail.load();
}

void DropQueuedRequests()
{
    RequestRing& ring = Ring();
    ring.head.store(ring.tail.load());
}

void PlayWaitingRequests()
{
    const HWND hWnd = hWndMain.load();
    if (hWnd != nullptr && QueueWaits()) {
        SendMessage(hWnd, WM_PLAYQUEUEDSE, 0, 0);
    }
}

void PlayCursorSlot(int nSlot)
{
    if (QueueWaits()) {
        if (IsGameThread()) {
            QueueRequest(SoundRequest{nSlot, true});
            return;
        }
        PlayWaitingRequests();
    }
    DS_Play(&SoundTable[nSlot], 0);
}

void PlayQueuedSE()
{
    // A window procedure that waits in a modal loop may be asked again meanwhile: the outer call
    // plays on.
    static thread_local bool bPlaying = false;
    if (bPlaying) {
        return;
    }
    bPlaying = true;
    RequestRing& ring = Ring();
    for (;;) {
        const unsigned h = ring.head.load(std::memory_order_relaxed);
        if (h == ring.tail.load()) {
            break;
        }
        const SoundRequest request = ring.slots[h % kMaxQueuedSE];
        if (request.bSlot) {
            DS_Play(&SoundTable[request.n], 0);
        } else {
            SendMessage(hWndMain.load(), WM_PLAYSE, static_cast<WPARAM>(request.n), 0);
        }
        // Unless the queue was dropped meanwhile (a window procedure that shut the device).
        unsigned expected = h;
        ring.head.compare_exchange_strong(expected, h + 1);
    }
    bPlaying = false;
}
