// The picture command run through the flow runtime on a real back-end: bitmaps loaded from the
// game folder, sized by percent and placed by position kind, replaced or erased by ID in their
// drawing order, stacked once per step of the command's duration, a bitmap read once and owned
// by the pictures showing it however long they replace each other and whichever entry and size
// show it, the bitmaps given up last kept by their pixels (pictures fighting over an ID), a
// bitmap changed on disk shown as it is now and a missing or deleted one closing the program, the
// blocking waits of each duration mode, and a stretched picture and an effect animation drawn at
// their screen places.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <memory>
#include <thread>

#include "CommandTestSupport.h"
#include "EffectTestSupport.h"
#include "core/TextHelpers.h"
#include "graphics/Blit.h"
#include "graphics/DrawTestSupport.h"
#include "objects/IEffectStage.h"
#include "objects/effect/EffectObjectsDraw.h"
#include "platform/ddraw/DDrawTestHooks.h"
#include "support/FolderOpenWatch.h"

namespace {

using namespace gfxtest;
using effecttest::RecordingEffectStage;

constexpr int kPicture = 31;

class PictureCommandTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        OpenWithPalette();
        Database.SetDefault();
        Database.Picture.resize(5);
        // Pictures 1..3: 33 x 21 bitmaps of one colour each; 4 names a missing file.
        for (int n = 1; n <= 3; ++n) {
            const std::string path = "bmp\\pic" + std::to_string(n) + ".bmp";
            Write(path, Bmp8(33, 21, [n](int, int) { return static_cast<std::uint32_t>(n); }));
            Database.Picture[n].strFileName = path;
        }
        Database.Picture[4].strFileName = "bmp\\missing.bmp";
        stage = std::make_unique<cCommandTestStage>(1, 0.0);
        chara = &stage->AddChara(500, 420, 1, 1);
        lpEffectStage = &recorder;
    }
    void TearDown() override
    {
        lpEffectStage = nullptr;
        stage.reset();
        Database.SetDefault();
        DrawTest::TearDown();
    }
    // The command for one sub-step (or nTenths x 6 sub-steps at speed level 1).
    void Run(const std::vector<int>& params, int nTenths = 0)
    {
        stage->Give(*chara, Command(params, nTenths));
        for (int n = 0; n < 1000 && stage->SubStep(); ++n) {
        }
    }
    // The picture command of params, acting at every step of nTenths.
    static cEdCommand Command(const std::vector<int>& params, int nTenths)
    {
        cEdCommand command = cCommandTestStage::MakeCommand(kPicture, nTenths, false);
        for (size_t i = 0; i < params.size(); ++i) command.m_Param[static_cast<int>(i)] = params[i];
        return command;
    }
    // Picture, position kind 4 (stage cell 1, 2), size, duration mode, time, wait, fixed, ID.
    static std::vector<int> Show(int number, int percent = 100, int mode = 1, int tenths = 0, int wait = 0,
                                 int hasId = 0, int id = 0)
    {
        return {number, 4, 1, 2, 0, 0, 0, percent, mode, tenths, wait, 0, hasId, id};
    }
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const cPictureObj& p : lpStageField->m_PictureList) numbers.push_back(p.number);
        return numbers;
    }

    // From now on, counts the reads of the files in bmp\ (a stat is no read).
    void WatchReads()
    {
        ASSERT_TRUE(watch.Watch(m_folder->Host("bmp").string()));
        watched = m_folder->Host("bmp").string() + "/";
    }
    // The times the file of gamePath (in bmp\) was opened since WatchReads.
    int Reads(const std::string& gamePath)
    {
        for (std::string& name : watch.Opened()) opened.push_back(std::move(name));
        const std::string name = watched + gamePath.substr(gamePath.rfind('\\') + 1);
        return static_cast<int>(std::count(opened.begin(), opened.end(), name));
    }
    // Picture entries first .. first + count - 1 of files bmp\<stem><n>.bmp, width x height, of
    // colour index n.
    void AddPictures(int first, int count, const std::string& stem, int width, int height)
    {
        Database.Picture.resize(static_cast<std::size_t>(std::max<int>(first + count, Database.Picture.size())));
        for (int n = first; n < first + count; ++n) {
            const std::string path = "bmp\\" + stem + std::to_string(n) + ".bmp";
            Write(path, Bmp8(width, height, [n](int, int) { return static_cast<std::uint32_t>(n % 6); }));
            Database.Picture[n].strFileName = path;
        }
    }
    // Rewrites a bitmap of one colour in place, of the same size: its time of change a second
    // later, as an editor saves it, or (bTimeKept) its time as it was, as cp -p or rsync -a
    // --inplace copy another file over it (the change time, which the host sets, moves on).
    void Rewrite(const std::string& gamePath, char letter, bool bTimeKept = false)
    {
        const std::filesystem::path host = m_folder->Host(gamePath);
        const auto before = std::filesystem::last_write_time(host);
        if (bTimeKept) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the host clock's step
        }
        Write(gamePath, Bmp8(33, 21, [letter](int, int) { return IndexOf(letter); }));
        std::filesystem::last_write_time(host, bTimeKept ? before : before + std::chrono::seconds(1));
    }
    const cPictureObj* WithId(int id) const
    {
        for (const cPictureObj& p : lpStageField->m_PictureList)
            if (p.hasId && p.id == id) return &p;
        return nullptr;
    }

    std::unique_ptr<cCommandTestStage> stage;
    cChara* chara = nullptr;
    RecordingEffectStage recorder;
    FolderOpenWatch watch;
    std::string watched;
    std::vector<std::string> opened;
};

