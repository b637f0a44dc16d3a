// Start-up of the player: the built program run on the sample game, headless and unpaced, from
// the start of its process until it has drawn the title's first frame (QB_HEADLESS=1
// QB_UNPACED=1 QB_FRAMES=1, which closes the program in order after that frame). Goal: under
// 0.3 s. The time is the whole process, so the orderly close after the frame is in it too: the
// figure is an upper bound of the time to the first frame.
// The program itself is run, not its start-up code in this process: what a start pays once per
// process (the fonts' catalogue, the libraries' own start-up, the SoundFont when MIDI can be
// heard) would be paid by the first iteration only.
// Counters: "goal_share" (the run's wall time over 0.3 s; goal under 1).
// Figures come from the shipped build: bash scripts/build.sh release bench_startup (-O3 with
// debug information, no sanitizers; it builds the player too), then
// build/release/bench/bench_startup.
// Measured on a shared 8-core machine, medians of 3 x 10 runs, before and after in turn:
//                                                                 load ~16       load ~8
//   before (the SoundFont loaded as the title's music started,
//           even headless):                                       247, 232 ms    154 ms
//   after (no SoundFont without an audio device to hear it):      122, 139 ms    99 ms
//   later (11 December 2026, load ~1-5; the lock now in the user's runtime folder): 167 ms
//   on the merged main (12 December 2026, load ~1):                60.7 ms
// What is left is mostly the process's own start (the kernel's page faults and the dynamic
// linker, about 60 %) and the fonts (FreeType and fontconfig, about 15 %).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "SampleGame.h"

extern char** environ;

namespace {

constexpr double kGoalSeconds = 0.3;

// The sample game in a temporary folder, removed at the end.
class SampleGameFolder {
public:
    SampleGameFolder()
        : m_root(std::filesystem::temp_directory_path() / ("qb_startup_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(m_root);
        m_written = testsupport::WriteGameFolder(m_root, testsupport::SampleGame());
    }
    ~SampleGameFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    SampleGameFolder(const SampleGameFolder&) = delete;
    SampleGameFolder& operator=(const SampleGameFolder&) = delete;

    const std::filesystem::path& Root() const { return m_root; }
    bool Written() const { return m_written; }

private:
    std::filesystem::path m_root;
    bool m_written = false;
};

// The environment of this process with the headless one-frame run's variables set, and the game
// folder as the runtime folder, so that the runs never meet a copy the user is playing.
std::vector<std::string> RunEnvironment(const std::filesystem::path& folder)
{
    const std::vector<std::string> ours = {"QB_HEADLESS=1", "QB_UNPACED=1", "QB_FRAMES=1",
                                           "XDG_RUNTIME_DIR=" + folder.string()};
    std::vector<std::string> env;
    for (char** p = environ; *p != nullptr; ++p) {
        const std::string entry = *p;
        if (entry.rfind("QB_", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0) env.push_back(entry);
    }
    env.insert(env.end(), ours.begin(), ours.end());
    return env;
}

// Runs the player in the folder and waits for it; its exit code, or -1 when it did not run or
// end normally. Its output goes nowhere.
int RunPlayer(const std::filesystem::path& folder, const std::vector<std::string>& env)
{
    std::vector<char*> envp;
    for (const std::string& entry : env) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    const char* const player = QB_PLAYER_PATH;
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDOUT_FILENO);
            dup2(quiet, STDERR_FILENO);
        }
        char* const argv[] = {const_cast<char*>(player), nullptr};
        if (chdir(folder.c_str()) == 0) execve(player, argv, envp.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_StartupToTitleFrame(benchmark::State& state)
{
    const SampleGameFolder game;
    if (!game.Written()) {
        state.SkipWithError("the sample game could not be written");
        return;
    }
    const std::vector<std::string> env = RunEnvironment(game.Root());
    // The first start makes the user folders and files; later starts are the usual case.
    if (RunPlayer(game.Root(), env) != 0) {
        state.SkipWithError("the player did not run to its first frame and close");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (RunPlayer(game.Root(), env) != 0) {
            state.SkipWithError("the player failed");
            break;
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (state.iterations() > 0)
        state.counters["goal_share"] = elapsed.count() / static_cast<double>(state.iterations()) / kGoalSeconds;
}
BENCHMARK(BM_StartupToTitleFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10)->Repetitions(3);

}  // namespace
