// The program as a script or a user runs it, headless: the start-up on every drawing back-end and
// depth, broken game folders ending with their message and exit code 1, a second copy, and a
// scripted play of the sample game's first stage read back through its state file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FakeEditor.h"
#include "PlayerProcess.h"
#include "SampleGame.h"
#include "XDesktop.h"
#include "app/SingleInstance.h"
#include "app/cWindowData.h"
#include "core/TextHelpers.h"
#include "input/cPadScript.h"
#include "platform/d3d9/D3DXPngImage.h"
#include "platform/win/CodePage.h"
#include "platform/win/Messages.h"
#include "project/cSaveData.h"
#include "support/ByteWriter.h"
#include "support/GameFolder.h"
#include "support/GameFolderWriter.h"
#include "support/PlayHarness.h"
#include "support/SampleGameScripts.h"
#include "support/ScriptNodes.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
// Frames of the way from the title into the first stage's play (a run long enough to be in play).
constexpr int kToStageFrames = 400;
using apptest::Behaviour;
using apptest::FakeEditor;
using apptest::Le;
using apptest::Received;
using testsupport::Breakage;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The way from the title into the first stage's play, kToStageFrames long: button 1 (mask 16) on
// the title's first entry; right (2) twice on the map; button 1 to ask, up (4) to "play", button 1.
std::vector<int> TitleToStageMasks()
{
    std::vector<int> masks(kToStageFrames, 0);
    for (const auto& [frame, mask] : {std::pair{30, 16}, {70, 2}, {72, 2}, {80, 16}, {84, 4}, {88, 16}}) {
        masks[static_cast<std::size_t>(frame)] = mask;
    }
    return masks;
}

// A pad script's text (QB_INPUT): one mask a line.
std::string PadText(const std::vector<int>& masks)
{
    std::string text;
    for (int mask : masks) text += std::to_string(mask) + "\n";
    return text;
}

// A picture the program wrote (QB_SHOT); empty when it cannot be read.
D3DXDecodedImage ReadPicture(const testsupport::GameFolder& folder, const char* name)
{
    const std::string bytes = folder.Read(name);
    D3DXDecodedImage picture;
    if (!D3DXDecodePng(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), picture)) return {};
    return picture;
}

// The longest run of pixels of one colour (0xRRGGBB) down a column of a picture.
int LongestColumnRun(const D3DXDecodedImage& picture, std::uint32_t rgb)
{
    const int w = static_cast<int>(picture.width);
    const int h = static_cast<int>(picture.height);
    int longest = 0;
    for (int x = 0; x < w; ++x) {
        int run = 0;
        for (int y = 0; y < h; ++y) {
            run = (picture.argb[static_cast<std::size_t>(y * w + x)] & 0xFFFFFF) == rgb ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The frame colour of the window boxes the game draws (its palette entry 240: 232, 232, 240).
constexpr std::uint32_t kWindowFrame = 0xE8E8F0;

// The report log's lines (Shift-JIS, CR LF ends).
std::vector<std::string> ReportLines(const fs::path& folder)
{
    const std::string text = ReadFile(folder / "Report_Game.txt");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The UTF-8 form of a text the program shows (boxes are echoed to standard error in UTF-8).
std::string Shown(const char* szUtf8)
{
    return Cp932ToUtf8(Sjis(szUtf8));
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PlayerPath().empty() || !fs::exists(PlayerPath())) {
            GTEST_SKIP() << "the program was not built with the tests";
        }
    }

    // Writes the minimal game with this System.ini into folder.
    static void WriteGame(const fs::path& folder, const std::vector<std::pair<std::string, std::string>>& ini,
                          Breakage breakage = Breakage::None, bool bBlendTables = false)
    {
        testsupport::GameSpec spec = testsupport::MinimalGame();
        spec.blendTables = bBlendTables;
        if (!ini.empty()) {
            spec.systemIni.entries = ini;
        }
        ASSERT_TRUE(testsupport::WriteGameFolder(folder, spec, breakage));
    }
};

TEST_F(ProgramTest, StartsOnEveryBackEndAndDepthAndClosesInOrder)
{
    struct Case {
        const char* name;
        const char* direct3D;
        const char* windowMode;
        const char* bpp;
        const char* mode;  // the display report's mode line
        int depth;
        bool bDirect3DOpened;
    };
    // The headless desktop is 32 bits deep: windows run at 32, full screens at any depth.
    const Case cases[] = {
        {"Direct3D window", "1", "1", "0", "Mode : Window", 32, true},
        {"Direct3D full screen 16", "1", "0", "16", "Mode : Fullscreen", 16, true},
        {"DirectDraw window", "0", "1", "32", "Mode : Window", 32, false},
        {"DirectDraw full screen 8", "0", "0", "8", "Mode : Fullscreen", 8, false},
        {"DirectDraw full screen 16", "0", "0", "16", "Mode : Fullscreen", 16, false},
        // Asked at start: the drawing-mode dialog's default starts Direct3D (Boot.dat's default).
        {"asked at start", "2", "1", "0", "Mode : Window", 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        // The 8-bit screen mixes colours through the blend tables.
        WriteGame(folder.Root(), {{"Direct3D", c.direct3D}, {"WindowMode", c.windowMode}, {"Bpp", c.bpp}},
                  Breakage::None, c.depth == 8);
        const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=3"});
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_EQ(run.output.find("エラー"), std::string::npos) << run.output;

        const std::vector<std::string> lines = ReportLines(folder.Root());
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines.front(), "App : ver 720");
        if (!c.bDirect3DOpened) {
            // DirectDraw's report is short enough to compare whole, line by line.
            const std::string num = " *[0-9]+(\\.[0-9]+)?";
            const std::vector<std::string> expected = {
                "App : ver 720",
                "OS : .*",
                "CPU : .*",
                "Mem Total :" + num + "MB",
                "Mem Free :" + num + "MB",
                "Vir Total :" + num + "MB",
                "Vir Free :" + num + "MB",
                "HD Free :" + num + "MB",
                "VSync : 0",
                Sjis("DDInit成功"),
                c.mode,
                "Bpp : " + std::to_string(c.depth),
                "VRAM Total :" + num + "MB",
                "VRAM Free :" + num + "MB",
                "RR : [0-9]+",
                "Font10 : [0-9]+",
                "Font16 : [0-9]+",
            };
            ASSERT_EQ(lines.size(), expected.size());
            for (std::size_t i = 0; i < lines.size(); ++i) {
                EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << i << ": " << lines[i];
            }
        }
        const auto opened = std::find(lines.begin(), lines.end(), Sjis("DDInit成功"));
        ASSERT_LT(opened + 2, lines.end());
        EXPECT_EQ(opened[1], c.mode);
        EXPECT_EQ(opened[2], "Bpp : " + std::to_string(c.depth));
        EXPECT_EQ(std::find(lines.begin(), opened, "Device HAL-HARD") != opened, c.bDirect3DOpened);
        // The shutdown's own lines close the log: the start-up reached the frame loop and ended
        // in order. They count the glyphs of the fonts' double-byte caches, which exist under
        // DirectDraw's default cache setting and not under Direct3D's.
        const std::regex fontLine("Font1[06] : [0-9]+");
        if (!c.bDirect3DOpened) {
            EXPECT_TRUE(std::regex_match(lines[lines.size() - 2], fontLine)) << lines[lines.size() - 2];
            EXPECT_TRUE(std::regex_match(lines.back(), fontLine)) << lines.back();
        } else {
            EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                    [&](const std::string& line) { return std::regex_match(line, fontLine); }),
                      0);
        }
        // A headless run places its window on no screen: no place is kept for the next start.
        EXPECT_FALSE(folder.Exists("user_data\\Window.dat"));
    }
}

// The window of a headless run stands on no screen: the place it was given (the centre of a
// desktop that is not there) is never kept, so the next windowed start opens where the user left
// it, or centred on the real screen. Window.dat stays absent, or exactly as it was: a run that
// never uses it does not judge it either, so a damaged one is not set aside.
TEST_F(ProgramTest, AHeadlessRunLeavesTheWindowsPlaceAsItWas)
{
    enum class Stored { kNone, kPlace, kDamaged };
    struct Case {
        const char* name;
        Stored stored;
        int x, y, maximised;
        const char* windowMode;
    };
    const Case cases[] = {
        {"none stored", Stored::kNone, 0, 0, 0, "1"},
        {"none stored, resizable", Stored::kNone, 0, 0, 0, "2"},
        {"placed", Stored::kPlace, 300, 200, 0, "1"},
        {"maximised", Stored::kPlace, 120, 80, 1, "1"},
        {"off the imaginary screen", Stored::kPlace, 5000, 4000, 0, "1"},
        {"damaged", Stored::kDamaged, 0, 0, 0, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), {{"Direct3D", "1"}, {"WindowMode", c.windowMode}});
        std::string before;
        if (c.stored == Stored::kDamaged) {
            folder.Write("user_data\\Window.dat", "cut");  // shorter than a record's version
            before = "cut";
        } else if (c.stored == Stored::kPlace) {
            cWindowData stored;
            stored.x = c.x;
            stored.y = c.y;
            stored.nWidth = 640;
            stored.nHeight = 480;
            stored.bMaximized = c.maximised;
            fs::create_directories(folder.Root() / "user_data");
            ASSERT_TRUE(stored.SaveFile("user_data\\Window.dat"));
            before = folder.Read("user_data\\Window.dat");
        }
        const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=2"});
        EXPECT_EQ(run.code, 0) << run.output;
        EXPECT_FALSE(folder.Exists("user_data\\Window.dat.damaged"));
        ASSERT_EQ(folder.Exists("user_data\\Window.dat"), c.stored != Stored::kNone);
        EXPECT_EQ(folder.Read("user_data\\Window.dat"), before);
    }
}

