// What a user meets at the run command before anything is built: the usage, a game folder that
// does not exist or is not a game, a stage file that is not there, and a machine without a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "PlayerProcess.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The repository root: the test program lives in build/<kind>/tests/.
fs::path RepositoryRoot()
{
    std::error_code error;
    const fs::path exe = fs::canonical("/proc/self/exe", error);
    return error ? fs::path() : exe.parent_path().parent_path().parent_path().parent_path();
}

struct Outcome {
    int code = -1;
    std::string output;  // standard output and standard error together
};

// Runs the script with the arguments (shell words) and environment changes (an env prefix) from
// the current folder.
Outcome RunScript(const fs::path& script, const std::string& env, const std::string& args)
{
    const fs::path out = fs::current_path() / "run-output.txt";
    const std::string command = "env " + env + " bash '" + script.string() + "' " + args + " > '" + out.string() +
                                "' 2>&1; echo \"rc=$?\" >> '" + out.string() + "'";
    std::system(command.c_str());
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Outcome outcome;
    const std::size_t rc = text.rfind("rc=");
    if (rc != std::string::npos) {
        outcome.code = std::atoi(text.c_str() + rc + 3);
        outcome.output = text.substr(0, rc);
    }
    return outcome;
}

// Writes a game folder (mygame) and a copy of the repository whose install and build stand-ins
// only say that they ran, the build leaving a player that does the same, into here; the copy of
// run.sh there.
fs::path WriteStandInRepository(const testsupport::GameFolder& here, const fs::path& script)
{
    here.Write("mygame/data/System.dat", "");
    here.Write("repo/scripts/deps.sh", "echo installed\n");
    here.Write("repo/scripts/build.sh",
               "mkdir -p build/release/src/app\n"
               "printf '#!/bin/sh\\necho played\\n' > build/release/src/app/quillborn4-player\n"
               "chmod +x build/release/src/app/quillborn4-player\n"
               "echo built\n");
    const fs::path copy = here.Root() / "repo" / "scripts" / "run.sh";
    fs::copy_file(script, copy);
    return copy;
}

TEST(RunScriptTest, UsageErrorsAndAMissingDisplayEndBeforeAnythingIsBuilt)
{
    const fs::path script = RepositoryRoot() / "scripts" / "run.sh";
    if (!fs::exists(script)) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    testsupport::GameFolder here;  // the caller's directory, holding one game folder
    here.Write("mygame/data/System.dat", "");
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QB_HEADLESS";
    struct Case {
        const char* name;
        std::string env;
        std::string args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"help", "", "--help", 0, "usage: scripts/run.sh"},
        {"help names the unpaced runs", "", "--help", 0, "QB_UNPACED=1 (with QB_HEADLESS=1 only"},
        {"unknown option", "", "--frobnicate", 2, "usage: scripts/run.sh"},
        {"missing game folder", "", "mygmae", 2, "no such game folder: mygmae"},
        {"too many arguments", "", "mygame a b", 2, "usage: scripts/run.sh"},
        // The folder is found from the caller's directory, so the run gets as far as the display.
        {"no display", noDisplay, "mygame", 2, "cannot open a display"},
        {"no display, headless asked off", noDisplay + " QB_HEADLESS=0", "mygame", 2, "cannot open a display"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunScript(script, c.env, c.args);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
    }
    EXPECT_FALSE(fs::exists(here.Root() / "mygmae")) << "a mistyped folder is not created";
}

