#include "platform/win/HostWalk.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win/ClosedFolders.h"
#include "platform/win/GivenDescriptors.h"
#include "platform/win/PathMapper.h"

const char kStickyLinkRefused[] = "it is another user's link in a sticky folder, which is never followed";
const char kLinkInGameFolder[] =
    "a folder on the way is a symbolic link inside the game folder, which is never followed";

namespace {

// As many links as the kernel follows in one name before it gives ELOOP.
constexpr int kMostLinks = 40;
// The file system of /proc (statfs's f_type).
constexpr long kProcFileSystem = 0x9fa0;

// A folder the walk holds open.
struct Folder {
    int fd = -1;
    struct stat info {};
    bool bInGame = false;
    std::string text;  // its absolute path without links
    std::string name;  // the component it was entered by; "" for a start
};

std::string Join(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ParentText(const std::string& text)
{
    const std::size_t slash = text.rfind('/');
    if (text == ".") {
        return "..";
    }
    if (text == ".." || text.compare(slash == std::string::npos ? 0 : slash + 1, std::string::npos, "..") == 0) {
        return text + "/..";  // a relative place above the start: one more up
    }
    return slash == 0 ? std::string("/") : text.substr(0, slash);
}

bool SameObject(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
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

// The folder the link open as link (in folder) leads to, as the kernel reaches it: the one lookup
// of a closed folder's target. False when it leads nowhere.
bool LinkTarget(int folder, int link, struct stat& target)
{
    std::string text;
    if (!ReadLink(link, text)) {
        return false;
    }
    const int fd = ::openat(folder, text.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const bool ok = fd >= 0 && ::fstat(fd, &target) == 0;
    if (fd >= 0) {
        ::close(fd);
    }
    return ok;
}

// The rule the kernel applies with fs.protected_symlinks: a link in a sticky folder that others
// may write is followed only by its owner or when the folder's owner owns it too.
bool IsStickyRefused(const struct stat& folder, const struct stat& link)
{
    return (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0 && link.st_uid != ::geteuid() &&
           link.st_uid != folder.st_uid;
}

bool IsOnProc(int fd)
{
    struct statfs info {};
    return ::fstatfs(fd, &info) == 0 && static_cast<long>(info.f_type) == kProcFileSystem;
}

}  // namespace

struct HostWalk::Walker {
    HostWalk& out;
    LinkRule rule;
    std::shared_ptr<const ClosedFolderRules> closed = ClosedFolderRulesNow();
    struct stat game {};
    std::vector<Folder> stack;
    std::deque<std::string> rest;
    int links = 0;

    Walker(HostWalk& walk, LinkRule linkRule) : out(walk), rule(linkRule) {}
    ~Walker()
    {
        for (Folder& folder : stack) {
            Close(folder.fd);
        }
    }
    Walker(const Walker&) = delete;
    Walker& operator=(const Walker&) = delete;

    static void Close(int& fd)
    {
        if (fd >= 0) {
            ::close(fd);
        }
        fd = -1;
    }

    Folder& Top() { return stack.back(); }

    // Whether the top folder (on /proc) is this process's descriptor folder: <proc>/<n>/fd or
    // <proc>/<n>/task/<m>/fd, where /proc/self/fd, /dev/fd and /proc/thread-self/fd lead, with n
    // this process's id or one of its threads' (whose folders name the same descriptors). Told by
    // what that /proc's own "self" holds, not by this process's id: wherever /proc is mounted and
    // whichever process numbering it shows.
    bool AtOwnDescriptorFolder() const
    {
        const std::size_t size = stack.size();
        if (size < 3 || stack[size - 1].name != "fd") {
            return false;
        }
        const bool bTask = size >= 5 && stack[size - 3].name == "task" && IsNumber(stack[size - 2].name);
        const std::size_t process = bTask ? size - 4 : size - 2;
        const Folder& proc = stack[process - 1];
        struct stat task {};
        return IsNumber(stack[process].name) && IsOnProc(proc.fd) &&
               ::fstatat(proc.fd, ("self/task/" + stack[process].name).c_str(), &task, 0) == 0;
    }

    void Fail(int error, const std::string& why = std::string())
    {
        out.m_error = error;
        out.m_whyNot = why;
    }

    // Ends in a closed folder.
    void Closed(const std::string& gamePath)
    {
        out.m_closed = gamePath;
        Fail(ENOENT);  // answered as for a file that is not there
    }

    // Puts the folder open as fd on the stack (info: its stat when it is known already); false
    // (the walk ended) when it cannot be.
    bool Push(int fd, const std::string& text, const std::string& name, bool bInGame, const struct stat* info = nullptr)
    {
        Folder folder;
        folder.fd = fd;
        folder.text = text;
        folder.name = name;
        if (info != nullptr) {
            folder.info = *info;
        } else if (fd < 0 || ::fstat(fd, &folder.info) != 0) {
            Fail(errno);
            Close(folder.fd);
            return false;
        }
        folder.bInGame = bInGame || SameObject(folder.info, game);
        stack.push_back(std::move(folder));
        return true;
    }

    // The root, the first folder of an absolute path and of an absolute link's target.
    bool StartAtRoot()
    {
        for (Folder& folder : stack) {
            Close(folder.fd);
        }
        stack.clear();
        return Push(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC), "/", "", false);
    }

    bool Start(bool bAbsolute)
    {
        if (bAbsolute) {
            if (::stat(".", &game) != 0) {
                game = {};
            }
            return StartAtRoot();
        }
        int fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &game) != 0) {
            Fail(errno);
            Close(fd);
            return false;
        }
        // The game folder's own path only where a refusal may name the place reached (the files
        // a script names); elsewhere a relative walk's places stay relative, a call saved.
        const std::unique_ptr<char, decltype(&free)> cwd(
            rule == LinkRule::kUsersOutsideGameFolder ? ::getcwd(nullptr, 0) : nullptr, &free);
        return Push(fd, cwd ? std::string(cwd.get()) : std::string("."), "", true, &game);
    }

    // "..": back to the folder before, or the one above the first.
    bool Up()
    {
        if (stack.size() > 1) {
            Close(Top().fd);
            stack.pop_back();
            return true;
        }
        const int fd = ::openat(Top().fd, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            Fail(errno);
            return false;
        }
        const std::string text = ParentText(Top().text);
        Close(Top().fd);
        stack.pop_back();
        return Push(fd, text, "", false);
    }

    // The walk ends at name in the top folder: fd (owned here from now on) is what it names, or -1.
    void EndAt(const std::string& name, int fd, const struct stat& info)
    {
        Folder& folder = Top();
        out.m_parent = folder.fd;
        folder.fd = -1;
        out.m_leaf = name;
        out.m_fd = fd;
        out.m_info = info;
        out.m_bInGame = folder.bInGame;
        out.m_realPath = Join(folder.text, name);
        if (fd < 0) {
            Fail(ENOENT);
        }
    }

    // The walk ends at the top folder itself.
    void EndAtTop()
    {
        if (const ClosedFolderRules::Closed* target = closed->TargetClosing(Top().info, "")) {
            Closed(target->gamePath);
            return;
        }
        Folder folder = std::move(Top());
        stack.pop_back();
        out.m_fd = folder.fd;
        out.m_info = folder.info;
        out.m_realPath = folder.text;
        if (!folder.name.empty() && !stack.empty()) {
            out.m_parent = Top().fd;
            Top().fd = -1;
            out.m_leaf = folder.name;
            out.m_bInGame = Top().bInGame;
        } else {
            out.m_parent = ::fcntl(folder.fd, F_DUPFD_CLOEXEC, 0);
            out.m_leaf = ".";
            out.m_bInGame = folder.bInGame;
        }
    }

    // The player's own descriptor the name stands for: only one given at the start is the user's.
    void EndAtOwnDescriptor(const std::string& name)
    {
        const int descriptor = std::atoi(name.c_str());
        if (const std::string why = WhyDescriptorNotGiven(descriptor); !why.empty()) {
            Fail(EBADF, why);
            return;
        }
        out.m_ownDescriptor = descriptor;
        out.m_bByKernel = true;
        struct stat info {};
        const int fd = ::openat(Top().fd, name.c_str(), O_PATH | O_CLOEXEC);
        EndAt(name, fd >= 0 && ::fstat(fd, &info) == 0 ? fd : -1, info);
        if (fd >= 0 && out.m_fd < 0) {
            ::close(fd);
        }
    }

    // A path that goes on below the player's own descriptor (/dev/fd/3/state.json) is never
    // followed: the reason says what stands in the way, as the kernel's lookup would meet it.
    void RefusePathBelowOwnDescriptor(const std::string& name)
    {
        const int descriptor = std::atoi(name.c_str());
        struct stat info {};
        if (const std::string why = WhyDescriptorNotGiven(descriptor); !why.empty()) {
            Fail(EBADF, why);
        } else if (::fstat(descriptor, &info) == 0 && S_ISDIR(info.st_mode)) {
            Fail(EACCES, "descriptor " + std::to_string(descriptor) +
                             " is a folder, and a path below a descriptor is never followed");
        } else {
            Fail(ENOTDIR);
        }
    }

    // A link of a /proc folder that names no path (a pipe, a socket): the kernel follows it.
    bool FollowByKernel(const std::string& name, bool bLast)
    {
        int fd = ::openat(Top().fd, name.c_str(), O_PATH | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            Fail(errno);
            Close(fd);
            return false;
        }
        if (S_ISDIR(info.st_mode)) {
            return Push(fd, Join(Top().text, name), name, Top().bInGame, &info);
        }
        if (!bLast) {
            ::close(fd);
            Fail(ENOTDIR);
            return false;
        }
        out.m_bByKernel = true;
        EndAt(name, fd, info);
        return false;
    }

    // Follows the link open as fd (its stat info) at name in the top folder; false when the
    // walk ended.
    bool Follow(const std::string& name, int fd, const struct stat& info, bool bLast)
    {
        if (IsStickyRefused(Top().info, info)) {
            Fail(EACCES, kStickyLinkRefused);
            return false;
        }
        std::string target;
        if (++links > kMostLinks || !ReadLink(fd, target)) {
            Fail(links > kMostLinks ? ELOOP : errno);
            return false;
        }
        out.m_bFollowed = true;
        if (IsOnProc(Top().fd)) {
            if (IsNumber(name) && AtOwnDescriptorFolder()) {
                if (!bLast) {
                    RefusePathBelowOwnDescriptor(name);
                } else {
                    EndAtOwnDescriptor(name);
                }
                return false;
            }
            if (target[0] != '/' && target.find(':') != std::string::npos) {
                return FollowByKernel(name, bLast);
            }
        }
        const std::deque<std::string> parts = HostPathComponentQueue(target);
        rest.insert(rest.begin(), parts.begin(), parts.end());
        return target[0] != '/' || StartAtRoot();
    }

    // One component looked up in the top folder; false when the walk ended there.
    bool Step(const std::string& name, bool bLast, bool bFolderOnly)
    {
        const Folder& folder = Top();
        if (const ClosedFolderRules::Closed* place = closed->AtPlace(folder.info, name)) {
            Closed(place->gamePath);
            return false;
        }
        if (const ClosedFolderRules::Closed* target = closed->TargetClosing(folder.info, name)) {
            Closed(target->gamePath);
            return false;
        }
        int fd = ::openat(folder.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat info {};
        if (fd < 0 || ::fstat(fd, &info) != 0) {
            const int error = errno;
            Close(fd);
            out.m_realPath = Join(folder.text, name);
            if (error == ENOENT && bLast) {
                EndAt(name, -1, info);
            } else {
                Fail(error);
            }
            return false;
        }
        if (S_ISLNK(info.st_mode)) {
            if (const ClosedFolderRules::Watched* watched = closed->WatchedAt(folder.info, name)) {
                // A user folder replaced by a link: closed from now on, and nothing there looked up.
                struct stat target {};
                CloseWatchedHostFolder(watched->gamePath, LinkTarget(folder.fd, fd, target) ? &target : nullptr);
                ::close(fd);
                Closed(watched->gamePath);
                return false;
            }
            const bool bFollow =
                rule == LinkRule::kFollow || (!folder.bInGame && !(bLast && rule == LinkRule::kNoneInGameFolder));
            if (!bFollow && !bLast) {
                ::close(fd);
                out.m_bMetLink = true;
                Fail(ELOOP, kLinkInGameFolder);
                return false;
            }
            if (!bFollow) {
                EndAt(name, fd, info);  // the link itself is the name
                return false;
            }
            const bool bGoesOn = Follow(name, fd, info, bLast);
            if (out.m_fd != fd) {
                ::close(fd);
            }
            return bGoesOn;
        }
        if (S_ISDIR(info.st_mode)) {
            return Push(fd, Join(folder.text, name), name, folder.bInGame, &info);
        }
        if (!bLast || bFolderOnly) {
            ::close(fd);
            out.m_realPath = Join(folder.text, name);
            Fail(ENOTDIR);
            return false;
        }
        EndAt(name, fd, info);
        return false;
    }

    void Run(const std::string& hostPath)
    {
        const bool bFolderOnly = HostPathNamesFolder(hostPath);
        if (!Start(!hostPath.empty() && hostPath[0] == '/')) {
            return;
        }
        rest = HostPathComponentQueue(hostPath);
        while (!rest.empty()) {
            const std::string name = std::move(rest.front());
            rest.pop_front();
            const bool bGoesOn = name == ".." ? Up() : Step(name, rest.empty(), bFolderOnly);
            if (!bGoesOn) {
                return;
            }
        }
        EndAtTop();
    }
};

HostWalk::HostWalk(const std::string& hostPath, LinkRule rule)
{
    Walker walker(*this, rule);
    walker.Run(hostPath);
}

HostWalk::~HostWalk()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    if (m_parent >= 0) {
        ::close(m_parent);
    }
}

int HostWalk::Reopen(int flags) const
{
    if (m_fd < 0) {
        errno = m_error != 0 ? m_error : ENOENT;
        return -1;
    }
    if (S_ISDIR(m_info.st_mode)) {
        return ::openat(m_fd, ".", flags | O_CLOEXEC);
    }
    const int fd = ::openat(m_parent, m_leaf.c_str(), flags | O_CLOEXEC | (m_bByKernel ? 0 : O_NOFOLLOW));
    struct stat now {};
    if (fd >= 0 && (::fstat(fd, &now) != 0 || !SameObject(now, m_info))) {
        ::close(fd);
        errno = ENOENT;  // another file took the name meanwhile
        return -1;
    }
    return fd;
}

DIR* HostWalk::List() const
{
    if (m_fd < 0 || !S_ISDIR(m_info.st_mode)) {
        errno = m_fd < 0 && m_error != 0 ? m_error : ENOTDIR;
        return nullptr;
    }
    const int fd = Reopen(O_RDONLY | O_DIRECTORY);
    DIR* dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (dir == nullptr && fd >= 0) {
        ::close(fd);
    }
    return dir;
}