TEST_P(PictureCommandTest, SizedPlacedReplacedAndErasedById)
{
    Run(Show(1, 50, 1, 0, 0, 1, 7));
    ASSERT_EQ(lpStageField->m_PictureList.size(), 1u);
    const cPictureObj& first = lpStageField->m_PictureList.front();
    EXPECT_EQ(first.width, 17) << "50 % of 33 rounds away from zero";
    EXPECT_EQ(first.height, 11) << "50 % of 21";
    EXPECT_EQ(first.stretched, 1);
    EXPECT_EQ(first.x, 32 * (1 + 10));
    EXPECT_EQ(first.y, 32 * (2 + 10));

    Run(Show(2));
    Run(Show(3, 100, 1, 0, 0, 1, 9));
    EXPECT_EQ(Numbers(), (std::vector<int>{1, 2, 3}));
    Run(Show(2, 100, 1, 0, 0, 1, 7));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 2, 3})) << "the replacement keeps the drawing order";
    Run(Show(0, 100, 1, 0, 0, 1, 9));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 2})) << "picture 0 with an ID erases only that one";
    Run(Show(0, 100, 1, 0, 0, 1, 5));
    EXPECT_EQ(Numbers(), (std::vector<int>{2, 2})) << "an ID nobody carries erases nothing";
    Run(Show(0));
    EXPECT_TRUE(lpStageField->m_PictureList.empty()) << "picture 0 without an ID erases all";
}

TEST_P(PictureCommandTest, ActsOnEveryStepAndClosesOnAMissingBitmap)
{
    // One tenth at speed level 1 is six steps: six pictures. The bitmap is read once and shared by
    // the pictures of its kind of size; under DirectDraw another size kind has a surface of its own
    // in system memory, while Direct3D draws every size from the one surface.
    Run(Show(1), 1);
    Run(Show(1, 50));
    ASSERT_EQ(lpStageField->m_PictureList.size(), 7u);
    const cPictureObj& a = lpStageField->m_PictureList.front();
    const cPictureObj& b = *std::next(lpStageField->m_PictureList.begin(), 5);
    const cPictureObj& half = lpStageField->m_PictureList.back();
    EXPECT_EQ(a.surface.get(), b.surface.get());
    EXPECT_EQ(a.surface.get() == half.surface.get(), D3D());
    EXPECT_EQ(half.surface->bSystemMemory, D3D() ? 0 : 1);
    EXPECT_EQ(half.width, 17);

    Run(Show(0));
    Run(Show(4));
    EXPECT_TRUE(lpStageField->m_PictureList.empty());
    EXPECT_TRUE(ReportHas(std::string("bmp\\missing.bmp") + Sjis(" 読み込み失敗！"))) << "the file, a space, the text";
    EXPECT_EQ(TakePosted(WM_CLOSE), 1) << "a picture that cannot be shown closes the program";
}