TEST_F(ProgramTest, BrokenGameFoldersEndWithTheirMessageAndAnOrderlyShutdown)
{
    struct Case {
        std::string name;
        Breakage breakage;
        std::string removed;  // a file removed besides the breakage
        std::vector<std::pair<std::string, std::string>> ini;
        std::vector<std::string> args;
        int code;
        std::vector<std::string> shown;  // UTF-8
    };
    const std::string stage = "data\\stg4\\test.stg4";
    std::vector<Case> cases = {
        {"no data and no default folder",
         Breakage::NoDataNoDefault,
         "",
         {},
         {},
         1,
         // The box as it always was, after an English line that says what is wrong and what to do.
         {"holds no game (no data folder",
          "start the player in a game folder, or name one: bash scripts/run.sh GAME_FOLDER\n",
          Shown("「data」フォルダの作成に失敗…\n「default」フォルダに問題がある可能性があります。")}},
        {"settings missing", Breakage::MissingSystemData, "", {}, {}, 1, {Shown("data\\System.dat の読み込みに失敗…")}},
        {"world map missing", Breakage::MissingWorldMap, "", {}, {}, 1, {Shown("data\\WorldMap.dat のロードに失敗！")}},
        {"common palette missing",
         Breakage::MissingCommonPalette,
         "",
         {},
         {},
         1,
         {Shown("data\\CommonPalette.cplt4 のロードに失敗！")}},
        {"corrupt stage",
         Breakage::StageWithoutEndCode,
         "",
         {},
         {stage},
         1,
         {Shown("ステージファイル data\\stg4\\test.stg4_000 が破損しています！")}},
        {"stage without hero",
         Breakage::HeroLessStage,
         "",
         {},
         {stage},
         1,
         {Shown("主人公が配置されていないのでプレイできません！")}},
        {"window deeper than the desktop",
         Breakage::None,
         "",
         {{"Direct3D", "0"}, {"WindowMode", "1"}, {"Bpp", "16"}},
         {},
         1,
         {Shown("画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！")}},
        {"depth that no back-end has",
         Breakage::None,
         "",
         {{"Direct3D", "0"}, {"WindowMode", "0"}, {"Bpp", "24"}},
         {},
         1,
         {Shown("画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！")}},
        {"8 bits without blend tables",
         Breakage::None,
         "",
         {{"Direct3D", "0"}, {"WindowMode", "0"}, {"Bpp", "8"}},
         {},
         1,
         {Shown("bmp\\hbt\\hbt00.dat の読み込みに失敗！")}},
        // System.ini is optional: its box is shown and the defaults of the settings are used.
        {"System.ini missing",
         Breakage::MissingSystemIni,
         "",
         {},
         {},
         0,
         {Shown("System.ini の読み込みに失敗しました！")}},
        {"System.ini without its Exit line",
         Breakage::SystemIniWithoutExit,
         "",
         {},
         {},
         0,
         {Shown("System.ini の読み込みに失敗しました！")}},
    };
    for (const char* table : {"AnimeSet", "Anime", "Bmp_CharaExc", "SwordType", "Effect", "CharaEffect", "ScrEffect",
                              "Picture", "Sound", "Bgm"}) {
        const std::string file = std::string("data\\database\\") + table + ".dat";
        cases.push_back({std::string(table) + " missing",
                         Breakage::None,
                         file,
                         {},
                         {},
                         1,
                         {Shown((file + " のロードに失敗！").c_str()), Shown("データベースの読み込みに失敗…")}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), c.ini, c.breakage);
        if (!c.removed.empty()) {
            folder.Remove(c.removed);
        }
        const RunResult run = RunPlayer(folder.Root(), c.args, {"QB_FRAMES=2"});
        // 1 and nothing else: a leak found at the end would change the code.
        EXPECT_EQ(run.code, c.code) << run.output;
        std::size_t from = 0;
        for (const std::string& text : c.shown) {
            const std::size_t at = run.output.find(text, from);
            EXPECT_NE(at, std::string::npos) << "not shown: " << text << "\n" << run.output;
            from = at == std::string::npos ? from : at + text.size();
        }
    }
}

// Standard error is a courtesy: a program started with it on a pipe whose reader has gone (its
// output piped into a program that has ended) shows and logs its box and ends as failed, with 1,
// not ended by the broken pipe at the box's echo.
TEST_F(ProgramTest, AStandardErrorWithoutAReaderDoesNotEndTheProgram)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    folder.Remove("data\\database\\Sound.dat");
    PlayerProcess player(folder.Root(), {}, {"QB_FRAMES=2"}, StandardError::kClosedPipe);
    EXPECT_EQ(player.Wait(), 1) << "-1: ended by a signal\n" << player.Output();
    const std::vector<std::string> lines = ReportLines(folder.Root());
    EXPECT_NE(std::find(lines.begin(), lines.end(), Sjis("データベースの読み込みに失敗…")), lines.end());
}

// A program started without one of its standard streams (`2>&-`) runs as one started with all of
// them: the first file it opens must not take the stream's number, or the echo of its box would
// be written into that file (here the single-instance lock file, over its process id). A folder
// without a game shows and logs its box and ends the run with 1.
TEST_F(ProgramTest, AProgramStartedWithoutAStandardStreamEndsAsOneStartedWithIt)
{
    const std::string box = Sjis("「data」フォルダの作成に失敗…");  // the box's first line
    for (int stream : {-1, 0, 1, 2}) {
        SCOPED_TRACE("closed: " + std::to_string(stream));
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), {}, Breakage::NoDataNoDefault);
        PlayerProcess player(folder.Root(), {}, {"QB_FRAMES=2"}, StandardError::kKept, stream);
        EXPECT_EQ(player.Wait(), 1) << player.Output();
        EXPECT_EQ(ReadFile(InstanceLockPath()), std::to_string(player.Pid()) + "\n");
        const std::vector<std::string> lines = ReportLines(folder.Root());
        EXPECT_NE(std::find(lines.begin(), lines.end(), box), lines.end())
            << ReadFile(folder.Root() / "Report_Game.txt");
        if (stream != 2) {
            EXPECT_NE(player.Output().find(Cp932ToUtf8(box)), std::string::npos) << player.Output();
        }
    }
}

// The OGG player library is loaded only from the player's own folder: a copy of the player without
// it shows the box as always and plays on without OGG music, and standard error says in English
// which file was missing and in which folder it was looked for.
TEST_F(ProgramTest, APlayerWithoutItsOggLibrarySaysWhichFileItMissedAndWhere)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    const fs::path copyFolder = folder.Root() / "player copy";
    fs::create_directories(copyFolder);
    const fs::path copy = copyFolder / "quillborn4-player";
    ASSERT_TRUE(fs::copy_file(PlayerPath(), copy));
    PlayerProcess player(folder.Root(), {}, {"QB_FRAMES=2"}, StandardError::kKept, -1, copy.string());
    EXPECT_EQ(player.Wait(), 0) << player.Output();
    const std::string output = player.Output();
    EXPECT_NE(output.find("libvox.so was not found in " + copyFolder.string() + " "), std::string::npos) << output;
    EXPECT_NE(output.find(Shown("oggの初期化に失敗！")), std::string::npos) << output;
}

// A stage file that is refused closes the program: the reason is in the report log before its box
// shows, and the run ends as failed, whether the stage came from the command line or from the
// world map.
TEST_F(ProgramTest, ARefusedStageIsLoggedBeforeItsBoxAndEndsTheRunAsFailed)
{
    struct Case {
        const char* name;
        bool bSampleGame;  // the sample game, the stage chosen on its world map; else the minimal game
        Breakage breakage;
        std::vector<std::string> args;
        const char* reason;  // UTF-8
    };
    const Case cases[] = {
        {"damaged, on the command line",
         false,
         Breakage::StageWithoutEndCode,
         {"data\\stg4\\test.stg4"},
         "ステージファイル data\\stg4\\test.stg4_000 が破損しています！"},
        {"without a hero, on the command line",
         false,
         Breakage::HeroLessStage,
         {"data\\stg4\\test.stg4"},
         "主人公が配置されていないのでプレイできません！"},
        {"damaged, chosen on the world map",
         true,
         Breakage::StageWithoutEndCode,
         {},
         "ステージファイル data\\stg4\\stage1.stg4_000 が破損しています！"},
    };
    // From the title to the first stage: button 1 (mask 16) on the title's first entry; right (2)
    // twice on the map; button 1 to ask, up (4) to "play", button 1.
    std::string toStage;
    for (int frame = 0; frame < 200; ++frame) {
        int mask = 0;
        for (const auto& [at, held] : {std::pair{30, 16}, {70, 2}, {72, 2}, {80, 16}, {84, 4}, {88, 16}}) {
            mask = frame == at ? held : mask;
        }
        toStage += std::to_string(mask) + "\n";
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        if (c.bSampleGame) {
            ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), testsupport::SampleGame(), c.breakage));
        } else {
            WriteGame(folder.Root(), {}, c.breakage);
        }
        folder.Write("pad.txt", toStage);
        const RunResult run = RunPlayer(folder.Root(), c.args, {"QB_FRAMES=200", "QB_INPUT=pad.txt"});
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find(Shown(c.reason)), std::string::npos) << run.output;
        const std::vector<std::string> lines = ReportLines(folder.Root());
        EXPECT_NE(std::find(lines.begin(), lines.end(), Sjis(c.reason)), lines.end()) << c.reason;
    }
}

