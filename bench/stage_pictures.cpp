// Cost of the stage's pictures on Direct3D and DirectDraw at 16 and 32 bits, each back-end opened
// headless in a 640 x 480 window in turn: 300 pictures of 64 x 48 pixels, made as the picture command
// makes them (the bitmap read once and shared) and spread over the screen, drawn as the stage draws
// its picture layers (the composed frame under them is not counted). A picture command with a
// duration adds one picture every sub-step, so a few hundred on the screen at once is what one
// character can bring; each frame counts the command's step too (the oldest picture goes, one
// more comes) besides the drawing.
// BM_StagePictures/percent:100 draws them at their own size, /percent:150 stretched to 150 %, at
// the depth that bpp names; each reports the
// time of one frame's pictures as a share of the 16.7 ms of a frame at 60 frames a second
// ("frame_d3d_share", "frame_ddraw_share"; goal: each under 0.25), and the same in the drawing
// thread's processor time ("frame_d3d_cpu_share", "frame_ddraw_cpu_share"), the figure to compare
// when the machine is busy with other work.
// BM_StageScreenPictures does the same with 180 pictures of a 640 x 480 bitmap, each covering
// most of the screen (a picture as large as the screen shown until the stage ends, added every
// sub-step), at 100 %, 150 %, 50 % and 33 % and at 8 bits as well (DirectDraw only: Direct3D has
// no 8-bit mode; DirectDraw in a window draws at the desktop's depth whatever the depth asked, so
// its three depths run the same 32-bit loops). Its goals: on each back-end every depth at 100 %
// within 1.25 times the cheapest depth at 100 %, the pictures stretched to 150 % within 1.5 times
// those at 100 % (the stretched ones, larger, cover about a third more of the screen), and those
// reduced to 50 % and 33 % within the time of those at 100 % (they cover less of it).
// Each iteration opens the back-ends anew and loads the pictures; five frames are drawn before the
// timing (the first drawings touch the surfaces' memory for the first time), then 120 are timed,
// and the counters are the medians of the iterations (nine for BM_StageScreenPictures).
// Elapsed and processor times of these frames move with other work on the machine, so the
// instructions of the drawing, counted by callgrind over 7 frames of one iteration (repeatable:
// kFramesPerRun 2 and one iteration, valgrind --tool=callgrind --collect-atstart=no
// --toggle-collect='DrawPictureObj*' --dump-before='*TimeBackEnd*', one dump per back-end), are
// the steady figure; in millions at 100 / 150 / 50 / 33 %: DirectDraw (every depth) 240 / 251 /
// 128 / 105; Direct3D 16 153 / 156 / 90 / 69; Direct3D 32 173 / 241 / 144 / 115.
// Two runs in turn on a quiet 8-core machine (load average 0.8-2.3, 14 December 2026),
// frame_d3d_cpu_share / frame_ddraw_cpu_share at 100 / 150 / 50 / 33 %: 8 bits -- / 0.148 0.180
// 0.115 0.104, and -- / 0.118 0.126 0.083 0.090; 16 bits 0.084 0.088 0.066 0.055 / 0.147 0.133
// 0.097 0.100, and 0.066 0.084 0.064 0.054 / 0.121 0.128 0.095 0.097; 32 bits 0.096 0.132 0.104
// 0.098 / 0.124 0.134 0.099 0.095, and 0.093 0.134 0.111 0.127 / 0.123 0.135 0.101 0.119.
// Runs of one build a few minutes apart differed by up to a third (DirectDraw at 8 bits from 0.118
// to 0.165 at 100 %): the drawing is bound by memory, which other work on the machine shares.
// Direct3D at 32 bits stays above two bounds in time though not in instructions: at 100 % its rows
// move twice the bytes of 16 bits (1.14 and 1.41 times Direct3D 16 in the runs above), and its
// reductions (1.08 and 1.19 times its 100 % at 50 %) read whole texture rows through the keyed
// permutes, bound by their loads. A case that runs after another
// can differ from one run alone where the first leaves the processor in another state (the
// 256-bit registers' upper halves left set once made every later 16-bit case four times slower).
// BM_PictureIdFight, BM_PictureCommandAmongMany and BM_PictureIdFightMany run the picture command
// itself (see there).
// Figures come from the shipped build (bash scripts/build.sh release bench_stage_pictures).
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/InitGame.h"
#include "definitions/cEdCommand.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/LockSD.h"
#include "graphics/Palette.h"
#include "graphics/SurfaceCatalogue.h"
#include "graphics/Surfaces.h"
#include "objects/cStageField.h"
#include "objects/chara/cChara.h"
#include "objects/commands/GraphicsCommands.h"
#include "objects/effect/EffectObjectsDraw.h"
#include "objects/effect/PictureSurface.h"
#include "objects/effect/cPictureObj.h"
#include "platform/hostapi/Host.h"
#include "platform/win/Files.h"
#include "platform/win/Messages.h"
#include "project/cDatabase.h"
#include "support/FolderOpenWatch.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr double kFrameMs = 1000.0 / 60;
constexpr int kFramesPerRun = 120;
constexpr int kWarmFrames = 5;