// The first run builds the player for minutes: it says so before the build starts, with about how
// long the build takes on the machine's cores (fewer cores, longer), and a later run, which finds
// the player built, says nothing of it. The script runs from a copy of the repository whose
// install and build stand-ins only say that they ran; the build leaves a player that does the same.
TEST(RunScriptTest, TheFirstRunSaysThatItBuildsAndAboutHowLongItTakes)
{
    const fs::path script = RepositoryRoot() / "scripts" / "run.sh";
    if (!fs::exists(script)) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    testsupport::GameFolder here;
    const fs::path copy = WriteStandInRepository(here, script);
    // The minutes the first run names with n cores (nproc counts OMP_NUM_THREADS); -1 when it
    // names none before the build.
    const auto firstRunMinutes = [&](int nCores) {
        fs::remove_all(here.Root() / "repo" / "build");
        const Outcome first = RunScript(copy, "QB_HEADLESS=1 OMP_NUM_THREADS=" + std::to_string(nCores), "mygame");
        EXPECT_EQ(first.code, 0) << first.output;
        const std::string says = "scripts/run.sh: first run: building the player, about ";
        const std::size_t at = first.output.find(says);
        const std::size_t built = first.output.find("built\n");
        if (at == std::string::npos || built == std::string::npos || at > built) {
            ADD_FAILURE() << first.output;
            return -1;
        }
        EXPECT_NE(first.output.find(" minutes with " + std::to_string(nCores) + " cores", at), std::string::npos)
            << first.output;
        EXPECT_NE(first.output.find("played\n", built), std::string::npos) << first.output;
        return std::atoi(first.output.c_str() + at + says.size());
    };
    const int nOneCore = firstRunMinutes(1);
    const int nEightCores = firstRunMinutes(8);
    EXPECT_GT(nEightCores, 0);
    EXPECT_GT(nOneCore, nEightCores);
    const Outcome later = RunScript(copy, "QB_HEADLESS=1", "mygame");
    EXPECT_EQ(later.code, 0);
    EXPECT_EQ(later.output, "installed\nbuilt\nplayed\n");
}