// Every close because something failed, wherever it happens (the start-up, a screen's pictures,
// stage play), ends with exit code 1 and leaves its reason in the report log.
TEST_F(ProgramTest, EveryCloseForAFailureEndsWithOneAndItsReasonInTheReportLog)
{
    struct Case {
        const char* name;
        Breakage breakage;
        const char* removed;     // a game file removed besides the breakage; "" none
        std::string stageBytes;  // written over the stage file when not empty
        std::vector<std::pair<std::string, std::string>> ini;
        std::vector<std::string> args;
        int nPressAt;        // frame of the one press of button 1 (a new game from the title); -1 none
        const char* logged;  // the reason's line in the report log, UTF-8
    };
    const std::vector<std::string> stage = {"data\\stg4\\test.stg4"};
    // A stage file of the current version that ends with the end code and holds nothing else: it
    // passes the end test and then cannot be read.
    std::string emptyStage;
    for (std::uint32_t value : {720u, 123456789u}) {
        for (int shift = 0; shift < 32; shift += 8) {
            emptyStage += static_cast<char>((value >> shift) & 0xFF);
        }
    }
    const Case cases[] = {
        {"title picture", Breakage::None, "bmp\\Title.bmp", "", {}, {}, -1, "bmp\\Title.bmp の読み込みに失敗！"},
        {"stage picture", Breakage::MissingStageBitmap, "", "", {}, stage, -1, "bmp\\Block.bmp の読み込みに失敗！"},
        {"world-map picture, after a new game",
         Breakage::None,
         "bmp\\WorldMapChip.bmp",
         "",
         {},
         {},
         20,
         "bmp\\WorldMapChip.bmp の読み込みに失敗！"},
        {"palette picture",
         Breakage::MissingPaletteBitmap,
         "",
         "",
         {{"Direct3D", "1"}},
         {},
         -1,
         "DDLoadPaletteFromFile失敗 : bmp\\plt\\Palette.bmp"},
        {"blend tables at 8 bits",
         Breakage::None,
         "",
         "",
         {{"Direct3D", "0"}, {"WindowMode", "0"}, {"Bpp", "8"}},
         {},
         -1,
         "bmp\\hbt\\hbt00.dat の読み込みに失敗！"},
        {"screen mode",
         Breakage::None,
         "",
         "",
         {{"Direct3D", "0"}, {"WindowMode", "0"}, {"Bpp", "24"}},
         {},
         -1,
         "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！"},
        {"damaged stage",
         Breakage::StageWithoutEndCode,
         "",
         "",
         {},
         stage,
         -1,
         "ステージファイル data\\stg4\\test.stg4_000 が破損しています！"},
        {"stage without a hero",
         Breakage::HeroLessStage,
         "",
         "",
         {},
         stage,
         -1,
         "主人公が配置されていないのでプレイできません！"},
        // A bad index from the game's data: settings written with a member too many.
        {"checked access", Breakage::SystemDataExtraMember, "", "", {}, {}, -1, "err V[44] ( 44 , 16 )"},
        {"stage that cannot be read",
         Breakage::None,
         "",
         emptyStage,
         {},
         stage,
         -1,
         "ステージファイル data\\stg4\\test.stg4_000 の読み込みに失敗しました！"},
    };
    constexpr int kFrames = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), c.ini, c.breakage);
        if (c.removed[0] != '\0') {
            folder.Remove(c.removed);
        }
        if (!c.stageBytes.empty()) {
            folder.Write("data\\stg4\\test.stg4_000", c.stageBytes);
        }
        std::string script;
        for (int i = 0; i < kFrames; ++i) {
            script += i == c.nPressAt ? "16\n" : "0\n";
        }
        folder.Write("pad.txt", script);
        const RunResult run =
            RunPlayer(folder.Root(), c.args, {"QB_FRAMES=" + std::to_string(kFrames), "QB_INPUT=pad.txt"});
        EXPECT_EQ(run.code, 1) << run.output;
        // The log's lines end with CR LF; a reason of two lines is two lines of the log.
        const std::string log = ReadFile(folder.Root() / "Report_Game.txt");
        std::string reason = Sjis(c.logged);
        for (std::size_t at = reason.find('\n'); at != std::string::npos; at = reason.find('\n', at + 2)) {
            reason.replace(at, 1, "\r\n");
        }
        EXPECT_NE(log.find(reason + "\r\n"), std::string::npos) << c.logged << "\n" << Cp932ToUtf8(log);
    }
}

TEST_F(ProgramTest, AStageFileThatCannotBeReadIsLoggedAndTheTitleComes)
{
    struct Case {
        const char* name;
        std::string argument;  // relative to the game folder, or "/" + a host path below it
        std::string logged;    // the name the program logs, Shift-JIS, after the folder's host path
    };
    const std::string tooLong = "data\\stg4\\" + std::string(300, 'a') + ".stg4";
    const Case cases[] = {
        {"missing", "data\\stg4\\none.stg4", "data\\stg4\\none.stg4"},
        {"missing, named by its host path", "/data/stg4/none.stg4", "/data/stg4/none.stg4"},
        {"longer than a path may be", tooLong, tooLong.substr(0, 259)},
        // Control characters in the name are escaped: the line stays one line.
        {"control characters in its name", "data\\stg4\\a\nb\x1B\t.stg4", "data\\stg4\\a\\nb\\x1B\\t.stg4"},
        {"a line end in its host path", "/data/stg4/x\r\ny.stg4", "/data/stg4/x\\r\\ny.stg4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), {});
        const bool bHost = c.argument[0] == '/';
        const std::string argument = bHost ? folder.Root().string() + c.argument : c.argument;
        const RunResult run = RunPlayer(folder.Root(), {argument}, {"QB_FRAMES=2", "QB_STATE=state.json"});
        EXPECT_EQ(run.code, 0) << run.output;
        // A host path is logged as the user knows it, not in the game's "Z:\" form.
        const std::string name = bHost ? folder.Root().string() + c.logged : c.logged;
        const std::vector<std::string> lines = ReportLines(folder.Root());
        const std::string logged = Sjis("「") + name + Sjis("」の読み込みに失敗しました！");
        EXPECT_NE(std::find(lines.begin(), lines.end(), logged), lines.end()) << logged;
        EXPECT_NE(folder.Read("state.json").find("\"screen\": \"title\""), std::string::npos)
            << folder.Read("state.json");
    }
}

// A damaged stage file outside the game folder, given on the command line by its host path, in
// the "Z:\" form the run script passes or by a relative path from the game folder, is named in its
// box and in its log line alike by the host path, never by a "..\" way from the game folder.
TEST_F(ProgramTest, ADamagedStageFileOutsideTheGameFolderIsNamedByItsHostPath)
{
    testsupport::GameFolder folder;
    const fs::path game = folder.Root() / "game";
    WriteGame(game, {}, Breakage::StageWithoutEndCode);
    fs::create_directories(folder.Root() / "outside");
    fs::copy_file(game / "data" / "stg4" / "test.stg4_000", folder.Root() / "outside" / "broken.stg4_000");
    const std::string host = (folder.Root() / "outside" / "broken.stg4").string();
    std::string drive = "Z:" + host;
    std::replace(drive.begin(), drive.end(), '/', '\\');
    const std::string text = Sjis("ステージファイル ") + host + Sjis("_000 が破損しています！");
    for (const std::string& argument : {host, drive, std::string("../outside/broken.stg4")}) {
        SCOPED_TRACE(argument);
        const RunResult run = RunPlayer(game, {argument}, {"QB_FRAMES=60"});
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find(Cp932ToUtf8(text)), std::string::npos) << run.output;
        const std::vector<std::string> lines = ReportLines(game);
        EXPECT_NE(std::find(lines.begin(), lines.end(), text), lines.end()) << ReadFile(game / "Report_Game.txt");
    }
}

