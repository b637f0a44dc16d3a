// A file that a script names for what the player writes at its end (the play state, the picture
// of the last frame). Where the name leads is found by the walk of HostWalk.h
// (kUsersOutsideGameFolder); what stands there decides how it is written:
//  - nothing, a regular file or a symbolic link in the game folder: replaced whole as
//    FileReplacement.h replaces a file (a temporary file beside it, renamed over the name; the bits
//    and the owner of a regular file kept; a link replaced, never written through; never over a
//    temporary file another user left there);
//  - a character device or a FIFO: written as it stands, opened without creating, truncating,
//    removing or renaming anything (a script may name /dev/null or a pipe it reads); a FIFO that
//    no program has open for reading is refused at once instead of waiting for one;
//  - a folder, a block device or a socket: refused, and so is a name that ends with '/' or whose
//    last component is "." or ".." (it names a folder).
// Inside the game folder no symbolic link is followed: one on the way refuses the name, one at the
// name is replaced. A link outside it is the user's own and is never replaced: it is followed
// under the rule the kernel applies in sticky folders (another user's link there is refused).
// /dev/stdout, /dev/stderr, /dev/fd/N and /proc/self/fd/N, and a link that leads there, stand for
// the player's own descriptor, written as it is, whatever it is (a file written at its offset, a
// pipe, a socket, a terminal), when it was open at the start (GivenDescriptors.h); another number
// is refused, and so is a path below one (/dev/fd/3/state.json). Another process's descriptor is
// followed as the kernel follows it (a pipe there is written as it stands); any other link leads to
// what it names, which is then written, replaced or refused as above.
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/win/FileReplacement.h"
#include "platform/win/HostWalk.h"

// One file from its opening to its Commit or its end; any one thread.
class HostOutputFile {
public:
    // hostPath: UTF-8, '/' separators, relative to the current folder or absolute.
    explicit HostOutputFile(const std::string& hostPath);
    // Abandons what was not committed (as Abandon).
    ~HostOutputFile();
    HostOutputFile(const HostOutputFile&) = delete;
    HostOutputFile& operator=(const HostOutputFile&) = delete;

    // The stream to write to (binary); nullptr when the name was refused (WhyNot says why).
    FILE* Stream() const { return m_replacement != nullptr ? m_replacement->Stream() : m_fp; }
    // Ends the writing: the stream is flushed and closed, a temporary file put on the disk and
    // renamed over the name. False when any of it failed (WhyNot says why); a regular file's name
    // then holds what it held before.
    bool Commit();
    // Gives up after a write that failed with error (an errno value; 0 stands for EIO): the stream
    // is closed and a temporary file removed.
    void Abandon(int error);
    // Why the file was refused or not written, in English ("No such file or directory", "no
    // program reads the FIFO", ...); empty while nothing failed.
    const std::string& WhyNot() const { return m_whyNot; }
    // After a Commit that renamed a temporary file: 0, or the host error that kept the folder
    // from being flushed after the rename (the file stands under its name either way).
    int FolderFlushError() const { return m_folderFlushError; }

private:
    void OpenAsItStands(mode_t type);
    void OpenDescriptor(int descriptor);
    void Refuse(int error);
    void Refuse(const std::string& why);
    // Closes the stream and removes a temporary file that was not renamed.
    void Close();

    std::unique_ptr<HostWalk> m_walk;                // where the name leads (handed to m_replacement when replaced)
    std::string m_shownPath;                         // the name as given, or where a followed link led
    std::string m_whyPrefix;                         // put before a refusal's reason: where a followed link led
    std::unique_ptr<FileReplacement> m_replacement;  // a file replaced whole; null when written as it stands
    FILE* m_fp = nullptr;                            // a file written as it stands
    std::string m_whyNot;
    int m_folderFlushError = 0;
};
