// Files and folders through the path mapping: stdio, attributes, create/delete/rename, the
// current folder and free disk space.
#include "platform/win/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/win/ClosedFolders.h"
#include "platform/win/FileFaults.h"
#include "platform/win/FileSync.h"
#include "platform/win/FilesWithoutLinks.h"
#include "platform/win/FolderListings.h"
#include "platform/win/PathMapper.h"
#include "platform/win/TextModeFile.h"

namespace {

bool IsTooLong(const char* szPath)
{
    return strnlen(szPath, MAX_PATH) >= static_cast<std::size_t>(MAX_PATH);
}

// The host path of a path that can name a file: false for a null, empty or over-long path
// (Windows refuses paths of MAX_PATH bytes and more).
bool MapAnyPath(const char* szPath, std::string& host)
{
    if (szPath == nullptr || *szPath == '\0' || IsTooLong(szPath)) {
        return false;
    }
    host = HostPath(szPath);
    return true;
}

// The host path for a file function; false as MapAnyPath, and for a path in a closed folder (as
// written or where it really lies), so that nothing there is touched.
bool MapPath(const char* szPath, std::string& host)
{
    return MapAnyPath(szPath, host) && !FindClosedHostFolder(host, true);
}

// As MapPath, for functions that open, create or remove: false also for a path a test made fail.
bool MapPathToUse(const char* szPath, std::string& host)
{
    return MapPath(szPath, host) && !IsFileFailureForTest(host);
}

struct OpenMode {
    int flags = 0;
    const char* stdioMode = "r";  // the mode for fdopen/fopencookie, without 't' and 'b'
    bool text = true;
    bool append = false;
};

// "r", "w", "a", each with optional '+', and 't' (text, the default) or 'b' (binary).
bool ParseOpenMode(const char* szMode, OpenMode& mode)
{
    if (szMode == nullptr) {
        return false;
    }
    const bool update = std::strchr(szMode, '+') != nullptr;
    mode.text = std::strchr(szMode, 'b') == nullptr;
    switch (szMode[0]) {
    case 'r':
        mode.flags = update ? O_RDWR : O_RDONLY;
        mode.stdioMode = update ? "r+" : "r";
        return true;
    case 'w':
        mode.flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        mode.stdioMode = update ? "w+" : "w";
        return true;
    case 'a':
        mode.flags = (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        mode.stdioMode = update ? "a+" : "a";
        mode.append = true;
        return true;
    default: return false;
    }
}

BOOL ToBool(bool ok)
{
    return ok ? TRUE : FALSE;
}

// For a call that creates, renames or removes (result 0 on success): the kept folder listings no
// longer describe the folders. True when the call succeeded.
bool ForgetListingsAfter(int result)
{
    ForgetHostListings();
    return result == 0;
}

// The stream of a descriptor just opened (or -1) for mode: only regular files are files here
// (Windows opens no folder as a file either), and the descriptor waits again from now on. nullptr
// on failure, with the descriptor closed.
FILE* StreamOfDescriptor(int fd, const OpenMode& mode)
{
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return nullptr;
    }
    if (mode.text) {
        return OpenTextModeFile(fd, mode.stdioMode, mode.append);
    }
    FILE* file = ::fdopen(fd, mode.stdioMode);
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}

// Waits until the folder that holds hostPath's last component, reached as parent reached it, has
// its entries on the disk: a name just given there then survives a power cut. The folder is
// opened again for reading from parent's own descriptor (".": no link can stand on that way);
// a folder outside the game folder is opened as the user named it. 0, or the error that kept the
// folder from being flushed: opening it needs the right to list it, and a descriptor to spare;
// some file systems (network, FUSE) cannot flush a folder at all (EINVAL, ENOTSUP).
int FlushFolderToDisk(const HostParentFolder& parent, const std::string& hostPath)
{
    const std::size_t slash = hostPath.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : hostPath.substr(0, slash);
    if (const int injected = FolderFlushErrorForTest(folder)) {
        return injected;
    }
    const int fd = parent.Descriptor() == AT_FDCWD
                       ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                       : ::openat(parent.Descriptor(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

}  // namespace

FILE* FOpen(const char* szPath, const char* szMode)
{
    OpenMode mode;
    std::string host;
    if (!ParseOpenMode(szMode, mode) || !MapAnyPath(szPath, host) || IsFileFailureForTest(host)) {
        return nullptr;
    }
    // Opened without waiting, so that a FIFO or a device in place of a file cannot block.
    constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;
    if (mode.flags == O_RDONLY) {
        // Where the file really lies is decided before it is opened for reading, and it is read
        // through what was checked: only a regular file outside the closed folders is opened.
        const CheckedHostPath opened(host);
        struct stat info {};
        const bool bFile = opened.IsOpen() && ::fstat(opened.Descriptor(), &info) == 0 && S_ISREG(info.st_mode);
        return StreamOfDescriptor(bFile ? opened.Reopen(mode.flags | kOpenFlags) : -1, mode);
    }
    if (FindClosedHostFolder(host, true)) {
        return nullptr;
    }
    // A mode that writes never goes through a link, at the name or on the way to it: what the
    // link points at may lie anywhere.
    const HostParentFolder parent(host);
    const int fd =
        parent.IsOpen() ? ::openat(parent.Descriptor(), parent.Leaf(), mode.flags | O_NOFOLLOW | kOpenFlags, 0666) : -1;
    if (fd >= 0 && (mode.flags & O_CREAT) != 0) {
        ForgetHostListings();  // the file may be new
    }
    return StreamOfDescriptor(fd, mode);
}

FILE* FOpenWithoutLinks(const char* szPath, const char* szMode, bool* pbNotThere)
{
    bool bNotThere = false;
    FILE* fp = nullptr;
    OpenMode mode;
    std::string host;
    if (!MapPath(szPath, host)) {
        bNotThere = true;
    } else if (ParseOpenMode(szMode, mode) && mode.flags == O_RDONLY && !IsFileFailureForTest(host)) {
        const HostParentFolder parent(host);
        // A folder on the way that is missing, unreadable or a link holds nothing of the user's.
        const int fd = parent.IsOpen() ? ::openat(parent.Descriptor(), parent.Leaf(),
                                                  O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)
                                       : -1;
        // ELOOP: O_NOFOLLOW met a link at the name.
        bNotThere = fd < 0 && (!parent.IsOpen() || errno == ENOENT || errno == ELOOP);
        fp = StreamOfDescriptor(fd, mode);
    }
    if (pbNotThere != nullptr) {
        *pbNotThere = bNotThere;
    }
    return fp;
}

FILE* FOpenFresh(const char* szPath, const char* szMode, int* pDescriptor)
{
    if (pDescriptor != nullptr) {
        *pDescriptor = -1;
    }
    OpenMode mode;
    std::string host;
    if (szMode == nullptr || szMode[0] != 'w' || !ParseOpenMode(szMode, mode) || !MapPathToUse(szPath, host)) {
        return nullptr;
    }
    const int fd = CreateFreshHostFile(host);
    ForgetHostListings();
    const int second = pDescriptor != nullptr && fd >= 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : -1;
    FILE* fp = StreamOfDescriptor(fd, mode);
    if (fp == nullptr && second >= 0) {
        ::close(second);
    } else if (pDescriptor != nullptr) {
        *pDescriptor = second;
    }
    return fp;
}

bool IsFileStillNamed(int descriptor)
{
    struct stat info {};
    return descriptor >= 0 && ::fstat(descriptor, &info) == 0 && info.st_nlink > 0;
}

void CloseFileDescriptor(int descriptor)
{
    if (descriptor >= 0) {
        ::close(descriptor);
    }
}

int CreateFreshHostFile(const std::string& hostPath)
{
    const HostParentFolder parent(hostPath);
    return CreateFreshFileIn(parent, parent.Leaf());
}

int CreateFreshFileIn(const HostParentFolder& parent, const char* szLeaf)
{
    if (!parent.IsOpen()) {
        errno = parent.Error();
        return -1;
    }
    // unlink removes a link itself, never what it points at, and a name of a file with several
    // names only, never the content the other names keep. A folder stays and the create fails.
    if (::unlinkat(parent.Descriptor(), szLeaf, 0) != 0 && errno != ENOENT) {
        return -1;
    }
    // O_EXCL: whatever was put at the name meanwhile, a link included, makes the create fail.
    return ::openat(parent.Descriptor(), szLeaf, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool RenameOverAndFlush(const HostParentFolder& from, const char* szFromLeaf, const HostParentFolder& to,
                        const std::string& hostTo, int* pFolderFlushError)
{
    if (pFolderFlushError != nullptr) {
        *pFolderFlushError = 0;
    }
    if (!from.IsOpen() || !to.IsOpen()) {
        errno = !from.IsOpen() ? from.Error() : to.Error();
        return false;
    }
    if (!ForgetListingsAfter(::renameat(from.Descriptor(), szFromLeaf, to.Descriptor(), to.Leaf()))) {
        return false;
    }
    // The new file stands under its name from here: a folder that cannot be flushed only leaves
    // the name to a power cut, and the caller says so without taking the write back.
    const int flushError = FlushFolderToDisk(to, hostTo);
    if (pFolderFlushError != nullptr) {
        *pFolderFlushError = flushError;
    }
    return true;
}

BOOL FlushFileToDisk(FILE* fp)
{
    if (fp == nullptr || std::fflush(fp) != 0) {
        return FALSE;
    }
    const int fd = ::fileno(fp);
    // A text-mode file of OpenTextModeFile has no descriptor of its own: fflush is all there is.
    return ToBool(fd < 0 || ::fsync(fd) == 0);
}

namespace {

// The stat of what a mapped path names, found where it really lies: opened first (without
// reading), so that nothing in a closed folder is stat'ed. False when it cannot be reached. With
// no folder closed it is stat'ed at once: a picture command asks for its file's identity each
// time, and the walk costs a few system calls a component.
bool StatWhereItLies(const std::string& host, struct stat& info)
{
    if (!AnyHostFolderClosed()) {
        return ::stat(host.c_str(), &info) == 0;
    }
    const CheckedHostPath opened(host);
    return opened.IsOpen() && ::fstat(opened.Descriptor(), &info) == 0;
}

}  // namespace

DWORD GetFileAttributesA(const char* szPath)
{
    std::string host;
    struct stat info {};
    if (!MapAnyPath(szPath, host) || !StatWhereItLies(host, info)) {
        return INVALID_FILE_ATTRIBUTES;
    }
    if (S_ISDIR(info.st_mode)) {
        return FILE_ATTRIBUTE_DIRECTORY;
    }
    return (info.st_mode & S_IWUSR) ? FILE_ATTRIBUTE_NORMAL : FILE_ATTRIBUTE_READONLY;
}

BOOL GetFileIdentity(const char* szPath, FILEIDENTITY* pIdentity)
{
    std::string host;
    struct stat info {};
    if (pIdentity == nullptr || !MapAnyPath(szPath, host) || IsFileFailureForTest(host) ||
        !StatWhereItLies(host, info) || S_ISDIR(info.st_mode)) {
        return FALSE;
    }
    pIdentity->device = static_cast<unsigned long long>(info.st_dev);
    pIdentity->inode = static_cast<unsigned long long>(info.st_ino);
    pIdentity->size = static_cast<unsigned long long>(info.st_size);
    pIdentity->modifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    return TRUE;
}

// Creating, removing and renaming work in the folder reached without links (FilesWithoutLinks.h).
BOOL CreateDirectoryA(const char* szPath, void* /*lpSecurityAttributes*/)
{
    std::string host;
    if (!MapPathToUse(szPath, host)) {
        return FALSE;
    }
    const HostParentFolder parent(host);
    return ToBool(parent.IsOpen() && ForgetListingsAfter(::mkdirat(parent.Descriptor(), parent.Leaf(), 0777)));
}

BOOL DeleteFileA(const char* szPath)
{
    std::string host;
    if (!MapPathToUse(szPath, host)) {
        return FALSE;
    }
    const HostParentFolder parent(host);
    return ToBool(parent.IsOpen() && ForgetListingsAfter(::unlinkat(parent.Descriptor(), parent.Leaf(), 0)));
}

BOOL RemoveDirectoryA(const char* szPath)
{
    std::string host;
    if (!MapPathToUse(szPath, host)) {
        return FALSE;
    }
    const HostParentFolder parent(host);
    return ToBool(parent.IsOpen() && ForgetListingsAfter(::unlinkat(parent.Descriptor(), parent.Leaf(), AT_REMOVEDIR)));
}

BOOL MoveFileReplaceA(const char* szFrom, const char* szTo, int* pFolderFlushError)
{
    if (pFolderFlushError != nullptr) {
        *pFolderFlushError = 0;
    }
    std::string hostFrom;
    std::string hostTo;
    if (!MapPathToUse(szFrom, hostFrom) || !MapPathToUse(szTo, hostTo)) {
        return FALSE;
    }
    const HostParentFolder from(hostFrom);
    const HostParentFolder to(hostTo);
    return ToBool(RenameOverAndFlush(from, from.Leaf(), to, hostTo, pFolderFlushError));
}

bool IsReachedWithoutLinks(const char* szPath)
{
    std::string host;
    if (!MapAnyPath(szPath, host)) {
        return true;
    }
    return !FindClosedHostFolder(host, true) && IsHostPathReachedWithoutLinks(host);
}

void CloseFolders(const std::vector<std::string>& folders)
{
    std::vector<FolderToClose> closed;
    SetClosedHostFolders(closed);
    for (const std::string& folder : folders) {
        // Mapped with the ones before it closed already: a folder in one of them is not looked up
        // there.
        closed.push_back({folder, HostPath(folder.c_str())});
        SetClosedHostFolders(closed);
    }
}

void CloseFoldersWhenLinked(const std::vector<std::string>& folders)
{
    std::vector<FolderToClose> watched;
    for (const std::string& folder : folders) {
        watched.push_back({folder, HostPath(folder.c_str())});
    }
    WatchHostFoldersForLinks(watched);
}

std::string ClosedFolderHolding(const char* szPath)
{
    std::string host;
    std::string closed;
    if (MapAnyPath(szPath, host)) {
        FindClosedHostFolder(host, true, &closed);
    }
    return closed;
}

DWORD GetCurrentDirectoryA(DWORD nBufferLength, char* szBuffer)
{
    std::unique_ptr<char, decltype(&free)> cwd(::getcwd(nullptr, 0), &free);
    if (!cwd) {
        return 0;
    }
    const std::string game = GamePath(cwd.get());
    if (szBuffer == nullptr || game.size() >= nBufferLength) {
        return static_cast<DWORD>(game.size() + 1);
    }
    std::memcpy(szBuffer, game.c_str(), game.size() + 1);
    return static_cast<DWORD>(game.size());
}

BOOL SetCurrentDirectoryA(const char* szPath)
{
    std::string host;
    return ToBool(MapPath(szPath, host) && ::chdir(host.c_str()) == 0);
}

BOOL GetDiskFreeSpaceExA(const char* szDirectory, ULARGE_INTEGER* lpFreeBytesAvailable, ULARGE_INTEGER* lpTotalBytes,
                         ULARGE_INTEGER* lpTotalFreeBytes)
{
    std::string host = ".";
    if (szDirectory != nullptr && !MapPath(szDirectory, host)) {
        return FALSE;
    }
    struct statvfs info {};
    if (::statvfs(host.c_str(), &info) != 0) {
        return FALSE;
    }
    const ULONGLONG unit = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    if (lpFreeBytesAvailable != nullptr) {
        lpFreeBytesAvailable->QuadPart = static_cast<ULONGLONG>(info.f_bavail) * unit;
    }
    if (lpTotalBytes != nullptr) {
        lpTotalBytes->QuadPart = static_cast<ULONGLONG>(info.f_blocks) * unit;
    }
    if (lpTotalFreeBytes != nullptr) {
        lpTotalFreeBytes->QuadPart = static_cast<ULONGLONG>(info.f_bfree) * unit;
    }
    return TRUE;
}