TEST_F(ProgramTest, WithoutAStageFileTheTitleComesAndANewGameLeavesItForTheWorldMap)
{
    struct Case {
        const char* name;
        int nPressAt;  // frame of the one press of button 1; -1 none
        const char* screen;
    };
    // The title fades in over 90 / 10 frames; a press after it chooses the first entry, the new
    // game, whose fade-out takes as long again.
    constexpr int kFrames = 60;
    const Case cases[] = {
        {"no key", -1, "title"},
        {"button 1 on the menu", 20, "worldmap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), {});
        std::string script;
        for (int i = 0; i < kFrames; ++i) {
            script += i == c.nPressAt ? "16\n" : "0\n";
        }
        folder.Write("pad.txt", script);
        const RunResult run = RunPlayer(
            folder.Root(), {}, {"QB_FRAMES=" + std::to_string(kFrames), "QB_INPUT=pad.txt", "QB_STATE=state.json"});
        EXPECT_EQ(run.code, 0) << run.output;
        const std::string state = folder.Read("state.json");
        EXPECT_NE(state.find(std::string("\"screen\": \"") + c.screen + "\""), std::string::npos) << state;
    }
}

TEST_F(ProgramTest, CommandLinesAndSettingsThatCannotBeUsedAreRefusedBeforeAnythingStarts)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    folder.Write("bad-input.txt", "2\nright\n");
    ASSERT_EQ(mkfifo((folder.Root() / "pad.fifo").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"help", {"--help"}, {}, 0, "usage: quillborn4-player"},
        {"unknown option", {"--fast"}, {}, 2, "unknown option: --fast"},
        {"two stage files", {"a.stg4", "b.stg4"}, {}, 2, "more than one stage file"},
        // "--" ends the options: what follows is a stage file, however it starts.
        {"an option after the end of options", {"--", "--fast", "b.stg4"}, {}, 2, "more than one stage file"},
        // A refused setting says what it may be, or why its file cannot be read.
        {"frame count",
         {},
         {"QB_FRAMES=ten"},
         2,
         "QB_FRAMES is not a frame count, a whole number from 0 to 50000000: ten\n"},
        {"frame count too large",
         {},
         {"QB_FRAMES=50000001"},
         2,
         "QB_FRAMES is not a frame count, a whole number from 0 to 50000000: 50000001\n"},
        {"frame count below 0",
         {},
         {"QB_FRAMES=-1"},
         2,
         "QB_FRAMES is not a frame count, a whole number from 0 to 50000000: -1\n"},
        {"pad script line", {}, {"QB_INPUT=bad-input.txt"}, 2, "no bit mask on line 2"},
        {"pad script missing",
         {},
         {"QB_INPUT=missing.txt"},
         2,
         "QB_INPUT missing.txt cannot be read: No such file or directory\n"},
        {"pad script in a missing folder",
         {},
         {"QB_INPUT=gone/pad.txt"},
         2,
         "QB_INPUT gone/pad.txt cannot be read: No such file or directory\n"},
        {"pad script a folder", {}, {"QB_INPUT=data"}, 2, "QB_INPUT data cannot be read: Is a directory\n"},
        {"pad script a FIFO", {}, {"QB_INPUT=pad.fifo"}, 2, "QB_INPUT pad.fifo cannot be read: not a regular file\n"},
        {"no display", {}, {"QB_HEADLESS=0", "DISPLAY", "WAYLAND_DISPLAY"}, 2, "cannot open a display"},
        // A display named but not there: the user is told which, and by which variable. (Without a
        // session bus address the D-Bus library would ask the missing display for one, and leak.)
        {"display not there",
         {},
         {"QB_HEADLESS=0", "DISPLAY=:4093", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent"},
         2,
         "cannot open a display (the display \":4093\" that DISPLAY names: no display answers at :4093)"},
    };
    const std::string displayRemedy = "name a running display in DISPLAY or WAYLAND_DISPLAY, or set QB_HEADLESS=1";
    const std::string log = "the last run's report\r\n";
    folder.Write("Report_Game.txt", log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult run = RunPlayer(folder.Root(), c.args, c.env);
        EXPECT_EQ(run.code, c.code);
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // One message, the reason; nothing before it that says otherwise.
        EXPECT_LT(run.output.find(c.says), run.output.find('\n')) << run.output;
        if (std::string(c.says).find("display") != std::string::npos) {
            EXPECT_LT(run.output.find(displayRemedy), run.output.find('\n')) << run.output;
        }
        EXPECT_EQ(folder.Read("Report_Game.txt"), log) << "a run that does not start keeps the old report";
    }
}

// A stage file whose name starts with '-' is named after "--", the end of the options, and played.
TEST_F(ProgramTest, AStageFileNamedAfterTheEndOfOptionsIsPlayedWhateverItStartsWith)
{
    testsupport::GameFolder folder;
    testsupport::GameSpec spec = testsupport::MinimalGame();
    spec.stages.push_back(testsupport::StageFileSpec{"-odd-name.stg4", 0, testsupport::MinimalStage()});
    ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), spec));
    const RunResult run =
        RunPlayer(folder.Root(), {"--", "-odd-name.stg4"}, {"QB_FRAMES=60", "QB_UNPACED=1", "QB_STATE=state.json"});
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string state = folder.Read("state.json");
    EXPECT_NE(state.find("\"stageFile\": \"-odd-name.stg4_000\""), std::string::npos) << state;
}

// One copy per user whatever the game: a copy of another game asks and closes the running one in
// order; a copy with another runtime folder (another user's) runs beside it.
TEST_F(ProgramTest, ASecondCopyOfAnyGameClosesTheFirstInOrderAnotherUsersRunsBesideIt)
{
    testsupport::GameFolder other;
    WriteGame(other.Root(), {});
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    // The first copy runs until it is closed.
    PlayerProcess first(folder.Root(), {}, {});
    bool bStarted = false;
    for (int polls = 0; polls < 3000 && !bStarted; ++polls) {
        const std::vector<std::string> lines = ReportLines(folder.Root());
        bStarted = std::find(lines.begin(), lines.end(), Sjis("DDInit成功")) != lines.end();
        if (!bStarted) {
            usleep(10000);
        }
    }
    ASSERT_TRUE(bStarted) << "the first copy did not start";

    const RunResult beside = RunPlayer(other.Root(), {}, {"QB_FRAMES=2", "XDG_RUNTIME_DIR=" + other.Root().string()});
    EXPECT_EQ(beside.code, 0) << beside.output;
    EXPECT_EQ(beside.output.find(Shown("二重起動")), std::string::npos) << beside.output;

    // The headless box answers its default button, Yes: the running copy is asked to close.
    const RunResult second = RunPlayer(other.Root(), {}, {"QB_FRAMES=2"});
    EXPECT_EQ(second.code, 0) << second.output;
    EXPECT_NE(second.output.find(Shown("既に起動しています。")), std::string::npos) << second.output;
    EXPECT_EQ(first.Wait(), 0) << first.Output();
}

// A copy that is not going to run leaves the running copy's report log as it is. The running copy
// here is this test holding the lock and never closing: the new copy asks, is told Yes
// (the headless default), waits in vain and gives up.
TEST_F(ProgramTest, ASecondCopyThatDoesNotRunLeavesTheRunningCopysLogAlone)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    InstanceLock running;
    ASSERT_EQ(TakeSingleInstance(running, InstanceLockPath(), [] {}), InstanceOutcome::Run);
    const std::string log = "App : ver 720\r\nthe running copy's own lines\r\n";
    folder.Write("Report_Game.txt", log);

    const RunResult second = RunPlayer(folder.Root(), {}, {"QB_FRAMES=2"});
    EXPECT_EQ(second.code, 1) << second.output;
    EXPECT_NE(second.output.find(Shown("プログラムの終了に失敗しました。")), std::string::npos) << second.output;
    EXPECT_EQ(folder.Read("Report_Game.txt"), log);
}

TEST_F(ProgramTest, ATestPlayTellsTheEditorOfItsStartAndEndAndAHungEditorHoldsNothingUp)
{
    struct Case {
        const char* name;
        Breakage breakage;
        Behaviour editor;
        int code;
        std::vector<std::int32_t> values;  // the int of each message, start first
    };
    const Case cases[] = {
        {"normal end", Breakage::None, Behaviour::Answers, 0, {1, 1}},
        {"failed start-up", Breakage::MissingWorldMap, Behaviour::Answers, 1, {1, 0}},
        {"editor that never answers", Breakage::None, Behaviour::SilentAfterMessage, 0, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        WriteGame(folder.Root(), {}, c.breakage);
        // The editor's socket lives in the runtime folder the program is given.
        SetRemoteWindowFolder(folder.Root().string());
        std::vector<Received> messages;
        {
            FakeEditor editor(Sjis("クイルボーン4"), c.editor);
            ASSERT_TRUE(editor.Listening());
            const RunResult run =
                RunPlayer(folder.Root(), {"--test-play"}, {"QB_FRAMES=2", "XDG_RUNTIME_DIR=" + folder.Root().string()});
            EXPECT_EQ(run.code, c.code) << run.output;
            messages = editor.Messages();
        }
        SetRemoteWindowFolder("");
        ASSERT_EQ(messages.size(), c.values.size());
        for (std::size_t i = 0; i < messages.size(); ++i) {
            EXPECT_EQ(messages[i].message, WM_COPYDATA);
            EXPECT_NE(messages[i].wParam, 0u) << "the main window is named";
            EXPECT_EQ(messages[i].dwData, i == 0 ? 1u : 0u);
            ASSERT_EQ(messages[i].data.size(), 4u);
            EXPECT_EQ(static_cast<std::int32_t>(Le(messages[i].data.data(), 4)), c.values[i]);
        }
    }
}

TEST_F(ProgramTest, TheSampleGamesFirstStagePlaysFromAPadScriptAndWritesItsState)
{
    const testsupport::GameSpec sample = testsupport::SampleGame();
    constexpr int kFrames = 240;
    std::string script;
    for (int i = 0; i < kFrames; ++i) {
        script += "2\n";  // right held
    }
    std::string state;
    {
        testsupport::GameFolder folder;
        ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), sample));
        folder.Write("right.txt", script);
        const RunResult run = RunPlayer(folder.Root(), {"data\\stg4\\stage1.stg4"},
                                        {"QB_FRAMES=" + std::to_string(kFrames), "QB_INPUT=right.txt",
                                         "QB_STATE=" + (folder.Root() / "state.json").string()});
        ASSERT_EQ(run.code, 0) << run.output;
        state = folder.Read("state.json");
    }
    EXPECT_NE(state.find("\"screen\": \"stage\", \"stageFile\": \"data\\\\stg4\\\\stage1.stg4_000\""),
              std::string::npos)
        << state;
    std::smatch frame;
    ASSERT_TRUE(std::regex_search(state, frame, std::regex("\"frame\": ([0-9]+)"))) << state;
    const int nPlayFrames = std::stoi(frame[1]);
    // The fade-in and the start banners come first; then every frame is a play frame.
    ASSERT_GT(nPlayFrames, 0);
    ASSERT_LT(nPlayFrames, kFrames);

    // The play harness, fed the same script, gives the same state after as many play frames.
    testsupport::PlayHarness harness(sample);
    ASSERT_TRUE(harness.Loaded());
    ASSERT_TRUE(harness.Flow().SetScriptText(script));
    // A stage given on the command line is a free play, with a free play's lives.
    SaveData.StartLivesOf(cSaveData::kPlayFree);
    ASSERT_TRUE(harness.Enter());
    const testsupport::CharaState placed = testsupport::PlayHarness::PlayerState();
    for (int i = 0; i < kFrames && harness.Scene().m_nFrame < nPlayFrames; ++i) {
        harness.RunFrames(1);
    }
    ASSERT_EQ(harness.Scene().m_nFrame, nPlayFrames);
    EXPECT_EQ(harness.StateJson(), state);
    // Right held from the first play frame: the hero's walking flow has carried it to the right.
    const testsupport::CharaState hero = testsupport::PlayHarness::PlayerState();
    EXPECT_GT(hero.x, placed.x);
}

