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
#include "platform/win/FileReplacement.h"
#include "platform/win/FileSync.h"
#include "platform/win/FolderListings.h"
#include "platform/win/HostWalk.h"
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

// The host path for a function that opens, creates or removes: false as MapAnyPath, and for a path
// a test made fail.
bool MapPathToUse(const char* szPath, std::string& host)
{
    return MapAnyPath(szPath, host) && !IsFileFailureForTest(host);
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

// Waits until folder (a walk's Parent, holding hostPath's last component) has its entries on the
// disk: a name just given there then survives a power cut. The folder is opened again for reading
// from its own descriptor ("."). 0, or the error that kept the folder from being flushed: opening
// it needs the right to list it, and a descriptor to spare; some file systems (network, FUSE)
// cannot flush a folder at all (EINVAL, ENOTSUP).
int FlushFolderToDisk(int folder, const std::string& hostPath)
{
    const std::size_t slash = hostPath.find_last_of('/');
    const std::string name = slash == std::string::npos ? std::string(".")
                             : slash == 0               ? std::string("/")
                                                        : hostPath.substr(0, slash);
    if (const int injected = FolderFlushErrorForTest(name)) {
        return injected;
    }
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

// The walk of a path for a write: nothing through a link inside the game folder, nothing in a
// closed folder. True when it reached the folder that holds the name.
bool ReachedForWriting(const HostWalk& walk)
{
    if (!walk.Reached()) {
        errno = walk.Error() != 0 ? walk.Error() : ENOENT;
    }
    return walk.Reached();
}

}  // namespace

FILE* FOpen(const char* szPath, const char* szMode)
{
    OpenMode mode;
    std::string host;
    if (!ParseOpenMode(szMode, mode) || !MapPathToUse(szPath, host)) {
        return nullptr;
    }
    // Opened without waiting, so that a FIFO or a device in place of a file cannot block.
    constexpr int kOpenFlags = O_CLOEXEC | O_NONBLOCK;
    if (mode.flags == O_RDONLY) {
        // Where the file really lies is decided before it is opened for reading, and it is read
        // through what was decided: only a regular file outside the closed folders is opened.
        const HostWalk walk(host, LinkRule::kFollow);
        const bool bFile = walk.Descriptor() >= 0 && S_ISREG(walk.Info().st_mode);
        return StreamOfDescriptor(bFile ? walk.Reopen(mode.flags | kOpenFlags) : -1, mode);
    }
    // A mode that writes never goes through a link, at the name or on the way to it in the game
    // folder: what the link points at may lie anywhere.
    const HostWalk walk(host, LinkRule::kNoneInGameFolder);
    const int fd = ReachedForWriting(walk)
                       ? ::openat(walk.Parent(), walk.Leaf().c_str(), mode.flags | O_NOFOLLOW | kOpenFlags, 0666)
                       : -1;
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
    if (ParseOpenMode(szMode, mode) && mode.flags == O_RDONLY && MapPathToUse(szPath, host)) {
        const HostWalk walk(host, LinkRule::kNoneInGameFolder);
        const bool bFile = walk.Descriptor() >= 0 && S_ISREG(walk.Info().st_mode);
        // A closed folder, a folder on the way that is missing, unreadable or a link, and a link
        // at the name hold nothing of the user's.
        bNotThere = walk.Descriptor() < 0 || S_ISLNK(walk.Info().st_mode);
        fp = StreamOfDescriptor(bFile ? walk.Reopen(O_RDONLY | O_CLOEXEC | O_NONBLOCK) : -1, mode);
    } else if (szPath == nullptr || *szPath == '\0' || IsTooLong(szPath)) {
        bNotThere = true;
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

std::unique_ptr<FileReplacement> StartFileReplacement(const char* szPath)
{
    std::string host;
    if (!MapPathToUse(szPath, host) || IsFileFailureForTest(host + ".tmp")) {
        return nullptr;
    }
    auto walk = std::make_unique<HostWalk>(host, LinkRule::kNoneInGameFolder);
    return std::make_unique<FileReplacement>(std::move(walk), host, LinkRule::kNoneInGameFolder, szPath);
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
    const HostWalk walk(hostPath, LinkRule::kNoneInGameFolder);
    return ReachedForWriting(walk) ? CreateFreshFileIn(walk.Parent(), walk.Leaf().c_str()) : -1;
}

int CreateFreshFileIn(int folder, const char* szLeaf, int mode, bool bOnlyOwn)
{
    struct stat info {};
    if (bOnlyOwn && ::fstatat(folder, szLeaf, &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_uid != ::geteuid()) {
        errno = EEXIST;  // another user's: neither used nor removed
        return -1;
    }
    // unlink removes a link itself, never what it points at, and a name of a file with several
    // names only, never the content the other names keep. A folder stays and the create fails.
    if (::unlinkat(folder, szLeaf, 0) != 0 && errno != ENOENT) {
        return -1;
    }
    // O_EXCL: whatever was put at the name meanwhile, a link included, makes the create fail.
    const mode_t bits = mode < 0 ? 0666 : static_cast<mode_t>(mode) & 07777;
    const int fd = ::openat(folder, szLeaf, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, bits);
    // The umask takes bits away at the create; the bits of a file replaced are set back whole.
    if (fd >= 0 && mode >= 0 && ::fchmod(fd, bits) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlinkat(folder, szLeaf, 0);
        errno = error;
        return -1;
    }
    return fd;
}

bool RenameOverAndFlush(int from, const char* szFromLeaf, int to, const char* szToLeaf, const std::string& hostTo,
                        int* pFolderFlushError)
{
    if (pFolderFlushError != nullptr) {
        *pFolderFlushError = 0;
    }
    if (!ForgetListingsAfter(::renameat(from, szFromLeaf, to, szToLeaf))) {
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

int CloseWrittenStream(FILE*& fp, bool bToDisk)
{
    errno = EIO;  // what a stream error of before is told as
    const bool ok = std::ferror(fp) == 0 && (bToDisk ? FlushFileToDisk(fp) != FALSE : std::fflush(fp) == 0);
    int error = ok ? 0 : (errno != 0 ? errno : EIO);
    if (std::fclose(fp) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    fp = nullptr;
    return error;
}

namespace {

// The stat of what a mapped path names, found by the walk (every link followed, nothing in a
// closed folder looked up). False when it cannot be reached.
bool StatWhereItLies(const std::string& host, struct stat& info)
{
    const HostWalk walk(host, LinkRule::kFollow);
    if (walk.Descriptor() >= 0) {
        info = walk.Info();
    }
    return walk.Descriptor() >= 0;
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
    if (pIdentity == nullptr || szPath == nullptr || *szPath == '\0' || IsTooLong(szPath)) {
        return FALSE;
    }
    // The one walk of the path both confirms a path built from kept listings and gives the stat.
    struct stat info {};
    bool bFound = false;
    const std::string host = HostPathLookedAt(szPath, [&info, &bFound](const std::string& mapped) {
        bFound = StatWhereItLies(mapped, info);
        return bFound;
    });
    if (!bFound || IsFileFailureForTest(host) || S_ISDIR(info.st_mode)) {
        return FALSE;
    }
    pIdentity->device = static_cast<unsigned long long>(info.st_dev);
    pIdentity->inode = static_cast<unsigned long long>(info.st_ino);
    pIdentity->size = static_cast<unsigned long long>(info.st_size);
    pIdentity->modifiedNs = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
    pIdentity->changedNs = static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec;
    return TRUE;
}

// Creating, removing and renaming work in the folder the walk reached, on the name in it.
BOOL CreateDirectoryA(const char* szPath, void* /*lpSecurityAttributes*/)
{
    std::string host;
    if (!MapPathToUse(szPath, host)) {
        return FALSE;
    }
    const HostWalk walk(host, LinkRule::kNoneInGameFolder);
    return ToBool(ReachedForWriting(walk) && ForgetListingsAfter(::mkdirat(walk.Parent(), walk.Leaf().c_str(), 0777)));
}

namespace {

// Removes the name szPath (flags: 0 for a file or a link, AT_REMOVEDIR for a folder).
BOOL RemoveName(const char* szPath, int flags)
{
    std::string host;
    if (!MapPathToUse(szPath, host)) {
        return FALSE;
    }
    const HostWalk walk(host, LinkRule::kNoneInGameFolder);
    return ToBool(ReachedForWriting(walk) &&
                  ForgetListingsAfter(::unlinkat(walk.Parent(), walk.Leaf().c_str(), flags)));
}

}  // namespace

BOOL DeleteFileA(const char* szPath)
{
    return RemoveName(szPath, 0);
}

BOOL RemoveDirectoryA(const char* szPath)
{
    return RemoveName(szPath, AT_REMOVEDIR);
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
    const HostWalk from(hostFrom, LinkRule::kNoneInGameFolder);
    const HostWalk to(hostTo, LinkRule::kNoneInGameFolder);
    return ToBool(ReachedForWriting(from) && ReachedForWriting(to) &&
                  RenameOverAndFlush(from.Parent(), from.Leaf().c_str(), to.Parent(), to.Leaf().c_str(), hostTo,
                                     pFolderFlushError));
}

bool IsReachedWithoutLinks(const char* szPath)
{
    std::string host;
    if (!MapAnyPath(szPath, host)) {
        return true;
    }
    const HostWalk walk(host, LinkRule::kNoneInGameFolder);
    if (!walk.Closed().empty() || walk.MetLinkInGameFolder()) {
        return false;
    }
    // A link at the name in the game folder; one outside it was named by the user.
    return walk.Descriptor() < 0 || !S_ISLNK(walk.Info().st_mode) || !walk.InGameFolder();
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
        closed = HostWalk(host, LinkRule::kFollow).Closed();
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
    if (!MapAnyPath(szPath, host)) {
        return FALSE;
    }
    const HostWalk walk(host, LinkRule::kFollow);
    const bool ok = walk.Descriptor() >= 0 && S_ISDIR(walk.Info().st_mode) && ::fchdir(walk.Descriptor()) == 0;
    return ToBool(ok);
}

BOOL GetDiskFreeSpaceExA(const char* szDirectory, ULARGE_INTEGER* lpFreeBytesAvailable, ULARGE_INTEGER* lpTotalBytes,
                         ULARGE_INTEGER* lpTotalFreeBytes)
{
    std::string host = ".";
    if (szDirectory != nullptr && !MapAnyPath(szDirectory, host)) {
        return FALSE;
    }
    const HostWalk walk(host, LinkRule::kFollow);
    struct statvfs info {};
    if (walk.Descriptor() < 0 || ::fstatvfs(walk.Descriptor(), &info) != 0) {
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
