// Files, folders and paths as the game sees them.
//
// Paths are Windows style: Shift-JIS bytes, '\' separators, no regard to case. The mapping to a
// host path decodes Shift-JIS first (a trail byte can be 0x5C), then turns '\' into '/', then
// finds each component in its folder without regard to case (when two entries differ only in
// case, the one that sorts first byte-wise wins). A component that does not exist keeps the
// spelling given, so that new files can be created.
//
// Absolute paths are written "Z:\" followed by the host path with '\' separators (the host path
// "/home/me/game" is "Z:\home\me\game"), so that full and relative paths round-trip through the
// game's path helpers. Every other drive letter also stands for the host root.
// A relative path is taken from the current folder, which is the game folder.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win/WinTypes.h"

class FileReplacement;

constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;
constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;

// Maps a game path to the host path (UTF-8, '/' separators). Never fails; see the file comment.
// Folder listings are kept between calls (FolderListings.h); a path built from a kept listing is
// checked to exist, and mapped again from fresh listings when it does not.
std::string HostPath(const char* szPath);
// The game's form of a host path: "Z:\..." for absolute paths, Shift-JIS, '\' separators.
std::string GamePath(const std::string& hostPath);
// A text for the user (a message box, a line of the report log) with every absolute game path in
// it ("Z:\...", the drive of the host root) written as the host path the user knows: "/" and '/'
// separators. A path runs from its drive to the end of its line or to a closing mark ("」", "』",
// '"'); relative paths (the game's own form) and everything else stay as they are. Shift-JIS in
// and out; double-byte characters are stepped over whole, so a trail byte 0x5C is never taken for
// a separator.
std::string UserFormOfGamePaths(std::string_view text);

// C stdio through the path mapping. Modes: "rb", "wb", "ab" (binary, nothing translated),
// "rt"/"r" (text: CR LF read as "\n"), "wt"/"w" (text: "\n" written as CR LF), "rt+"/"r+"
// (update, fails when the file is missing), "at"/"a" (append). Returns nullptr on failure.
// The result is closed with fclose as usual. A mode that writes ("w", "a", "+") refuses a link at
// the name or on the way to it from the game folder: it never writes to what a link points at.
// Reading follows links (as the walk of HostWalk.h follows them), but opens only a regular file
// that no closed folder holds (CloseFolders below), decided before it is opened and read through
// the folder descriptor the walk opened. Every mode works on that descriptor.
FILE* FOpen(const char* szPath, const char* szMode);
// Creates szPath as a new regular file of its own and opens it with szMode, a "w" mode. What
// stands at that name is removed first: a link itself (never what it points at), a file (a file
// with several names keeps its content under the others). A folder at the name, or anything put
// there between the removal and the create, or a linked folder on the way from the game folder,
// makes it fail with nullptr. The logs and the
// temporary files of the saves are made this way, so that a link carried in a game folder cannot
// lead a write outside it. With pDescriptor, a second descriptor of the new file (close-on-exec,
// the caller closes it) is stored there, -1 on failure: a file kept open can be asked whether it
// still has a name.
FILE* FOpenFresh(const char* szPath, const char* szMode, int* pDescriptor = nullptr);
// Opens szPath for reading ("rb" or "rt") along the way the writers above take: each folder from
// the game folder down is opened without following a link, then the file itself with O_NOFOLLOW
// relative to its folder, so that a link put at a name between a check and the open is not
// followed either. For the user's own files. nullptr when it cannot be opened; *pbNotThere (when
// not null) then says whether nothing of the user's stands at the name: no file, or a link at the
// name or on the way to it (a folder or a FIFO in the file's place is there, and cannot be read).
FILE* FOpenWithoutLinks(const char* szPath, const char* szMode, bool* pbNotThere = nullptr);
// Starts replacing szPath whole, the safe save of a user's file: a temporary file "<szPath>.tmp"
// is made beside it at once, in the folder reached from the game folder without following a link,
// and renamed over it by the replacement's Commit, as FileReplacement.h describes (the bits and the
// owner of the file replaced kept, another user's temporary file refusing the save, the way walked
// again before the rename). Its Stream() is nullptr when it was refused (WhyNot says why). nullptr
// for a path that cannot name a file, and for one a test made fail (the file or its temporary file).
std::unique_ptr<FileReplacement> StartFileReplacement(const char* szPath);
// For the second descriptor of FOpenFresh: whether its file still has a name (false once it was
// removed, or for -1), and its close (-1 is ignored).
bool IsFileStillNamed(int descriptor);
void CloseFileDescriptor(int descriptor);
// The same for a host path (UTF-8, '/'), for the stand-in's own writers: an open descriptor for
// reading and writing, or -1 with errno set.
int CreateFreshHostFile(const std::string& hostPath);

