// A display whose server takes the connection and never answers (a server stopped with SIGSTOP,
// a socket that something listens on and never reads): the player does not wait for it without
// limit. Once its bound has passed it refuses the display as one that is not running, and a first
// close signal while it waits closes it in order.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "PlayerProcess.h"
#include "support/GameFolder.h"

namespace apptest {
namespace {

// A Unix socket listening at the name (a leading NUL for an abstract one) that never reads what
// comes; -1 when the name is taken.
int ListenSilently(const std::string& name)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (name.size() >= sizeof address.sun_path) {
        return -1;
    }
    std::memcpy(address.sun_path, name.data(), name.size());
    const socklen_t length =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size() + (name[0] == '\0' ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 8) != 0)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// An X display that never answers, at a number no server uses here (among the abstract sockets,
// where the X library looks first), and a Wayland display that never answers, in the game folder.
class SilentDisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PlayerPath().empty() || !std::filesystem::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
        for (m_number = 4300; m_x < 0 && m_number < 4400; ++m_number) {
            if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(m_number))) {
                m_x = ListenSilently(std::string(1, '\0') + "/tmp/.X11-unix/X" + std::to_string(m_number));
            }
        }
        --m_number;
        ASSERT_GE(m_x, 0) << "no free X display number";
        m_waylandPath = (m_folder.Root() / "wayland-silent").string();
        m_wayland = ListenSilently(m_waylandPath);
        ASSERT_GE(m_wayland, 0);
    }
    void TearDown() override
    {
        for (const int fd : {m_x, m_wayland}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
    }

    // The environment that shows the player on the silent X display (SDL's driver for it first).
    std::vector<std::string> XEnvironment() const
    {
        // Without a session bus address the D-Bus library would ask the display for one.
        return {"QB_HEADLESS=0", "DISPLAY=:" + std::to_string(m_number), "WAYLAND_DISPLAY", "SDL_VIDEODRIVER",
                "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"};
    }

    int m_number = 0;
    int m_x = -1;
    int m_wayland = -1;
    std::string m_waylandPath;
    testsupport::GameFolder m_folder;
};

// Refused with exit code 2 and the line that names the display and its variable, as a display that
// is not running is, and says why.
TEST_F(SilentDisplayTest, ADisplayThatNeverAnswersIsRefusedAfterTenSeconds)
{
    const std::string x = ":" + std::to_string(m_number);
    const struct {
        const char* name;
        std::vector<std::string> env;
        std::string says;
    } cases[] = {
        {"X", XEnvironment(),
         "cannot open a display (the display \"" + x + "\" that DISPLAY names: the server at " + x +
             " took the connection but did not answer within 10 seconds); name a running display in DISPLAY or "
             "WAYLAND_DISPLAY"},
        // SDL tries X first: with no X display named it goes on to Wayland.
        {"Wayland",
         {"QB_HEADLESS=0", "DISPLAY", "WAYLAND_DISPLAY=" + m_waylandPath, "SDL_VIDEODRIVER"},
         "cannot open a display (the display \"" + m_waylandPath + "\" that WAYLAND_DISPLAY names: the server at " +
             m_waylandPath + " took the connection but did not answer within 10 seconds)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerProcess player(m_folder.Root(), {}, c.env);
        EXPECT_EQ(player.Wait(120), 2) << player.Output();
        EXPECT_NE(player.Output().find(c.says), std::string::npos) << player.Output();
    }
}

// The first SIGTERM while the player waits for the display closes it as a signal during the
// start-up does: exit code 0, the play state saying that it was starting; a picture asked for
// cannot be written (no frame was drawn), which fails the run as any script file that cannot be
// written does.
TEST_F(SilentDisplayTest, AFirstCloseSignalWhileItWaitsForTheDisplayClosesThePlayerInOrder)
{
    const struct {
        const char* name;
        std::string shot;
        int code;
        const char* says;
    } cases[] = {
        {"state only", "", 0, ""},
        {"a picture asked for", "QB_SHOT=last.png", 1,
         "quillborn4-player: QB_SHOT last.png is not written: no frame was drawn before the close\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.Remove("state.json");
        std::vector<std::string> env = XEnvironment();
        env.push_back("QB_STATE=state.json");
        env.push_back(c.shot.empty() ? "QB_SHOT" : c.shot);
        PlayerProcess player(m_folder.Root(), {}, env);
        ASSERT_GT(player.Pid(), 0);  // kill(-1) would reach every process of the user
        // The player has connected, and waits for the answer.
        pollfd pending{m_x, POLLIN, 0};
        ASSERT_EQ(::poll(&pending, 1, 120000), 1) << "the player never connected";
        const int peer = ::accept(m_x, nullptr, nullptr);
        kill(player.Pid(), SIGTERM);
        EXPECT_EQ(player.Wait(120), c.code) << player.Output();
        EXPECT_EQ(player.EndingSignal(), 0);
        EXPECT_NE(player.Output().find(c.says), std::string::npos) << player.Output();
        EXPECT_EQ(m_folder.Read("state.json").rfind("{\"screen\": \"starting\", \"loading\": null, ", 0), 0u)
            << m_folder.Read("state.json");
        if (peer >= 0) {
            ::close(peer);
        }
    }
}

}  // namespace
}  // namespace apptest