// How many pictures are on the screen and the size of their bitmap.
struct PictureSet {
    int count;
    int width;
    int height;
};
constexpr PictureSet kSmallPictures{300, 64, 48};
constexpr PictureSet kScreenPictures{180, 640, 480};

HWND BenchWindow()
{
    static const HWND hWnd = [] {
        setenv("QB_HEADLESS", "1", 1);
        SetHost(CreateHeadlessHost());
        RegisterClassA("QbStagePicturesBench", DefWindowProcA);
        return CreateWindowExA(0, "QbStagePicturesBench", "bench", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr);
    }();
    return hWnd;
}

using Clock = std::chrono::steady_clock;

// Processor time of the calling thread, in milliseconds.
double ThreadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The cost of one frame's pictures: elapsed time, and the drawing thread's processor time (which
// a machine busy with other work disturbs far less).
struct FrameCost {
    double wallMs = 0;
    double cpuMs = 0;
};

void Put(std::string& s, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A 24-bit bitmap with a magenta (transparent) frame around a pattern, so that the keyed pixels
// count too.
std::string PictureFile(const PictureSet& set, const std::string& strName = "picture",
                        const std::filesystem::path& folder = std::filesystem::temp_directory_path())
{
    const std::string path =
        (folder / ("qb_bench_" + strName + "_" + std::to_string(static_cast<long>(getpid())) + ".bmp")).string();
    const int rowBytes = (set.width * 3 + 3) & ~3;
    std::string bytes = "BM";
    Put(bytes, static_cast<std::uint32_t>(54 + rowBytes * set.height), 4);
    Put(bytes, 0, 4);
    Put(bytes, 54, 4);
    Put(bytes, 40, 4);
    Put(bytes, static_cast<std::uint32_t>(set.width), 4);
    Put(bytes, static_cast<std::uint32_t>(set.height), 4);
    Put(bytes, 1, 2);
    Put(bytes, 24, 2);
    for (int i = 0; i < 6; ++i) Put(bytes, 0, 4);
    for (int y = 0; y < set.height; ++y) {
        std::string row;
        for (int x = 0; x < set.width; ++x) {
            const bool bEdge = x < 4 || y < 4 || x >= set.width - 4 || y >= set.height - 4;
            Put(row,
                bEdge ? 0xFF00FFu
                      : static_cast<std::uint32_t>((x * 4 & 0xFF) << 16 | (y * 5 & 0xFF) << 8 | ((x ^ y) & 0xFF)),
                3);
        }
        row.resize(static_cast<std::size_t>(rowBytes), '\0');
        bytes += row;
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

class PictureStage {
public:
    PictureStage(bool bDirect3D, int nBpp, int nPercent, const PictureSet& set, const std::string& strFile) : m_set(set)
    {
        m_bOpen = DDInit(bDirect3D ? 1 : 0, BenchWindow(), kWidth, kHeight, nBpp, 0, 1, 1, 60, 0, SDTable, SDInfoTable,
                         kBuiltInSurfaceCount) != FALSE;
        if (!m_bOpen) return;
        DDSetTransmit(0xFF, 0x00, 0xFF);
        m_bOpen = Fill(&m_frame);
        m_nPercent = nPercent;
        m_strFile = strFile;
        for (int i = 0; i < m_set.count && m_bOpen; ++i) m_bOpen = Add();
    }
    ~PictureStage()
    {
        m_pictures.clear();
        m_bitmaps.DropKept();
        DDReleaseSurface(&m_frame);
        DDRelease();
    }
    PictureStage(const PictureStage&) = delete;
    PictureStage& operator=(const PictureStage&) = delete;

    bool Ready() const { return m_bOpen; }

    // The cost of one frame's pictures, on average, once every picture has been drawn a few times
    // (the first drawings touch the surfaces' memory for the first time).
    FrameCost Time()
    {
        FrameCost cost;
        for (int k = 0; k < kWarmFrames; ++k) Frame(nullptr);
        for (int k = 0; k < kFramesPerRun; ++k) Frame(&cost);
        cost.wallMs /= kFramesPerRun;
        cost.cpuMs /= kFramesPerRun;
        return cost;
    }

private:
    void Frame(FrameCost* pCost)
    {
        DDBlt(&BackBuffer, 0, 0, kWidth, kHeight, &m_frame, 0, 0, 0);
        const auto start = Clock::now();
        const double cpuStart = ThreadCpuMs();
        // The command's step of this frame: the oldest picture's time is over, a new one comes.
        m_pictures.pop_front();
        Add();
        for (cPictureObj& picture : m_pictures) DrawPictureObj(picture, &BackBuffer, 0, 0, 0);
        if (pCost != nullptr) {
            pCost->wallMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            pCost->cpuMs += ThreadCpuMs() - cpuStart;
        }
    }

    // One more picture as the picture command makes it: the bitmap another picture shows is
    // shared, else loaded. Spread over the screen, some reaching out of it on each side.
    bool Add()
    {
        const int w = m_set.width * m_nPercent / 100;
        const int h = m_set.height * m_nPercent / 100;
        const int i = m_nAdded++;
        const double x = (i * 37) % (kWidth + w) - w / 2;
        const double y = (i * 53) % (kHeight + h) - h / 2;
        std::shared_ptr<DDSURFACEDATA> surface = m_bitmaps.Find(m_strFile, m_nPercent);
        if (surface == nullptr) surface = m_bitmaps.Load(m_strFile, m_nPercent);
        if (surface == nullptr) return false;
        m_pictures.emplace_back(1, x, y, w, h, 0, i % 2, m_nPercent, 1, 0, 0, 0, 0);
        m_pictures.back().surface = surface;
        return true;
    }

    static bool Fill(DDSURFACEDATA* sd)
    {
        if (!DDCreateSurface(sd, kWidth, kHeight, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) return false;
        cLockSD lock(sd, nScreenBpp);
        if (!lock.IsLocked()) return false;
        // Opaque under Direct3D (the alpha bit or byte), a pattern in the low 15 bits at any depth.
        const DWORD opaque = lpDTCon == nullptr ? 0u : nScreenBpp == 16 ? 0x8000u : 0xFF000000u;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                lock.Write(x, y, opaque | static_cast<DWORD>((x * 31 / kWidth) << 10 | (y * 31 / kHeight)));
        return true;
    }

    PictureSet m_set;
    bool m_bOpen = false;
    int m_nPercent = 100;
    int m_nAdded = 0;
    std::string m_strFile;
    DDSURFACEDATA m_frame;
    cPictureBitmaps m_bitmaps;
    std::list<cPictureObj> m_pictures;
};

// The cost of one frame on one back-end; false when it could not be opened or a picture loaded.
bool TimeBackEnd(bool bDirect3D, int nBpp, int nPercent, const PictureSet& set, const std::string& strFile,
                 FrameCost& total)
{
    PictureStage stage(bDirect3D, nBpp, nPercent, set, strFile);
    if (!stage.Ready()) return false;
    const FrameCost cost = stage.Time();
    total.wallMs += cost.wallMs;
    total.cpuMs += cost.cpuMs;
    return true;
}

// The median of values (not empty).
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration opens each back-end anew and times its frames; the counters are the medians of
// the iterations, so that one iteration disturbed by other work on the machine does not move them.
void RunPictures(benchmark::State& state, const PictureSet& set)
{
    const int percent = static_cast<int>(state.range(0));
    const int bpp = static_cast<int>(state.range(1));
    const std::string file = PictureFile(set);
    std::vector<double> d3dWall, d3dCpu, ddrawWall, ddrawCpu;
    const bool bDirect3D = bpp != 8;  // Direct3D has no 8-bit mode
    for (auto _ : state) {
        FrameCost d3d;
        FrameCost ddraw;
        if ((bDirect3D && !TimeBackEnd(true, bpp, percent, set, file, d3d)) ||
            !TimeBackEnd(false, bpp, percent, set, file, ddraw)) {
            state.SkipWithError("a back-end could not be opened or a picture loaded");
            break;
        }
        d3dWall.push_back(d3d.wallMs / kFrameMs);
        d3dCpu.push_back(d3d.cpuMs / kFrameMs);
        ddrawWall.push_back(ddraw.wallMs / kFrameMs);
        ddrawCpu.push_back(ddraw.cpuMs / kFrameMs);
    }
    std::filesystem::remove(file);
    if (ddrawWall.empty()) return;
    if (bDirect3D) {
        state.counters["frame_d3d_share"] = Median(d3dWall);
        state.counters["frame_d3d_cpu_share"] = Median(d3dCpu);
    }
    state.counters["frame_ddraw_share"] = Median(ddrawWall);
    state.counters["frame_ddraw_cpu_share"] = Median(ddrawCpu);
}

void BM_StagePictures(benchmark::State& state)
{
    RunPictures(state, kSmallPictures);
}
BENCHMARK(BM_StagePictures)
    ->ArgsProduct({{100, 150}, {16, 32}})
    ->ArgNames({"percent", "bpp"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_StageScreenPictures(benchmark::State& state)
{
    RunPictures(state, kScreenPictures);
}
BENCHMARK(BM_StageScreenPictures)
    ->ArgsProduct({{100, 150, 50, 33}, {8, 16, 32}})
    ->ArgNames({"percent", "bpp"})
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// A folder of its own in the temporary folder, removed with what it holds.
struct ScratchFolder {
    explicit ScratchFolder(const std::string& strName)
        : path(std::filesystem::temp_directory_path() /
               ("qb_bench_" + strName + "_" + std::to_string(static_cast<long>(getpid()))))
    {
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path path;
};

// The game folder of the command benchmarks, set up as the player sets up its own: the current
// folder while it exists, its user folders made and watched for links (MakeUserFolders), and the
// bitmaps in bmp\ named by their game paths, so that each command's look at its file walks the
// path as it does in the player.
struct PlayerFolder {
    PlayerFolder() : previous(std::filesystem::current_path())
    {
        std::filesystem::create_directories(folder.path / "bmp");
        std::filesystem::current_path(folder.path);
        MakeUserFolders();
    }
    ~PlayerFolder()
    {
        CloseFolders({});
        std::error_code ignored;
        std::filesystem::current_path(previous, ignored);
    }
    PlayerFolder(const PlayerFolder&) = delete;
    PlayerFolder& operator=(const PlayerFolder&) = delete;

    // A bitmap written into bmp\: its game path.
    std::string Bitmap(const PictureSet& set, const std::string& strName) const
    {
        const std::string host = PictureFile(set, strName, folder.path / "bmp");
        return "bmp\\" + std::filesystem::path(host).filename().string();
    }

    const std::filesystem::path previous;
    const ScratchFolder folder{"game"};
};

// Two bitmap files of the command benchmarks, in the player's folder.
struct PictureFiles {
    PictureFiles(const PictureSet& setA, const std::string& strNameA, const PictureSet& setB,
                 const std::string& strNameB)
        : a(game.Bitmap(setA, strNameA)), b(game.Bitmap(setB, strNameB))
    {}

    const PlayerFolder game;
    const std::string a;
    const std::string b;
};

class BenchField : public cStageField {
public:
    int CheckBlockCond(MAPCELL&) override { return 1; }
};

// A running stage whose flows run the picture command, on one back-end: Picture entry n names
// files[n - 1].
class CommandStage {
public:
    CommandStage(bool bDirect3D, int nBpp, const std::vector<std::string>& files)
    {
        m_bOpen = DDInit(bDirect3D ? 1 : 0, BenchWindow(), kWidth, kHeight, nBpp, 0, 1, 1, 60, 0, SDTable, SDInfoTable,
                         kBuiltInSurfaceCount) != FALSE;
        if (!m_bOpen) return;
        DDSetTransmit(0xFF, 0x00, 0xFF);
        Database.SetDefault();
        Database.Picture.resize(files.size() + 1);
        for (std::size_t n = 0; n < files.size(); ++n) Database.Picture[n + 1].strFileName = files[n];
        lpStageField = &m_field;
    }
    // Picture entry 1 names strFileA, entry 2 strFileB.
    CommandStage(bool bDirect3D, int nBpp, const std::string& strFileA, const std::string& strFileB)
        : CommandStage(bDirect3D, nBpp, std::vector<std::string>{strFileA, strFileB})
    {}
    ~CommandStage()
    {
        m_field.ClearPictures();
        lpStageField = nullptr;
        Database.SetDefault();
        DDRelease();
    }
    CommandStage(const CommandStage&) = delete;
    CommandStage& operator=(const CommandStage&) = delete;

    bool Ready() const { return m_bOpen; }

    // The picture command of a flow: Picture entry nNumber at nPercent at the screen's centre
    // until the stage ends, carrying ID nId unless it is 0. False when no picture came of it.
    bool Show(int nNumber, int nPercent, int nId)
    {
        cEdCommand command;
        command.m_nKind = kPictureKind;
        command.ResizeParam(20);
        const int params[] = {nNumber, 0, 0, 0, 0, 0, 0, nPercent, 1, 0, 0, 0, nId != 0 ? 1 : 0, nId};
        for (int i = 0; i < static_cast<int>(std::size(params)); ++i) command.m_Param[i] = params[i];
        const std::size_t before = m_field.m_PictureList.size();
        PictureCommand(m_chara, command);
        if (nId == 0) return m_field.m_PictureList.size() > before;
        for (const cPictureObj& picture : m_field.m_PictureList)
            if (picture.hasId && picture.id == nId) return picture.number == nNumber;
        return false;
    }
    void Draw()
    {
        for (cPictureObj& picture : m_field.m_PictureList) DrawPictureObj(picture, &BackBuffer, 0, 0, 0);
    }

private:
    static constexpr int kPictureKind = 31;
    bool m_bOpen = false;
    BenchField m_field;
    cChara m_chara;
};

// Two flows acting in every sub-step replace the picture of ID 3, one with a 640 x 480 bitmap at
// 100 %, the other with a 1280 x 960 one at 150 % (fight:1), or both with the 640 x 480 one
// (fight:0), 18 sub-steps a frame, then the picture shown is drawn. When a bitmap went with the
// picture replaced, the next command read its file again: 36 reads a frame. The first frame
// (which reads both files) is not counted.
// BM_PictureIdFight reports "commands_ms", the frame's picture commands, and "draw_ms", the
// drawing of its picture, on Direct3D at 32 bits (direct3d:1) and DirectDraw at 16; goal: the
// commands of the fight as cheap as with one bitmap. Each command asks for its file's identity,
// so that a bitmap changed on the disk is read again: the walk of its path (HostWalk.h) in a game
// folder set up as the player sets up its own (PlayerFolder), ten system calls a command as
// strace -c counts them (the mapping's getcwd, then an open, a stat and a close for the game
// folder, bmp and the file), which makes most of the commands' time. Measured 13 December 2026
// on a machine loaded far past its 8 cores (load average 35), so the figures are high and loose:
// commands_ms 1.0-1.8 with and without the fight, on both back-ends; draw_ms 0.3 to 0.8.
constexpr int kFightStepsPerFrame = 18;
constexpr int kFightFrames = 20;
constexpr int kFightId = 3;

void BM_PictureIdFight(benchmark::State& state)
{
    const bool bFight = state.range(0) != 0;
    const bool bDirect3D = state.range(1) != 0;
    const PictureFiles files(PictureSet{1, 640, 480}, "fight_small", PictureSet{1, 1280, 960}, "fight_large");
    double commandsMs = 0;
    double drawMs = 0;
    for (auto _ : state) {
        CommandStage stage(bDirect3D, bDirect3D ? 32 : 16, files.a, files.b);
        bool bShown = stage.Ready();
        for (int frame = 0; frame <= kFightFrames && bShown; ++frame) {
            const auto start = Clock::now();
            for (int step = 0; step < kFightStepsPerFrame && bShown; ++step) {
                bShown = stage.Show(1, 100, kFightId) && stage.Show(bFight ? 2 : 1, bFight ? 150 : 100, kFightId);
            }
            const auto drawStart = Clock::now();
            stage.Draw();
            if (frame == 0) continue;
            commandsMs += std::chrono::duration<double, std::milli>(drawStart - start).count();
            drawMs += std::chrono::duration<double, std::milli>(Clock::now() - drawStart).count();
        }
        if (!bShown) {
            state.SkipWithError("a back-end could not be opened or a picture shown");
            break;
        }
    }
    const double frames = static_cast<double>(state.iterations()) * kFightFrames;
    state.counters["commands_ms"] = commandsMs / frames;
    state.counters["draw_ms"] = drawMs / frames;
}
BENCHMARK(BM_PictureIdFight)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"fight", "direct3d"})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// The picture command where pictures pile up: `shown` pictures of a 64 x 48 bitmap stay until the
// stage ends, and each command adds one more of another file with a name as long (the earlier
// ones of that file shown after them). Finding the bitmap of a new picture costs one look-up by
// its name however many pictures are shown; it walked the pictures and compared their names
// before. Reports "command_us", the time of one command, on DirectDraw at 16 bits, most of it the
// walk of the command's file (ten system calls, above): 15 to 43 with 300 and with 3000 pictures
// shown on the loaded machine (load average 35, 13 December 2026), where runs differ by half.
constexpr int kLookupCommands = 2000;

void BM_PictureCommandAmongMany(benchmark::State& state)
{
    const int shown = static_cast<int>(state.range(0));
    const PictureFiles files(kSmallPictures, "piled_a", kSmallPictures, "piled_b");
    double totalUs = 0;
    for (auto _ : state) {
        CommandStage stage(false, 16, files.a, files.b);
        bool bShown = stage.Ready();
        for (int i = 0; i < shown && bShown; ++i) bShown = stage.Show(1, 100, 0);
        bShown = bShown && stage.Show(2, 100, 0);
        const auto start = Clock::now();
        for (int i = 0; i < kLookupCommands && bShown; ++i) bShown = stage.Show(2, 100, 0);
        totalUs += std::chrono::duration<double, std::micro>(Clock::now() - start).count();
        if (!bShown) {
            state.SkipWithError("the back-end could not be opened or a picture shown");
            break;
        }
    }
    state.counters["command_us"] = totalUs / static_cast<double>(state.iterations()) / kLookupCommands;
}
BENCHMARK(BM_PictureCommandAmongMany)
    ->Arg(300)
    ->Arg(3000)
    ->ArgName("shown")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The stages of two reproducers, each beside its control: flows acting in every sub-step (one a
// frame, as the stages were found) replace the picture of ID 1 at 100 %, each with its own bitmap,
// on DirectDraw at 32 bits, and the picture shown is drawn.
//   case:0 the control: seven flows, each with a 1280 x 960 bitmap;
//   case:1 eight such flows: with the six bitmaps kept before, every command evicted the bitmap
//          needed next and read its file;
//   case:2 two flows, a 4099 x 4097 bitmap (more than the 64 MiB bound on the kept bitmaps by
//          itself, so it was never kept) and a 1 x 1 one: each command of the large one read it.
// The first frame, which reads every file, is not counted. BM_PictureIdFightMany reports
// "frame_ms", the commands and the drawing of a frame, and "reads_per_frame", the files opened
// a frame (each read opens the file once or twice). Goal: cases 1 and 2 within a few times case 0,
// with no reads. Each command walks its file's path (ten system calls, above). On the loaded
// machine above: frame_ms 0.9-2.1 (cases 0 and 1), 0.02-0.03 (case 2, whose frames end on the
// 1 x 1 picture), reads_per_frame 0 in each.
constexpr int kManyFrames = 60;

// The bitmap files of a case of BM_PictureIdFightMany, written into the game's bmp\.
std::vector<std::string> FightFiles(int nCase, const PlayerFolder& game)
{
    std::vector<std::string> files;
    if (nCase == 2) {
        files.push_back(game.Bitmap(PictureSet{1, 4099, 4097}, "huge"));
        files.push_back(game.Bitmap(PictureSet{1, 1, 1}, "dot"));
        return files;
    }
    const int flows = nCase == 0 ? 7 : 8;
    for (int n = 0; n < flows; ++n) files.push_back(game.Bitmap(PictureSet{1, 1280, 960}, "fix" + std::to_string(n)));
    return files;
}

void BM_PictureIdFightMany(benchmark::State& state)
{
    const int nCase = static_cast<int>(state.range(0));
    const PlayerFolder game;
    const std::vector<std::string> files = FightFiles(nCase, game);
    const int flows = static_cast<int>(files.size());
    FolderOpenWatch watch;
    if (!watch.Watch((game.folder.path / "bmp").string())) {
        state.SkipWithError("the folder of the bitmaps cannot be watched");
        return;
    }
    double frameMs = 0;
    std::size_t reads = 0;
    for (auto _ : state) {
        CommandStage stage(false, 32, files);
        bool bShown = stage.Ready();
        for (int frame = 0; frame <= kManyFrames && bShown; ++frame) {
            const auto start = Clock::now();
            for (int n = 1; n <= flows && bShown; ++n) bShown = stage.Show(n, 100, 1);
            stage.Draw();
            if (frame == 0) {
                watch.Opened();
                continue;
            }
            frameMs += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        }
        reads += watch.Opened().size();
        if (!bShown) {
            state.SkipWithError("the back-end could not be opened or a picture shown");
            break;
        }
    }
    const double frames = static_cast<double>(state.iterations()) * kManyFrames;
    state.counters["frame_ms"] = frameMs / frames;
    state.counters["reads_per_frame"] = static_cast<double>(reads) / frames;
}
BENCHMARK(BM_PictureIdFightMany)->Arg(0)->Arg(1)->Arg(2)->ArgName("case")->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace
