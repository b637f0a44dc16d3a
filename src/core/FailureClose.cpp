#include "core/FailureClose.h"

#include "core/AppGlobals.h"
#include "core/ReportLog.h"
#include "platform/win/Messages.h"

FAILURECLOSE FailureClose;

namespace {

void PostCloseToMainWindow()
{
    // A null handle would post to the calling thread's own queue. One close waiting is enough: a
    // failure met again every frame, or once per object, must not fill the main thread's queue with
    // closes that it then takes one by one before it can end.
    if (HWND hWnd = hWndMain.load()) {
        PostMessageUnlessQueued(hWnd, WM_CLOSE, 0, 0);
    }
}

}  // namespace

void NoteFailure(const char* szReason)
{
    // Marked first: a log that cannot be written must not turn the failure into a success.
    FailureClose.bRequested.store(true);
    ReportLog("%s", szReason != nullptr ? szReason : "");
}

void CloseForFailure(const char* szReason)
{
    NoteFailure(szReason);
    PostCloseToMainWindow();
}

void CloseForFailure()
{
    FailureClose.bRequested.store(true);
    PostCloseToMainWindow();
}

void CloseForFailureWithBox(const char* szReason)
{
    NoteFailure(szReason);
    ShowErrorBox(szReason != nullptr ? szReason : "");
    PostCloseToMainWindow();
}
