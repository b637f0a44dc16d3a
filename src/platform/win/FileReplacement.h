// Replacing a file whole: the one way the player writes a file that stands for the user's data,
// the saves of the user's own files and the files a script names (OutputFile.h) alike.
//
// A temporary file, the name plus ".tmp", is made beside the name in the folder the walk reached
// (HostWalk.h), written, put on the disk and renamed over the name; the folder is flushed after
// the rename. The name therefore holds either what it held before or the whole new file. The
// temporary file is made new (O_EXCL, never through a link):
//  - a stale one of the player's own user (a save that was killed) is removed first; another
//    user's, or anything the player may not remove (a folder), refuses the replacement;
//  - it takes the permission bits of the regular file it replaces, whatever the umask, and its
//    owner and group where the player may give them (a run as root replacing a user's file leaves
//    it the user's). Where the owner cannot be kept (a user who may not give files away replacing
//    another user's file in a folder they share, or their own file in a group they are not in) it
//    takes the owner and group a new file gets there. A new file, or one that replaces a link,
//    gets the usual bits and the player's own owner.
// Before the rename the way to the name is walked again: a folder on the way swapped meanwhile
// (for a link, or for another folder) refuses the rename. Whatever ends the replacement short, the
// temporary file is removed in the folder it was made in, never by a path walked again.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

class HostWalk;       // HostWalk.h
enum class LinkRule;  // HostWalk.h

// One replacement from the temporary file's making to its rename or its end; any one thread.
class FileReplacement {
public:
    // walk: where hostPath leads by rule; it is kept (its folder stays open) to the end. A walk
    // that did not reach the folder holding the name refuses the replacement with its reason. shownName: the name as a
    // reason names it (the temporary file is shownName + ".tmp"). The temporary file is made at once: Stream() is
    // nullptr when it cannot be, and WhyNot says why.
    FileReplacement(std::unique_ptr<HostWalk> walk, std::string hostPath, LinkRule rule, std::string shownName);
    // Abandons what was not committed (as Abandon).
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The temporary file's stream (binary); nullptr once refused, committed or abandoned.
    FILE* Stream() const { return m_fp; }
    // Flushes and closes the stream, waits until the disk has the file, walks the way again and
    // renames the file over the name, then flushes the folder. False when a write failed on the
    // way (the stream's error) or any step up to the rename failed (WhyNot says why): the name then
    // holds what it held before, and no temporary file is left.
    bool Commit();
    // Gives up: the stream is closed and the temporary file removed. error (an errno value, 0 for
    // none) becomes WhyNot, the reason a write failed.
    void Abandon(int error = 0);
    // Why the replacement was refused or failed, in English ("Read-only file system", "its
    // temporary file out/state.json.tmp cannot be made: File exists", ...); empty while nothing
    // failed, and after an Abandon without an error.
    const std::string& WhyNot() const { return m_whyNot; }
    // After a Commit: 0, or the host error that kept the folder from being flushed after the rename
    // (the new file stands under its name either way).
    int FolderFlushError() const { return m_folderFlushError; }

private:
    void MakeTemporaryFile();
    bool IsWayUnchanged();
    void Fail(const std::string& why);
    void Close();

    std::unique_ptr<HostWalk> m_walk;
    std::string m_hostPath;
    LinkRule m_rule;
    std::string m_shownName;
    std::string m_tempLeaf;  // in the walk's Parent; empty when there is no temporary file of ours
    FILE* m_fp = nullptr;
    std::string m_whyNot;
    int m_folderFlushError = 0;
};

// Why a walk refused a name to a writer, in English: it lies in a closed user folder (with the
// folder's game path), the walk's own words, or the host error where it stopped; "" when the walk
// reached the folder that holds the name.
std::string WhyWalkRefused(const HostWalk& walk);
