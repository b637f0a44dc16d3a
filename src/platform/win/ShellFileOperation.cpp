// SHFileOperationA: recursive folder copy and delete, without prompts or progress. Everything it
// reads is reached by the walk (HostWalk.h: nothing in a closed folder), and everything it makes
// or removes is made or removed relative to a folder descriptor it holds, never by a path again.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/FileFaults.h"
#include "platform/win/Files.h"
#include "platform/win/FolderListings.h"
#include "platform/win/HostWalk.h"

namespace {

// Results other than 0, Windows error numbers.
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorAccessDenied = 5;
constexpr int kErrorInvalidParameter = 87;
constexpr int kErrorAlreadyExists = 183;

// Bound the recursion: a link that points back up the tree would otherwise copy for ever, and a
// very deep tree would exhaust the stack.
constexpr int kMaxDepth = 64;
constexpr int kMaxDeleteDepth = 256;

struct DirCloser {
    void operator()(DIR* dir) const { closedir(dir); }
};

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// The names in the open folder fd (read through a descriptor of its own).
std::vector<std::string> ListFolder(int fd, bool& ok)
{
    std::vector<std::string> names;
    const int own = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::unique_ptr<DIR, DirCloser> dir(own >= 0 ? ::fdopendir(own) : nullptr);
    if (!dir && own >= 0) {
        ::close(own);
    }
    ok = dir != nullptr;
    while (ok) {
        const dirent* entry = readdir(dir.get());
        if (entry == nullptr) {
            break;
        }
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
            names.emplace_back(entry->d_name);
        }
    }
    return names;
}

std::string Join(const std::string& folder, const std::string& name)
{
    return (!folder.empty() && folder.back() == '/') ? folder + name : folder + "/" + name;
}

// Copies the file the walk from reached as the new file szLeaf in folder to (hostTo its path).
bool CopyFileContents(const HostWalk& from, const std::string& hostFrom, int to, const char* szLeaf,
                      const std::string& hostTo)
{
    if (IsFileFailureForTest(hostFrom) || IsFileFailureForTest(hostTo)) {
        return false;
    }
    Fd in{from.Reopen(O_RDONLY)};
    if (in.fd < 0) {
        return false;
    }
    Fd out{::openat(to, szLeaf, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, from.Info().st_mode & 0777)};
    if (out.fd < 0) {
        return false;
    }
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer, sizeof buffer);
        if (got == 0) {
            break;
        }
        if (got < 0) {
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.fd, buffer + done, static_cast<std::size_t>(got - done));
            if (put < 0) {
                return false;
            }
            done += put;
        }
    }
    const int fd = out.fd;
    out.fd = -1;
    return ::close(fd) == 0;
}

bool CopyFolder(const std::string& from, int to, const char* szLeaf, const std::string& hostTo, int depth);

// Copies what the folder the walk from reached holds into the open folder to (hostTo its path).
// Entries that are neither files nor folders (pipes, devices) are left out.
bool CopyFolderContents(const HostWalk& from, const std::string& hostFrom, int to, const std::string& hostTo, int depth)
{
    bool ok = false;
    const std::vector<std::string> names = ListFolder(from.Descriptor(), ok);
    for (const std::string& name : names) {
        if (!ok) {
            break;
        }
        const std::string source = Join(hostFrom, name);
        const HostWalk entry(source, LinkRule::kFollow);
        if (entry.Descriptor() < 0) {
            ok = false;
        } else if (S_ISDIR(entry.Info().st_mode)) {
            ok = CopyFolder(source, to, name.c_str(), Join(hostTo, name), depth + 1);
        } else if (S_ISREG(entry.Info().st_mode)) {
            ok = CopyFileContents(entry, source, to, name.c_str(), Join(hostTo, name));
        }
    }
    return ok;
}

