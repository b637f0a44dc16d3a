// fuzz-links: qb_testsupport
// Fuzz target: any bytes given as a stage file of the sample game are refused by the stage loader,
// or loaded, set up and played for a few hundred frames headless (walking right and jumping)
// without a read or write outside any buffer or undefined arithmetic (the sanitizers watch), and
// without a bad index reaching a checked access: play never asks the program to close for data
// that the loader let through.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "StagePlay.h"

namespace {

constexpr int kPlayFrames = 300;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Walk right all the time, jump every 16th frame; from the first frame for every input.
    static const std::vector<testsupport::PadFrame> script = [] {
        std::vector<testsupport::PadFrame> frames;
        for (int i = 0; i < 4 * kPlayFrames; ++i) {
            frames.push_back(testsupport::PadFrame{2, static_cast<SHORT>(i % 16 < 8 ? 1 : 0)});
        }
        return frames;
    }();
    fuzzplay::Harness().SetScript(script);
    fuzzplay::PlayStageFile(data, size, kPlayFrames);
    return 0;
}
