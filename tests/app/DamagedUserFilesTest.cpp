// The program with damaged files of its user and of its game, and a game folder holding things
// that are not files: a damaged settings file is logged, set aside and replaced by the defaults,
// and the title comes; a FIFO in place of a data file is refused at once instead of blocking the
// start; a sound file that cannot be read is logged; a damaged palette bitmap ends the start with
// its line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayerProcess.h"
#include "SampleGame.h"
#include "core/TextHelpers.h"
#include "platform/win/CodePage.h"
#include "support/ByteWriter.h"
#include "support/FolderOpenWatch.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using testsupport::ByteWriter;

std::string Text(const ByteWriter& bytes)
{
    return std::string(bytes.Data().begin(), bytes.Data().end());
}

class DamagedUserFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
        ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), testsupport::MinimalGame()));
    }

    bool Logged(const std::string& line) const
    {
        const std::string log = folder.Read("Report_Game.txt");
        return log.find(line + "\r\n") != std::string::npos;
    }

    testsupport::GameFolder folder;
};

TEST_F(DamagedUserFilesTest, ADamagedSettingsFileIsSetAsideAndTheTitleComes)
{
    // Option.dat: 4 ints and the ranking name. (Window.dat is read only where the window is on a
    // screen: a headless run leaves it as it is.)
    const ByteWriter option = ByteWriter().I32(720).I32(4).I32(0).I32(1).I32(7).I32(0).I32(1).I32(4).Bytes("abc").U8(0);
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
    };
    const Case cases[] = {
        {"Option.dat with a member too many", "user_data\\Option.dat",
         Text(ByteWriter().I32(720).I32(5).I32(0).I32(1).I32(7).I32(0).I32(9).I32(1).I32(4).Bytes("abc").U8(0))},
        {"Option.dat with a string too many", "user_data\\Option.dat",
         Text(ByteWriter().I32(720).I32(4).I32(0).I32(1).I32(7).I32(0).I32(2).I32(1).I32(1))},
        {"Option.dat cut short", "user_data\\Option.dat", Text(option).substr(0, 22)},
        {"Option.dat empty", "user_data\\Option.dat", ""},
        {"Option.dat with a huge name length", "user_data\\Option.dat",
         Text(ByteWriter().I32(720).I32(4).I32(0).I32(1).I32(7).I32(0).I32(1).I32(0x7fffffff))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("Report_Game.txt", "");
        folder.Write(c.file, c.bytes);
        const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=20", "QB_STATE=state.json"});
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(folder.Read("state.json").find("\"screen\": \"title\""), std::string::npos) << run.output;
        EXPECT_TRUE(Logged(std::string("User file damaged : ") + c.file)) << folder.Read("Report_Game.txt");
        EXPECT_EQ(folder.Read(std::string(c.file) + ".damaged"), c.bytes);
    }
    // The next start finds no damaged file: it starts without a word.
    folder.Write("Report_Game.txt", "");
    EXPECT_EQ(RunPlayer(folder.Root(), {}, {"QB_FRAMES=5"}).code, 0);
    EXPECT_EQ(folder.Read("Report_Game.txt").find("User file damaged"), std::string::npos);
}

TEST_F(DamagedUserFilesTest, AFifoInPlaceOfTheSettingsIsRefusedWithoutBlocking)
{
    const fs::path settings = folder.Root() / "data" / "System.dat";
    fs::remove(settings);
    ASSERT_EQ(::mkfifo(settings.c_str(), 0644), 0);
    PlayerProcess player(folder.Root(), {}, {"QB_FRAMES=5"});
    const int code = player.Wait(60);
    EXPECT_NE(code, -1) << "the start blocked on the FIFO";
    EXPECT_NE(code, 0);
    EXPECT_NE(player.Output().find(Cp932ToUtf8(Sjis("data\\System.dat の読み込みに失敗…"))), std::string::npos)
        << player.Output();
}

TEST_F(DamagedUserFilesTest, DamagedGameFilesAreLogged)
{
    // A sound effect of the sample game cut inside its header: logged, and the game runs
    // without it.
    testsupport::GameFolder sample;
    ASSERT_TRUE(testsupport::WriteGameFolder(sample.Root(), testsupport::SampleGame()));
    const std::string wave = sample.Read("wave\\cursor.wav");
    ASSERT_FALSE(wave.empty());
    sample.Write("wave\\cursor.wav", wave.substr(0, 30));
    const RunResult sound = RunPlayer(sample.Root(), {}, {"QB_FRAMES=5"});
    EXPECT_EQ(sound.code, 0) << sound.output;
    EXPECT_NE(sample.Read("Report_Game.txt").find("Sound file cannot be read : wave\\cursor.wav\r\n"),
              std::string::npos)
        << sample.Read("Report_Game.txt");

    // The palette bitmap cut short: the start fails with its line, which names the file, and the
    // failure exit code; no box tells it.
    folder.Write("Report_Game.txt", "");
    const std::string palette = folder.Read("bmp\\plt\\Palette.bmp");
    ASSERT_FALSE(palette.empty());
    folder.Write("bmp\\plt\\Palette.bmp", palette.substr(0, 100));
    const RunResult start = RunPlayer(folder.Root(), {}, {"QB_FRAMES=5"});
    EXPECT_EQ(start.code, 1) << start.output;
    EXPECT_TRUE(Logged(Sjis("DDLoadPaletteFromFile失敗 : bmp\\plt\\Palette.bmp"))) << folder.Read("Report_Game.txt");
    EXPECT_EQ(start.output.find(Cp932ToUtf8(Sjis("エラー"))), std::string::npos) << start.output;
}

