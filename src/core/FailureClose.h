// A close because something failed (a picture the game needs, a damaged stage file, a bad index
// from the game's data): the program still closes in order through WM_CLOSE to the main window,
// but its exit code then says that the run failed, and the report log says why.
//
// Every such close goes through the functions below, which write the reason to the report log
// and mark the run in one place, so that no failure can end looking like an orderly close.
#pragma once

#include <atomic>

struct FAILURECLOSE {
    std::atomic<bool> bRequested{false};  // set by any thread, read by the shell at the end
};
extern FAILURECLOSE FailureClose;

// Writes szReason (Shift-JIS, one line) to the report log and marks the run as failed. For a
// failure whose caller decides on the close (a start-up step, a load whose caller closes). Any
// thread.
void NoteFailure(const char* szReason);

// NoteFailure, then WM_CLOSE (0, 0) to hWndMain when it is set (without a main window there is
// nothing to close: a start-up then fails by its own result). While a WM_CLOSE still waits in the
// main window's queue no other is posted, so that any number of failures queue one close. Any
// thread.
void CloseForFailure(const char* szReason);

// The close after a call that failed and has already written its reason to the report log (a
// picture load, a stage load): marks the run as failed and posts WM_CLOSE as above.
void CloseForFailure();

// The reason to the report log, then in the error box (which waits for the user), then the close
// as CloseForFailure. The line is written before the box opens, so it is kept whatever the user
// does with the box.
void CloseForFailureWithBox(const char* szReason);
