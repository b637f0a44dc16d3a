#include "platform/win/ReadFailure.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/win/ErrorText.h"
#include "platform/win/Files.h"

std::string WhyFileCannotBeRead(const char* szPath)
{
    // Asked through the path mapping first, so that nothing in a closed folder is looked at.
    errno = 0;
    const DWORD attributes = GetFileAttributesA(szPath);
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return ErrorText(errno != 0 ? errno : ENOENT);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return ErrorText(EISDIR);
    }
    const std::string host = HostPath(szPath);
    struct stat info {};
    if (::stat(host.c_str(), &info) != 0) {
        return ErrorText(errno);
    }
    if (!S_ISREG(info.st_mode)) {
        return "not a regular file";
    }
    // Opened without waiting, as FOpen opens it: whatever has been put there meanwhile cannot block.
    const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return ErrorText(errno);
    }
    ::close(fd);
    // Readable now: it was not when it was read.
    return "it changed while it was read";
}