// A user folder that is a link to a folder outside the game (another program's settings, another
// user's home) is neither read nor written: nothing is made, set aside or replaced there, its files
// are not taken for the user's, and the game plays on after one box and one line that name it.
TEST_F(DamagedUserFilesTest, ALinkedUserFolderIsNeitherReadNorWritten)
{
    const testsupport::GameFolder outside;
    const std::string theirs = "not ours";
    for (const char* linked :
         {"user_data", "user_data\\story", "user_data\\challenge", "user_data\\free", "user_data\\rpl4"}) {
        SCOPED_TRACE(linked);
        folder.Remove("user_data");
        folder.Write("Report_Game.txt", "");
        fs::remove_all(outside.Root() / "theirs");
        outside.Write("theirs\\Option.dat", theirs);
        outside.Write("theirs\\Window.dat", theirs);
        const fs::path link = folder.Host(linked);
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(outside.Root() / "theirs", link);

        const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=20", "QB_STATE=state.json"});
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(folder.Read("state.json").find("\"screen\": \"title\""), std::string::npos) << run.output;
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(outside.Root() / "theirs")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Option.dat", "Window.dat"}));
        EXPECT_EQ(outside.Read("theirs\\Option.dat"), theirs);
        EXPECT_EQ(outside.Read("theirs\\Window.dat"), theirs);
        EXPECT_TRUE(Logged(std::string("User folder is a symbolic link, not used : ") + linked))
            << folder.Read("Report_Game.txt");
        EXPECT_EQ(folder.Read("Report_Game.txt").find("User file damaged"), std::string::npos);
        const std::string box = Cp932ToUtf8(Sjis("エラー: 「") + linked + Sjis("」はシンボリックリンクです。"));
        EXPECT_NE(run.output.find(box), std::string::npos) << run.output;
    }
}

// Once the start has found a user folder to be a link, nothing in it is listed or opened: not the
// key configuration or the options, not the slot list, not the folders of the challenge, free play
// and replays, although the folder the link leads to holds files of every kind.
TEST_F(DamagedUserFilesTest, NothingInALinkedUserFolderIsListedOrOpenedAtStart)
{
    const testsupport::GameFolder outside;
    for (const char* linked : {"user_data", "user_data\\story", "user_data\\rpl4"}) {
        SCOPED_TRACE(linked);
        folder.Remove("user_data");
        fs::remove_all(outside.Root() / "theirs");
        for (const char* file :
             {"theirs\\KeyConfig.dat", "theirs\\Option.dat", "theirs\\Story01.dat", "theirs\\story\\Story01.dat",
              "theirs\\challenge\\Challenge.dat", "theirs\\free\\x.stg4rkg", "theirs\\rpl4\\a_00.rpl4_720"}) {
            outside.Write(file, "not ours");
        }
        const fs::path link = folder.Host(linked);
        fs::create_directories(link.parent_path());
        fs::create_directory_symlink(outside.Root() / "theirs", link);
        FolderOpenWatch watch;
        for (const char* watched : {"theirs", "theirs/story", "theirs/challenge", "theirs/free", "theirs/rpl4"}) {
            ASSERT_TRUE(watch.Watch((outside.Root() / watched).string()));
        }

        const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=20", "QB_STATE=state.json"});
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_NE(folder.Read("state.json").find("\"screen\": \"title\""), std::string::npos) << run.output;
        EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
        EXPECT_TRUE(Logged(std::string("User folder is a symbolic link, not used : ") + linked))
            << folder.Read("Report_Game.txt");
    }
}

// A folder named as the report log makes the start fail: a box says why and names the place, as
// every other failed start does, besides the line on standard error.
TEST_F(DamagedUserFilesTest, AFolderInPlaceOfTheReportLogEndsTheStartWithABox)
{
    fs::remove(folder.Root() / "Report_Game.txt");
    fs::create_directory(folder.Root() / "Report_Game.txt");
    const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=5"});
    EXPECT_EQ(run.code, 1) << run.output;
    const std::string box = Cp932ToUtf8(Sjis("エラー: レポートファイルを作成できません。\n")) +
                            (folder.Root() / "Report_Game.txt").string() + "\n";
    EXPECT_NE(run.output.find(box), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("A folder of that name is in the way."), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_directory(folder.Root() / "Report_Game.txt"));
}

// A game folder the user may not write in (another user's, say): the box and standard error give
// that reason, not the read-only disk or the full one that they name when those are the reason. Root
// passes every permission check, so there the program runs as the user nobody.
TEST_F(DamagedUserFilesTest, AGameFolderTheUserMayNotWriteInEndsTheStartWithThatReason)
{
    std::vector<std::string> args;
    std::string program;
    if (::geteuid() == 0) {
        program = "/usr/bin/setpriv";
        if (!fs::exists(program)) {
            GTEST_SKIP() << "run as root without setpriv to run the program as another user";
        }
        args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", PlayerPath()};
    }
    fs::remove(folder.Root() / "Report_Game.txt");
    ASSERT_EQ(::chmod(folder.Root().c_str(), 0555), 0);
    PlayerProcess player(folder.Root(), args, {"QB_FRAMES=5"}, StandardError::kKept, -1, program);
    const int code = player.Wait();
    ::chmod(folder.Root().c_str(), 0700);
    EXPECT_EQ(code, 1) << player.Output();
    EXPECT_NE(player.Output().find("the report log Report_Game.txt cannot be written here: Permission denied\n"),
              std::string::npos)
        << player.Output();
    EXPECT_NE(player.Output().find("The game folder cannot be written (Permission denied)."), std::string::npos)
        << player.Output();
    EXPECT_FALSE(fs::exists(folder.Root() / "Report_Game.txt"));
}

}  // namespace
}  // namespace apptest
