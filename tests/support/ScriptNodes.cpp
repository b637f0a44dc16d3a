/*
 * Makes the non-regular files that a test names for a program to write, and reads what comes out
 * of them. FifoReader opens the FIFO's read end without blocking, then opens a write end of its
 * own (m_keeper), and hands the read end to ReadToTheEnd on an async thread. Text closes the
 * keeper, so the read meets end of file once the program's writers have closed as well.
 */
#include "support/ScriptNodes.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace testsupport {

std::string ReadToTheEnd(int fd)
{
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

bool MakeSocketFile(const std::filesystem::path& path)
{
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    // The socket is closed at once; the bound file stays on disk with nothing listening on it.
    const bool bound = sock >= 0 && ::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (sock >= 0) {
        ::close(sock);
    }
    return bound;
}

FifoReader::FifoReader(const std::filesystem::path& path)
{
    // Without O_NONBLOCK the open would wait for a writer.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (reader < 0) {
        return;
    }
    m_keeper = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    // Clearing the flags puts the read end back into blocking mode, so ReadToTheEnd waits for data
    // instead of getting EAGAIN and ending early.
    if (m_keeper < 0 || ::fcntl(reader, F_SETFL, 0) != 0) {
        ::close(reader);
        if (m_keeper >= 0) {
            ::close(m_keeper);
            m_keeper = -1;
        }
        return;
    }
    m_bOpen = true;
    m_text = std::async(std::launch::async, ReadToTheEnd, reader);
}

FifoReader::~FifoReader()
{
    if (m_text.valid()) {
        Text();
    }
}

std::string FifoReader::Text()
{
    if (m_keeper >= 0) {
        ::close(m_keeper);
        m_keeper = -1;
    }
    // A second call, or a FIFO that never opened, gets an empty string.
    return m_text.valid() ? m_text.get() : std::string();
}

std::string MakeMemoryDevice(const std::filesystem::path& path, unsigned minor)
{
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
        return std::string("cannot make a device node here: ") + std::strerror(errno);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::string("cannot open a device node here: ") + std::strerror(errno);
    }
    ::close(fd);
    return "";
}

}  // namespace testsupport