// A display that is not running is refused as the player refuses it, before anything is installed
// or built (which takes minutes on a fresh clone); one that is running (a socket where its server
// listens) goes on to them. The script runs from a copy of the repository whose install and build
// stand-ins only say that they ran.
TEST(RunScriptTest, ADisplayThatIsNotRunningIsRefusedBeforeAnythingIsInstalledOrBuilt)
{
    const fs::path script = RepositoryRoot() / "scripts" / "run.sh";
    if (!fs::exists(script)) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    testsupport::GameFolder here;
    const fs::path copy = WriteStandInRepository(here, script);
    // A Wayland compositor's socket in a runtime folder of the test's own.
    const fs::path runtime = here.Root() / "runtime";
    fs::create_directories(runtime);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = (runtime / "wayland-q").string();
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 1), 0);
    // An X display number that nothing serves, locally or on TCP.
    const std::string unused = "987";
    if (fs::exists("/tmp/.X11-unix/X" + unused)) {
        GTEST_SKIP() << "display :" << unused << " runs here";
    }
    // An X display over TCP on the IPv6 loopback, at a number whose port is free; its host is
    // written in brackets.
    const int ipv6 = ::socket(AF_INET6, SOCK_STREAM, 0);
    int ipv6Number = 300;
    for (; ipv6 >= 0 && ipv6Number < 400; ++ipv6Number) {
        sockaddr_in6 loopback{};
        loopback.sin6_family = AF_INET6;
        loopback.sin6_addr = in6addr_loopback;
        loopback.sin6_port = htons(static_cast<std::uint16_t>(6000 + ipv6Number));
        if (::bind(ipv6, reinterpret_cast<const sockaddr*>(&loopback), sizeof loopback) == 0) {
            break;
        }
    }
    if (ipv6 < 0 || ipv6Number == 400 || ::listen(ipv6, 8) != 0) {
        GTEST_SKIP() << "no free TCP port on the IPv6 loopback";
    }
    const std::string base = "-u QB_HEADLESS -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=" + runtime.string();
    const struct {
        const char* name;
        std::string env;
        bool bRefused;
    } cases[] = {
        {"local X display", base + " DISPLAY=:" + unused, true},
        // No display names: refused before the install and the build too.
        {"a name without a number", base + " DISPLAY=foo", true},
        {"a number without a colon", base + " DISPLAY=81", true},
        {"a number with more after it", base + " DISPLAY=:81x", true},
        {"a running X display on the IPv6 loopback", base + " 'DISPLAY=[::1]:" + std::to_string(ipv6Number) + "'",
         false},
        {"X display over TCP", base + " DISPLAY=127.0.0.1:" + unused + ".0", true},
        {"Wayland display", base + " WAYLAND_DISPLAY=wayland-none", true},
        {"both", base + " WAYLAND_DISPLAY=wayland-none DISPLAY=:" + unused, true},
        {"a running Wayland display", base + " WAYLAND_DISPLAY=wayland-q DISPLAY=:" + unused, false},
        {"headless", base + " DISPLAY=:" + unused + " QB_HEADLESS=1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(here.Root() / "repo" / "build");
        const Outcome outcome = RunScript(copy, c.env, "mygame");
        if (c.bRefused) {
            EXPECT_EQ(outcome.code, 2);
            EXPECT_NE(outcome.output.find("cannot open a display"), std::string::npos) << outcome.output;
            EXPECT_EQ(outcome.output.find("installed"), std::string::npos) << outcome.output;
            EXPECT_EQ(outcome.output.find("built"), std::string::npos) << outcome.output;
        } else {
            EXPECT_EQ(outcome.code, 0) << outcome.output;
            EXPECT_NE(outcome.output.find("installed\nbuilt\nplayed\n"), std::string::npos) << outcome.output;
        }
    }
    ::close(listening);
    ::close(ipv6);

    // DISPLAY is the user's text, never a command: a host with quotes in it that reaches a port
    // where something listens is refused like any other, and what the quotes hold is not run.
    const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof local;
    ASSERT_EQ(::bind(tcp, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::listen(tcp, 1), 0);
    ASSERT_EQ(::getsockname(tcp, reinterpret_cast<sockaddr*>(&local), &length), 0);
    const fs::path mark = here.Root() / "mark";
    const std::string quoted =
        "h/127.0.0.1/" + std::to_string(ntohs(local.sin_port)) + "';touch " + mark.string() + ";':" + unused;
    const Outcome outcome = RunScript(copy, base + " \"DISPLAY=" + quoted + "\"", "mygame");
    EXPECT_EQ(outcome.code, 2) << outcome.output;
    EXPECT_FALSE(fs::exists(mark)) << "a command in DISPLAY was run";
    ::close(tcp);
}

// How a script's standard error is broken, as a shell leaves it.
enum class BrokenError {
    kClosed,             // `2>&-`
    kPipeWithoutReader,  // `2>&1 | true`, once true has ended
};

// Runs the script with the arguments from the current folder, its standard error broken, with no
// display named and QB_HEADLESS unset, as a shell starts it (every signal's default action); its
// exit status as the shell reports it (128 + the signal for one that ended it).
int RunWithBrokenStandardError(const fs::path& script, const std::vector<std::string>& args, BrokenError how)
{
    std::vector<std::string> words{"bash", script.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        const bool bDropped = std::strncmp(*e, "DISPLAY=", 8) == 0 || std::strncmp(*e, "WAYLAND_DISPLAY=", 16) == 0 ||
                              std::strncmp(*e, "QB_HEADLESS=", 12) == 0;
        if (!bDropped) envp.push_back(*e);
    }
    envp.push_back(nullptr);
    int pipeEnds[2] = {-1, -1};
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) return -1;
    close(pipeEnds[0]);  // no reader from the first write on
    const pid_t pid = fork();
    if (pid == 0) {
        const int nothing = open("/dev/null", O_WRONLY);
        dup2(how == BrokenError::kClosed ? nothing : pipeEnds[1], 1);
        if (how == BrokenError::kClosed) {
            close(2);
        } else {
            dup2(pipeEnds[1], 2);
        }
        signal(SIGPIPE, SIG_DFL);
        execve("/bin/bash", argv.data(), envp.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The run command's own refusals end with 2 whether or not their line can be written: with
// standard error closed, or on a pipe whose reader has gone, the line is lost, not the code.
TEST(RunScriptTest, ARefusalEndsWithTwoWhenItsLineCannotBeWritten)
{
    const fs::path script = RepositoryRoot() / "scripts" / "run.sh";
    if (!fs::exists(script)) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    testsupport::GameFolder here;
    here.Write("notagame/notes.txt", "not a game");
    here.Write("mygame/data/System.dat", "");
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"unknown option", {"--frobnicate"}},
        {"too many arguments", {"mygame", "a", "b"}},
        {"missing game folder", {"mygmae"}},
        {"not a game", {"notagame"}},
        {"missing stage", {"mygame", "data/stg4/stage9.stg4"}},
        {"no display", {"mygame"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunWithBrokenStandardError(script, c.args, BrokenError::kClosed), 2) << "2>&-";
        EXPECT_EQ(RunWithBrokenStandardError(script, c.args, BrokenError::kPipeWithoutReader), 2) << "2>&1 | true";
    }
}

// The build the run command starts says nothing when there is nothing to build (no check of the
// source folders, no "no work to do"), and shows what it builds and why a build failed. A small
// project of one program stands in for the player's.
TEST(RunScriptTest, ABuildWithNothingToDoSaysNothing)
{
    const fs::path build = RepositoryRoot() / "scripts" / "build.sh";
    if (!fs::exists(build)) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    testsupport::GameFolder here;
    here.Write("repo/scripts/build.sh", "");
    fs::copy_file(build, here.Root() / "repo" / "scripts" / "build.sh", fs::copy_options::overwrite_existing);
    here.Write("repo/CMakeLists.txt", "cmake_minimum_required(VERSION 3.16)\n"
                                      "project(hello C)\n"
                                      "file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.c)\n"
                                      "add_executable(hello ${sources})\n");
    here.Write("repo/src/main.c", "int main(void) { return 0; }\n");
    const fs::path script = here.Root() / "repo" / "scripts" / "build.sh";
    const std::string env = "-u QB_WERROR";
    const Outcome first = RunScript(script, env, "release hello");
    EXPECT_EQ(first.code, 0) << first.output;
    EXPECT_NE(first.output.find("Linking C executable hello"), std::string::npos) << first.output;
    const Outcome again = RunScript(script, env, "release hello");
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.output, "");
    // A new source file, found by the check of the source folders, is built; its error shows.
    here.Write("repo/src/broken.c", "int broken( {\n");
    const Outcome broken = RunScript(script, env, "release hello");
    EXPECT_NE(broken.code, 0);
    EXPECT_NE(broken.output.find("broken.c"), std::string::npos) << broken.output;
}

// A copy of the run command in here's "repo", whose install does nothing and whose build puts the
// player built with these tests in place, beside the minimal game in here's "game"; its path.
fs::path RunCommandWithTheTestedPlayer(const testsupport::GameFolder& here)
{
    here.Write("repo/scripts/deps.sh", "");
    here.Write("repo/scripts/build.sh", "mkdir -p build/release/src/app\n"
                                        "ln -sfn '" +
                                            apptest::PlayerPath() + "' build/release/src/app/quillborn4-player\n");
    const fs::path copy = here.Root() / "repo" / "scripts" / "run.sh";
    fs::copy_file(RepositoryRoot() / "scripts" / "run.sh", copy);
    EXPECT_TRUE(testsupport::WriteGameFolder(here.Root() / "game", testsupport::MinimalGame()));
    return copy;
}

// The run command hands the player the files of a scripted run as the user named them, with the
// caller's directory put before a relative name, so that the player's own rules decide what a
// link there means: a link at QB_STATE or QB_SHOT in the game folder is replaced by the player's
// file, never written through, so another user's file it leads to keeps its content and the place
// a dangling one names is not created.
TEST(RunScriptTest, TheFilesOfAScriptedRunAreNamedAsGivenNotWhereTheirLinksLead)
{
    const fs::path script = RepositoryRoot() / "scripts" / "run.sh";
    if (!fs::exists(script) || apptest::PlayerPath().empty()) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    testsupport::GameFolder here;
    const fs::path copy = RunCommandWithTheTestedPlayer(here);
    const fs::path out = here.Root() / "game" / "out";
    const fs::path outside = here.Root() / "outside";
    fs::create_directories(out);
    fs::create_directories(outside);
    struct Case {
        const char* name;
        std::string state;
        std::string shot;
    };
    const Case cases[] = {
        {"relative", "game/out/state.json", "game/out/shot.png"},
        {"with . and .. and doubled slashes", "./game/data/../out/state.json", "game//out/./shot.png"},
        {"absolute", (out / "state.json").string(), (out / "shot.png").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(out / "state.json");
        fs::remove(out / "shot.png");
        fs::remove(outside / "created.png");
        here.Write("outside/victim.json", "theirs");
        fs::create_symlink(outside / "victim.json", out / "state.json");
        fs::create_symlink(outside / "created.png", out / "shot.png");
        const Outcome outcome =
            RunScript(copy, "QB_HEADLESS=1 QB_FRAMES=2 QB_STATE='" + c.state + "' QB_SHOT='" + c.shot + "'", "game");
        EXPECT_EQ(outcome.code, 0) << outcome.output;
        EXPECT_EQ(here.Read("outside/victim.json"), "theirs");
        EXPECT_FALSE(fs::exists(fs::symlink_status(outside / "created.png")));
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "state.json")));
        EXPECT_NE(here.Read("game/out/state.json").find("\"screen\""), std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out / "shot.png")));
    }
}