TEST_P(PictureCommandTest, PicturesReplacedByIdOwnTheirBitmapOncePerPictureShown)
{
    // Four flows show three pictures of entry 1 at 100 % and one at 200 % with IDs, replaced at
    // every step of a long play. The file is read in the first step and not again, not even for
    // the 200 % picture that alone shows its kind of surface under DirectDraw (Direct3D draws
    // both sizes from one). The bitmaps' owners are the pictures on the stage, whatever came and
    // went before. Once the file is gone, the next picture closes the program.
    for (int id = 1; id <= 4; ++id) {
        stage->Give(*chara, Command(Show(1, id == 4 ? 200 : 100, 1, 0, 0, 1, id), 32767));
    }
    ASSERT_EQ(stage->SubStep(), 1);
    ASSERT_EQ(lpStageField->m_PictureList.size(), 4u);
    const std::weak_ptr<DDSURFACEDATA> plain = lpStageField->m_PictureList.front().surface;
    const std::weak_ptr<DDSURFACEDATA> doubled = lpStageField->m_PictureList.back().surface;
    WatchReads();
    for (int n = 0; n < 25000; ++n) ASSERT_EQ(stage->SubStep(), 1);
    EXPECT_EQ(Reads("bmp\\pic1.bmp"), 0) << "no file read again";
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
    ASSERT_EQ(Numbers(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(lpStageField->m_PictureList.front().id, 1) << "replaced in place";
    for (const cPictureObj& p : lpStageField->m_PictureList) {
        EXPECT_EQ(p.surface, p.stretched ? doubled.lock() : plain.lock());
    }
    EXPECT_EQ(plain.use_count(), D3D() ? 4 : 3) << "one owner for each picture showing it";
    EXPECT_EQ(doubled.use_count(), D3D() ? 4 : 1);
    Remove("bmp\\pic1.bmp");
    ASSERT_EQ(stage->SubStep(), 1);
    EXPECT_GE(TakePosted(WM_CLOSE), 1) << "a bitmap shown is not shown for a file gone";
    EXPECT_TRUE(ReportHas(std::string("bmp\\pic1.bmp") + Sjis(" 読み込み失敗！")));
    lpStageField->ResetStageEffects();
    EXPECT_TRUE(plain.expired());
    EXPECT_TRUE(doubled.expired());
}

TEST_P(PictureCommandTest, ABitmapIsReadOnceWhilePicturesOfAnyEntryOrSizeShowIt)
{
    // Entry 5 names the file of entry 1 too. Once a stretched picture of entry 1 shows it, the
    // pictures that commands of their own show after it, of either entry, at any size, with or
    // without an ID, blocking or not, all show the bitmap read first, each in the memory its size
    // asks for, without reading the file again. Once all pictures are erased, nothing of it is
    // kept.
    Database.Picture.resize(6);
    Database.Picture[5].strFileName = "bmp\\pic1.bmp";
    const Image rows(21, "..." + std::string(30, 'R'));  // keyed at the left
    Write("bmp\\pic1.bmp", Bmp8(33, 21, [&](int x, int y) { return IndexOf(rows[y][x]); }));
    Run(Show(1, 50));
    WatchReads();
    for (const std::vector<int>& command : {Show(1), Show(5, 150), Show(1, 100, 2, 1, 1), Show(5, 100, 1, 0, 0, 1, 3)})
        Run(command);
    EXPECT_EQ(Reads("bmp\\pic1.bmp"), 0) << "the file was not read again";
    ASSERT_EQ(Numbers(), (std::vector<int>{1, 1, 5, 5}));
    DDSURFACEDATA* bitmap = Picture(rows);
    for (const cPictureObj& shown : lpStageField->m_PictureList) {
        EXPECT_EQ(shown.surface->bSystemMemory, !D3D() && shown.stretched ? 1 : 0) << shown.width;
        cPictureObj picture = shown;
        picture.x = 2;
        picture.y = 3;
        DDSURFACEDATA* drawn = Canvas(60, 40);
        EXPECT_EQ(DrawPictureObj(picture, drawn, 0, 0, 0), 0);
        DDSURFACEDATA* expected = Canvas(60, 40);
        if (picture.stretched)
            DDStretchBlt(expected, 2, 3, picture.width, picture.height, bitmap, 0, 0, 33, 21, 1);
        else
            DDBlt(expected, 2, 3, 33, 21, bitmap, 0, 0, 1);
        EXPECT_EQ(Pixels(drawn), Pixels(expected)) << picture.width;
    }
    const std::weak_ptr<DDSURFACEDATA> held = lpStageField->m_PictureList.front().surface;
    Run(Show(0));
    EXPECT_TRUE(held.expired());
    Write("bmp\\pic1.bmp", Bmp8(33, 21, [](int, int) { return IndexOf('G'); }));
    Run(Show(5, 150));
    ASSERT_EQ(lpStageField->m_PictureList.size(), 1u);
    EXPECT_EQ(Pixel(lpStageField->m_PictureList.front().surface.get(), 0, 0), Raw('G')) << "the file as it is now";
}

TEST_P(PictureCommandTest, PicturesFightingOverAnIdReadEachBitmapOnce)
{
    // Two flows replace the picture of ID 3 at every step, each with a bitmap of its own, so that
    // each command takes away the only picture showing the other's bitmap. Both files are read in
    // the first step and not again in a long play, and the same two surfaces take turns. A file
    // deleted meanwhile is not shown from what was kept of it: its next picture closes the
    // program, as any bitmap that cannot be read.
    stage->Give(*chara, Command(Show(1, 100, 1, 0, 0, 1, 3), 32767));
    stage->Give(*chara, Command(Show(2, 150, 1, 0, 0, 1, 3), 32767));
    ASSERT_EQ(stage->SubStep(), 1);
    ASSERT_EQ(Numbers(), (std::vector<int>{2}));
    const DDSURFACEDATA* second = lpStageField->m_PictureList.front().surface.get();
    WatchReads();
    for (int n = 0; n < 18 * 300; ++n) {
        ASSERT_EQ(stage->SubStep(), 1);
        ASSERT_EQ(Numbers(), (std::vector<int>{2})) << n;
        ASSERT_EQ(lpStageField->m_PictureList.front().surface.get(), second) << n;
        ASSERT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), 1u) << "the first flow's bitmap, between its pictures";
    }
    EXPECT_EQ(Reads("bmp\\pic1.bmp") + Reads("bmp\\pic2.bmp"), 0) << "no file read again";
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
    Remove("bmp\\pic1.bmp");
    ASSERT_EQ(stage->SubStep(), 1);
    EXPECT_EQ(TakePosted(WM_CLOSE), 1) << "the kept bitmap of a file gone is not shown";
    EXPECT_TRUE(ReportHas(std::string("bmp\\pic1.bmp") + Sjis(" 読み込み失敗！")));
}

