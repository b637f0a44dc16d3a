// A file that a script names for what the player writes at its end (the play state, the picture
// of the last frame). What stands at the name decides how it is written:
//  - nothing, a regular file or a symbolic link: a temporary file beside it (the name plus ".tmp")
//    is written and renamed over the name, so that the name holds either what it held before or
//    the whole new file (a link is replaced, never written through);
//  - a character device or a FIFO: written as it stands, opened without creating, truncating,
//    removing or renaming anything (a script may name /dev/stdout or a pipe it reads); a FIFO
//    that no program has open for reading is refused at once instead of waiting for one;
//  - a folder, a block device or a socket: refused.
// A symbolic link at a name outside the game folder (the user's own, as /dev/stdout) that leads to
// a character device or a FIFO is written as that device or FIFO stands; every other link is
// replaced. A way from the game folder that passes a symbolic link is refused, as for every file the
// player writes there (FilesWithoutLinks.h).
#pragma once

#include <sys/types.h>

#include <cstdio>
#include <string>

#include "platform/win/FilesWithoutLinks.h"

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
    FILE* Stream() const { return m_fp; }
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
    void OpenReplacement();
    void OpenAsItStands(mode_t type, bool bFollowLink);
    void Refuse(int error);
    void Refuse(const char* szWhy);
    // Closes the stream and removes a temporary file that was not renamed.
    void Close();

    std::string m_hostPath;
    HostParentFolder m_parent;
    std::string m_tempLeaf;  // the temporary file in m_parent; empty when written as it stands
    FILE* m_fp = nullptr;
    std::string m_whyNot;
    int m_folderFlushError = 0;
};
