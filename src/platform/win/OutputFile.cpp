#include "platform/win/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/win/ErrorText.h"
#include "platform/win/FileSync.h"
#include "platform/win/PathMapper.h"

namespace {

// As many links as the host follows in one name before it gives ELOOP.
constexpr int kMostLinksFollowed = 40;

bool IsWrittenAsItStands(mode_t type)
{
    return S_ISCHR(type) || S_ISFIFO(type);
}

// Why a name is refused when the way to it inside the game folder passes a symbolic link.
const char kLinkOnTheWay[] = "a folder on the way is a symbolic link inside the game folder, which is never followed";

// Whether the name parent was opened for lies in the game folder (the current folder), where
// nothing is written through a symbolic link; outside it the links are the user's own. The one
// answer for the files a script names: HostParentFolder gives the same for every file the player
// writes.
bool LiesInGameFolder(const HostParentFolder& parent)
{
    return parent.Descriptor() != AT_FDCWD;
}

bool IsNumber(const std::string& text)
{
    return !text.empty() && text.size() < 10 && text.find_first_not_of("0123456789") == std::string::npos;
}

// The descriptor that folder/leaf stands for when folder is this process's own descriptor folder
// (/proc/<pid>/fd or /proc/<pid>/task/<tid>/fd, where /dev/stdout, /dev/fd and /proc/self/fd
// lead): the player's own standard output, error or a descriptor the shell gave it. -1 anywhere
// else. folder is a real path, without links.
int OwnDescriptorAt(const std::string& folder, const std::string& leaf)
{
    const std::string own = "/proc/" + std::to_string(::getpid());
    if (!IsNumber(leaf) || folder.compare(0, own.size(), own) != 0) {
        return -1;
    }
    const std::string below = folder.substr(own.size());
    const std::string task = "/task/";
    const bool bTask = below.compare(0, task.size(), task) == 0 && below.size() > task.size() + 3 &&
                       below.compare(below.size() - 3, 3, "/fd") == 0 &&
                       IsNumber(below.substr(task.size(), below.size() - task.size() - 3));
    return below == "/fd" || bTask ? std::atoi(leaf.c_str()) : -1;
}

std::string LinkTarget(const std::string& link)
{
    std::vector<char> text(4096);
    for (;;) {
        const ssize_t size = ::readlink(link.c_str(), text.data(), text.size());
        if (size < 0) {
            return std::string();
        }
        if (static_cast<std::size_t>(size) < text.size()) {
            return std::string(text.data(), static_cast<std::size_t>(size));
        }
        text.resize(text.size() * 2);
    }
}

}  // namespace

// Walks the name one component at a time from the root or the game folder: a link outside the
// game folder (the user's own) is followed to what it names, one inside it never is, and the
// user's descriptor folder ends the walk at the descriptor.
HostOutputFile::Route HostOutputFile::FollowUsersLinks(const std::string& hostPath)
{
    Route route;
    std::string folder;  // the real folder reached so far, without links; "" is the root
    if (hostPath.empty() || hostPath[0] != '/') {
        const std::unique_ptr<char, decltype(&free)> cwd(::getcwd(nullptr, 0), &free);
        if (!cwd) {
            route.whyNot = ErrorText(errno);
            return route;
        }
        folder = std::string(cwd.get()) == "/" ? std::string() : std::string(cwd.get());
    }
    std::deque<std::string> rest = HostPathComponentQueue(hostPath);
    int links = 0;
    // A failure past a followed link says where the link led, as the refusals of HostOutputFile do.
    const auto failAt = [&route](const std::string& here, int error) {
        route.whyNot = (route.bFollowed ? "it leads to " + here + ": " : std::string()) + ErrorText(error);
        return route;
    };
    while (!rest.empty()) {
        const std::string part = rest.front();
        rest.pop_front();
        if (part == "..") {
            folder.erase(std::min(folder.size(), folder.rfind('/')));
            continue;
        }
        const bool bLast = rest.empty();
        const std::string here = folder + "/" + part;
        if (bLast && (route.descriptor = OwnDescriptorAt(folder, part)) >= 0) {
            return route;
        }
        struct stat info {};
        if (::lstat(here.c_str(), &info) != 0) {
            if (bLast && errno == ENOENT) {
                folder = here;  // a new file
                break;
            }
            return failAt(here, errno);
        }
        if (S_ISLNK(info.st_mode) && LiesInGameFolder(HostParentFolder(here))) {
            if (!bLast) {
                route.whyNot = kLinkOnTheWay;
                return route;
            }
        } else if (S_ISLNK(info.st_mode)) {
            const std::string target = LinkTarget(here);
            if (target.empty() || ++links > kMostLinksFollowed) {
                route.bFollowed = true;
                return failAt(here, target.empty() ? errno : ELOOP);
            }
            if (target[0] == '/') {
                folder.clear();
            }
            const std::deque<std::string> parts = HostPathComponentQueue(target);
            rest.insert(rest.begin(), parts.begin(), parts.end());
            route.bFollowed = true;
            continue;
        } else if (!bLast && !S_ISDIR(info.st_mode)) {
            return failAt(here, ENOTDIR);
        }
        folder = here;
    }
    route.path = folder.empty() ? std::string("/") : folder;
    return route;
}

