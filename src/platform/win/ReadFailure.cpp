#include "platform/win/ReadFailure.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/ErrorText.h"
#include "platform/win/Files.h"
#include "platform/win/HostWalk.h"

std::string WhyFileCannotBeRead(const char* szPath)
{
    if (szPath == nullptr || *szPath == '\0') {
        return ErrorText(ENOENT);
    }
    // Asked through the walk FOpen takes, so that nothing in a closed folder is looked at and
    // what is asked about is what the walk found.
    const HostWalk walk(HostPath(szPath), LinkRule::kFollow);
    if (walk.Descriptor() < 0) {
        return !walk.WhyNot().empty() ? walk.WhyNot() : ErrorText(walk.Error() != 0 ? walk.Error() : ENOENT);
    }
    if (S_ISDIR(walk.Info().st_mode)) {
        return ErrorText(EISDIR);
    }
    if (!S_ISREG(walk.Info().st_mode)) {
        return "not a regular file";
    }
    // Opened without waiting, as FOpen opens it: whatever has been put there meanwhile cannot block.
    const int fd = walk.Reopen(O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        return ErrorText(errno);
    }
    ::close(fd);
    // Readable now: it was not when it was read.
    return "it changed while it was read";
}

bool IsThereOrRefused(const char* szPath)
{
    if (szPath == nullptr || *szPath == '\0') {
        return false;
    }
    const HostWalk walk(HostPath(szPath), LinkRule::kFollow);
    return walk.Descriptor() >= 0 || !walk.Closed().empty() || !walk.WhyNot().empty();
}
