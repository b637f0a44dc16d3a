// The folders closed to the file functions (Files.h, CloseFolders), and the two questions every
// file function asks about them: does a path lie in a closed folder, and is an opened folder one.
//
// A closed folder is mostly a user folder that is a symbolic link: it may lead to another
// program's or another user's files. Its target (the folder its link leads to) is resolved once,
// when it is closed, and kept as a device and inode. Where a path really lies is found by opening
// it one component at a time (O_PATH, links read and followed by hand), each folder reached
// checked before anything in it is looked up: nothing under a closed folder's target is looked
// up, stat'ed, opened or listed, whatever way leads there (a second link, the target's own path,
// a file that is itself a link into it).
//
// The answer for each opened folder comes from one place (its device and inode against the
// targets), the answer for a path from FindClosedHostFolder below, which every file function asks.
// Folders watched for links (CloseFoldersWhenLinked in Files.h) are checked again at each of
// these questions that looks where a path lies: one found to be a link now is closed from then on.
//
// Thread-safe: the list is changed on the main thread and read by the file functions of any thread.
#pragma once

#include <dirent.h>

#include <string>
#include <vector>

// A folder to close: its game path as the caller named it, and its host path.
struct FolderToClose {
    std::string gamePath;
    std::string hostPath;
};

// Replaces the closed folders (an empty list opens them all again) and the folders watched for
// links (none from here), and forgets every kept listing (FolderListings.h), as one may describe a
// folder now closed. Each target is resolved now, in order: a folder that lies in one closed
// before it as written gets none (nothing in that one is looked up).
void SetClosedHostFolders(const std::vector<FolderToClose>& folders);
// Replaces the folders watched for links (in order: an outer folder before the folders in it).
void WatchHostFoldersForLinks(const std::vector<FolderToClose>& folders);

// Whether any folder is closed now (a watched folder that is a link now closed first). While none
// is, nothing can lie in one, and a file function may look a path up directly.
bool AnyHostFolderClosed();

// The one answer for a path: the closed folder that holds hostPath (a host path, relative to the
// current folder or absolute), where it lies as written ("." and ".." folded), or, with
// bWhereItLies, also where it really lies (every link on the way and at the name followed, a
// watched folder that is a link now closed first). gamePath, when not null, gets the closed
// folder's game path. False when no closed folder holds it; a path that is missing from some
// component on is answered by the folders before that component.
bool FindClosedHostFolder(const std::string& hostPath, bool bWhereItLies, std::string* gamePath = nullptr);

// A host path opened where it really lies, as FindClosedHostFolder with bWhereItLies decides: it
// is open only when no closed folder holds it. A file is read or a folder listed through Reopen,
// never by the path again, so that a link put on the way meanwhile is not followed. Any thread;
// one object per use.
class CheckedHostPath {
public:
    // hostPath: UTF-8, '/' separators, relative to the current folder or absolute.
    explicit CheckedHostPath(const std::string& hostPath);
    ~CheckedHostPath();
    CheckedHostPath(const CheckedHostPath&) = delete;
    CheckedHostPath& operator=(const CheckedHostPath&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // The O_PATH descriptor of what the path names (fstat works on it); -1 when not open.
    int Descriptor() const { return m_fd; }
    // Why it is not open when no closed folder holds it (ENOENT, ENOTDIR, ELOOP, EACCES ...).
    int Error() const { return m_error; }
    // The closed folder (its game path) that holds the path, "" for none.
    const std::string& Closed() const { return m_closed; }
    // A new descriptor of the same folder or file for flags (O_RDONLY, O_RDONLY | O_DIRECTORY ...;
    // close-on-exec added), or -1 with errno set; a file's own name is opened without following a
    // link and must still be the file that was checked. The caller closes it.
    int Reopen(int flags) const;
    // The entries of the folder, read through a new descriptor (closedir closes it); nullptr when
    // it is not an open folder or cannot be read.
    DIR* List() const;

private:
    int m_fd = -1;
    int m_parent = -1;   // the folder the last component was opened in, for Reopen of a file
    std::string m_leaf;  // that component, never a link
    int m_error = 0;
    std::string m_closed;
};