// A relative name reaches the player as it does when the player is started directly in the
// caller's directory: ".." after a link to a folder leads out of the folder the link leads to, as
// the kernel (and the shell's own ">") takes it, not back beside the link; ".." after a folder
// that is not there is not taken as leading anywhere.
TEST(RunScriptTest, AParentAfterALinkLeadsWhereTheKernelTakesIt)
{
    const fs::path script = RepositoryRoot() / "scripts" / "run.sh";
    if (!fs::exists(script) || apptest::PlayerPath().empty()) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    testsupport::GameFolder here;
    const fs::path copy = RunCommandWithTheTestedPlayer(here);
    fs::create_directories(here.Root() / "real" / "sub");
    fs::create_directory_symlink(here.Root() / "real" / "sub", here.Root() / "link");

    const Outcome outcome = RunScript(copy, "QB_HEADLESS=1 QB_FRAMES=2 QB_STATE=link/../state.json", "game");
    EXPECT_EQ(outcome.code, 0) << outcome.output;
    EXPECT_NE(here.Read("real/state.json").find("\"screen\""), std::string::npos);
    EXPECT_FALSE(here.Exists("state.json"));
    // The player started directly in the same directory's game folder puts it in the same place.
    fs::remove(here.Root() / "real" / "state.json");
    const apptest::RunResult direct =
        apptest::RunPlayer(here.Root() / "game", {}, {"QB_FRAMES=2", "QB_STATE=../link/../state.json"});
    EXPECT_EQ(direct.code, 0) << direct.output;
    EXPECT_NE(here.Read("real/state.json").find("\"screen\""), std::string::npos);

    const Outcome missing = RunScript(copy, "QB_HEADLESS=1 QB_FRAMES=2 QB_STATE=none/../state.json", "game");
    EXPECT_EQ(missing.code, 1) << missing.output;
    EXPECT_NE(missing.output.find("No such file or directory"), std::string::npos) << missing.output;
    EXPECT_FALSE(here.Exists("state.json"));
}