TEST_P(PictureCommandTest, EightFlowsFightingOverAnIdReadEachBitmapOnce)
{
    // Eight flows replace the picture of ID 1 at every step, each with a 1280 x 960 bitmap of its
    // own: the seven given up between their pictures are kept, well inside the bound on the kept
    // pixels, so that no file is read after the first step.
    constexpr int kFlows = 8;
    AddPictures(10, kFlows, "fight", 1280, 960);
    for (int n = 0; n < kFlows; ++n) stage->Give(*chara, Command(Show(10 + n, 100, 1, 0, 0, 1, 1), 32767));
    WatchReads();
    ASSERT_EQ(stage->SubStep(), 1);
    std::vector<int> reads;
    for (int n = 0; n < kFlows; ++n) reads.push_back(Reads(Database.Picture[10 + n].strFileName));
    for (int n = 0; n < 60; ++n) ASSERT_EQ(stage->SubStep(), 1);
    for (int n = 0; n < kFlows; ++n) {
        EXPECT_GE(reads[n], 1) << n;
        EXPECT_EQ(Reads(Database.Picture[10 + n].strFileName), reads[n]) << n << ": read again";
    }
    EXPECT_EQ(Numbers(), (std::vector<int>{10 + kFlows - 1}));
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), static_cast<std::size_t>(kFlows - 1));
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
}

