#include "platform/win/FilesWithoutLinks.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The components of hostPath below the game folder, or false when the path lies outside it.
// Empty components and "." are dropped; ".." makes the path one the user named.
bool ComponentsInGameFolder(const std::string& hostPath, std::vector<std::string>& parts)
{
    std::string rest = hostPath;
    if (!rest.empty() && rest[0] == '/') {
        const std::unique_ptr<char, decltype(&free)> cwd(::getcwd(nullptr, 0), &free);
        if (!cwd) {
            return false;
        }
        std::string base = cwd.get();
        if (base.back() != '/') {
            base += '/';
        }
        if (rest.compare(0, base.size(), base) != 0) {
            return false;
        }
        rest.erase(0, base.size());
    }
    std::size_t start = 0;
    while (start <= rest.size()) {
        const std::size_t end = std::min(rest.find('/', start), rest.size());
        const std::string part = rest.substr(start, end - start);
        if (part == "..") {
            return false;
        }
        if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return true;
}

bool IsLinkIn(int fd, const char* name)
{
    struct stat info {};
    return ::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

// An open descriptor of the folder name in folder fd, never through a link; -1 on failure, with
// bMetLink set when a link stood there and error saying why.
int OpenFolderWithoutLink(int fd, const char* name, bool& bMetLink, int& error)
{
    const int next = ::openat(fd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    error = next < 0 ? errno : 0;
    struct stat info {};
    if (next >= 0 && ::fstat(next, &info) == 0 && S_ISDIR(info.st_mode)) {
        return next;
    }
    if (next >= 0) {
        ::close(next);
    }
    bMetLink = IsLinkIn(fd, name);
    if (bMetLink) {
        error = ELOOP;
    } else if (error == 0) {
        error = ENOTDIR;
    }
    return -1;
}

}  // namespace

HostParentFolder::HostParentFolder(const std::string& hostPath)
{
    std::vector<std::string> parts;
    if (!ComponentsInGameFolder(hostPath, parts)) {
        m_fd = AT_FDCWD;
        m_leaf = hostPath;
        m_bOpen = true;
        return;
    }
    m_leaf = parts.empty() ? std::string(".") : parts.back();
    m_fd = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    m_error = m_fd < 0 ? errno : 0;
    for (std::size_t i = 0; m_fd >= 0 && i + 1 < parts.size(); ++i) {
        const int next = OpenFolderWithoutLink(m_fd, parts[i].c_str(), m_bMetLink, m_error);
        ::close(m_fd);
        m_fd = next;
    }
    m_bOpen = m_fd >= 0;
}

HostParentFolder::~HostParentFolder()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool IsHostPathReachedWithoutLinks(const std::string& hostPath)
{
    const HostParentFolder parent(hostPath);
    if (!parent.IsOpen()) {
        return !parent.MetLink();  // a missing folder holds nothing to be read
    }
    return parent.Descriptor() == AT_FDCWD || !IsLinkIn(parent.Descriptor(), parent.Leaf());
}
