// Standard error held back while a test case runs: the case's own lines, the message boxes it
// provokes (every box is echoed there) and whatever the programs it starts write to the stream
// they share with it go to a file of the process's instead, shown only when asked for (when the
// case fails, crashes or runs out of time). A passing case's expected output then buries nothing.
//
// Begin and End belong to the test thread; Say and ShowHeld may be called from any thread and
// from a signal handler (they only read and write descriptors).
#pragma once

namespace testsupport {

class HeldStandardError {
public:
    // Keeps a descriptor of the real standard error and opens the hold file (unnamed, in the
    // temporary folder). When the file cannot be made, everything goes to the real standard
    // error as before, and that is said once there.
    HeldStandardError();
    // Closes its descriptors; leaves standard error where it is.
    ~HeldStandardError();
    HeldStandardError(const HeldStandardError&) = delete;
    HeldStandardError& operator=(const HeldStandardError&) = delete;

    // Empties the hold file and sends standard error (descriptor 2) into it.
    void Begin();
    // Sends standard error back to the real one; what was held stays until the next Begin.
    void End();
    // Writes text to the real standard error.
    void Say(const char* szText) const;
    // Whether anything was held since the last Begin.
    bool HasHeld() const;
    // Copies what was held since the last Begin to the real standard error.
    void ShowHeld() const;

private:
    int m_real = -1;  // a duplicate of the real standard error (closed on exec)
    int m_hold = -1;  // the hold file, opened for appending so that writers never overwrite each other
};

}  // namespace testsupport