// False when szPath lies in the game folder and a symbolic link stands on the way to it (a folder
// between the game folder and the file, or the file's own name), and for a path in a closed folder
// (CloseFolders below), by whatever way the path reaches it. A path outside the game folder, and
// one that cannot name a file, give true. The functions below that create, write, rename or remove
// refuse such a path themselves; readers of the user's own files ask this first, so that another
// program's files are never taken for the user's.
bool IsReachedWithoutLinks(const char* szPath);

// Closes folders to the file functions: the user folders found to be symbolic links, which may
// lead to another program's or another user's files. From then on nothing in a closed folder, nor
// the folder itself, is listed, opened, stat'ed, created, written or removed by the functions of
// this file, whatever the path names it as written (also with "." and ".." or another case),
// through a second link, by the place its link leads to, or as a file that is itself a link into
// it: they fail as for a file that is not there (FOpenWithoutLinks says not there,
// GetFileAttributesA gives INVALID_FILE_ATTRIBUTES, FindFiles false), and IsReachedWithoutLinks
// gives false. A path is opened one component at a time and each folder reached is checked before
// anything in it is looked up (HostWalk.h, ClosedFolders.h). A folder whose target holds the game
// folder (a `user_data` that leads to `..` or `../..`) leaves the way down to the game folder open,
// so that the game's own files have one answer by every path: in each folder on that way only
// the next folder's name is looked up, and the folder is not listed. Where each link leads is found here; a link
// that leads nowhere yet is looked at again at each walk until its target is there.
// szFolders: game paths from the current folder (the game folder); the list replaces the one
// before, and an empty one opens every folder again and ends CloseFoldersWhenLinked. Any thread;
// the file functions of any thread read it.
void CloseFolders(const std::vector<std::string>& folders);
// Folders (game paths, outer ones first) that are closed as soon as one is found to be a symbolic
// link: a user folder renamed away and replaced by a link while the program runs. A walk that meets
// a link at such a folder's place closes it and ends there, so that nothing is read through it
// even while it is swapped. Any thread.
void CloseFoldersWhenLinked(const std::vector<std::string>& folders);
// The closed folder (its game path as given to CloseFolders or CloseFoldersWhenLinked) that holds
// szPath, the path of a file or folder, found by the walk (every link on the way and at the name
// followed). For a file the user chose outside the program's own
// paths. Nothing in a closed folder is looked up to answer: a missing file there is answered as
// an existing one. "" when no closed folder holds it, or szPath is not a path.
std::string ClosedFolderHolding(const char* szPath);

DWORD GetFileAttributesA(const char* szPath);
// What tells a file from every other and from itself before a change: its device and inode, its
// size in bytes, the time of its last change of content and the time of its last change of any
// kind in nanoseconds, as the host's stat gives them. A file rewritten in place keeps its device
// and inode; its size or times tell the change. The change time is set by the host alone, so a
// file copied over in place with its modification time kept (cp -p, rsync -a --inplace) is told
// apart too (a rewrite within the host clock's step, a few milliseconds, is not).
struct FILEIDENTITY {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    unsigned long long size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const FILEIDENTITY& other) const
    {
        return device == other.device && inode == other.inode && size == other.size && modifiedNs == other.modifiedNs &&
               changedNs == other.changedNs;
    }
    bool operator!=(const FILEIDENTITY& other) const { return !(*this == other); }
};
// The identity of the file szPath names, reached as FOpen reads it (the path mapping from the kept
// listings, then one walk of HostWalk.h, which also confirms the mapping: about eight system calls
// for a path such as bmp\\x.bmp, three more a component and two more a link followed). FALSE, leaving *pIdentity as it
// was, when there is no such file to read: missing, a folder, in a closed folder, or a path a test made fail.
BOOL GetFileIdentity(const char* szPath, FILEIDENTITY* pIdentity);
// These four fail, changing nothing, when a folder on the way from the game folder to a path in it
// is a symbolic link, or the path lies in a closed folder; a link at the name itself is removed or
// replaced, never followed. They work relative to the folder the walk opened (HostWalk.h), so that
// a folder on the way swapped meanwhile for a link cannot take them elsewhere.
// Creates one folder; fails when it exists or the parent is missing.
BOOL CreateDirectoryA(const char* szPath, void* lpSecurityAttributes);
BOOL DeleteFileA(const char* szPath);
BOOL RemoveDirectoryA(const char* szPath);
// Renames, replacing an existing target (a damaged file set aside), then waits until the folder that
// holds szTo has its new entry on the disk (written through, so that a save survives a power cut).
// FALSE when the rename fails: the old szTo stands as it was. TRUE once renamed, whatever the
// flush after it gives: szTo then holds the new file. *pFolderFlushError (when not null) gets 0,
// or the host error that kept the folder from being flushed (no right to list it, no descriptor
// to spare, a file system that cannot flush folders, a disk error): the new name could then be
// lost by a power cut, which the caller may tell the user.
BOOL MoveFileReplaceA(const char* szFrom, const char* szTo, int* pFolderFlushError = nullptr);
// Length written without the NUL; when the buffer is too small, the size needed with the NUL.
DWORD GetCurrentDirectoryA(DWORD nBufferLength, char* szBuffer);
BOOL SetCurrentDirectoryA(const char* szPath);
// Makes szFileName absolute against the current folder, folding "." and ".."; *lpFilePart points
// at the last component in the buffer when not null. Return value as GetCurrentDirectoryA.
DWORD GetFullPathNameA(const char* szFileName, DWORD nBufferLength, char* szBuffer, char** lpFilePart);
// Relative path from szFrom to szTo (MAX_PATH buffer); FALSE when they have no common root.
// dwAttrFrom/dwAttrTo say whether each is a folder (FILE_ATTRIBUTE_DIRECTORY) or a file (0).
BOOL PathRelativePathToA(char* szPath, const char* szFrom, DWORD dwAttrFrom, const char* szTo, DWORD dwAttrTo);

