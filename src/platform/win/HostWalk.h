// Where a host path leads: the one walk every file function of the stand-in takes.
//
// A path is opened one component at a time from the root or the current folder (the game
// folder), each with O_PATH | O_NOFOLLOW relative to the folder reached before it, so that what is
// decided about a folder holds for the descriptor that is then used: a file is read, created,
// removed or renamed relative to the folder descriptor the walk opened, never by its name again.
// The rules the walk applies:
//  - Links. Which links are followed is the caller's LinkRule. Wherever a link is followed, the
//    walk applies the rule the kernel applies where fs.protected_symlinks is on, whatever the
//    system's setting: a link in a sticky folder that others may write, owned by neither the
//    player's user nor the folder's owner, is never followed. At most 40 links are followed.
//  - Closed folders (ClosedFolders.h). Nothing under a closed folder's target is looked up (only
//    the way to the game folder, where a target holds it), and the place of a closed folder ends
//    the walk however it is spelt (capitals, "..", a second link, the target's own path). A link
//    met at a watched folder's place closes that folder and ends the walk there.
//  - The player's own descriptors. A link in this process's descriptor folder (/proc/self/fd,
//    where /dev/fd, /dev/stdout and /proc/thread-self/fd lead, or one of its threads' folders)
//    stands for the descriptor of that number: only one open when the process started
//    (GivenDescriptors.h) is the user's. A link in
//    another process's /proc folder that names no path (a pipe, a socket) is followed as the
//    kernel follows it, by opening it.
// Costs: an open and a stat of the first folder (and a stat of the current folder for an absolute
// path), then an open, a stat and a close a component, and a readlink and a statfs a link
// followed: about eight system calls for "bmp\\x.bmp". Any thread; one object per use.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <string>

// Which links a walk follows.
enum class LinkRule {
    // Every link, the one at the name too: the reads.
    kFollow,
    // Inside the game folder none: one on the way refuses the path, one at the name is the name
    // itself (removed or replaced, never written through). Outside it, the user's links on the
    // way are followed, the one at the name is not. The writes, and the reads of the user's files.
    kNoneInGameFolder,
    // As kNoneInGameFolder, but outside the game folder a link at the name is followed too: the
    // files a script names.
    kUsersOutsideGameFolder,
};

class HostWalk {
public:
    // hostPath: UTF-8, '/' separators, relative to the current folder or absolute. A final '/'
    // or "." names a folder only (HostPathNamesFolder).
    HostWalk(const std::string& hostPath, LinkRule rule);
    ~HostWalk();
    HostWalk(const HostWalk&) = delete;
    HostWalk& operator=(const HostWalk&) = delete;

    // Whether the folder that holds the last component was reached (Parent, Leaf); the name itself
    // may still be missing (Descriptor -1, Error ENOENT).
    bool Reached() const { return m_parent >= 0; }
    // The folder that holds the name, for the *at calls (an O_PATH descriptor); -1 when not reached.
    int Parent() const { return m_parent; }
    // The last component in Parent ("." when the path names its first folder itself).
    const std::string& Leaf() const { return m_leaf; }
    // An O_PATH descriptor of what the name names (fstat works on it): a link itself where the
    // rule does not follow the one at the name; -1 when missing or not reached.
    int Descriptor() const { return m_fd; }
    // What the name names, as fstat gives it (valid while Descriptor() >= 0).
    const struct stat& Info() const { return m_info; }
    // Why the walk stopped short (ENOENT, ENOTDIR, EACCES, ELOOP ...), ENOENT for a missing name;
    // EACCES for a closed folder or a refusal WhyNot says more of. 0 when the name was found.
    int Error() const { return m_error; }
    // A refusal the host has no error for, in English ("it is another user's link in a sticky
    // folder, which is never followed", ...); "" when there is none.
    const std::string& WhyNot() const { return m_whyNot; }
    // True when the walk stopped at a link on the way inside the game folder (kNoneInGameFolder,
    // kUsersOutsideGameFolder).
    bool MetLinkInGameFolder() const { return m_bMetLink; }
    // The closed folder (its game path) that holds the path, "" for none.
    const std::string& Closed() const { return m_closed; }
    // Whether the folder that holds the name lies in the game folder.
    bool InGameFolder() const { return m_bInGame; }
    // Whether a link was followed on the way.
    bool FollowedLink() const { return m_bFollowed; }
    // The place reached, without links (the folder's path and the leaf; absolute for
    // kUsersOutsideGameFolder and where a path or a link was absolute, else from "."); where the
    // walk stopped short, the component it could not pass.
    const std::string& RealPath() const { return m_realPath; }
    // The player's own descriptor the name stands for (one given at the start); -1 for none.
    int OwnDescriptor() const { return m_ownDescriptor; }
    // True when the name is a link of another process's /proc folder that the kernel follows
    // itself (a pipe, a socket): it is opened by Parent and Leaf with the link followed.
    bool ByKernel() const { return m_bByKernel; }

    // A new descriptor of what the name names, for flags (O_RDONLY, O_RDONLY | O_DIRECTORY ...;
    // close-on-exec added), or -1 with errno set; the name is opened again in Parent without
    // following a link and must still be what the walk found.
    int Reopen(int flags) const;
    // The entries of the folder named, read through a new descriptor (closedir closes it);
    // nullptr when it is not a folder reached or cannot be read.
    DIR* List() const;

private:
    struct Walker;
    friend struct Walker;

    int m_parent = -1;
    std::string m_leaf;
    int m_fd = -1;
    struct stat m_info {};
    int m_error = 0;
    std::string m_whyNot;
    bool m_bMetLink = false;
    std::string m_closed;
    bool m_bInGame = false;
    bool m_bFollowed = false;
    std::string m_realPath;
    int m_ownDescriptor = -1;
    bool m_bByKernel = false;
};

// Why a walk refused a link another user left in a sticky folder.
extern const char kStickyLinkRefused[];
// Why a walk refused a link on the way inside the game folder.
extern const char kLinkInGameFolder[];

// Writing in a folder a walk reached (Files.cpp), for the writers that keep the walk.
// Creates szLeaf in folder (a walk's Parent) as a new regular file of its own, opened for reading
// and writing, or -1 with errno set. What stands at the name is removed first: a link itself
// (never what it points at), a file (a file with several names keeps its content under the
// others); with bOnlyOwn, only one of the player's own user (EEXIST for another user's). The file
// is made with O_EXCL and O_NOFOLLOW, so that nothing put at the name meanwhile is opened, and
// with the permission bits mode (0666 less the umask for -1), set exactly.
int CreateFreshFileIn(int folder, const char* szLeaf, int mode = -1, bool bOnlyOwn = false);
// Renames szFromLeaf in from over szToLeaf in to (walks' Parent descriptors; hostTo is the
// target's host path), then waits until to has the new entry on the disk. False with errno set
// when the rename failed: the old file stands. True once renamed; *pFolderFlushError (when not
// null) gets 0 or the error that kept the folder from being flushed, the new file standing under
// its name either way.
bool RenameOverAndFlush(int from, const char* szFromLeaf, int to, const char* szToLeaf, const std::string& hostTo,
                        int* pFolderFlushError);
