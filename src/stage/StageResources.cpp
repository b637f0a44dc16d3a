// The stage's own pictures: the built-in slots a stage uses (its background pictures named by
// the stage), the 32-pixel icon sheets built from the shot sheets, and the bitmap caches of the
// character sheets, swords and effects named by the database.
#include <string>
#include <vector>

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "definitions/cEdStage.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/BlitEffects.h"
#include "graphics/Boxes.h"
#include "graphics/Fill.h"
#include "graphics/SurfaceCatalogue.h"
#include "graphics/Surfaces.h"
#include "objects/StageBitmaps.h"
#include "objects/StageObjects.h"
#include "objects/chara/CharaGraphic.h"
#include "platform/win/Messages.h"
#include "project/cDatabase.h"
#include "stage/cSceneStage.h"

namespace {

// Slot indices into the surface tables: the left and right shot sheets (20, 21) are the sources
// for the icon sheets built into slots 63 and 64.
constexpr int kSlotShotLeft = 20;
constexpr int kSlotShotRight = 21;
constexpr int kSlotIconLeft = 63;
constexpr int kSlotIconRight = 64;
// A shot sheet is read as 30 rows of 16-pixel cells, with 4 pairs of cells per row and each pair
// 32 pixels wide.
constexpr int kShotRows = 30;
constexpr int kShotPairs = 4;
constexpr int kCell = 16;
// Backgrounds take slots 55..62 (55 + 8 - 1), the same range a restart reloads in StageSlots.
constexpr int kSlotFirstBackground = 55;
constexpr int kBackgroundSlots = 8;
// The view mask uses slot 65 and its shape surface uses slot 66; the mask is first filled with
// palette index 16.
constexpr int kSlotViewMask = 65;
constexpr DWORD kMaskColour = 16;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// The slots a first entry into stage play loads: 2..47, 49..51, 55..70; a restart after a stage
// end loads only the backgrounds 55..62.
std::vector<int> StageSlots(bool bRestart)
{
    std::vector<int> slots;
    const auto add = [&](int from, int to) {
        for (int n = from; n <= to; ++n) slots.push_back(n);
    };
    if (bRestart) {
        add(55, 62);
        return slots;
    }
    add(2, 47);
    add(49, 51);
    add(55, 70);
    return slots;
}

// One surface of a cache from szFile; a failure leaves it empty and writes szFailure (with the
// file name) to the trace log.
void AddCacheSurface(DDSurfaceVec& vec, DDSurfaceInfoVec& infos, const std::string& file, int nMemoryType,
                     int bSystemMemory, int bShare, int nMirrorW, const std::string& failure)
{
    // The info entry is pushed before the surface is created, so infos and vec always grow
    // together and stay index-aligned.
    DDSURFACEINFO info;
    info.szFileName = file;
    info.bColorKey = 1;
    info.bSystemMemory = bSystemMemory;
    info.nMemoryType = nMemoryType;
    info.bShare = bShare;
    info.nMirrorW = nMirrorW;
    infos.push_back(info);
    // A surface that fails to load is released but keeps its place in vec, so the first + k
    // positions of later entries do not shift.
    vec.emplace_back();
    DDSURFACEDATA& sd = vec.back();
    const int result = DDCreateSurfaceFromFile(&sd, file.c_str(), 1, nScreenBpp, bSystemMemory, nMemoryType, bShare, 0,
                                               nMirrorW, 0, 0);
    if (result != DDSURFACE_OK) {
        DDCheckSurfaceResult(result);
        DDReleaseSurface(&sd);
        ECLogF(failure.c_str(), LogName(file).c_str());
    }
}

// The variants of one entry draw from the texture of its first surface (Direct3D).
void ShareFrom(DDSurfaceVec& vec, std::size_t first, std::size_t count)
{
    // The pointer is set only under Direct3D and only where none is set yet; for example first =
    // 8, count = 4 points entries 9, 10 and 11 at entry 8.
    if (!bDirect3D) return;
    for (std::size_t i = 1; i < count && first + i < vec.size(); ++i) {
        if (vec[static_cast<int>(first + i)].lpShareSD == nullptr) {
            vec[static_cast<int>(first + i)].lpShareSD = &vec[static_cast<int>(first)];
        }
    }
}

void StartCache(DDSurfaceVec& vec, DDSurfaceInfoVec& infos)
{
    // Surfaces are released before the vectors are cleared, so no loaded surface is dropped
    // without a release.
    DDReleaseSurfaceVec(vec);
    vec.clear();
    infos.clear();
}

void BuildIconSheet(DDSURFACEDATA* icons, DDSURFACEDATA* shots)
{
    // The whole sheet is cleared to palette 0 first, so the margin around each icon is empty.
    DDFillRectPal(icons, 0, 0, icons->nWidth, icons->nHeight, 0);
    for (int c = 0; c < kShotRows; ++c) {
        for (int d = 0; d < kShotPairs; ++d) {
            // Each 16-pixel cell is centred in a 32-pixel icon; for d = 1, c = 2 the left cell at
            // (32, 32) goes to (72, 72) and the right cell at (48, 32) goes to (104, 72).
            DDBlt(icons, 8 + 64 * d, 8 + 32 * c, kCell, kCell, shots, 32 * d, kCell * c, 1);
            DDBlt(icons, 40 + 64 * d, 8 + 32 * c, kCell, kCell, shots, 32 * d + kCell, kCell * c, 1);
        }
    }
}

}  // namespace

