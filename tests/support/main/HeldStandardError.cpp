#include "support/main/HeldStandardError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace testsupport {

namespace {

// Writes all of the bytes, going on after interruptions; gives up on any other failure (there is
// nowhere left to report it).
void WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

// An unnamed file for appending in the temporary folder, closed on exec (the programs a case
// starts get it as their standard error only); -1 when none can be made.
int OpenHoldFile()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/qb_stderr_XXXXXX";
    const int fd = ::mkostemp(path.data(), O_APPEND | O_CLOEXEC);
    if (fd >= 0) {
        ::unlink(path.c_str());
    }
    return fd;
}

}  // namespace

HeldStandardError::HeldStandardError() : m_real(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)), m_hold(OpenHoldFile())
{
    if (m_real < 0 || m_hold < 0) {
        std::fprintf(stderr, "tests: standard error cannot be held back (%s); every case's output shows\n",
                     std::strerror(errno));
    }
}

HeldStandardError::~HeldStandardError()
{
    // Standard error stays where it is: a death test's child exits in the middle of its case, with
    // standard error given to the parent's capture.
    if (m_hold >= 0) {
        ::close(m_hold);
    }
    if (m_real >= 0) {
        ::close(m_real);
    }
}

void HeldStandardError::Begin()
{
    if (m_real < 0 || m_hold < 0) {
        return;
    }
    std::fflush(stderr);
    if (::ftruncate(m_hold, 0) != 0) {
        return;
    }
    ::dup2(m_hold, STDERR_FILENO);
}

void HeldStandardError::End()
{
    if (m_real < 0 || m_hold < 0) {
        return;
    }
    std::fflush(stderr);
    ::dup2(m_real, STDERR_FILENO);
}

void HeldStandardError::Say(const char* szText) const
{
    WriteAll(m_real >= 0 ? m_real : STDERR_FILENO, szText, std::strlen(szText));
}

bool HeldStandardError::HasHeld() const
{
    struct stat status = {};
    return m_hold >= 0 && ::fstat(m_hold, &status) == 0 && status.st_size > 0;
}

void HeldStandardError::ShowHeld() const
{
    if (m_real < 0 || m_hold < 0) {
        return;
    }
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(m_hold, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return;
        }
        WriteAll(m_real, buffer, static_cast<std::size_t>(got));
        offset += got;
    }
}

}  // namespace testsupport
