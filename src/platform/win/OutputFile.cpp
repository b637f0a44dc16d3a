#include "platform/win/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/win/ErrorText.h"
#include "platform/win/FileSync.h"

namespace {

bool IsWrittenAsItStands(mode_t type)
{
    return S_ISCHR(type) || S_ISFIFO(type);
}

}  // namespace

HostOutputFile::HostOutputFile(const std::string& hostPath)
    : m_walk(std::make_unique<HostWalk>(hostPath, LinkRule::kUsersOutsideGameFolder))
{
    const HostWalk& walk = *m_walk;
    m_shownPath = walk.FollowedLink() && !walk.RealPath().empty() ? walk.RealPath() : hostPath;
    // A name that ends with '/' names a folder, which is never written as a file: the shell's `>`
    // refuses it the same way, also where nothing stands yet (a missing folder on the way, or a
    // file where a folder should be, is refused below with the walk's own reason).
    if (!hostPath.empty() && hostPath.back() == '/' && walk.Reached()) {
        Refuse(EISDIR);
        return;
    }
    if (walk.OwnDescriptor() >= 0) {
        OpenDescriptor(walk.OwnDescriptor());
        return;
    }
    // A refusal says where a followed link led, so that it names what is really in the way.
    m_whyPrefix = walk.FollowedLink() && !walk.RealPath().empty() ? "it leads to " + walk.RealPath() + ": " : "";
    if (!walk.Closed().empty()) {
        Refuse("it lies in the user folder " + walk.Closed() + ", which is a symbolic link and never used");
        return;
    }
    if (!walk.WhyNot().empty()) {
        m_whyNot = walk.WhyNot();
        return;
    }
    if (!walk.Reached()) {
        Refuse(walk.Error() != 0 ? walk.Error() : ENOENT);
        return;
    }
    if (walk.Descriptor() < 0) {
        OpenReplacement(-1);
        return;
    }
    const struct stat& info = walk.Info();
    if (S_ISLNK(info.st_mode)) {
        OpenReplacement(-1);  // a link in the game folder: replaced by a file of the player's own
    } else if (S_ISREG(info.st_mode) && !walk.ByKernel()) {
        OpenReplacement(static_cast<int>(info.st_mode & 0777));
    } else if (IsWrittenAsItStands(info.st_mode) || S_ISREG(info.st_mode)) {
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

// A temporary file of its own beside the name, with the permission bits mode (-1: a new file's):
// a stale one of the player's own user is replaced, one of another user's is left as it stands.
void HostOutputFile::OpenReplacement(int mode)
{
    m_tempLeaf = m_walk->Leaf() + ".tmp";
    const int fd = CreateFreshFileIn(m_walk->Parent(), m_tempLeaf.c_str(), mode, true);
    m_fp = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (m_fp == nullptr) {
        const int error = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        if (error == EEXIST || fd >= 0) {
            m_tempLeaf.clear();  // not ours: left as it stands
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
    // A regular file reached through another process's descriptor is written as the kernel's
    // own open of that link would write it: from its start.
    const int truncate = S_ISREG(type) ? O_TRUNC : 0;
    const int fd =
        ::openat(m_walk->Parent(), m_walk->Leaf().c_str(),
                 O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | truncate | (m_walk->ByKernel() ? 0 : O_NOFOLLOW));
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
    if (::fstat(fd, &info) != 0 || (info.st_mode & S_IFMT) != type || info.st_ino != m_walk->Info().st_ino ||
        info.st_dev != m_walk->Info().st_dev) {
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
// stands. Its open file and its flags stay as the player was given them. One that cannot be
// written is refused with what it is.
void HostOutputFile::OpenDescriptor(int descriptor)
{
    const std::string name = "descriptor " + std::to_string(descriptor);
    const int flags = ::fcntl(descriptor, F_GETFL);
    struct stat info {};
    if (flags < 0 || ::fstat(descriptor, &info) != 0) {
        Refuse(name + " is not open: " + ErrorText(errno));
        return;
    }
    if ((flags & O_PATH) != 0) {
        Refuse(name + " is open only to name a file (O_PATH), not to write it");
        return;
    }
    if (S_ISDIR(info.st_mode)) {
        Refuse(name + " is a folder");
        return;
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        Refuse(name + " is open only for reading");
        return;
    }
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
        ok = RenameOverAndFlush(m_walk->Parent(), m_tempLeaf.c_str(), m_walk->Parent(), m_walk->Leaf().c_str(),
                                m_walk->RealPath(), &m_folderFlushError);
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
        ::unlinkat(m_walk->Parent(), m_tempLeaf.c_str(), 0);
        m_tempLeaf.clear();
    }
}
