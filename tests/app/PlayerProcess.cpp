/*
 * Starts the player as a child process and follows it to its end. The constructor builds argv, the
 * environment and the output file's name before the fork, so the child only redirects its streams,
 * restores default signal actions and executes. Ended checks without blocking and records the exit
 * code and signal once. Wait calls Ended until a time bound passes, then kills the child. The
 * destructor waits and deletes the file that Output reads.
 */
#include "PlayerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

namespace apptest {
namespace {

// Tells whether an inherited entry is dropped. The four QB_ names always are, and so is any name
// that env gives, with or without a value. For example, env {"DISPLAY"} turns "DISPLAY" into
// "DISPLAY=", which matches the inherited "DISPLAY=:0".
bool Replaced(const std::string& entry, const std::vector<std::string>& env)
{
    const std::string name = entry.substr(0, entry.find('=') + 1);
    if (name == "QB_FRAMES=" || name == "QB_INPUT=" || name == "QB_STATE=" || name == "QB_HEADLESS=") {
        return true;
    }
    for (const std::string& e : env) {
        const std::string other = e.find('=') == std::string::npos ? e + "=" : e.substr(0, e.find('=') + 1);
        if (other == name) {
            return true;
        }
    }
    return false;
}

// Together with the pid, this counter makes each child's output file name unique within this
// program.
std::atomic<int> g_nRun{0};

// The copies this test program starts, and the single-instance locks it takes itself, use a
// runtime folder of the program's own, as another user's copies would: copies started by other
// test programs at the same time, and a copy the user is playing, never meet them.
class OwnRuntimeFolder {
public:
    OwnRuntimeFolder()
    {
        char name[] = "/tmp/qb-runtime-XXXXXX";
        if (mkdtemp(name) != nullptr) {
            m_folder = name;
            setenv("XDG_RUNTIME_DIR", name, 1);
        }
    }
    ~OwnRuntimeFolder()
    {
        std::error_code error;
        if (!m_folder.empty()) {
            std::filesystem::remove_all(m_folder, error);
        }
    }
    OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
    OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;

private:
    std::string m_folder;
};
// Built during static initialisation, before any test runs, so every child inherits the changed
// XDG_RUNTIME_DIR through environ.
const OwnRuntimeFolder g_runtimeFolder;

}  // namespace

std::string PlayerPath()
{
#ifdef QB_PLAYER_PATH
    return QB_PLAYER_PATH;
#else
    return "";
#endif
}

PlayerProcess::PlayerProcess(const std::filesystem::path& folder, const std::vector<std::string>& args,
                             const std::vector<std::string>& env, StandardError errors, int closedStream,
                             const std::string& program, int standardOutput)
{
    m_output = std::filesystem::temp_directory_path() /
               ("qb-player-" + std::to_string(getpid()) + "-" + std::to_string(g_nRun++) + ".txt");
    // Everything the child needs is built before the fork.
    const std::string player = program.empty() ? PlayerPath() : program;
    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        if (!Replaced(*e, env)) {
            envText.emplace_back(*e);
        }
    }
    bool bHeadlessGiven = false;
    for (const std::string& e : env) {
        // A prefix test, so "QB_HEADLESS=0" counts as given and stops the default "QB_HEADLESS=1"
        // from being added.
        bHeadlessGiven = bHeadlessGiven || e.rfind("QB_HEADLESS", 0) == 0;
        // An entry without '=' only removes the inherited variable; it adds nothing.
        if (e.find('=') != std::string::npos) {
            envText.push_back(e);
        }
    }
    if (!bHeadlessGiven) {
        envText.emplace_back("QB_HEADLESS=1");
    }
    std::vector<char*> argv{const_cast<char*>(player.c_str())};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& e : envText) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    const std::string dir = folder.string();
    const std::string out = m_output.string();
    // A pipe whose read end is closed before the program starts: it has no reader from the first
    // write on.
    int pipeEnds[2] = {-1, -1};
    if (errors == StandardError::kClosedPipe) {
        // If the pipe fails, m_pid stays -1: Ended then reports true and Wait returns -1 without
        // killing anything.
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            return;
        }
        close(pipeEnds[0]);
    }
    m_pid = fork();
    if (m_pid == 0) {
        const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || chdir(dir.c_str()) != 0) {
            // Exit code 126 means the output file or the folder failed; 127 means execve failed.
            _exit(126);
        }
        // Both dup2 calls come before close(fd). When standardOutput is given, fd still receives
        // standard error.
        dup2(standardOutput >= 0 ? standardOutput : fd, 1);
        dup2(errors == StandardError::kClosedPipe ? pipeEnds[1] : fd, 2);
        close(fd);
        // This close runs after the dup2 calls, so closing 1 or 2 undoes that redirection and the
        // child starts without the stream.
        if (closedStream >= 0) {
            close(closedStream);
        }
        // Restored because the test program may ignore or catch these signals, and the child would
        // inherit ignored actions across exec.
        for (const int nSignal : {SIGPIPE, SIGINT, SIGTERM, SIGHUP}) {
            signal(nSignal, SIG_DFL);
        }
        execve(player.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    if (errors == StandardError::kClosedPipe) {
        close(pipeEnds[1]);
    }
}

PlayerProcess::~PlayerProcess()
{
    Wait();
    std::error_code error;
    std::filesystem::remove(m_output, error);
}

bool PlayerProcess::Ended()
{
    if (m_waited || m_pid <= 0) {
        return true;
    }
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) != m_pid) {
        return false;
    }
    m_waited = true;
    // When a signal ended the child, the code is -1 and m_signal names the signal.
    m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return true;
}

int PlayerProcess::Wait(int boundSeconds)
{
    // Polls every 10 ms: a bound of 120 gives 12000 polls. Wait(0) makes no polls here and goes
    // straight to the final check and kill.
    for (int polls = 0; polls < boundSeconds * 100; ++polls) {
        if (Ended()) {
            return m_code;
        }
        usleep(10000);
    }
    // This last check catches an end during the final sleep. It also returns when m_pid is -1, so
    // kill never receives -1.
    if (Ended()) {
        return m_code;
    }
    int status = 0;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, &status, 0);
    m_waited = true;
    m_code = -1;
    return m_code;
}

std::string PlayerProcess::Output() const
{
    std::ifstream in(m_output, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

RunResult RunPlayer(const std::filesystem::path& folder, const std::vector<std::string>& args,
                    const std::vector<std::string>& env)
{
    PlayerProcess process(folder, args, env);
    RunResult result;
    result.code = process.Wait();
    result.output = process.Output();
    return result;
}

}  // namespace apptest