TEST_P(PictureCommandTest, ABitmapLargerThanTheBoundIsKeptWhenGivenUpLast)
{
    // A 4096 x 4097 bitmap (more than the bound on the kept pixels by itself) and a 1 x 1 one
    // replace each other under ID 1 at every step: the large one, given up last, is kept alone
    // until the next step shows it again, and its file is read in the first step only.
    AddPictures(11, 1, "dot", 1, 1);
    Database.Picture.resize(12);
    Database.Picture[10].strFileName = "bmp\\huge.bmp";
    constexpr int kW = 4096;
    constexpr int kH = 4097;
    BmpSpec row;
    row.width = kW;
    row.bitCount = 8;
    row.table = TestPaletteColours();
    row.rows.assign(1, std::vector<std::uint32_t>(kW, IndexOf('G')));
    std::string bytes = MakeBmp(row);
    const std::string packed = bytes.substr(bytes.size() - kW);
    bytes.reserve(bytes.size() + packed.size() * (kH - 1));
    for (int y = 1; y < kH; ++y) bytes += packed;
    bmpbytes::Set32(bytes, 22, kH);
    bmpbytes::Set32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Write("bmp\\huge.bmp", bytes);
    stage->Give(*chara, Command(Show(10, 100, 1, 0, 0, 1, 1), 32767));
    stage->Give(*chara, Command(Show(11, 100, 1, 0, 0, 1, 1), 32767));
    WatchReads();
    ASSERT_EQ(stage->SubStep(), 1);
    const int reads = Reads("bmp\\huge.bmp");
    EXPECT_GE(reads, 1);
    for (int n = 0; n < 30; ++n) ASSERT_EQ(stage->SubStep(), 1);
    EXPECT_EQ(Reads("bmp\\huge.bmp"), reads) << "read again";
    EXPECT_EQ(Numbers(), (std::vector<int>{11}));
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), 1u);
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptBytes(), std::size_t{kW} * kH * 4);
    EXPECT_GT(lpStageField->m_PictureBitmaps.KeptBytes(), cPictureBitmaps::kKeptBytes);
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
}

TEST_P(PictureCommandTest, ABitmapChangedOnDiskIsShownAsItIsNow)
{
    // Picture 1's file is saved again (green for red) while its bitmap is at hand: shown by a
    // picture, kept since its last picture went, or shown at another size (its own surface under
    // DirectDraw, the same under Direct3D). The new picture, of ID 7, shows the file as it is
    // now; a picture shown before keeps what it shows.
    struct CHANGECASE {
        const char* name;
        std::vector<std::vector<int>> before;
        int percent;
        bool bOldShown;
    };
    const CHANGECASE cases[] = {
        {"shown", {Show(1)}, 100, true},
        {"kept", {Show(1, 100, 1, 0, 0, 1, 7), Show(2, 100, 1, 0, 0, 1, 7)}, 100, false},
        {"shown at another size", {Show(1)}, 50, true},
    };
    for (const bool bTimeKept : {false, true}) {
        for (const CHANGECASE& c : cases) {
            SCOPED_TRACE(bTimeKept ? "copied over with its time kept" : "saved again");
            Run(Show(0));
            Write("bmp\\pic1.bmp", Bmp8(33, 21, [](int, int) { return IndexOf('R'); }));
            for (const std::vector<int>& command : c.before) Run(command);
            Rewrite("bmp\\pic1.bmp", 'G', bTimeKept);
            Run(Show(1, c.percent, 1, 0, 0, 1, 7));
            const cPictureObj* shown = WithId(7);
            ASSERT_NE(shown, nullptr) << c.name;
            EXPECT_EQ(Pixel(shown->surface.get(), 0, 0), Raw('G')) << c.name << ": the file as it is now";
            if (c.bOldShown) {
                ASSERT_EQ(lpStageField->m_PictureList.size(), 2u) << c.name;
                EXPECT_EQ(Pixel(lpStageField->m_PictureList.front().surface.get(), 0, 0), Raw('R')) << c.name;
            }
        }
    }
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
}

