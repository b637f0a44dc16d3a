// Reaching a file in the game folder without following a symbolic link on the way.
//
// A game folder comes from strangers, and a folder inside it (the user's own files above all)
// may be a link to a folder elsewhere: another program's settings, another user's home. Every
// file function that creates, writes, renames or removes a file opens each folder from the game
// folder (the current folder) down to the file's own folder with O_NOFOLLOW | O_DIRECTORY and then
// works on the last component relative to that open folder, so that neither a link already there
// nor one put in place meanwhile can lead it outside. A path outside the game folder (absolute
// and not below it, or climbing out with "..") was named by the user and is taken as given.
#pragma once

#include <string>

// The open folder that holds a host path's last component. Any thread; one object per call.
class HostParentFolder {
public:
    // hostPath: UTF-8, '/' separators, relative to the current folder or absolute.
    explicit HostParentFolder(const std::string& hostPath);
    ~HostParentFolder();
    HostParentFolder(const HostParentFolder&) = delete;
    HostParentFolder& operator=(const HostParentFolder&) = delete;

    // False when a folder on the way is a link, is missing or cannot be opened.
    bool IsOpen() const { return m_bOpen; }
    // True when the way was cut by a link (not by a missing or unreadable folder).
    bool MetLink() const { return m_bMetLink; }
    // Why the folder is not open (ELOOP for a link, ENOENT, EACCES, ENOTDIR ...); 0 when it is.
    int Error() const { return m_error; }
    // The folder for the *at calls: an open descriptor, or AT_FDCWD for a path outside the game
    // folder.
    int Descriptor() const { return m_fd; }
    // The last component (for a path outside the game folder, the whole path).
    const char* Leaf() const { return m_leaf.c_str(); }

private:
    int m_fd = -1;
    bool m_bOpen = false;
    bool m_bMetLink = false;
    int m_error = 0;
    std::string m_leaf;
};

// False when hostPath lies in the game folder and a symbolic link stands on the way: a folder
// between the game folder and it, or the entry itself. A path outside the game folder, and one
// that is missing (nothing there to be read), give true.
bool IsHostPathReachedWithoutLinks(const std::string& hostPath);

// Writing in a folder opened as above (Files.cpp), for the writers that keep the folder open.
// Creates szLeaf in parent as a new regular file of its own (as FOpenFresh): an open descriptor for
// reading and writing, or -1 with errno set.
int CreateFreshFileIn(const HostParentFolder& parent, const char* szLeaf);
// Renames szFromLeaf in from over to's own leaf (hostTo is to's host path), then waits until to's
// folder has the new entry on the disk. False with errno set when the rename failed: the old file
// stands. True once renamed; *pFolderFlushError (when not null) gets 0 or the error that kept the
// folder from being flushed, the new file standing under its name either way.
bool RenameOverAndFlush(const HostParentFolder& from, const char* szFromLeaf, const HostParentFolder& to,
                        const std::string& hostTo, int* pFolderFlushError);
