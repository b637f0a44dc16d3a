// Opening an OGG music file with the player library (on the main thread, while the game thread
// waits for the answer), against the junk after its last page and against its own length:
// - ten seconds of music followed by 0, 1, 4, 16 or 64 MiB of zeros or of random bytes; goal: the
//   same time for every tail (the junk is never read past a bound);
// - one and five minutes of music with nothing after them (211 KB and 1.0 MB): what a sound file
//   costs, which grows with its length (its pages are read through once).
// Wall time per open, the file in the page cache. Figures come from the shipped build (bash
// scripts/build.sh release: -O3 with debug information, no sanitizers). On the shared 8-core
// machine at a load of about 23, medians of three: a tail of 0, 1, 4, 16 and 64 MiB of zeros
// 0.22, 0.71, 0.77, 0.87, 0.84 ms; of random bytes 0.32, 1.06, 0.98, 0.90, 0.92 ms (the decoder's
// own search for the last page took 0.28, 6.7, 91 and 1838 ms for 0 to 16 MiB of zeros, 0.32,
// 8.7, 140 and 2386 ms of random bytes); one and five minutes 0.40 and 0.59 ms (0.35 and 0.36).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "TonesOgg.h"
#include "platform/host/AudioOutput.h"
#include "platform/vox/VoxPlayer.h"
#include "platform/win/DynamicLibrary.h"
#include "platform/win/Files.h"

namespace {

constexpr int kRate = 44100;

std::filesystem::path WorkFolder()
{
    static const std::filesystem::path folder = [] {
        auto f = std::filesystem::temp_directory_path() / "qb_bench_music_open";
        std::filesystem::create_directories(f);
        return f;
    }();
    return folder;
}

// `seconds` of music as OGG.
std::filesystem::path MusicOf(int seconds)
{
    return TonesOgg(WorkFolder() / ("music" + std::to_string(seconds) + ".ogg"), seconds, kRate);
}

// The music of `seconds` followed by `tailMiB` MiB of zeros (or of random bytes).
std::filesystem::path MusicWithTail(int seconds, int tailMiB, bool bRandom)
{
    const std::filesystem::path path =
        WorkFolder() / ("tail" + std::to_string(tailMiB) + (bRandom ? "random" : "zeros") + ".ogg");
    std::filesystem::copy_file(MusicOf(seconds), path, std::filesystem::copy_options::overwrite_existing);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    std::vector<char> block(1 << 20, 0);
    std::mt19937 random(1);
    for (int i = 0; i < tailMiB; ++i) {
        if (bRandom) {
            for (char& b : block) b = static_cast<char>(random());
        }
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
    return path;
}

// Opens the file with a player of the library, again and again.
void OpenRepeatedly(benchmark::State& state, const std::filesystem::path& file)
{
    setenv("QB_HEADLESS", "1", 1);
    OpenAudioOutput();
    HMODULE library = LoadLibraryA("Vox.dll");
    auto create = library ? reinterpret_cast<CREATEVOX>(GetProcAddress(library, "CreateVox")) : nullptr;
    VoxPlayer* player = create != nullptr ? create() : nullptr;
    const std::string path = GamePath(file.string());
    // The file opens as the library opens it (which also keeps the program's file functions,
    // which the library reaches in the program that loads it, in this benchmark program).
    FILE* probe = FOpen(path.c_str(), "rb");
    const bool bFileOpens = probe != nullptr;
    if (bFileOpens) std::fclose(probe);
    if (!bFileOpens || player == nullptr || !player->Open(path.c_str())) {
        state.SkipWithError("the OGG library or oggenc (vorbis-tools) is missing, or the file did not open");
    } else {
        for (auto _ : state) {
            player->Reset();
            benchmark::DoNotOptimize(player->Open(path.c_str()));
        }
    }
    if (player != nullptr) player->Destroy();
    if (library != nullptr) FreeLibrary(library);
}

// Arguments: MiB of junk after ten seconds of music, 0 zeros or 1 random bytes.
void BM_OpenOggWithJunkTail(benchmark::State& state)
{
    OpenRepeatedly(state, MusicWithTail(10, static_cast<int>(state.range(0)), state.range(1) != 0));
}
BENCHMARK(BM_OpenOggWithJunkTail)
    ->ArgsProduct({{0, 1, 4, 16, 64}, {0, 1}})
    ->ArgNames({"tail_MiB", "random"})
    ->Unit(benchmark::kMillisecond);

// Argument: seconds of music, nothing after it.
void BM_OpenOggOfLength(benchmark::State& state)
{
    OpenRepeatedly(state, MusicOf(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenOggOfLength)->Arg(60)->Arg(300)->ArgName("seconds")->Unit(benchmark::kMillisecond);

}  // namespace