TEST_P(PictureCommandTest, BitmapsAreKeptByTheirPixelsAndNoneAfterAllPicturesGo)
{
    // Ten bitmaps of 2048 x 1024 (8 MiB counted at 4 bytes a pixel) shown in turn under one ID:
    // the last ones given up are kept while they take no more than the bound, so many and no
    // more. Shown again, the oldest kept one needs no read; the one given up just before it is
    // read again.
    constexpr int kCount = 10;
    constexpr std::size_t kBytes = std::size_t{2048} * 1024 * 4;
    constexpr int kKept = static_cast<int>(cPictureBitmaps::kKeptBytes / kBytes);
    static_assert(kKept + 2 <= kCount);
    constexpr int kFirst = 10;
    constexpr int kLast = kFirst + kCount - 1;
    AddPictures(kFirst, kCount, "turn", 2048, 1024);
    for (int n = kFirst; n <= kLast; ++n) Run(Show(n, 100, 1, 0, 0, 1, 3));
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), static_cast<std::size_t>(kKept));
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptBytes(), kKept * kBytes);
    WatchReads();
    const int oldestKept = kLast - kKept;
    Run(Show(oldestKept, 100, 1, 0, 0, 1, 3));
    EXPECT_EQ(Reads(Database.Picture[oldestKept].strFileName), 0) << "kept";
    ASSERT_EQ(Numbers(), (std::vector<int>{oldestKept}));
    Run(Show(oldestKept - 1, 100, 1, 0, 0, 1, 3));
    EXPECT_GE(Reads(Database.Picture[oldestKept - 1].strFileName), 1) << "given up before the kept ones: read again";
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), static_cast<std::size_t>(kKept));
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);

    Run(Show(0));
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), 0u) << "erasing all pictures lets the kept bitmaps go";
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptBytes(), 0u);
    for (int n : {kLast - 1, kLast}) Run(Show(n, 100, 1, 0, 0, 1, 3));
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), 1u);
    lpStageField->ResetStageEffects();
    EXPECT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), 0u) << "nor does a reset of the stage keep any";
}

TEST_P(PictureCommandTest, AKeptBitmapLostWithTheDisplayIsReadAgain)
{
    // DirectDraw loses what its video-memory surfaces hold with the display, and nothing restores
    // a picture's surface: a kept one lost so is let go instead of shown again.
    if (D3D()) GTEST_SKIP() << "Direct3D rebuilds every surface after a loss";
    Run(Show(1, 100, 1, 0, 0, 1, 3));
    Run(Show(2, 100, 1, 0, 0, 1, 3));
    ASSERT_EQ(lpStageField->m_PictureBitmaps.KeptCount(), 1u);
    DDrawLoseAllSurfaces();
    Run(Show(1, 100, 1, 0, 0, 1, 3));
    ASSERT_EQ(Numbers(), (std::vector<int>{1}));
    EXPECT_EQ(lpStageField->m_PictureList.front().surface->lpDDS->lpDDSurface->IsLost(), DD_OK);
    EXPECT_EQ(TakePosted(WM_CLOSE), 0);
}

