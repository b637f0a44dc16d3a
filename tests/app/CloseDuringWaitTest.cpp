// The program closed at any frame of a stage whose characters start and end the game's waits
// ends in order, on the sanitizer build without a report: a wait that the rest of a frame starts
// after the close has begun ends at once and is stopped before the screens are freed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "PlayerProcess.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using testsupport::CharaDefSpec;
using testsupport::CommandSpec;
using testsupport::FlowSpec;

constexpr int kTriggerAlways = 0;
constexpr int kGameWait = 18;
constexpr int kMessage = 19;

CommandSpec GameWait(int nTenths)
{
    CommandSpec command;
    command.kind = kGameWait;
    command.params = {nTenths};
    return command;
}

// A message at the screen's centre that stops the play for its time.
CommandSpec TimedMessage(int nTenths)
{
    CommandSpec command;
    command.kind = kMessage;
    command.text = "W";
    command.params = std::vector<std::int32_t>(17, 0);
    command.params[6] = 2;  // shown for a time
    command.params[7] = nTenths;
    command.params[8] = 1;  // the play waits for it
    return command;
}

// A flying computer character at tile (column, 5) whose flow runs the commands over and over.
CharaDefSpec Waiter(int nColumn, std::vector<CommandSpec> commands)
{
    CharaDefSpec chara;
    chara.controller = 1;
    chara.flying = 1;
    chara.x = static_cast<std::uint16_t>(nColumn);
    chara.y = 5;
    FlowSpec flow;
    flow.trigger = kTriggerAlways;
    flow.commands = std::move(commands);
    chara.flows.push_back(std::move(flow));
    return chara;
}

// The minimal game, played directly, without banners: in every frame one character waits no
// frames (a wait the game thread takes itself), and then the other shows a message that stops the
// play for a tenth (six frames on the wait thread).
testsupport::GameSpec WaitingGame()
{
    testsupport::GameSpec game = testsupport::MinimalGame();
    testsupport::StageSpec& stage = game.stages.front().stage;
    stage.header["m_bReadyBanner"] = 0;
    stage.header["m_bStartBanner"] = 0;
    stage.placedCharas.push_back(Waiter(8, {GameWait(0)}));
    stage.placedCharas.push_back(Waiter(12, {TimedMessage(1)}));
    return game;
}

class CloseDuringWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
    }
};

// Closes at each frame from just before the play into its second frame (QB_FRAMES counts every
// frame the game thread or a wait takes). A frame of play here takes nine: its own, the
// wait of no frames that the game thread takes itself, then the seven of the message's wait on
// the wait thread. Two runs at a time.
TEST_F(CloseDuringWaitTest, ClosingAtAnyFrameEndsInOrder)
{
    constexpr int kFirst = 11;  // the play's first frame is the twelfth
    constexpr int kLast = 21;
    testsupport::GameFolder folder;
    const testsupport::GameSpec game = WaitingGame();
    std::vector<fs::path> roots;
    for (int n = kFirst; n <= kLast; ++n) {
        roots.push_back(folder.Host("close-at-" + std::to_string(n)));
        ASSERT_TRUE(testsupport::WriteGameFolder(roots.back(), game));
    }
    for (std::size_t i = 0; i < roots.size(); i += 2) {
        std::vector<std::unique_ptr<PlayerProcess>> runs;
        for (std::size_t k = i; k < std::min(i + 2, roots.size()); ++k) {
            const int frames = kFirst + static_cast<int>(k);
            runs.push_back(std::make_unique<PlayerProcess>(
                roots[k], std::vector<std::string>{"data\\stg4\\test.stg4"},
                std::vector<std::string>{"QB_FRAMES=" + std::to_string(frames), "QB_STATE=state.json",
                                         "XDG_RUNTIME_DIR=" + roots[k].string()}));
        }
        for (std::size_t k = 0; k < runs.size(); ++k) {
            SCOPED_TRACE("closed at frame " + std::to_string(kFirst + static_cast<int>(i + k)));
            EXPECT_EQ(runs[k]->Wait(), 0) << runs[k]->Output();
            EXPECT_EQ(runs[k]->Output().find("Sanitizer"), std::string::npos) << runs[k]->Output();
        }
    }
    // The last close came in the second frame of play: the first was closed at each of its frames.
    const std::string state = folder.Read("close-at-" + std::to_string(kLast) + "\\state.json");
    std::smatch frame;
    ASSERT_TRUE(std::regex_search(state, frame, std::regex("\"frame\": ([0-9]+)"))) << state;
    EXPECT_EQ(std::stoi(frame[1]), 2);
}

}  // namespace
}  // namespace apptest
