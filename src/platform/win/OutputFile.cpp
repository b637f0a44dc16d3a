#include "platform/win/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/ErrorText.h"
#include "platform/win/FileSync.h"

namespace {

bool IsWrittenAsItStands(mode_t type)
{
    return S_ISCHR(type) || S_ISFIFO(type);
}

}  // namespace

HostOutputFile::HostOutputFile(const std::string& hostPath) : m_hostPath(hostPath), m_parent(hostPath)
{
    if (!m_parent.IsOpen()) {
        Refuse(m_parent.Error());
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
    // A link the user named outside the game folder may stand for a device (/dev/stdout): it is
    // followed there, and only there, to what it leads to.
    struct stat target {};
    const bool bUsersLink = S_ISLNK(info.st_mode) && m_parent.Descriptor() == AT_FDCWD &&
                            ::stat(m_parent.Leaf(), &target) == 0 && IsWrittenAsItStands(target.st_mode);
    if (bUsersLink) {
        OpenAsItStands(target.st_mode & S_IFMT, true);
    } else if (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) {
        OpenReplacement();
    } else if (IsWrittenAsItStands(info.st_mode)) {
        OpenAsItStands(info.st_mode & S_IFMT, false);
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
        Refuse(error);
    }
}

// Opened without waiting, so that a FIFO nobody reads is refused (ENXIO) instead of holding the
// close; writing then waits for the reader as usual.
void HostOutputFile::OpenAsItStands(mode_t type, bool bFollowLink)
{
    const int flags = O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (bFollowLink ? 0 : O_NOFOLLOW);
    const int fd = ::openat(m_parent.Descriptor(), m_parent.Leaf(), flags);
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
    m_whyNot = ErrorText(error);
}

void HostOutputFile::Refuse(const char* szWhy)
{
    m_whyNot = szWhy;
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