TEST_P(PictureCommandTest, BlockingPicturesWaitThenGo)
{
    struct WAITCASE {
        int mode;
        int tenths;
        int bWaitKey;
        int nCount;
    };
    // Until the key; until the stage ends (which would hold the play for ever: waits for the key
    // too); for 3 tenths.
    const WAITCASE cases[] = {{0, 0, 1, 0}, {1, 0, 1, 0}, {2, 3, 0, 18}};
    for (const WAITCASE& c : cases) {
        recorder.waits.clear();
        Run(Show(1, 100, c.mode, c.tenths, 1));
        ASSERT_EQ(recorder.waits.size(), 1u) << c.mode;
        EXPECT_EQ(recorder.waits[0].nMode, 3);
        EXPECT_EQ(recorder.waits[0].bWaitKey, c.bWaitKey) << c.mode;
        EXPECT_EQ(recorder.waits[0].nCount, c.nCount) << c.mode;
        EXPECT_EQ(recorder.picturesDuringWait, 1) << "shown during the wait";
        EXPECT_TRUE(lpStageField->m_PictureList.empty()) << "and removed after it";
    }
    // Under a picture of the same bitmap shown before, only the blocking one goes with its wait.
    Run(Show(1, 100, 1));
    Run(Show(1, 100, 0, 0, 1));
    ASSERT_EQ(lpStageField->m_PictureList.size(), 1u);
    EXPECT_EQ(lpStageField->m_PictureList.front().durationMode, 1);
    EXPECT_NE(lpStageField->m_PictureList.front().surface, nullptr);
}

TEST_P(PictureCommandTest, StretchedPictureIsDrawnAtItsScreenPlace)
{
    Run({2, 3, 1, 1, 4, 6, 0, 200, 1, 0, 0, 1, 0, 0});  // screen cell (1, 1) + (4, 6), 200 %, fixed
    ASSERT_EQ(lpStageField->m_PictureList.size(), 1u);
    cPictureObj& picture = lpStageField->m_PictureList.front();
    DDSURFACEDATA* drawn = Canvas(160, 120);
    const double scrollX = lpStageField->m_ScrollX.dPos;
    const double scrollY = lpStageField->m_ScrollY.dPos;
    EXPECT_EQ(DrawPictureObj(picture, drawn, scrollX, scrollY, 0), 0);
    DDSURFACEDATA* expected = Canvas(160, 120);
    DDSURFACEDATA* bitmap = Picture(Image(21, std::string(33, 'G')));
    DDStretchBlt(expected, 32 + 4, 32 + 6, 66, 42, bitmap, 0, 0, 33, 21, 1);
    EXPECT_EQ(Pixels(drawn), Pixels(expected));
}

TEST_P(PictureCommandTest, EffectAnimationIsDrawnCellByCellUntilItEnds)
{
    Database.Effect.resize(1);
    const int number = effecttest::AddEffect(16, 16, {{1, 1}, {0, 1}});
    DDSURFACEDATA* sheet = Picture(Image(16, std::string(16, 'R') + std::string(16, 'B')));
    for (int size : {16, 32}) {
        cEffectObj effect(number, 100.0, 50.0, size, size, 0);
        DDSURFACEDATA* drawn = Canvas(80, 60);
        EXPECT_EQ(DrawEffectObj(effect, drawn, sheet, sheet, 90.0, 40.0, 0), 0);
        DDSURFACEDATA* expected = Canvas(80, 60);
        // First step: cell 1 (the blue half) at the effect's place less the camera.
        DDStretchBlt(expected, 10, 10, size, size, sheet, 16, 0, 16, 16, 1);
        EXPECT_EQ(Pixels(drawn), Pixels(expected)) << size;
        int calls = 1;
        while (DrawEffectObj(effect, drawn, sheet, sheet, 90.0, 40.0, 0) == 0 && calls < 100) ++calls;
        EXPECT_EQ(calls + 1, 12) << "two frames of a tenth: over at the 12th call";
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, PictureCommandTest, ::testing::Values(kConfigs[2], kConfigs[3], kConfigs[5]),
                         ConfigName);

}  // namespace
