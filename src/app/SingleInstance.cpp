/*
 * Keeps one running copy of the program through a lock file in the user's runtime folder.
 * TakeSingleInstance tries the lock. When another copy holds it, the user is asked whether to
 * restart, and on yes the holder is asked to close and the lock is waited for. Run is also
 * returned when no lock could be held.
 */
#include "app/SingleInstance.h"

#include <string>

#include "core/TextHelpers.h"
#include "platform/win/MessageBox.h"
#include "platform/win/RuntimeFolder.h"

namespace {

const std::string& Caption()
{
    static const std::string kCaption = Sjis("二重起動");
    return kCaption;
}

}  // namespace

std::string InstanceLockPath()
{
    const std::string folder = UserRuntimeFolder();
    // A missing runtime folder gives an empty path, which TakeSingleInstance treats as running
    // without a lock.
    return folder.empty() ? std::string() : folder + "/" + kInstanceLockName;
}

InstanceOutcome TakeSingleInstance(InstanceLock& lock, const std::string& lockPath,
                                   std::function<void()> onCloseRequest, DWORD waitMs,
                                   std::function<void()> onKeyboardBack)
{
    if (lockPath.empty()) {
        return InstanceOutcome::Run;  // the caller logs it (lock not held)
    }
    switch (lock.TryAcquire(lockPath.c_str(), std::move(onCloseRequest), std::move(onKeyboardBack))) {
    case InstanceLock::Result::Acquired: return InstanceOutcome::Run;
    case InstanceLock::Result::Failed: return InstanceOutcome::Run;  // the caller logs it (lock not held)
    case InstanceLock::Result::Busy: break;
    }
    static const std::string kQuestion =
        Sjis("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?");
    if (MessageBoxA(nullptr, kQuestion.c_str(), Caption().c_str(), MB_YESNO) != IDYES) {
        // A running copy that does not take the word has only lost the keyboard: nothing to say.
        lock.HandBackKeyboard(kInstanceRequestMs);
        return InstanceOutcome::Declined;
    }
    // Both steps must succeed: the close request has the fixed kInstanceRequestMs bound and the
    // lock wait has the caller's waitMs. If either fails, the failure box is shown.
    if (lock.RequestClose(kInstanceRequestMs) && lock.WaitAndAcquire(waitMs)) {
        return InstanceOutcome::Run;
    }
    static const std::string kFailed = Sjis("プログラムの終了に失敗しました。");
    MessageBoxA(nullptr, kFailed.c_str(), Caption().c_str(), MB_OK);
    return InstanceOutcome::Failed;
}