// The program itself, driven from its title by a pad script as a player's keys would drive it: a
// new game, two steps right on the world map onto the first stage, "play" in the question, the
// stage played by its clearing script, and decide on the clear display lead back to the world map.
TEST_F(ProgramTest, TheSampleGamesFirstStageIsPlayedFromTheTitleToItsClear)
{
    const std::vector<int> toStage = TitleToStageMasks();
    testsupport::GameFolder folder;
    ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), testsupport::SampleGame()));
    const auto run = [&](const std::vector<int>& masks) {
        folder.Write("pad.txt", PadText(masks));
        const RunResult result =
            RunPlayer(folder.Root(), {},
                      {"QB_FRAMES=" + std::to_string(masks.size()), "QB_INPUT=pad.txt", "QB_STATE=state.json"});
        EXPECT_EQ(result.code, 0) << result.output;
        return folder.Read("state.json");
    };

    // Where the stage's play begins (after the map's fade-out and the stage's fade-in and start
    // banners): as many frames before the end of this run as it has played.
    const std::string entered = run(toStage);
    ASSERT_NE(entered.find("\"screen\": \"stage\""), std::string::npos) << entered;
    std::smatch frame;
    ASSERT_TRUE(std::regex_search(entered, frame, std::regex("\"frame\": ([0-9]+)"))) << entered;
    const int nBeforePlay = kToStageFrames - std::stoi(frame[1]);
    ASSERT_GT(nBeforePlay, 88);

    std::vector<int> masks(toStage.begin(), toStage.begin() + nBeforePlay);
    for (const testsupport::PadFrame& f : testsupport::SampleStageScript(0)) {
        masks.push_back(cPadScript::MaskOf(f.dir, f.buttons));
    }
    // The clear caption, then button 1 on the clear display, then the way back to the map.
    masks.insert(masks.end(), 120, 0);
    masks.push_back(16);
    masks.insert(masks.end(), 120, 0);
    const std::string after = run(masks);
    EXPECT_NE(after.find("\"screen\": \"worldmap\""), std::string::npos) << after;
}

// The sample game's first stage, given on the command line with forward slashes as a shell
// completes it, played from a pad script in a folder: the automatic registration with the fixed
// name enters the result of a clear.
class RankedStageTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        testsupport::GameSpec sample = testsupport::SampleGame();
        sample.writeOption = true;
        sample.option.rankingMode = 3;  // automatic, fixed name
        sample.option.rankingName = "QBT";
        ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), sample));
    }

    // Runs the stage with the masks as its pad script and QB_FRAMES as many (and the further
    // settings); the state file, and the exit code in *pCode (-1 when it had to be killed).
    std::string Run(const std::vector<int>& masks, int* pCode, const std::vector<std::string>& moreEnv = {})
    {
        folder.Write("pad.txt", PadText(masks));
        folder.Remove("state.json");
        std::vector<std::string> env = {"QB_FRAMES=" + std::to_string(masks.size()), "QB_INPUT=pad.txt",
                                        "QB_STATE=state.json"};
        env.insert(env.end(), moreEnv.begin(), moreEnv.end());
        // A whole stage: a generous bound for a loaded machine.
        PlayerProcess player(folder.Root(), {"data/stg4/stage1.stg4"}, env);
        *pCode = player.Wait(900);
        EXPECT_EQ(*pCode, 0) << player.Output();
        return folder.Exists("state.json") ? folder.Read("state.json") : std::string();
    }

    // The masks from the start to the stage's clear display, 120 frames into it: the frames
    // before play (the fade-in and the start banners) are measured by a probe run.
    std::vector<int> ToTheClearDisplay()
    {
        constexpr int kProbeFrames = 300;
        int code = 0;
        const std::string probe = Run(std::vector<int>(kProbeFrames, 0), &code);
        EXPECT_NE(probe.find("\"stageFile\": \"data\\\\stg4\\\\stage1.stg4_000\""), std::string::npos) << probe;
        std::smatch frame;
        if (!std::regex_search(probe, frame, std::regex("\"frame\": ([0-9]+)")) || std::stoi(frame[1]) <= 0) {
            ADD_FAILURE() << "the probe ended before the play began: " << probe;
            return {};
        }
        std::vector<int> masks(static_cast<std::size_t>(kProbeFrames - std::stoi(frame[1])), 0);
        for (const testsupport::PadFrame& f : testsupport::SampleStageScript(0)) {
            masks.push_back(cPadScript::MaskOf(f.dir, f.buttons));
        }
        masks.insert(masks.end(), 120, 0);
        return masks;
    }

    testsupport::GameFolder folder;
};

// The ranking is written under the stage's own name in the free play's folder.
TEST_F(RankedStageTest, AStageGivenWithForwardSlashesKeepsItsRanking)
{
    std::vector<int> masks = ToTheClearDisplay();
    ASSERT_FALSE(masks.empty());
    // Decide on the clear display (the automatic entry), then on the ranking display it opens.
    for (int press = 0; press < 3; ++press) {
        masks.push_back(16);
        masks.insert(masks.end(), 40, 0);
    }
    int code = 0;
    const std::string after = Run(masks, &code);
    ASSERT_TRUE(folder.Exists("user_data/free/stage1.stg4rkg")) << after;
    EXPECT_NE(folder.Read("user_data/free/stage1.stg4rkg").find("QBT"), std::string::npos);
    for (const std::string& line : ReportLines(folder.Root())) {
        EXPECT_EQ(line.find("Save failed"), std::string::npos) << line;
    }
}

// The frames of the ranking display, which waits for a key on a worker of its own, count towards
// QB_FRAMES like any other: a script whose input ends there closes the program in order after its
// frames, with the play state written, and with the ranking's window (350 pixels high) in the
// picture of the last frame.
TEST_F(RankedStageTest, AScriptThatEndsOnTheRankingDisplayClosesAfterItsFrames)
{
    std::vector<int> masks = ToTheClearDisplay();
    ASSERT_FALSE(masks.empty());
    masks.push_back(16);  // the automatic entry opens the ranking display
    masks.insert(masks.end(), 60, 0);
    int code = -1;
    const std::string after = Run(masks, &code, {"QB_SHOT=shot.png"});
    ASSERT_EQ(code, 0);
    EXPECT_TRUE(folder.Exists("user_data/free/stage1.stg4rkg")) << "the ranking display was not reached";
    EXPECT_NE(after.find("\"screen\": \"stage\""), std::string::npos) << after;
    EXPECT_GE(LongestColumnRun(ReadPicture(folder, "shot.png"), kWindowFrame), 340);
}

// Waits until the report log holds text; false when the program ended first.
bool WaitForReport(PlayerProcess& player, const testsupport::GameFolder& folder, const std::string& text)
{
    const auto reached = [&] { return folder.Read("Report_Game.txt").find(text) != std::string::npos; };
    return WaitFor([&] { return reached() || player.Ended(); }) && reached();
}

// Whether one of the process's descriptors leads to the file at path (a FIFO is not opened to
// tell).
bool HoldsOpen(pid_t pid, const fs::path& path)
{
    struct stat wanted {};
    if (::stat(path.c_str(), &wanted) != 0) {
        return false;
    }
    std::error_code error;
    for (fs::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", error), end; !error && it != end;
         it.increment(error)) {
        struct stat held {};
        if (::stat(it->path().c_str(), &held) == 0 && held.st_dev == wanted.st_dev && held.st_ino == wanted.st_ino) {
            return true;
        }
    }
    return false;
}