// Reads the shot sheets, so it must run after DDLoadSurfaces has filled slots 20 and 21.
void cSceneStage::BuildIconSheets()
{
    BuildIconSheet(&SDTable[kSlotIconLeft], &SDTable[kSlotShotLeft]);
    BuildIconSheet(&SDTable[kSlotIconRight], &SDTable[kSlotShotRight]);
}

bool cSceneStage::LoadStagePictures(bool bRestart)
{
    SelectIconSheets();
    const int nBackgrounds = static_cast<int>(Stage.m_Background.size());
    const bool bReady = lpSDTable != nullptr && bDDReady.load();
    // All 8 background slots are renamed on every call; a fill background, or a slot past the
    // stage's list, gets an empty name.
    for (int i = 0; i < kBackgroundSlots; ++i) {
        const bool bPicture = i < nBackgrounds && Stage.m_Background[i].m_bFill == 0;
        DDSURFACEINFO& info = SDInfoTable[kSlotFirstBackground + i];
        info.szFileName = bPicture ? Stage.m_Background[i].m_strPicture : "";
        // DirectDraw keeps a picture larger than the screen in system memory.
        if (bPicture && bReady) {
            DDCheckBitmapSize(&info.bSystemMemory, info.szFileName.c_str(), kScreenWidth, kScreenHeight);
        }
    }
    // The background names are still updated when this early return is taken.
    if (!bReady) {
        return true;  // no drawing back-end: a headless play has nothing to load
    }
    const std::vector<int> slots = StageSlots(bRestart);
    if (!DDLoadSurfaces(lpSDTable, slots.data(), static_cast<int>(slots.size()))) {
        CloseForFailure();  // the load has written why
        return false;
    }
    // A restart keeps the icon sheets and the three bitmap caches from the first entry, so only
    // the backgrounds are reloaded.
    if (!bRestart) {
        BuildIconSheets();
        LoadStageBmp();
        LoadSwordBmp();
        LoadEffectBmp();
    }
    return true;
}

void cSceneStage::LoadStageBmp()
{
    static const std::string kFailure = Sjis("専用bmp %s 読み込み失敗！");
    DDSurfaceVec& vec = StageBitmaps.BmpCharaExc;
    StartCache(vec, StageBitmaps.BmpCharaExcInfo);
    const int bShare = bDirect3D ? 1 : 0;
    // Entry 0 is skipped, so entry n's four surfaces start at index 4 * (n - 1).
    for (int n = 1; n < static_cast<int>(Database.Bmp_CharaExc.size()); ++n) {
        const cDbBmpCharaExc& entry = Database.Bmp_CharaExc[n];
        // The mirror width for a large-cell sheet is its cell size times 32, e.g. nCellSize 2
        // gives 64; otherwise it is 32.
        const int w = entry.bLargeCell ? entry.nCellSize * 32 : 32;
        const std::size_t first = vec.size();
        DDSurfaceInfoVec& infos = StageBitmaps.BmpCharaExcInfo;
        AddCacheSurface(vec, infos, entry.strFileName, DTMEMORYTYPE_SYSTEM, 0, 0, 0, kFailure);
        AddCacheSurface(vec, infos, entry.strFileName, DTMEMORYTYPE_SYSTEM, 0, bShare, w, kFailure);
        // The second copies are the sheet and its mirror again, so that a character drawn from
        // them turns round with its facing.
        AddCacheSurface(vec, infos, entry.strFileName, DTMEMORYTYPE_SYSTEM, 1, bShare, 0, kFailure);
        AddCacheSurface(vec, infos, entry.strFileName, DTMEMORYTYPE_SYSTEM, 1, bShare, w, kFailure);
        ShareFrom(vec, first, 4);
    }
}