// Every path under root, relative to it (folders and files).
std::set<std::string> Tree(const fs::path& root)
{
    std::set<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        paths.insert(fs::relative(entry.path(), root).string());
    }
    return paths;
}

// A folder that is not a game and a stage file that is not there are refused with one line before
// the player is built or started, and the folder is left as it was. The display is taken away, so
// that a run that got past the check would stop at the display check, never at an install or a
// build. A stage file that is there, in the game folder under another case, passes the check.
TEST(RunScriptTest, AFolderThatIsNotAGameAndAMissingStageFileAreRefusedAndLeftAsTheyWere)
{
    const fs::path script = RepositoryRoot() / "scripts" / "run.sh";
    if (!fs::exists(script)) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    testsupport::GameFolder here;
    here.Write("notagame/notes.txt", "not a game");
    fs::create_directories(here.Root() / "notagame" / "data");
    here.Write("mygame/data/System.dat", "");
    here.Write("mygame/data/stg4/stage1.stg4_000", "");
    const std::set<std::string> before = Tree(here.Root());
    const std::string noDisplay = "-u DISPLAY -u WAYLAND_DISPLAY -u QB_HEADLESS";
    struct Case {
        const char* name;
        std::string args;
        std::string says;  // the whole output
    };
    const Case cases[] = {
        {"not a game", "notagame", "scripts/run.sh: not a game folder (no data/System.dat in it): notagame\n"},
        {"not a game, with a stage", "notagame data/stg4/stage1.stg4",
         "scripts/run.sh: not a game folder (no data/System.dat in it): notagame\n"},
        {"missing stage", "mygame data/stg4/stage9.stg4",
         "scripts/run.sh: no such stage file: data/stg4/stage9.stg4\n"},
        {"missing stage from here", "mygame mygame/data/stg4/none.stg4",
         "scripts/run.sh: no such stage file: mygame/data/stg4/none.stg4\n"},
        {"stage of another folder", "mygame " + (here.Root() / "gone.stg4").string(),
         "scripts/run.sh: no such stage file: " + (here.Root() / "gone.stg4").string() + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = RunScript(script, noDisplay, c.args);
        EXPECT_EQ(outcome.code, 2);
        EXPECT_EQ(outcome.output, c.says);
    }
    // Found in the game folder without regard to case: on to the display check.
    const Outcome found = RunScript(script, noDisplay, "mygame data/STG4/Stage1.stg4");
    EXPECT_EQ(found.code, 2);
    EXPECT_NE(found.output.find("cannot open a display"), std::string::npos) << found.output;
    std::set<std::string> after = Tree(here.Root());
    after.erase("run-output.txt");
    EXPECT_EQ(after, before);
}

// A copy of the repository's run, test and build scripts in here/repo whose tools only report:
// cmake writes each configure line to here/cmake-calls.txt and builds nothing, ctest does what
// FAKE_CTEST says ("ran": one of two tests failed; anything else: fails without running any; it
// knows no labels), and
// the installs and the fuzzing do nothing. The tools are found through here/bin (put first on PATH
// by kFakeTools).
const char* const kFakeTools = "PATH=\"$PWD/bin:$PATH\"";

bool WriteFakeRepository(const testsupport::GameFolder& here)
{
    const fs::path scripts = RepositoryRoot() / "scripts";
    for (const char* script : {"run.sh", "test.sh", "build.sh"}) {
        if (!fs::exists(scripts / script)) {
            return false;
        }
        here.Write(std::string("repo/scripts/") + script, "");
        fs::copy_file(scripts / script, here.Root() / "repo" / "scripts" / script,
                      fs::copy_options::overwrite_existing);
    }
    here.Write("repo/scripts/deps.sh", "");
    here.Write("repo/scripts/fuzz.sh", "");
    here.Write("bin/cmake", "#!/bin/sh\n"
                            "[ \"$1\" = --build ] || echo \"$*\" >> \"$(dirname \"$0\")/../cmake-calls.txt\"\n");
    here.Write("bin/ctest", "#!/bin/sh\n"
                            "case \" $* \" in *' --print-labels '*) exit 0 ;; esac\n"
                            "if [ \"$FAKE_CTEST\" = ran ]; then\n"
                            "  mkdir -p build/asan/Testing/Temporary\n"
                            "  echo 2:fresh_test > build/asan/Testing/Temporary/LastTestsFailed.log\n"
                            "  echo '50% tests passed, 1 tests failed out of 2'\n"
                            "  exit 8\n"
                            "fi\n"
                            "echo 'ctest: cannot run'\n"
                            "exit 1\n");
    for (const char* tool : {"bin/cmake", "bin/ctest"}) {
        fs::permissions(here.Root() / tool, fs::perms::owner_exec, fs::perm_options::add);
    }
    return true;
}

// The configure lines of one build folder that cmake was given, in order.
std::vector<std::string> ConfigureLines(const testsupport::GameFolder& here, const std::string& folder)
{
    std::istringstream calls(here.Read("cmake-calls.txt"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(calls, line);) {
        if (line.find(" -B " + folder + " ") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The run command and the test command build the shipped build in one folder, build/release: they
// configure it alike (warnings as errors in both), so that the second command does not rebuild all
// of what the first built. A user's environment names no warning setting of its own.
TEST(RunScriptTest, TheRunAndTestCommandsConfigureTheShippedBuildAlike)
{
    testsupport::GameFolder here;
    if (!WriteFakeRepository(here)) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    here.Write("mygame/data/System.dat", "");
    const std::string env = std::string("-u QB_WERROR QB_HEADLESS=1 ") + kFakeTools;
    RunScript(here.Root() / "repo" / "scripts" / "run.sh", env, "mygame");
    const std::vector<std::string> byRun = ConfigureLines(here, "build/release");
    fs::remove(here.Root() / "cmake-calls.txt");
    RunScript(here.Root() / "repo" / "scripts" / "test.sh", env + " FAKE_CTEST=ran", "");
    const std::vector<std::string> byTest = ConfigureLines(here, "build/release");
    ASSERT_EQ(byRun.size(), 1u) << here.Read("cmake-calls.txt");
    ASSERT_EQ(byTest.size(), 1u) << here.Read("cmake-calls.txt");
    EXPECT_EQ(byRun.front(), byTest.front());
    EXPECT_NE(byTest.front().find("-DQB_WERROR=ON"), std::string::npos) << byTest.front();
}

// The test command's closing line names the tests that failed in this run only: a ctest that fails
// without running any (a bad argument, a build folder without tests) names none of an earlier
// run's failures, whose list ctest leaves behind.
TEST(RunScriptTest, TheTestCommandNamesOnlyThisRunsFailures)
{
    testsupport::GameFolder here;
    if (!WriteFakeRepository(here)) {
        GTEST_SKIP() << "not run from a build folder of the repository";
    }
    struct Case {
        const char* ctest;
        const char* says;
    };
    const Case cases[] = {
        {"ran", "test.sh: FAILED - 2 test programs: 1 passed, 1 failed (failed: fresh_test)\n"},
        {"broken", "test.sh: FAILED - ctest failed without running the test programs (failed: ctest)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ctest);
        here.Write("repo/build/asan/Testing/Temporary/LastTestsFailed.log", "7:stale_test\n");
        const Outcome outcome = RunScript(here.Root() / "repo" / "scripts" / "test.sh",
                                          std::string("FAKE_CTEST=") + c.ctest + " " + kFakeTools, "-L core");
        EXPECT_EQ(outcome.code, 1);
        EXPECT_NE(outcome.output.find(c.says), std::string::npos) << outcome.output;
        EXPECT_EQ(outcome.output.find("stale_test"), std::string::npos) << outcome.output;
    }
}

}  // namespace
