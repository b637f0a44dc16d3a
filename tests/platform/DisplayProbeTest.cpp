// The question a display is asked before SDL opens it: which server a name leads to, as the X
// client library reads the name, and what the probe makes of a server that answers, one that takes
// the connection and says nothing, and a caller that stops waiting.
#include "platform/host/DisplayProbe.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>

#include "ScratchFolder.h"

namespace {

TEST(DisplayProbeTest, XDisplayNamesAreReadAsTheXLibraryReadsThem)
{
    const struct {
        const char* name;
        bool bRead;
        bool bLocal;
        const char* host;
        int number;
    } cases[] = {
        {":0", true, true, "", 0},
        {":12.1", true, true, "", 12},
        {"unix:3", true, true, "unix", 3},
        {"unix/host:3", true, true, "host", 3},
        {"localhost:10.0", true, false, "localhost", 10},
        {"[::1]:2", true, false, "::1", 2},
        {"::1:2", true, false, "::1", 2},
        {"inet6/[::1]:2", true, false, "::1", 2},
        {"tcp/example.org:7", true, false, "example.org", 7},
        {"localhost:59535", true, false, "localhost", 59535},
        // What the library cannot open whatever runs.
        {"foo", false, false, "", 0},
        {"81", false, false, "", 0},
        {":81x", false, false, "", 0},
        {":1.", false, false, "", 0},
        {":1.x", false, false, "", 0},
        {":", false, false, "", 0},
        {"tcp/:1", false, false, "", 0},
        {"bar/host:1", false, false, "", 0},
        {"host::1", false, false, "", 0},
        {"localhost:59536", false, false, "", 0},
        {":1234567890", false, false, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        XDisplayAddress address;
        ASSERT_EQ(ReadXDisplayName(c.name, address), c.bRead);
        if (c.bRead) {
            EXPECT_EQ(address.bLocal, c.bLocal);
            EXPECT_EQ(address.host, c.host);
            EXPECT_EQ(address.number, c.number);
        }
    }
}

// A listening stream socket that the test holds: at a path, under an abstract name (a leading
// NUL), or on a TCP port of the IPv6 loopback.
class Listener {
public:
    static Listener AtPath(const std::string& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        const socklen_t length =
            static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + (path[0] == '\0' ? 0 : 1));
        return Listener(AF_UNIX, reinterpret_cast<const sockaddr*>(&address), length);
    }
    static Listener OnLoopback6(int port)
    {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_addr = in6addr_loopback;
        address.sin6_port = htons(static_cast<std::uint16_t>(port));
        return Listener(AF_INET6, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    }
    ~Listener()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Listener(Listener&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Listener& operator=(Listener&& other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    bool Listening() const { return m_fd >= 0; }
    // Takes the next connection, reads the request of `size` bytes into request, then answers with
    // one byte (or closes without one): a server that answers.
    void Answer(std::string& request, std::size_t size, bool bByte) const
    {
        const int peer = ::accept(m_fd, nullptr, nullptr);
        request.resize(size);
        std::size_t got = 0;
        while (peer >= 0 && got < size) {
            const ssize_t n = ::read(peer, &request[got], size - got);
            if (n <= 0) {
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        request.resize(got);
        if (peer >= 0 && bByte) {
            const char byte = 1;
            static_cast<void>(::write(peer, &byte, 1));
        }
        if (peer >= 0) {
            ::close(peer);
        }
    }

private:
    Listener(int family, const sockaddr* address, socklen_t length) : m_fd(::socket(family, SOCK_STREAM, 0))
    {
        if (m_fd >= 0 && (::bind(m_fd, address, length) != 0 || ::listen(m_fd, 4) != 0)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

    int m_fd;
};

// The listener make(n) gives for the first display number n from first on whose place is free;
// number is set to n.
template <typename Make>
Listener FirstFree(int first, int& number, Make make)
{
    number = first;
    Listener listener = make(number);
    while (!listener.Listening() && number < first + 100) {
        listener = make(++number);
    }
    return listener;
}

constexpr int kLongBoundMs = 120000;  // only a hang guard: these probes end long before it
const auto kNeverStop = [] { return false; };

// The server answers: with a byte, or by closing the connection. Each probe sends its display's
// first request (the Wayland display's sync, the X connection set-up in this machine's byte order,
// protocol 11).
TEST(DisplayProbeTest, AServerThatAnswersOrClosesTheConnectionAnswers)
{
    ScratchFolder folder;
    const Listener wayland = Listener::AtPath(folder.Path() + "/wayland-t");
    ASSERT_TRUE(wayland.Listening());
    // A local X display among the abstract sockets, where the X library looks first.
    int number = 0;
    const Listener x = FirstFree(4100, number, [](int n) {
        return Listener::AtPath(std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(n));
    });
    ASSERT_TRUE(x.Listening());
    for (const bool bByte : {true, false}) {
        SCOPED_TRACE(bByte ? "a byte" : "a close");
        std::string request;
        std::thread server([&] { wayland.Answer(request, 12, bByte); });
        EXPECT_EQ(ProbeWaylandDisplay("wayland-t", folder.Path(), kLongBoundMs, kNeverStop), DisplayAnswer::kAnswers);
        server.join();
        const std::uint32_t sync[3] = {1, 12u << 16, 2};
        EXPECT_EQ(request, std::string(reinterpret_cast<const char*>(sync), sizeof sync));

        server = std::thread([&] { x.Answer(request, 12, bByte); });
        EXPECT_EQ(ProbeXDisplay(":" + std::to_string(number), kLongBoundMs, kNeverStop), DisplayAnswer::kAnswers);
        server.join();
        ASSERT_EQ(request.size(), 12u);
        EXPECT_EQ(request[0], 'l');
        EXPECT_EQ(request[2], 11);
        EXPECT_EQ(request.substr(3), std::string(9, '\0'));
    }
}

// A server that takes the connection and never reads it is given up once the bound has passed, or
// as soon as the caller says stop; a name where nothing listens is left to the client library.
TEST(DisplayProbeTest, ASilentServerIsGivenUpAfterTheBoundOrWhenTheCallerStops)
{
    ScratchFolder folder;
    const Listener wayland = Listener::AtPath(folder.Path() + "/wayland-t");
    ASSERT_TRUE(wayland.Listening());
    const auto stop = [] { return true; };
    EXPECT_EQ(ProbeWaylandDisplay("wayland-t", folder.Path(), 300, kNeverStop), DisplayAnswer::kSilent);
    EXPECT_EQ(ProbeWaylandDisplay(folder.Path() + "/wayland-t", "", kLongBoundMs, stop), DisplayAnswer::kStopped);
    EXPECT_EQ(ProbeWaylandDisplay("wayland-none", folder.Path(), kLongBoundMs, kNeverStop),
              DisplayAnswer::kNoConnection);
    EXPECT_EQ(ProbeXDisplay("foo", kLongBoundMs, kNeverStop), DisplayAnswer::kNoConnection);

    // An X display over TCP on the IPv6 loopback, the host in brackets.
    int number = 0;
    const Listener tcp = FirstFree(300, number, [](int n) { return Listener::OnLoopback6(6000 + n); });
    if (!tcp.Listening()) {
        GTEST_SKIP() << "no free TCP port on the IPv6 loopback";
    }
    EXPECT_EQ(ProbeXDisplay("[::1]:" + std::to_string(number), 300, kNeverStop), DisplayAnswer::kSilent);
}

}  // namespace