// Shell folder operations, as SHFileOperationA does them without prompts.
constexpr UINT FO_MOVE = 0x0001;
constexpr UINT FO_COPY = 0x0002;
constexpr UINT FO_DELETE = 0x0003;
constexpr UINT FO_RENAME = 0x0004;
struct SHFILEOPSTRUCTA {
    HWND hwnd = nullptr;
    UINT wFunc = 0;
    const char* pFrom = nullptr;  // double-NUL terminated list; the first entry is used
    const char* pTo = nullptr;    // double-NUL terminated list; the first entry is used
    WORD fFlags = 0;              // accepted and ignored (no prompts, no progress)
    BOOL fAnyOperationsAborted = FALSE;
};
// FO_COPY copies a file, or a folder recursively, as pTo (which must not exist and must not lie
// inside the folder copied); FO_DELETE removes a file or folder recursively (links are removed,
// not followed). 0 on success, a Windows error number otherwise; FO_MOVE and FO_RENAME are not
// provided. A failed copy removes what it created and nothing else.
int SHFileOperationA(SHFILEOPSTRUCTA* lpFileOp);

// Free bytes on the volume of szDirectory (statvfs); any pointer may be null.
BOOL GetDiskFreeSpaceExA(const char* szDirectory, ULARGE_INTEGER* lpFreeBytesAvailable, ULARGE_INTEGER* lpTotalBytes,
                         ULARGE_INTEGER* lpTotalFreeBytes);

// Host file names, as a list of entries (not "." or ".."): for file dialogs and numbered files.
// szPattern is a folder path plus a last component with '*' and '?' (matched without case).
// Returns the matching names (Shift-JIS) and whether each is a folder.
struct FindEntry {
    std::string name;
    bool bDirectory = false;
};
// "*.*" matches every name, with or without a dot. The list is sorted without regard to case.
// Host names that the game could not reach (not expressible in Shift-JIS) are left out. false when
// the folder cannot be read; true with an empty list when nothing matches.
bool FindFiles(const char* szPattern, std::vector<FindEntry>& out);

// Test hooks. AddFileFailureForTest makes every function here refuse the file or folder szPath
// (a game path, taken from the current folder at the time of the call), as the host refuses an
// unreadable file or an uncreatable folder: FOpen, CreateDirectoryA, DeleteFileA,
// RemoveDirectoryA, MoveFileReplaceA and each step of SHFileOperationA fail on it; a folder made
// to fail also fails the flush of MoveFileReplaceA into it with EIO, as a disk that reports an
// error there. AddFolderFlushFailureForTest makes only that flush of the folder szFolder fail,
// with nError (EACCES: a folder the user may write but not list; EMFILE: no descriptor left;
// EIO, EINVAL, ENOTSUP: fsync's own failures). ClearFileFailuresForTest removes them all.
void AddFileFailureForTest(const char* szPath);
void AddFolderFlushFailureForTest(const char* szFolder, int nError);
void ClearFileFailuresForTest();