// A headless run without a frame limit never ends by itself: a signal is a script's way to end
// it. The first SIGINT, SIGTERM or SIGHUP closes it as its window's close box does, with everything
// a close writes (the play state, the report log's closing lines) and a close's exit
// code, whether it comes while the game runs or during the start-up (its state then names the
// title only once the title has run). A second signal ends a close already under way at once:
// that close is held in the write of the play state to a FIFO whose pipe is full and whose
// reader does not read.
TEST_F(ProgramTest, TheFirstSignalClosesInOrderAndASecondEndsAtOnce)
{
    struct Case {
        const char* name;
        int signal;
        const char* waitFor;  // in the report log before the signal: "" for none
        const char* screens;  // the screens the state may name
    };
    const Case cases[] = {
        {"SIGTERM while the game runs", SIGTERM, "RR : ", "title"},
        {"SIGINT while the game runs", SIGINT, "RR : ", "title"},
        {"SIGHUP while the game runs", SIGHUP, "RR : ", "title"},
        {"SIGTERM during the start-up", SIGTERM, "App : ver", "starting|title"},
    };
    const std::regex closingLine("Font16 : [0-9]+");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::GameFolder folder;
        // DirectDraw: the shutdown's own lines close the log.
        WriteGame(folder.Root(), {{"Direct3D", "0"}, {"WindowMode", "1"}});
        PlayerProcess player(folder.Root(), {}, {"QB_FRAMES=0", "QB_STATE=state.json"});
        ASSERT_TRUE(WaitForReport(player, folder, c.waitFor)) << player.Output();
        ASSERT_GT(player.Pid(), 0);  // kill(-1) would reach every process of the user
        kill(player.Pid(), c.signal);
        EXPECT_EQ(player.Wait(60), 0) << player.Output();
        EXPECT_EQ(player.EndingSignal(), 0);
        const std::string state = folder.Read("state.json");
        EXPECT_TRUE(std::regex_search(state, std::regex("^\\{\"screen\": \"(" + std::string(c.screens) + ")\"")))
            << state << player.Output();
        const std::vector<std::string> lines = ReportLines(folder.Root());
        ASSERT_FALSE(lines.empty());
        EXPECT_TRUE(std::regex_match(lines.back(), closingLine)) << lines.back();
    }
    // The second signal, of another kind than the first (two of one kind may arrive as one),
    // ends the held close with its own default action.
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    const fs::path fifo = folder.Root() / "state.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    {
        const int filler = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(filler, 0);
        const std::string block(4096, 'x');
        for (const std::size_t size : {block.size(), std::size_t{1}}) {
            while (::write(filler, block.data(), size) > 0) {
            }
        }
        ::close(filler);
    }
    PlayerProcess player(folder.Root(), {}, {"QB_FRAMES=0", "QB_STATE=state.json"});
    ASSERT_TRUE(WaitForReport(player, folder, "RR : ")) << player.Output();
    ASSERT_GT(player.Pid(), 0);
    kill(player.Pid(), SIGTERM);
    const bool bHeld = WaitFor([&] { return HoldsOpen(player.Pid(), fifo) || player.Ended(); }) && !player.Ended();
    EXPECT_TRUE(bHeld) << "the first signal did not start a close that writes the state\n" << player.Output();
    if (bHeld) {
        kill(player.Pid(), SIGINT);
        EXPECT_EQ(player.Wait(60), -1) << player.Output();
        EXPECT_EQ(player.EndingSignal(), SIGINT);
    }
    player.Wait(0);
    ::close(reader);
}

// Close signals the player is started with ignored (`nohup`, a script's background job) stay
// ignored: SIGHUP and SIGINT, sent first, leave the run as it was, and SIGTERM after them is the
// first close signal, closing in order. Taken as close signals they would make SIGTERM a second
// one, which ends the player at once.
TEST_F(ProgramTest, CloseSignalsIgnoredAtTheStartStayIgnored)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    PlayerProcess player(folder.Root(), {"-c", "trap '' HUP INT; exec \"$0\"", PlayerPath()},
                         {"QB_FRAMES=0", "QB_STATE=state.json"}, StandardError::kKept, -1, "/bin/sh");
    ASSERT_TRUE(WaitForReport(player, folder, "RR : ")) << player.Output();
    ASSERT_GT(player.Pid(), 0);  // kill(-1) would reach every process of the user
    for (const int nSignal : {SIGHUP, SIGINT, SIGTERM}) {
        kill(player.Pid(), nSignal);
    }
    EXPECT_EQ(player.Wait(60), 0) << player.Output();
    EXPECT_EQ(player.EndingSignal(), 0);
    EXPECT_NE(folder.Read("state.json").find("\"screen\": \"title\""), std::string::npos);
}

// Waits until the process has stopped (SIGSTOP); false when it ended instead.
bool WaitUntilStopped(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
}

// Starts the player on a stage given on the command line and stops it (SIGSTOP) while it holds
// that stage file open. The file's opening is seen through inotify, which wakes the test at once,
// rather than by looks at the player's descriptors, between which a busy machine can let the
// whole read pass. nullptr when the player was not stopped in time (the read was over when it
// stopped, or the file was never opened): that player is killed, and the caller may start another.
std::unique_ptr<PlayerProcess> StartStoppedWhileReading(const testsupport::GameFolder& folder, const fs::path& stage,
                                                        const std::string& stageArgument)
{
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, stage.c_str(), IN_OPEN) < 0) {
        ADD_FAILURE() << "inotify: " << std::strerror(errno);
        if (watch >= 0) {
            ::close(watch);
        }
        return nullptr;
    }
    auto player = std::make_unique<PlayerProcess>(folder.Root(), std::vector<std::string>{stageArgument},
                                                  std::vector<std::string>{"QB_FRAMES=0", "QB_STATE=state.json"});
    bool bStopped = false;
    if (player->Pid() > 0) {
        const auto bound = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        pollfd opened{watch, POLLIN, 0};
        while (!player->Ended() && std::chrono::steady_clock::now() < bound) {
            if (::poll(&opened, 1, 100) == 1) {
                kill(player->Pid(), SIGSTOP);
                bStopped = WaitUntilStopped(player->Pid()) && HoldsOpen(player->Pid(), stage);
                break;
            }
        }
    }
    ::close(watch);
    if (!bStopped && player->Pid() > 0) {
        kill(player->Pid(), SIGKILL);
        player->Wait();
        return nullptr;
    }
    return bStopped ? std::move(player) : nullptr;
}

// A signal while the stage given on the command line is read closes the player in order: exit 0,
// and the play state says that none of the game's screens has run yet and which stage file the
// start-up was reading, not a screen it never showed. The signal surely comes during the read:
// it is sent while the player is stopped holding the stage file open (the loader closes the file
// when it has read it); a stage of many blocks leaves the loader far more to read then than the
// pump's millisecond between two looks at the signal. A start whose read a loaded machine let
// end before the stop is tried again.
TEST_F(ProgramTest, ASignalWhileTheStageGivenAtTheStartIsReadClosesInOrderAndSaysSo)
{
    testsupport::GameFolder folder;
    testsupport::GameSpec spec = testsupport::MinimalGame();
    ASSERT_FALSE(spec.stages.empty());
    std::vector<testsupport::BlockDefSpec>& blocks = spec.stages.front().stage.placedBlocks;
    for (int i = 0; i < 50000; ++i) {
        testsupport::BlockDefSpec block;
        block.graphic = 1;
        block.x = static_cast<std::uint16_t>(i % 20);
        block.y = static_cast<std::uint16_t>(i % 14);
        blocks.push_back(block);
    }
    ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), spec));
    const fs::path stage = folder.Root() / "data" / "stg4" / "test.stg4_000";
    std::unique_ptr<PlayerProcess> player;
    for (int attempt = 0; attempt < 5 && player == nullptr && !HasFailure(); ++attempt) {
        player = StartStoppedWhileReading(folder, stage, "data\\stg4\\test.stg4");
    }
    ASSERT_NE(player, nullptr) << "the player was never stopped while it read the stage";
    kill(player->Pid(), SIGTERM);
    kill(player->Pid(), SIGCONT);
    EXPECT_EQ(player->Wait(60), 0) << player->Output();
    EXPECT_EQ(player->EndingSignal(), 0);
    const std::string state = folder.Read("state.json");
    EXPECT_EQ(state.rfind("{\"screen\": \"starting\", \"loading\": \"data\\\\stg4\\\\test.stg4_000\", "
                          "\"stageFile\": \"\", \"frame\": 0, ",
                          0),
              0u)
        << state;
    EXPECT_NE(state.find("\"objects\": []}"), std::string::npos) << state;
}

// QB_SHOT: the last frame, as presented, is written as a PNG picture when the program closes:
// the title screen after its fade-in, 640 x 480, not a blank picture.
TEST_F(ProgramTest, TheLastFrameIsWrittenAsAPictureAtTheClose)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=40", "QB_SHOT=last.png"});
    ASSERT_EQ(run.code, 0) << run.output;
    const std::string bytes = folder.Read("last.png");
    D3DXDecodedImage picture;
    ASSERT_TRUE(D3DXDecodePng(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), picture));
    EXPECT_EQ(picture.width, 640u);
    EXPECT_EQ(picture.height, 480u);
    std::vector<std::uint32_t> colours = picture.argb;
    std::sort(colours.begin(), colours.end());
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 1);
}

