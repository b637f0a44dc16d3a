// The queue of sound requests that the game thread hands to the main thread without waiting: sound
// numbers for the main window, and the cursor sounds asked behind them. One writer (the game
// thread) and one reader (the main thread), without locks. Internal to the sound effects.
#pragma once

// One request: a sound number for the window procedure, or a sound-table slot played directly.
struct SoundRequest {
    int n = 0;
    bool bSlot = false;
};

// Game thread. Appends the request; a full queue is played first (the caller waits for the main
// thread then), and dropped when no main window plays it. True when the queue was empty before,
// so that the main thread must be woken.
bool QueueRequest(const SoundRequest& request);
// Any thread. True while requests wait to be played.
bool QueueWaits();
// Main thread. Forgets every request not yet played (the sound device is shut down).
void DropQueuedRequests();
// Any thread but the main thread: has the main thread play what waits, and waits for it.
void PlayWaitingRequests();
// The cursor sound's play of one slot, in turn behind the requests that wait.
void PlayCursorSlot(int nSlot);
