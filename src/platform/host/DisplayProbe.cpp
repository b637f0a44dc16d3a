#include "platform/host/DisplayProbe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

// How often stop() is asked while the probe waits.
constexpr int kLookMs = 50;

// An X server listens on TCP port 6000 + its display number.
constexpr int kXTcpPort = 6000;
constexpr int kHighestTcpDisplay = 65535 - kXTcpPort;

// A socket, closed when it goes.
class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Socket(Socket&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    // Takes the other's socket; the other closes this one's.
    Socket& operator=(Socket&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Fd() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Milliseconds left until the deadline, at least 0.
int MillisecondsLeft(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(std::min<long long>(left, 1 << 30)) : 0;
}

// Waits until the socket is ready for events (or in error, or closed by its peer): kAnswers then,
// kSilent once the deadline has passed, kStopped as soon as stop() holds.
DisplayAnswer AwaitReady(const Socket& socket, short events, Clock::time_point deadline,
                         const std::function<bool()>& stop)
{
    for (;;) {
        if (stop()) {
            return DisplayAnswer::kStopped;
        }
        const int left = MillisecondsLeft(deadline);
        if (left == 0) {
            return DisplayAnswer::kSilent;
        }
        pollfd ready{socket.Fd(), events, 0};
        const int n = ::poll(&ready, 1, std::min(left, kLookMs));
        if (n > 0) {
            return DisplayAnswer::kAnswers;
        }
        if (n < 0 && errno != EINTR) {
            return DisplayAnswer::kNoConnection;
        }
    }
}

// Connects a new non-blocking socket to the address. kAnswers once connected; kNoConnection when
// refused (or nothing is there), the rest as AwaitReady.
DisplayAnswer ConnectTo(Socket& socket, const sockaddr* address, socklen_t length, Clock::time_point deadline,
                        const std::function<bool()>& stop)
{
    if (!socket.Valid()) {
        return DisplayAnswer::kNoConnection;
    }
    if (::connect(socket.Fd(), address, length) == 0) {
        return DisplayAnswer::kAnswers;
    }
    if (errno != EINPROGRESS) {
        return DisplayAnswer::kNoConnection;  // EAGAIN too: a full queue, which the library retries
    }
    const DisplayAnswer waited = AwaitReady(socket, POLLOUT, deadline, stop);
    if (waited != DisplayAnswer::kAnswers) {
        return waited;
    }
    int error = 0;
    socklen_t size = sizeof error;
    return ::getsockopt(socket.Fd(), SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0
               ? DisplayAnswer::kAnswers
               : DisplayAnswer::kNoConnection;
}

// A connected Unix socket at the name (a leading NUL for an abstract one), or the reason there is
// none.
DisplayAnswer ConnectLocal(const std::string& name, Socket& socket, Clock::time_point deadline,
                           const std::function<bool()>& stop)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.empty() || name.size() >= sizeof address.sun_path) {
        return DisplayAnswer::kNoConnection;
    }
    std::memcpy(address.sun_path, name.data(), name.size());
    const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + 1);
    Socket made(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    const DisplayAnswer answer = ConnectTo(made, reinterpret_cast<const sockaddr*>(&address),
                                           name[0] == '\0' ? length - 1 : length, deadline, stop);
    if (answer == DisplayAnswer::kAnswers) {
        socket = std::move(made);
    }
    return answer;
}

// A connected TCP socket to the host's port: the first of its addresses that takes it.
DisplayAnswer ConnectTcp(const XDisplayAddress& display, Socket& socket, Clock::time_point deadline,
                         const std::function<bool()>& stop)
{
    addrinfo hints{};
    hints.ai_family = display.protocol == "inet" ? AF_INET : display.protocol == "inet6" ? AF_INET6 : AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(display.host.c_str(), std::to_string(kXTcpPort + display.number).c_str(), &hints, &found) != 0) {
        return DisplayAnswer::kNoConnection;
    }
    DisplayAnswer answer = DisplayAnswer::kNoConnection;
    for (const addrinfo* at = found; at != nullptr && answer == DisplayAnswer::kNoConnection; at = at->ai_next) {
        Socket made(::socket(at->ai_family, at->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, at->ai_protocol));
        answer = ConnectTo(made, at->ai_addr, at->ai_addrlen, deadline, stop);
        if (answer == DisplayAnswer::kAnswers) {
            socket = std::move(made);
        }
    }
    ::freeaddrinfo(found);
    return answer;
}