// A file a script asks for that cannot be written (its folder missing, a folder in its place, a
// FIFO that nothing reads, a name that ends with '/' or "/.", which names a folder) is named on
// standard error with the reason and ends the run as failed: the script must not take the run for
// a success and then find nothing to read. A FIFO is refused at once, not waited on, and stays a
// FIFO; nothing is made for a name that names a folder.
TEST_F(ProgramTest, AScriptFileThatCannotBeWrittenIsNamedAndEndsTheRunAsFailed)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    folder.Write("taken.json/file", "");
    folder.Write("out/file", "");
    ASSERT_EQ(::mkfifo((folder.Root() / "unread.json").c_str(), 0600), 0);
    struct Case {
        const char* setting;
        const char* why;
    };
    const Case cases[] = {
        {"QB_STATE=missing/state.json", "No such file or directory"},
        {"QB_STATE=taken.json", "Is a directory"},
        {"QB_SHOT=missing/last.png", "No such file or directory"},
        {"QB_STATE=unread.json", "no program reads the FIFO"},
        {"QB_STATE=out/state.json/", "Is a directory"},
        {"QB_STATE=out/state.json/.", "No such file or directory"},
        {"QB_SHOT=last.png/", "Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=5", c.setting});
        EXPECT_EQ(run.code, 1) << run.output;
        std::string says = "quillborn4-player: " + std::string(c.setting) + " cannot be written: " + c.why + "\n";
        says[says.find('=')] = ' ';
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
    }
    EXPECT_EQ(fs::symlink_status(folder.Root() / "unread.json").type(), fs::file_type::fifo);
    for (const char* made : {"out/state.json", "out/state.json.tmp", "last.png", "last.png.tmp"}) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Root() / made))) << made;
    }
}

// A FIFO or a device that a script names is written as it stands, never replaced by a file: the
// reader of the FIFO gets the whole play state, a device stays a device, and a device that refuses
// the write (a full disk, as /dev/full) fails the run with its reason.
TEST_F(ProgramTest, AScriptFileThatIsAFifoOrADeviceIsWrittenAsItStands)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    const fs::path fifo = folder.Root() / "state.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    testsupport::FifoReader reader(fifo);
    ASSERT_TRUE(reader.IsOpen());
    const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=5", "QB_STATE=state.json"});
    EXPECT_EQ(run.code, 0) << run.output;
    const std::string state = reader.Text();
    EXPECT_EQ(state.rfind("{\"screen\": ", 0), 0u) << state;
    EXPECT_EQ(state.substr(state.size() - std::min<std::size_t>(state.size(), 3)), "]}\n") << state;
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);

    const fs::path null = folder.Root() / "null.png";
    const fs::path full = folder.Root() / "full.png";
    const std::string reason = testsupport::MakeMemoryDevice(null, 3) + testsupport::MakeMemoryDevice(full, 7);
    if (!reason.empty()) {
        GTEST_SKIP() << reason;
    }
    const RunResult toNull = RunPlayer(folder.Root(), {}, {"QB_FRAMES=40", "QB_SHOT=null.png"});
    EXPECT_EQ(toNull.code, 0) << toNull.output;
    const RunResult toFull = RunPlayer(folder.Root(), {}, {"QB_FRAMES=40", "QB_SHOT=full.png"});
    EXPECT_EQ(toFull.code, 1) << toFull.output;
    EXPECT_NE(toFull.output.find("quillborn4-player: QB_SHOT full.png cannot be written: No space left on device\n"),
              std::string::npos)
        << toFull.output;
    for (const fs::path& device : {null, full}) {
        EXPECT_EQ(fs::symlink_status(device).type(), fs::file_type::character) << device;
        EXPECT_FALSE(fs::exists(device.string() + ".tmp")) << device;
    }
}

// A link the user made outside the game folder to the player's standard output (as /dev/stdout
// is) takes the play state to standard output, whatever it is: a file as `> state.json` or
// `>> states.json` opens it, a pipe, a socket (a service's journal). The link stays a link.
TEST_F(ProgramTest, AUsersLinkToStandardOutputTakesTheStateThere)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    const testsupport::GameFolder scratch;  // outside the game folder
    const fs::path link = scratch.Root() / "out";
    fs::create_symlink("/proc/self/fd/1", link);
    enum class Kind { kFile, kFileForAppending, kPipe, kSocket };
    const std::pair<const char*, Kind> cases[] = {
        {"a file", Kind::kFile},
        {"a file opened for appending", Kind::kFileForAppending},
        {"a pipe", Kind::kPipe},
        {"a socket", Kind::kSocket},
    };
    for (const auto& [what, kind] : cases) {
        SCOPED_TRACE(what);
        const fs::path file = scratch.Root() / "captured.json";
        const std::string before = kind == Kind::kFileForAppending ? "an earlier state\n" : "";
        int ends[2] = {-1, -1};  // [0] read by the test, [1] the program's standard output
        if (kind == Kind::kFile || kind == Kind::kFileForAppending) {
            scratch.Write("captured.json", "an earlier state\n");
            ends[1] = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | (before.empty() ? O_TRUNC : O_APPEND));
            ASSERT_GE(ends[1], 0);
        } else if (kind == Kind::kPipe) {
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        } else {
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        }
        std::future<std::string> arrived;
        if (ends[0] >= 0) {
            arrived = std::async(std::launch::async, [fd = ends[0]] { return testsupport::ReadToTheEnd(fd); });
        }
        PlayerProcess run(folder.Root(), {}, {"QB_FRAMES=5", "QB_STATE=" + link.string()}, StandardError::kKept, -1, "",
                          ends[1]);
        ::close(ends[1]);
        EXPECT_EQ(run.Wait(), 0) << run.Output();
        const std::string text = ends[0] >= 0 ? arrived.get() : ReadFile(file);
        ASSERT_EQ(text.rfind(before + "{\"screen\": ", 0), 0u) << text;
        EXPECT_EQ(text.substr(text.size() - std::min<std::size_t>(text.size(), 3)), "]}\n") << text;
        EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
        EXPECT_FALSE(fs::exists(link.string() + ".tmp"));
    }
}

// /proc/self/fd/N is the user's only for a descriptor the player was started with: without one
// given (as when a wrapper closed it), the number is one of the player's own files (its lock, its
// report log), which the state never reaches; the run fails saying so. A standard stream the player was started without
// is its own /dev/null, where the state would be lost. Given with `3>`, the state is written there.
TEST_F(ProgramTest, AnOwnDescriptorIsWrittenOnlyWhenItWasGiven)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    const testsupport::GameFolder scratch;  // outside the game folder
    // Started by a shell that closes every descriptor from 3 to 9 (this test program's own
    // runner may have left some open), or that gives 3 as `3>` gives it.
    const auto start = [&folder](const std::string& redirections, const std::string& name) {
        const std::string shell = "exec '" + PlayerPath() + "' " + redirections;
        return std::make_unique<PlayerProcess>(folder.Root(), std::vector<std::string>{"-c", shell},
                                               std::vector<std::string>{"QB_FRAMES=5", "QB_STATE=" + name},
                                               StandardError::kKept, -1, "/bin/sh");
    };
    const std::string closed = "3>&- 4>&- 5>&- 6>&- 7>&- 8>&- 9>&-";
    struct Case {
        const char* name;
        const char* alsoClosed;  // redirections beside closed
        const char* why;
    };
    const Case cases[] = {
        {"/proc/self/fd/3", "", "descriptor 3 was not given to the player"},
        {"/dev/fd/5", "", "descriptor 5 was not given to the player"},
        {"/dev/stdout", " 1>&-", "standard output was closed when the player started"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<PlayerProcess> run = start(closed + c.alsoClosed, c.name);
        EXPECT_EQ(run->Wait(), 1) << run->Output();
        EXPECT_NE(run->Output().find(std::string("quillborn4-player: QB_STATE ") + c.name +
                                     " cannot be written: " + c.why + "\n"),
                  std::string::npos)
            << run->Output();
        EXPECT_EQ(ReadFile(folder.Root() / "Report_Game.txt").find("{\"screen\""), std::string::npos);
        EXPECT_EQ(ReadFile(InstanceLockPath()).find("screen"), std::string::npos);
    }
    const fs::path file = scratch.Root() / "state.json";
    std::unique_ptr<PlayerProcess> given =
        start("4>&- 5>&- 6>&- 7>&- 8>&- 9>&- 3> '" + file.string() + "'", "/proc/self/fd/3");
    EXPECT_EQ(given->Wait(), 0) << given->Output();
    EXPECT_EQ(ReadFile(file).rfind("{\"screen\": ", 0), 0u) << ReadFile(file);
}

// The game folder reached by another way to the same place (a bind mount of it, the player started
// from the mount) is the game folder all the same: a link at QB_STATE or QB_SHOT in it is replaced
// by the file whichever way names it, never written through to what it points at outside. Only
// root (or the root of a user namespace) may make the mount namespace the mount is made in.
TEST_F(ProgramTest, AGameFolderReachedByABindMountKeepsTheRuleForItsLinks)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    const testsupport::GameFolder scratch;  // outside the game folder
    const fs::path mount = scratch.Root() / "mounted";
    fs::create_directories(mount);
    // $1 mounted at $2, then $3 run there.
    const std::string mountAndRun =
        "exec unshare -m /bin/sh -c 'mount --bind \"$1\" \"$2\" && cd \"$2\" && exec \"$3\"' sh ";
    const std::string quoted = "'" + folder.Root().string() + "' '" + mount.string() + "' ";
    if (std::system(("(" + mountAndRun + quoted + "true) >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "a bind mount cannot be made here (it needs root, or a user namespace's root)";
    }
    scratch.Write("state-target", "not ours");
    scratch.Write("shot-target", "not ours");
    fs::create_symlink(scratch.Root() / "state-target", folder.Root() / "state.json");
    fs::create_symlink(scratch.Root() / "shot-target", folder.Root() / "last.png");
    PlayerProcess run(folder.Root(), {"-c", mountAndRun + quoted + "'" + PlayerPath() + "'"},
                      {"QB_FRAMES=40", "QB_STATE=" + (folder.Root() / "state.json").string(),
                       "QB_SHOT=" + (mount / "last.png").string()},
                      StandardError::kKept, -1, "/bin/sh");
    EXPECT_EQ(run.Wait(), 0) << run.Output();
    for (const char* name : {"state.json", "last.png"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(fs::symlink_status(folder.Root() / name).type(), fs::file_type::regular);
        EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Root() / (std::string(name) + ".tmp"))));
    }
    EXPECT_EQ(folder.Read("state.json").rfind("{\"screen\": ", 0), 0u);
    EXPECT_EQ(scratch.Read("state-target"), "not ours");
    EXPECT_EQ(scratch.Read("shot-target"), "not ours");
}

