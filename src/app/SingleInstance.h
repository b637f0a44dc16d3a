// The single-instance rule: one running copy of the player per user, whatever game it plays
// (every game of the kit shares one lock, in the user's runtime folder).
//
// A second copy asks the user "既に起動しています。…Restart?" (caption "二重起動", Yes/No). No
// ends the new copy and hands the keyboard back to the running one, which had it before the box
// took it (without a window manager nobody else does). Yes asks the running copy to close in
// order (it saves what it saves on any close) and waits for it to end; when it does not take the
// request or does not end in time, the new copy shows "プログラムの終了に失敗しました。" and
// ends, so that two copies never write the same user files. Copies with another runtime folder
// (another user's) never meet.
//
// Main thread, before the main window exists.
#pragma once

#include <functional>
#include <string>

#include "platform/win/InstanceLock.h"
#include "platform/win/WinTypes.h"

// The lock file's name in the user's runtime folder (platform/win/RuntimeFolder.h).
constexpr const char* kInstanceLockName = "quillborn4-player.lock";
// The lock file's host path; "" when the runtime folder cannot be used.
std::string InstanceLockPath();
// How long a new copy waits for the running one to take the close request, and to end.
constexpr DWORD kInstanceRequestMs = 2000;
constexpr DWORD kInstanceWaitMs = 10000;

enum class InstanceOutcome {
    Run,       // this copy holds the lock and starts
    Declined,  // the user chose not to restart: end without error
    Failed,    // the running copy did not end: end with an error
};

// Takes the lock at lockPath (a host path). onCloseRequest runs when a later copy asks this one
// to close (on the lock's thread; it should post WM_CLOSE and return), onKeyboardBack when a later
// copy's box has closed and the keyboard is this copy's again (on the lock's thread; it should
// hand the keyboard to the main window and return). A lock file that cannot be made at all (no
// usable runtime folder: lockPath "") does not stop the start: Run, with the lock not held.
// Writes no log: the report log is created after this check.
InstanceOutcome TakeSingleInstance(InstanceLock& lock, const std::string& lockPath,
                                   std::function<void()> onCloseRequest, DWORD waitMs = kInstanceWaitMs,
                                   std::function<void()> onKeyboardBack = {});