// Sends the request on the connected socket and waits for the peer's first word (a byte, or its
// close of the connection).
DisplayAnswer Ask(const Socket& socket, const void* request, std::size_t size, Clock::time_point deadline,
                  const std::function<bool()>& stop)
{
    const auto* bytes = static_cast<const std::uint8_t*>(request);
    while (size > 0) {
        const ssize_t sent = ::send(socket.Fd(), bytes, size, MSG_NOSIGNAL);
        if (sent > 0) {
            bytes += sent;
            size -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent < 0 && errno != EAGAIN) {
            return DisplayAnswer::kAnswers;  // the server closed the connection: that is its answer
        }
        const DisplayAnswer waited = AwaitReady(socket, POLLOUT, deadline, stop);
        if (waited != DisplayAnswer::kAnswers) {
            return waited;
        }
    }
    return AwaitReady(socket, POLLIN, deadline, stop);
}

// Reads a run of decimal digits from text at pos (at most 9 of them); false without one.
bool ReadNumber(const std::string& text, std::size_t& pos, int& value)
{
    const std::size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < 9 && text[pos] >= '0' && text[pos] <= '9') {
        value = value * 10 + (text[pos++] - '0');
    }
    return pos > start && (pos == text.size() || text[pos] < '0' || text[pos] > '9');
}

}  // namespace

bool ReadXDisplayName(const std::string& name, XDisplayAddress& address)
{
    address = XDisplayAddress{};
    std::string rest = name;
    const std::size_t slash = rest.rfind('/');
    if (slash != std::string::npos) {
        address.protocol = rest.substr(0, slash);
        rest.erase(0, slash + 1);
    }
    const std::size_t colon = rest.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    std::size_t pos = colon + 1;
    int screen = 0;
    if (!ReadNumber(rest, pos, address.number) ||
        (pos < rest.size() && (rest[pos] != '.' || !ReadNumber(rest, ++pos, screen) || pos != rest.size()))) {
        return false;
    }
    address.host = rest.substr(0, colon);
    if (!address.host.empty() && address.host.back() == ':') {
        return false;  // DECnet
    }
    if (address.host.size() > 1 && address.host.front() == '[' && address.host.back() == ']') {
        address.host = address.host.substr(1, address.host.size() - 2);
    }
    const std::string& protocol = address.protocol;
    if (protocol == "unix" || (protocol.empty() && (address.host.empty() || address.host == "unix"))) {
        address.bLocal = true;
        return true;
    }
    // A protocol with no host names no TCP host: the library looks for a local socket then, which
    // it finds only for "unix".
    const bool bTcp = protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6";
    return bTcp && !address.host.empty() && address.number <= kHighestTcpDisplay;
}

DisplayAnswer ProbeXDisplay(const std::string& name, int boundMs, const std::function<bool()>& stop)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    XDisplayAddress display;
    if (!ReadXDisplayName(name, display)) {
        return DisplayAnswer::kNoConnection;
    }
    Socket socket(-1);
    DisplayAnswer connected = DisplayAnswer::kNoConnection;
    if (display.bLocal) {
        // The client library tries the abstract socket first, then the socket file.
        const std::string path = "/tmp/.X11-unix/X" + std::to_string(display.number);
        connected = ConnectLocal(std::string(1, '\0') + path, socket, deadline, stop);
        if (connected == DisplayAnswer::kNoConnection) {
            connected = ConnectLocal(path, socket, deadline, stop);
        }
    } else {
        connected = ConnectTcp(display, socket, deadline, stop);
    }
    if (connected != DisplayAnswer::kAnswers) {
        return connected;
    }
    // The connection set-up in this machine's byte order ('l' little-endian, 'B' big-endian),
    // protocol 11.0, with no authorisation: a server that wants one answers with its refusal.
    const std::uint16_t one = 1;
    const bool bLittle = *reinterpret_cast<const std::uint8_t*>(&one) == 1;
    std::uint8_t setup[12] = {static_cast<std::uint8_t>(bLittle ? 'l' : 'B'), 0};
    const std::uint16_t words[3] = {11, 0, 0};
    std::memcpy(setup + 2, words, sizeof words);
    return Ask(socket, setup, sizeof setup, deadline, stop);
}

DisplayAnswer ProbeWaylandDisplay(const std::string& name, const std::string& runtimeFolder, int boundMs,
                                  const std::function<bool()>& stop)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(boundMs);
    if (name.empty() || (name[0] != '/' && runtimeFolder.empty())) {
        return DisplayAnswer::kNoConnection;
    }
    Socket socket(-1);
    const DisplayAnswer connected =
        ConnectLocal(name[0] == '/' ? name : runtimeFolder + "/" + name, socket, deadline, stop);
    if (connected != DisplayAnswer::kAnswers) {
        return connected;
    }
    // wl_display (object 1) sync (request 0, 12 bytes) with the new callback object 2, in this
    // machine's byte order: the compositor answers with the callback's done event.
    const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
    return Ask(socket, sync, sizeof sync, deadline, stop);
}