// Any other link the user made outside the game folder leads to what it names: a folder, a socket
// or a block device there is refused with exit code 1 and a line that says where the link leads,
// and the link and what it leads to stay as they were.
TEST_F(ProgramTest, AUsersLinkToWhatCannotTakeAFileIsRefusedAndStays)
{
    testsupport::GameFolder folder;
    WriteGame(folder.Root(), {});
    const testsupport::GameFolder scratch;  // outside the game folder
    fs::create_directories(scratch.Root() / "folder");
    ASSERT_TRUE(testsupport::MakeSocketFile(scratch.Root() / "socket"));
    const bool bBlockDevice = ::mknod((scratch.Root() / "block").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;
    struct Case {
        const char* target;
        const char* why;
        fs::file_type type;
    };
    const Case cases[] = {
        {"folder", "Is a directory", fs::file_type::directory},
        {"socket", "it is a socket, which cannot be written as a file", fs::file_type::socket},
        {"block", "it is a block device, which is never written", fs::file_type::block},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        if (!bBlockDevice && c.type == fs::file_type::block) {
            continue;  // no device node can be made here: said at the end
        }
        const fs::path target = scratch.Root() / c.target;
        const fs::path link = scratch.Root() / ("to-" + std::string(c.target));
        fs::create_symlink(target, link);
        const RunResult run = RunPlayer(folder.Root(), {}, {"QB_FRAMES=5", "QB_STATE=" + link.string()});
        EXPECT_EQ(run.code, 1) << run.output;
        const std::string says = "quillborn4-player: QB_STATE " + link.string() + " cannot be written: it leads to " +
                                 target.string() + ": " + c.why + "\n";
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
        EXPECT_EQ(fs::symlink_status(link).type(), fs::file_type::symlink);
        EXPECT_EQ(fs::symlink_status(target).type(), c.type);
        EXPECT_FALSE(fs::exists(link.string() + ".tmp"));
    }
    if (!bBlockDevice) {
        GTEST_SKIP() << "a block device node cannot be made here";
    }
}

// QB_SHOT while a stage waits for a key: the picture is the frame on the screen, the message in
// it. The sample game's first sign, made to stop the play until button 1, is walked into; the run
// ends well inside the wait (after the window has opened), with right still held.
TEST_F(ProgramTest, TheLastFrameInAWaitForAKeyShowsTheMessage)
{
    testsupport::GameSpec sample = testsupport::SampleGame();
    int signs = 0;
    for (testsupport::ItemDefSpec& item : sample.stages.front().stage.placedItems) {
        for (testsupport::CommandSpec& command : item.commands) {
            if (command.itemCommand == 1 && command.kind == 4) {
                command.params.at(6) = 0;  // shown until the key
                command.params.at(8) = 1;  // the play waits for it
                ++signs;
            }
        }
    }
    ASSERT_EQ(signs, 1);
    testsupport::GameFolder folder;
    ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), sample));
    constexpr int kFrames = 600;
    folder.Write("pad.txt", PadText(std::vector<int>(kFrames, 2)));
    const RunResult run = RunPlayer(folder.Root(), {"data/stg4/stage1.stg4"},
                                    {"QB_FRAMES=" + std::to_string(kFrames), "QB_INPUT=pad.txt", "QB_SHOT=shot.png"});
    ASSERT_EQ(run.code, 0) << run.output;
    const D3DXDecodedImage picture = ReadPicture(folder, "shot.png");
    ASSERT_EQ(picture.width, 640u);
    ASSERT_EQ(picture.height, 480u);
    // The message's window box from two cells in from the screen's top-left corner, two lines of
    // 16-pixel characters (the longer 26), covers the sky that shows beside it.
    const std::uint32_t sky = picture.argb[150 * 640 + 600] & 0xFFFFFF;
    int skyInBox = 0;
    for (int y = 66; y < 64 + 32; ++y) {
        for (int x = 66; x < 64 + 26 * 16; ++x) {
            skyInBox += (picture.argb[static_cast<std::size_t>(y * 640 + x)] & 0xFFFFFF) == sky ? 1 : 0;
        }
    }
    EXPECT_EQ(skyInBox, 0);
}

// The sample game in every drawing mode the start-up offers: Direct3D and DirectDraw, each in a
// window (at the desktop's 32 bits) and full screen at each depth a game can choose, asked for in
// System.ini or chosen in the start-up dialog (its default button starts the mode Boot.dat keeps
// from the last choice). Without a depth, full screen takes the game's own: 32 bits for Direct3D,
// 8 for DirectDraw. Every run goes from the title into the first stage, which plays, and its last
// frame shows the stage's sky (112, 176, 248) as the mode's pixels hold it; the title menu's
// picture loads on the way. The runs go side by
// side, each with a runtime folder of its own.
TEST_F(ProgramTest, TheSampleGamePlaysFromItsTitleIntoAStageInEveryDrawingMode)
{
    struct Case {
        const char* name;
        const char* direct3D;
        const char* windowMode;
        const char* bpp;
        int chosen;  // the drawing mode in Boot.dat (1 Direct3D, 0 DirectDraw); -1 none
        const char* mode;
        int depth;
    };
    const Case cases[] = {
        {"Direct3D window", "1", "1", "0", -1, "Mode : Window", 32},
        {"Direct3D full screen at the game's depth", "1", "0", "0", -1, "Mode : Fullscreen", 32},
        {"Direct3D full screen 16", "1", "0", "16", -1, "Mode : Fullscreen", 16},
        {"DirectDraw window", "0", "1", "0", -1, "Mode : Window", 32},
        {"DirectDraw full screen at the game's depth", "0", "0", "0", -1, "Mode : Fullscreen", 8},
        {"DirectDraw full screen 16", "0", "0", "16", -1, "Mode : Fullscreen", 16},
        {"DirectDraw full screen 32", "0", "0", "32", -1, "Mode : Fullscreen", 32},
        {"DirectDraw chosen at start, full screen", "2", "0", "0", 0, "Mode : Fullscreen", 8},
        {"Direct3D chosen at start, window", "2", "1", "0", 1, "Mode : Window", 32},
    };
    const std::vector<int> masks = TitleToStageMasks();
    std::vector<std::unique_ptr<testsupport::GameFolder>> folders;
    std::vector<std::unique_ptr<PlayerProcess>> runs;
    for (const Case& c : cases) {
        testsupport::GameSpec sample = testsupport::SampleGame();
        for (auto& [key, value] : sample.systemIni.entries) {
            if (key == "Direct3D") value = c.direct3D;
            if (key == "WindowMode") value = c.windowMode;
            if (key == "Bpp") value = c.bpp;
        }
        folders.push_back(std::make_unique<testsupport::GameFolder>());
        const testsupport::GameFolder& folder = *folders.back();
        ASSERT_TRUE(testsupport::WriteGameFolder(folder.Root(), sample));
        if (c.chosen >= 0) {
            testsupport::ByteWriter boot;
            boot.I32(720).I32(2).I32(c.chosen).I32(0).I32(0);  // the mode; the dialog is asked again
            folder.Write("user_data\\Boot.dat", boot.Data());
        }
        folder.Write("pad.txt", PadText(masks));
        runs.push_back(std::make_unique<PlayerProcess>(
            folder.Root(), std::vector<std::string>{},
            std::vector<std::string>{"QB_FRAMES=" + std::to_string(masks.size()), "QB_INPUT=pad.txt",
                                     "QB_STATE=state.json", "QB_SHOT=shot.png",
                                     "XDG_RUNTIME_DIR=" + folder.Root().string()}));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Case& c = cases[i];
        const testsupport::GameFolder& folder = *folders[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(runs[i]->Wait(600), 0) << runs[i]->Output();
        const std::vector<std::string> lines = ReportLines(folder.Root());
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.mode), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Bpp : " + std::to_string(c.depth)), lines.end());
        // The sample game ships the title menu's picture, which every start loads.
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find("LoadImage Err bmp\\GameMode.bmp"), std::string::npos) << line;
        }
        const std::string state = folder.Read("state.json");
        EXPECT_NE(state.find("\"screen\": \"stage\""), std::string::npos) << state;
        std::smatch frame;
        ASSERT_TRUE(std::regex_search(state, frame, std::regex("\"frame\": ([0-9]+)"))) << state;
        EXPECT_GT(std::stoi(frame[1]), 0) << "the stage is not in play";
        const D3DXDecodedImage picture = ReadPicture(folder, "shot.png");
        ASSERT_EQ(picture.width, 640u);
        ASSERT_EQ(picture.height, 480u);
        const std::uint32_t sky = picture.argb[150 * 640 + 320];
        const int channels[3] = {112, 176, 248};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(static_cast<int>((sky >> (16 - 8 * k)) & 0xFF), channels[k], 8) << "channel " << k;
        }
    }
}

}  // namespace
}  // namespace apptest