// Makes szLeaf in folder to as a new folder; its descriptor, or -1.
int MakeFolder(int to, const char* szLeaf, const std::string& hostTo)
{
    if (IsFileFailureForTest(hostTo) || ::mkdirat(to, szLeaf, 0777) != 0) {
        return -1;
    }
    return ::openat(to, szLeaf, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Copies the folder from as the new folder szLeaf in to.
bool CopyFolder(const std::string& from, int to, const char* szLeaf, const std::string& hostTo, int depth)
{
    const HostWalk source(from, LinkRule::kFollow);
    if (depth > kMaxDepth || source.Descriptor() < 0) {
        return false;
    }
    Fd made{MakeFolder(to, szLeaf, hostTo)};
    return made.fd >= 0 && CopyFolderContents(source, from, made.fd, hostTo, depth);
}

// Removes szName in the open folder: a file, a link (not what it points to) or a folder with
// everything in it.
bool DeleteTree(int folder, const char* szName, const std::string& path, int depth)
{
    struct stat info {};
    if (depth > kMaxDeleteDepth || IsFileFailureForTest(path) ||
        ::fstatat(folder, szName, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        return ::unlinkat(folder, szName, 0) == 0;
    }
    Fd inside{::openat(folder, szName, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
    bool ok = false;
    const std::vector<std::string> names = inside.fd >= 0 ? ListFolder(inside.fd, ok) : std::vector<std::string>();
    for (const std::string& name : names) {
        ok = DeleteTree(inside.fd, name.c_str(), Join(path, name), depth + 1) && ok;
    }
    return ok && ::unlinkat(folder, szName, AT_REMOVEDIR) == 0;
}

// True when the folder to (a walk's Parent) is the folder from or lies inside it: such a copy
// never ends. Found by going up from to, descriptor by descriptor.
bool IsInside(const HostWalk& from, int to)
{
    Fd up{::openat(to, ".", O_PATH | O_DIRECTORY | O_CLOEXEC)};
    for (int depth = 0; up.fd >= 0 && depth < kMaxDeleteDepth; ++depth) {
        struct stat info {};
        struct stat parent {};
        if (::fstat(up.fd, &info) != 0) {
            return false;
        }
        if (info.st_dev == from.Info().st_dev && info.st_ino == from.Info().st_ino) {
            return true;
        }
        Fd next{::openat(up.fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC)};
        if (next.fd < 0 || ::fstat(next.fd, &parent) != 0 ||
            (parent.st_dev == info.st_dev && parent.st_ino == info.st_ino)) {
            return false;  // the root
        }
        std::swap(up.fd, next.fd);
    }
    return false;
}

int Copy(const std::string& hostFrom, const std::string& hostTo)
{
    const HostWalk from(hostFrom, LinkRule::kFollow);
    if (from.Descriptor() < 0) {
        return kErrorFileNotFound;
    }
    const HostWalk to(hostTo, LinkRule::kNoneInGameFolder);
    if (to.Descriptor() >= 0) {
        return kErrorAlreadyExists;
    }
    if (!to.Reached()) {
        return kErrorAccessDenied;
    }
    if (S_ISREG(from.Info().st_mode)) {
        if (CopyFileContents(from, hostFrom, to.Parent(), to.Leaf().c_str(), hostTo)) {
            return 0;
        }
        ::unlinkat(to.Parent(), to.Leaf().c_str(), 0);  // only reached after this call created it (O_EXCL)
        return kErrorAccessDenied;
    }
    if (!S_ISDIR(from.Info().st_mode) || IsInside(from, to.Parent())) {
        return kErrorInvalidParameter;
    }
    Fd made{MakeFolder(to.Parent(), to.Leaf().c_str(), hostTo)};
    if (made.fd < 0) {
        return kErrorAccessDenied;
    }
    if (CopyFolderContents(from, hostFrom, made.fd, hostTo, 0)) {
        return 0;
    }
    DeleteTree(to.Parent(), to.Leaf().c_str(), hostTo, 0);  // this copy made the folder: everything under it is its own
    return kErrorAccessDenied;
}

int Delete(const std::string& host)
{
    const HostWalk walk(host, LinkRule::kNoneInGameFolder);
    if (walk.Descriptor() < 0) {
        return kErrorFileNotFound;
    }
    return DeleteTree(walk.Parent(), walk.Leaf().c_str(), host, 0) ? 0 : kErrorAccessDenied;
}

}  // namespace

int SHFileOperationA(SHFILEOPSTRUCTA* lpFileOp)
{
    if (lpFileOp == nullptr || lpFileOp->pFrom == nullptr || *lpFileOp->pFrom == '\0' ||
        strnlen(lpFileOp->pFrom, MAX_PATH) >= MAX_PATH) {
        return kErrorInvalidParameter;
    }
    lpFileOp->fAnyOperationsAborted = FALSE;
    const std::string from = HostPath(lpFileOp->pFrom);
    switch (lpFileOp->wFunc) {
    case FO_COPY: {
        if (lpFileOp->pTo == nullptr || *lpFileOp->pTo == '\0' || strnlen(lpFileOp->pTo, MAX_PATH) >= MAX_PATH) {
            return kErrorInvalidParameter;
        }
        const int result = Copy(from, HostPath(lpFileOp->pTo));
        ForgetHostListings();  // even a failed copy may have made and removed things
        return result;
    }
    case FO_DELETE: {
        const int result = Delete(from);
        ForgetHostListings();
        return result;
    }
    default: return kErrorInvalidParameter;  // moving and renaming are not provided
    }
}
