#include "platform/win/ClosedFolders.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <iterator>
#include <mutex>
#include <utility>

#include "platform/win/FolderListings.h"
#include "platform/win/PathMapper.h"

namespace {

struct ClosedFolder {
    std::string gamePath;
    std::string hostPath;  // absolute, folded: the folder's own place (a link's, not where it leads)
    bool bHasTarget = false;
    dev_t device = 0;  // the folder it leads to, as found when it was closed
    ino_t inode = 0;
};

struct ClosedState {
    std::mutex mutex;
    std::vector<ClosedFolder> closed;
    std::vector<ClosedFolder> watched;  // no targets: only their places are checked
};

ClosedState& State()
{
    static ClosedState* const state = new ClosedState;  // never destroyed: used until exit
    return *state;
}

// True when path is folder or lies in it (both absolute, folded).
bool IsSameOrInFolder(const std::string& path, const std::string& folder)
{
    if (folder == "/") {
        return !path.empty() && path[0] == '/';
    }
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

// The closed folder that holds an absolute, folded path as written; nullptr when none.
const ClosedFolder* HoldingAsWritten(const std::vector<ClosedFolder>& closed, const std::string& absolute)
{
    for (const ClosedFolder& folder : closed) {
        if (IsSameOrInFolder(absolute, folder.hostPath)) {
            return &folder;
        }
    }
    return nullptr;
}

// The closed folder whose target the opened object of info (its fstat) is; nullptr when none. The
// one answer for an opened descriptor.
const ClosedFolder* TargetOf(const std::vector<ClosedFolder>& closed, const struct stat& info)
{
    if (!S_ISDIR(info.st_mode)) {
        return nullptr;
    }
    for (const ClosedFolder& folder : closed) {
        if (folder.bHasTarget && folder.device == info.st_dev && folder.inode == info.st_ino) {
            return &folder;
        }
    }
    return nullptr;
}

// A folder to close with its target resolved: the one lookup of where its link leads. A folder
// that lies in one of before as written gets no target, so that nothing in that one is looked up;
// one closed already (in known) keeps the target found then, its link not read again.
ClosedFolder Resolve(const FolderToClose& folder, const std::vector<ClosedFolder>& before,
                     const std::vector<ClosedFolder>& known)
{
    ClosedFolder closed{folder.gamePath, AbsoluteHostPath(folder.hostPath)};
    if (closed.hostPath.empty() || HoldingAsWritten(before, closed.hostPath) != nullptr) {
        return closed;
    }
    for (const ClosedFolder& old : known) {
        if (old.hostPath == closed.hostPath) {
            closed.bHasTarget = old.bHasTarget;
            closed.device = old.device;
            closed.inode = old.inode;
            return closed;
        }
    }
    const int fd = ::open(closed.hostPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info {};
    if (fd >= 0 && ::fstat(fd, &info) == 0) {
        closed.bHasTarget = true;
        closed.device = info.st_dev;
        closed.inode = info.st_ino;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return closed;
}

std::vector<ClosedFolder> ClosedNow()
{
    ClosedState& state = State();
    std::lock_guard lock(state.mutex);
    return state.closed;
}

// Closes each watched folder that is a symbolic link now (a real folder renamed away and a link
// put in its place meanwhile); the closed folders, those included.
std::vector<ClosedFolder> CloseWatchedLinks()
{
    ClosedState& state = State();
    std::vector<ClosedFolder> watched;
    std::vector<ClosedFolder> closed;
    {
        std::lock_guard lock(state.mutex);
        if (state.watched.empty()) {
            return state.closed;
        }
        watched = state.watched;
        closed = state.closed;
    }
    const std::size_t before = closed.size();
    for (const ClosedFolder& folder : watched) {
        struct stat info {};
        // In order, outer folders first: a folder in one closed already is not looked at.
        if (HoldingAsWritten(closed, folder.hostPath) == nullptr && ::lstat(folder.hostPath.c_str(), &info) == 0 &&
            S_ISLNK(info.st_mode)) {
            closed.push_back(Resolve({folder.gamePath, folder.hostPath}, closed, closed));
        }
    }
    if (closed.size() == before) {
        return closed;
    }
    {
        std::lock_guard lock(state.mutex);
        for (std::size_t i = before; i < closed.size(); ++i) {
            if (HoldingAsWritten(state.closed, closed[i].hostPath) == nullptr) {
                state.closed.push_back(closed[i]);
            }
        }
        closed = state.closed;
    }
    ForgetHostListings();  // a kept listing may describe the folder the link replaced
    return closed;
}

// What the link open as fd says; false with errno set when it cannot be read or says nothing.
bool ReadLink(int fd, std::string& target)
{
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(fd, "", buffer, sizeof buffer);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof buffer) {
        errno = length == 0 ? ENOENT : (length > 0 ? ENAMETOOLONG : errno);
        return false;
    }
    target.assign(buffer, static_cast<std::size_t>(length));
    return true;
}

void Close(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
    }
    fd = -1;
}

// The links a path may pass, as the kernel allows.
constexpr int kMaxLinks = 40;

}  // namespace

void SetClosedHostFolders(const std::vector<FolderToClose>& folders)
{
    const std::vector<ClosedFolder> known = ClosedNow();
    std::vector<ClosedFolder> closed;
    for (const FolderToClose& folder : folders) {
        closed.push_back(Resolve(folder, closed, known));
    }
    {
        ClosedState& state = State();
        std::lock_guard lock(state.mutex);
        state.closed = std::move(closed);
        state.watched.clear();
    }
    ForgetHostListings();
}

void WatchHostFoldersForLinks(const std::vector<FolderToClose>& folders)
{
    std::vector<ClosedFolder> watched;
    for (const FolderToClose& folder : folders) {
        const std::string absolute = AbsoluteHostPath(folder.hostPath);
        if (!absolute.empty()) {
            watched.push_back({folder.gamePath, absolute});
        }
    }
    ClosedState& state = State();
    std::lock_guard lock(state.mutex);
    state.watched = std::move(watched);
}

bool AnyHostFolderClosed()
{
    return !CloseWatchedLinks().empty();
}

bool FindClosedHostFolder(const std::string& hostPath, bool bWhereItLies, std::string* gamePath)
{
    std::string closed;
    if (bWhereItLies) {
        // With no folder closed (the usual game) nothing can hold the path: every file function
        // asks, so the walk is kept for when it can find something.
        closed = AnyHostFolderClosed() ? CheckedHostPath(hostPath).Closed() : std::string();
    } else {
        const std::vector<ClosedFolder> folders = ClosedNow();
        const std::string absolute = folders.empty() ? std::string() : AbsoluteHostPath(hostPath);
        const ClosedFolder* holding = absolute.empty() ? nullptr : HoldingAsWritten(folders, absolute);
        closed = holding != nullptr ? holding->gamePath : std::string();
    }
    if (!closed.empty() && gamePath != nullptr) {
        *gamePath = closed;
    }
    return !closed.empty();
}

CheckedHostPath::CheckedHostPath(const std::string& hostPath)
{
    const std::vector<ClosedFolder> closed = CloseWatchedLinks();
    const std::string absolute = closed.empty() ? std::string() : AbsoluteHostPath(hostPath);
    if (const ClosedFolder* holding = absolute.empty() ? nullptr : HoldingAsWritten(closed, absolute)) {
        m_closed = holding->gamePath;
        return;
    }
    // One component at a time, each folder checked before anything in it is looked up.
    std::deque<std::string> rest = HostPathComponentQueue(hostPath);
    int current = ::open(!hostPath.empty() && hostPath[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool bFolderOnly = !hostPath.empty() && hostPath.back() == '/';
    int links = 0;
    struct stat info {};
    bool checked = false;  // whether current (the start, or the root after a link) was checked
    while (current >= 0 && m_closed.empty() && m_error == 0) {
        if (!checked) {
            const ClosedFolder* target = ::fstat(current, &info) == 0 ? TargetOf(closed, info) : nullptr;
            m_closed = target != nullptr ? target->gamePath : std::string();
            checked = true;
            continue;
        }
        if (rest.empty()) {
            // A final '/' names a folder only.
            if (bFolderOnly && (::fstat(current, &info) != 0 || !S_ISDIR(info.st_mode))) {
                m_error = ENOTDIR;
                break;
            }
            m_fd = current;
            current = -1;
            break;
        }
        const std::string name = std::move(rest.front());
        rest.pop_front();
        const int next = ::openat(current, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0 || ::fstat(next, &info) != 0) {
            m_error = errno;
        } else if (S_ISLNK(info.st_mode)) {
            std::string target;
            if (++links > kMaxLinks || !ReadLink(next, target)) {
                m_error = links > kMaxLinks ? ELOOP : errno;
            } else {
                const std::deque<std::string> parts = HostPathComponentQueue(target);
                rest.insert(rest.begin(), parts.begin(), parts.end());
                if (target[0] == '/') {
                    Close(current);
                    current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
                    checked = false;
                }
            }
        } else {
            Close(m_parent);
            m_parent = current;
            current = next;
            m_leaf = name;
            const ClosedFolder* target = TargetOf(closed, info);
            m_closed = target != nullptr ? target->gamePath : std::string();
            continue;
        }
        if (next >= 0) {
            ::close(next);
        }
    }
    if (current < 0 && m_fd < 0 && m_error == 0 && m_closed.empty()) {
        m_error = errno != 0 ? errno : ENOENT;
    }
    Close(current);
    if (m_fd < 0) {
        Close(m_parent);
    }
}

CheckedHostPath::~CheckedHostPath()
{
    Close(m_fd);
    Close(m_parent);
}

int CheckedHostPath::Reopen(int flags) const
{
    struct stat info {};
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        errno = m_fd < 0 ? (m_closed.empty() ? m_error : EACCES) : errno;
        return -1;
    }
    if (S_ISDIR(info.st_mode) || m_parent < 0) {
        return ::openat(m_fd, ".", flags | O_CLOEXEC);
    }
    const int fd = ::openat(m_parent, m_leaf.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
    struct stat now {};
    if (fd >= 0 && (::fstat(fd, &now) != 0 || now.st_dev != info.st_dev || now.st_ino != info.st_ino)) {
        ::close(fd);
        errno = ENOENT;  // another file took the name meanwhile
        return -1;
    }
    return fd;
}

DIR* CheckedHostPath::List() const
{
    const int fd = Reopen(O_RDONLY | O_DIRECTORY);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr && fd >= 0) {
        ::close(fd);
    }
    return dir;
}
