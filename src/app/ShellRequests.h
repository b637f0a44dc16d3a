// The requests the game thread (and its workers) send to the main window with SendMessage, and
// the main thread's window procedure that serves them together with the window's own messages
// and the close sequence.
//
// Every request answers: the file requests 1 when the file was loaded or written and 0 when
// the dialog was cancelled, the file failed or the program is closing (a send during the close
// returns 0 at once). A chosen file that cannot be loaded shows its box and then closes the
// program as failed (CloseForFailure) once the request has answered; a replay that cannot be
// written shows its box and the play goes on. They also set bRequestDone
// (and bNameDialogDone) for requesters that poll. A close that arrives while a request or a
// load runs on the main thread waits until it has finished.
//
// Main thread.
#pragma once

#include "core/MainWindowRequests.h"
#include "platform/win/Messages.h"

// The procedure's handling of one message after the window framework's step (cMainWindow calls
// it); every message the procedure does not handle goes to DefWindowProcA.
LRESULT MainWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Writes the play state to the file a script named (QB_STATE; nothing without one), as the close
// does once the game thread has ended: "starting" and the stage file being read while none of the
// game's screens has been made yet. A file that cannot be written is said on standard error and
// marks the run as failed (NoteFailure). For a start-up that stopped without a close.
void WritePlayStateFile();

// Writes the last frame handed to the screen, as the player showed it, to the picture file a
// script named (QB_SHOT; nothing without one, or after the first call): a close before any frame
// was drawn has none, which is said as a file that cannot be written is (WritePlayStateFile).
void WriteShotFile();

// Suspends thGame, thPause, RankingThread and StageLoaderThread in that order (cooperatively;
// a wrapper without a thread is skipped), and resumes them in the same order.
void SuspendThreads();
void ResumeThreads();

// True while a request or a load runs on the main thread (a close waits for it).
bool MainThreadBusy();
// Tests: forgets a deferred close.
void ResetMainWindowProcForTest();