void cSceneStage::LoadSwordBmp()
{
    static const std::string kFailure = Sjis("ソード %s 読み込み失敗！");
    DDSurfaceVec& vec = StageBitmaps.SwordType;
    DDSurfaceInfoVec& infos = StageBitmaps.SwordTypeInfo;
    StartCache(vec, infos);
    const int bShare = bDirect3D ? 1 : 0;
    // Every entry, 0 included, takes four surfaces starting at 4 * n: the right and left files in
    // video memory, then their system-memory copies.
    for (int n = 0; n < static_cast<int>(Database.SwordType.size()); ++n) {
        const cDbSwordType& entry = Database.SwordType[n];
        const std::size_t first = vec.size();
        AddCacheSurface(vec, infos, entry.strFileName, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, kFailure);
        AddCacheSurface(vec, infos, entry.strFileNameLeft, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, kFailure);
        AddCacheSurface(vec, infos, entry.strFileName, DTMEMORYTYPE_SYSTEM, 1, bShare, 0, kFailure);
        AddCacheSurface(vec, infos, entry.strFileNameLeft, DTMEMORYTYPE_SYSTEM, 1, bShare, 0, kFailure);
        // The system-memory copies draw from the textures of their own file.
        if (bDirect3D && first + 3 < vec.size()) {
            vec[static_cast<int>(first + 2)].lpShareSD = &vec[static_cast<int>(first)];
            vec[static_cast<int>(first + 3)].lpShareSD = &vec[static_cast<int>(first + 1)];
        }
    }
}

void cSceneStage::LoadEffectBmp()
{
    static const std::string kFailure = Sjis("エフェクト %s 読み込み失敗！");
    DDSurfaceVec& vec = StageBitmaps.Effect;
    DDSurfaceInfoVec& infos = StageBitmaps.EffectInfo;
    StartCache(vec, infos);
    const int bShare = bDirect3D ? 1 : 0;
    // Entry 0 is skipped; entry n takes two surfaces at 2 * (n - 1), and the system-memory copy
    // shares the first one's texture.
    for (int n = 1; n < static_cast<int>(Database.Effect.size()); ++n) {
        const cDbEffect& entry = Database.Effect[n];
        const std::size_t first = vec.size();
        AddCacheSurface(vec, infos, entry.strFileName, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, kFailure);
        AddCacheSurface(vec, infos, entry.strFileName, DTMEMORYTYPE_SYSTEM, 1, bShare, 0, kFailure);
        ShareFrom(vec, first, 2);
    }
}

// Clamps the hero's view range to 0..kMaxViewMaskRadius; a negative range gives 0.
int ViewMaskRadius(int nViewRange)
{
    return nViewRange < 0 ? 0 : nViewRange > kMaxViewMaskRadius ? kMaxViewMaskRadius : nViewRange;
}

bool cSceneStage::CreateViewMask(DDSURFACEDATA* mask, DDSURFACEDATA* shape)
{
    // Both surfaces are released first, so a call with no player leaves no mask at all.
    DDReleaseSurface(mask);
    DDReleaseSurface(shape);
    if (Player.empty()) {
        return true;
    }
    const cPlayer& hero = Player.data()[P1];
    const int r = ViewMaskRadius(hero.viewRange);
    const DDSURFACEINFO& info = SDInfoTable[kSlotViewMask];
    // The mask extends by r on each side; for r = 100 it is 1480 by 1160 with its centre at (740,
    // 580).
    const int w = 1280 + 2 * r;
    const int h = 960 + 2 * r;
    if (!DDCreateSurface(mask, w, h, 1, info.bSystemMemory, info.nMemoryType, 0, 0)) {
        OutOfMemory();
        return false;
    }
    DDFillRectPal(mask, 0, 0, w, h, kMaskColour);
    // With radius 0 the mask stays fully filled with the mask colour, so nothing shows through.
    if (r == 0) {
        return true;
    }
    const int nShape = hero.def.m_nViewShape;
    // Shapes 1 and 2 are cut as a circle using a 2r-square shape surface cleared to 0; a failure
    // here returns false after the mask has already been made.
    if (nShape == 1 || nShape == 2) {
        if (!DDCreateSurface(shape, 2 * r, 2 * r, 1, info.bSystemMemory, info.nMemoryType, 0, 0)) {
            OutOfMemory();
            return false;
        }
        DDFillRectPal(shape, 0, 0, 2 * r, 2 * r, 0);
        DDBltCircle(mask, w / 2, h / 2, r, r, r, 1, shape, r, r, 0);
        return true;
    }
    // Any other shape clears a 2r square at the centre; for r = 100 this spans 640..840 across and
    // 480..680 down.
    DDFillRectPal(mask, w / 2 - r, h / 2 - r, 2 * r, 2 * r, 0);
    return true;
}

bool cSceneStage::CreateHeroViewMask()
{
    // No table, no player, or view shape 0 builds no mask and still counts as success, so
    // SpawnPlayer goes on.
    if (lpSDTable == nullptr || Player.empty() || Player.data()[P1].def.m_nViewShape == 0) {
        return true;
    }
    return CreateViewMask(&lpSDTable[kSlotViewMask], &lpSDTable[kSlotViewMask + 1]);
}

void cSceneStage::ReleaseStageBitmaps()
{
    // Empties the three database-driven caches; the built-in slots in SDTable are left untouched.
    StartCache(StageBitmaps.BmpCharaExc, StageBitmaps.BmpCharaExcInfo);
    StartCache(StageBitmaps.SwordType, StageBitmaps.SwordTypeInfo);
    StartCache(StageBitmaps.Effect, StageBitmaps.EffectInfo);
}
