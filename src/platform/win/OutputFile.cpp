#include "platform/win/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "platform/win/ErrorText.h"
#include "platform/win/FileSync.h"
#include "platform/win/PathMapper.h"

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
    // A name that ends with '/', or whose last component is "." or "..", names a folder, which is
    // never written as a file: the shell's `>` refuses it the same way (a missing folder on the
    // way, or a file where a folder should be, is refused below with the walk's own reason).
    if (HostPathNamesFolder(hostPath) && walk.Reached()) {
        // Nothing at "name/." is a missing folder on the way, as the kernel's lookup finds it;
        // "name/" is refused as a folder even where nothing stands yet.
        Refuse(walk.Descriptor() < 0 && hostPath.back() != '/' ? ENOENT : EISDIR);
        return;
    }
    if (walk.OwnDescriptor() >= 0) {
        OpenDescriptor(walk.OwnDescriptor());
        return;
    }
    // A refusal says where a followed link led, so that it names what is really in the way.
    m_whyPrefix = walk.FollowedLink() && !walk.RealPath().empty() ? "it leads to " + walk.RealPath() + ": " : "";
    if (const std::string why = WhyWalkRefused(walk); !why.empty()) {
        m_whyNot = (walk.WhyNot().empty() ? m_whyPrefix : std::string()) + why;
        return;
    }
    const struct stat& info = walk.Info();
    if (walk.Descriptor() < 0 || S_ISLNK(info.st_mode) || (S_ISREG(info.st_mode) && !walk.ByKernel())) {
        // Nothing there, a link in the game folder or a regular file: replaced whole.
        m_replacement = std::make_unique<FileReplacement>(std::move(m_walk), hostPath,
                                                          LinkRule::kUsersOutsideGameFolder, m_shownPath);
        if (!m_replacement->WhyNot().empty()) {
            m_whyNot = m_whyPrefix + m_replacement->WhyNot();
        }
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
    if (m_replacement != nullptr) {
        const bool ok = m_replacement->Commit();
        m_whyNot = ok ? std::string() : m_whyPrefix + m_replacement->WhyNot();
        m_folderFlushError = m_replacement->FolderFlushError();
        return ok;
    }
    if (m_fp == nullptr) {
        return false;
    }
    // A device or a FIFO has nothing to put on the disk beyond stdio's buffer.
    const int error = CloseWrittenStream(m_fp, false);
    if (error != 0) {
        Abandon(error);
    }
    return error == 0;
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
    if (m_replacement != nullptr) {
        m_replacement->Abandon();
    }
    if (m_fp != nullptr) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
}
