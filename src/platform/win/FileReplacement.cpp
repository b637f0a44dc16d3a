#include "platform/win/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/win/ErrorText.h"
#include "platform/win/FileSync.h"
#include "platform/win/FolderListings.h"
#include "platform/win/HostWalk.h"

namespace {

bool SameObject(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives the temporary file fd the owner and group of the file it replaces where the player may
// give them (a run as root). Elsewhere the file becomes the player's user's with the group a new
// file gets there, as before the save: a user's own file in a group the user is not in, or another
// user's file in a folder that several users share (refusing that would leave whoever saved first
// the only one who could ever save there again).
void KeepOwner(int fd, const struct stat& replaced)
{
    struct stat made {};
    if (::fstat(fd, &made) == 0 && (made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid)) {
        static_cast<void>(::fchown(fd, replaced.st_uid, replaced.st_gid));
    }
}

// A reason that names the temporary file where something stands at its name (a folder, another
// user's file), and the plain host reason where the folder or the file system refuses whatever is
// made there (read-only, full, not writable).
std::string WhyTemporaryFileNotMade(int folder, const std::string& leaf, const std::string& shownTemp, int error)
{
    struct stat info {};
    const bool bSomethingThere = ::fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (bSomethingThere && error != EROFS) {
        return "its temporary file " + shownTemp + " cannot be made: " + ErrorText(error);
    }
    return ErrorText(error);
}

}  // namespace

std::string WhyWalkRefused(const HostWalk& walk)
{
    if (!walk.Closed().empty()) {
        return "it lies in the user folder " + walk.Closed() + ", which is a symbolic link and never used";
    }
    if (!walk.WhyNot().empty()) {
        return walk.WhyNot();
    }
    return walk.Reached() ? std::string() : ErrorText(walk.Error() != 0 ? walk.Error() : ENOENT);
}

FileReplacement::FileReplacement(std::unique_ptr<HostWalk> walk, std::string hostPath, LinkRule rule,
                                 std::string shownName)
    : m_walk(std::move(walk)), m_hostPath(std::move(hostPath)), m_rule(rule), m_shownName(std::move(shownName))
{
    MakeTemporaryFile();
}

FileReplacement::~FileReplacement()
{
    Close();
}

void FileReplacement::MakeTemporaryFile()
{
    const HostWalk& walk = *m_walk;
    if (const std::string why = WhyWalkRefused(walk); !why.empty()) {
        Fail(why);
        return;
    }
    // A regular file keeps its permission bits (not the set-id and sticky bits, which were for
    // what it held) and its owner; anything else at the name (nothing, a link in the game folder)
    // is replaced by a new file of the player's own.
    const bool bKeep = walk.Descriptor() >= 0 && S_ISREG(walk.Info().st_mode);
    const int bits = static_cast<int>(walk.Info().st_mode & 0777);
    const std::string leaf = walk.Leaf() + ".tmp";
    const int fd = CreateFreshFileIn(walk.Parent(), leaf.c_str(), bKeep ? bits : -1, true);
    if (fd < 0) {
        Fail(WhyTemporaryFileNotMade(walk.Parent(), leaf, m_shownName + ".tmp", errno));
        return;
    }
    m_tempLeaf = leaf;  // ours from here: removed whatever ends the replacement short
    ForgetHostListings();
    if (bKeep) {
        KeepOwner(fd, walk.Info());
    }
    m_fp = ::fdopen(fd, "wb");
    if (m_fp == nullptr) {
        const int error = errno;
        ::close(fd);
        Close();
        Fail(ErrorText(error));
    }
}

bool FileReplacement::Commit()
{
    if (m_fp == nullptr) {
        return false;
    }
    // A write that failed on the way (a full disk) leaves a file that is not whole. The file is on
    // the disk before the rename, so that a power cut cannot leave the name on an empty file.
    if (const int error = CloseWrittenStream(m_fp, true); error != 0) {
        Abandon(error);
        return false;
    }
    if (!IsWayUnchanged()) {
        Close();
        return false;
    }
    const HostWalk& walk = *m_walk;
    if (!RenameOverAndFlush(walk.Parent(), m_tempLeaf.c_str(), walk.Parent(), walk.Leaf().c_str(), walk.RealPath(),
                            &m_folderFlushError)) {
        Abandon(errno);
        return false;
    }
    m_tempLeaf.clear();
    return true;
}

// The name is walked again as it was at the start: the rename goes ahead only where the walk
// reaches the very folder the temporary file was made in, so that a user folder renamed away and
// replaced by a link meanwhile takes nothing, neither there nor where it was moved.
bool FileReplacement::IsWayUnchanged()
{
    const HostWalk now(m_hostPath, m_rule);
    struct stat was {};
    struct stat is {};
    if (!now.Reached()) {
        Fail(WhyWalkRefused(now));
        return false;
    }
    if (::fstat(m_walk->Parent(), &was) != 0 || ::fstat(now.Parent(), &is) != 0 || !SameObject(was, is) ||
        now.Leaf() != m_walk->Leaf()) {
        Fail("its folder was moved while it was written");
        return false;
    }
    return true;
}

void FileReplacement::Abandon(int error)
{
    Close();
    if (error != 0) {
        Fail(ErrorText(error));
    }
}

void FileReplacement::Fail(const std::string& why)
{
    if (m_whyNot.empty()) {
        m_whyNot = why;
    }
}

void FileReplacement::Close()
{
    if (m_fp != nullptr) {
        std::fclose(m_fp);
        m_fp = nullptr;
    }
    // In the folder it was made in: never by a path that may lead elsewhere by now.
    if (!m_tempLeaf.empty()) {
        ::unlinkat(m_walk->Parent(), m_tempLeaf.c_str(), 0);
        ForgetHostListings();
        m_tempLeaf.clear();
    }
}
