// The program run as scripts run it: a child process in a game folder, headless, with its
// standard output and error kept, and its exit code.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace apptest {

// The program built with these tests; "" when the build did not say.
std::string PlayerPath();

// Where the program's standard error goes.
enum class StandardError {
    kKept,        // with standard output, into Output()
    kClosedPipe,  // into a pipe whose reader has gone, as in `player 2>&1 | true` once true ended
};

class PlayerProcess {
public:
    // Starts the program in folder with the arguments, headless unless env names QB_HEADLESS;
    // env adds or replaces "NAME=value" entries and removes "NAME" ones (QB_FRAMES, QB_INPUT and
    // QB_STATE are removed from the inherited environment first). The program starts with every
    // signal's default action, as a shell starts it. closedStream (0, 1 or 2) names a standard
    // stream the program starts without, as `2>&-` starts it (-1: none); what it would have
    // written is not in Output(). program is the executable to start (PlayerPath() when empty).
    // standardOutput is a descriptor the program gets as its standard output (a pipe, a socket, a
    // file the test reads), so that Output() holds its standard error alone; -1: Output()'s file.
    PlayerProcess(const std::filesystem::path& folder, const std::vector<std::string>& args,
                  const std::vector<std::string>& env, StandardError errors = StandardError::kKept,
                  int closedStream = -1, const std::string& program = "", int standardOutput = -1);
    // Waits for the end (killing the child only when it is still running after boundSeconds, so
    // that a test that failed cannot hang the test program).
    ~PlayerProcess();
    PlayerProcess(const PlayerProcess&) = delete;
    PlayerProcess& operator=(const PlayerProcess&) = delete;

    // The exit code; -1 when it had to be killed or died of a signal.
    int Wait(int boundSeconds = 120);
    // Whether the program has ended (then Wait returns its code at once); does not wait.
    bool Ended();
    // Standard output and error together (valid after Wait); standard output alone with
    // StandardError::kClosedPipe.
    std::string Output() const;
    // The program's process id (-1 when it could not be started).
    pid_t Pid() const { return m_pid; }
    // The signal that ended the program (valid after Wait; 0 when it exited by itself).
    int EndingSignal() const { return m_signal; }

private:
    pid_t m_pid = -1;
    int m_code = -1;
    int m_signal = 0;
    bool m_waited = false;
    std::filesystem::path m_output;
};

// Runs the program to its end.
struct RunResult {
    int code = -1;
    std::string output;
};
RunResult RunPlayer(const std::filesystem::path& folder, const std::vector<std::string>& args,
                    const std::vector<std::string>& env);

}  // namespace apptest