HostOutputFile::HostOutputFile(const std::string& hostPath) : HostOutputFile(hostPath, FollowUsersLinks(hostPath))
{}

HostOutputFile::HostOutputFile(const std::string& hostPath, const Route& route)
    : m_hostPath(route.path), m_shownPath(route.bFollowed ? route.path : hostPath), m_parent(route.path)
{
    if (!route.whyNot.empty()) {
        m_whyNot = route.whyNot;
        return;
    }
    if (route.descriptor >= 0) {
        OpenDescriptor(route.descriptor);
        return;
    }
    // A refusal says where a followed link led, so that it names what is really in the way.
    m_whyPrefix = route.bFollowed ? "it leads to " + route.path + ": " : std::string();
    if (!m_parent.IsOpen()) {
        Refuse(m_parent.MetLink() ? std::string(kLinkOnTheWay) : ErrorText(m_parent.Error()));
        return;
    }
    struct stat info {};
    if (::fstatat(m_parent.Descriptor(), m_parent.Leaf(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) {
            OpenReplacement();
        } else {
            Refuse(errno);
        }
        return;
    }
    if (S_ISLNK(info.st_mode) && !LiesInGameFolder(m_parent)) {
        Refuse("it was replaced while it was opened");  // the walk followed every link out there
    } else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        OpenReplacement();
    } else if (IsWrittenAsItStands(info.st_mode)) {
        OpenAsItStands(info.st_mode & S_IFMT);
    } else if (S_ISDIR(info.st_mode)) {
        Refuse(EISDIR);
    } else if (S_ISBLK(info.st_mode)) {
        Refuse("it is a block device, which is never written");
    } else {
        Refuse("it is a socket, which cannot be written as a file");
    }
}

HostOutputFile::~HostOutputFile()
{
    Close();
}

// A temporary file of its own beside the name: whatever stood at the temporary name, a link
// included, is replaced.
void HostOutputFile::OpenReplacement()
{
    m_tempLeaf = std::string(m_parent.Leaf()) + ".tmp";
    const int fd = CreateFreshFileIn(m_parent, m_tempLeaf.c_str());
    m_fp = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (m_fp == nullptr) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        Close();
        // What is in the way is the temporary file (a folder of that name, say), not the name.
        m_whyNot = "its temporary file " + m_shownPath + ".tmp cannot be made: " + ErrorText(error);
    }
}

// Opened without waiting, so that a FIFO nobody reads is refused (ENXIO) instead of holding the
// close; writing then waits for the reader as usual.
void HostOutputFile::OpenAsItStands(mode_t type)
{
    const int fd =
        ::openat(m_parent.Descriptor(), m_parent.Leaf(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENXIO && S_ISFIFO(type)) {
            Refuse("no program reads the FIFO");
        } else {
            Refuse(errno);
        }
        return;
    }
    struct stat info {};
    const int status = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &info) != 0 || (info.st_mode & S_IFMT) != type) {
        Refuse("it was replaced while it was opened");
    } else if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0 ||
               (m_fp = ::fdopen(fd, "wb")) == nullptr) {
        Refuse(errno);
    }
    if (m_fp == nullptr) {
        ::close(fd);
    }
}

// A copy of the descriptor: it shares the offset and the flags the shell opened it with, so that
// a file opened for appending is appended to and one opened anew is written where its writer
// stands. Its open file and its flags stay as the player was given them.
void HostOutputFile::OpenDescriptor(int descriptor)
{
    // What the player wrote to its own streams before goes first.
    std::fflush(stdout);
    std::fflush(stderr);
    const int fd = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    m_fp = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (m_fp == nullptr) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        Refuse(error);
    }
}

bool HostOutputFile::Commit()
{
    if (m_fp == nullptr) {
        return false;
    }
    // A temporary file is on the disk before its rename, so that a power cut cannot leave the
    // name on an empty file; a device or a FIFO has nothing to flush beyond stdio's buffer.
    bool ok = m_tempLeaf.empty() ? std::fflush(m_fp) == 0 : FlushFileToDisk(m_fp) != FALSE;
    int error = ok ? 0 : errno;
    if (std::fclose(m_fp) != 0 && ok) {
        ok = false;
        error = errno;
    }
    m_fp = nullptr;
    if (ok && !m_tempLeaf.empty()) {
        ok = RenameOverAndFlush(m_parent, m_tempLeaf.c_str(), m_parent, m_hostPath, &m_folderFlushError);
        error = errno;
        if (ok) {
            m_tempLeaf.clear();
        }
    }
    if (!ok) {
        Abandon(error);
    }
    return ok;
}

void HostOutputFile::Abandon(int error)
{
    Close();
    Refuse(error != 0 ? error : EIO);
}

void HostOutputFile::Refuse(int error)
{
    Refuse(ErrorText(error));
}

void HostOutputFile::Refuse(const std::string& why)
{
    m_whyNot = m_whyPrefix + why;
}

void HostOutputFile::Close()
{
    if (m_fp != nullptr) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
    if (!m_tempLeaf.empty()) {
        ::unlinkat(m_parent.Descriptor(), m_tempLeaf.c_str(), 0);
        m_tempLeaf.clear();
    }
}
