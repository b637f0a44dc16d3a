// The drawing of the world-map screen: the map surface, the hero, the lives box, the stage
// information, the ranking panel and the confirmation menu. Nothing is drawn without a back-end.
#include <string>

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/Int32Math.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/Fill.h"
#include "graphics/FontTable.h"
#include "graphics/SpriteBatch.h"
#include "graphics/SurfaceCatalogue.h"
#include "graphics/Surfaces.h"
#include "platform/win/Messages.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"
#include "project/cWorldMap.h"
#include "scenes/ScenePictures.h"
#include "scenes/WorldMapLayout.h"
#include "scenes/WorldMapRules.h"
#include "scenes/cSceneWorldMap.h"
#include "stage/ranking/cRanking.h"

namespace {

// The map is a grid of 32-pixel cells, with 20 by 15 of them in view (640 by 480 pixels). The chip
// sheet holds 5 chips a row.
constexpr int kCell = 32;
constexpr int kViewCols = 20;
constexpr int kViewRows = 15;
constexpr int kChipsPerRow = 5;

// The ranking panel's place on the back buffer, and the size of the off-screen surface that
// CreateSurface makes for it.
constexpr int kPanelX = 367;
constexpr int kPanelY = 64;
constexpr int kPanelWidth = 272;
constexpr int kPanelHeight = 352;

// Lives box: right-aligned to end at x 621 (605 + the icon's 16), at y 17; icon and number at y 19.
constexpr int kLivesRight = 605;
constexpr int kLivesBoxY = 17;
constexpr int kLivesTextY = 19;

// Stage information, centred on x 304.
constexpr int kInfoCentreX = 304;
// With a score line the title moves up 20, so the score line (title y + 20) lands on 204, where
// the title alone would stand.
constexpr int kInfoY = 204;
constexpr int kInfoYWithScore = 184;

// Hero animation: 80 calls a cycle, the second picture on the last 40.
constexpr int kHeroCycle = 80;
constexpr int kHeroHalf = 40;

// Every drawing method here returns early unless the back-end reports ready.
bool Drawing()
{
    return bDDReady.load() != 0;
}

// Width in characters of the decimal form, minus sign included: 123 gives 3, -5 gives 2.
int Digits(int nValue)
{
    return static_cast<int>(std::to_string(nValue).size());
}

}  // namespace

// Rebuilds the panel surface from nothing; the old surfaces go first, so repeated calls leave a
// single panel. With no back-end the list stays empty, and DrawRanking and Show check for that
// before using element 0. A failed allocation closes the program.
void cSceneWorldMap::CreateSurface()
{
    DDReleaseSurfaceVec(ScenePictures);
    ScenePictures.clear();
    ScenePictureInfo.clear();
    if (!Drawing()) {
        return;
    }
    if (!DDAddSurfaceVec(ScenePictures, ScenePictureInfo, kPanelWidth, kPanelHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0)) {
        CloseForFailure("Ranking panel surface Err");
        return;
    }
    DrawRanking();
}

// Redraws the panel surface from the ranking tables. It is called after the genre or the shown
// switch changes, and after the panel surface is lost.
void cSceneWorldMap::DrawRanking()
{
    if (!Drawing() || ScenePictures.empty()) {
        return;
    }
    // The genre comes from the save file: one outside the five tables shows the first.
    int nTable = SaveData.nRankingKind;
    if (nTable < 0 || nTable >= RANKING_KIND_COUNT) {
        nTable = RANKING_SCORE;
    }
    Ranking.Draw(&ScenePictures[0], 0, 0, nTable, -1);
}

// Renders the visible part of the map into the map surface, which Show only copies. The drawn
// scroll is recorded even without a back-end, so Move's comparison does not keep asking for a
// redraw.
void cSceneWorldMap::DrawMap()
{
    m_nDrawnScrollX = m_nScrollX;
    m_nDrawnScrollY = m_nScrollY;
    if (!Drawing()) {
        return;
    }
    DDSURFACEDATA* map = &SDTable[kSlotMapSurface];
    DDFillSurfacePal(map, static_cast<DWORD>(WorldMap.nBackColor));
    if (WorldMap.bBackBitmap != 0) {
        // The scroll goes negative near the map's top or left edge. Then the background is placed
        // lower on the surface and read from 0. Scroll x -3 draws at dx 96 from sx 0; scroll x 4
        // draws at dx 0 from sx 128.
        const int dx = m_nScrollX < 0 ? -m_nScrollX * kCell : 0;
        const int dy = m_nScrollY < 0 ? -m_nScrollY * kCell : 0;
        const int sx = m_nScrollX >= 0 ? m_nScrollX * kCell : 0;
        const int sy = m_nScrollY >= 0 ? m_nScrollY * kCell : 0;
        DDBlt(map, dx, dy, nScreenWidth, nScreenHeight, &SDTable[kSlotWorldBack], sx, sy, 0);
    }

    DDBeginBatch(0);
    // Cells outside the map, or whose chip has no image, keep the back colour or background.
    for (int i = 0; i < kViewRows; ++i) {
        const int row = i + m_nScrollY;
        for (int j = 0; j < kViewCols; ++j) {
            const int col = j + m_nScrollX;
            if (col < 0 || col >= WorldMap.nWidth || row < 0 || row >= WorldMap.nHeight) {
                continue;
            }
            const cWorldChip* chip = WorldCellChip(WorldMap, col, row);
            if (chip == nullptr || chip->nImage < 0) {
                continue;
            }
            const int c = chip->nImage;
            // Chip c comes from column c % 5 and row c / 5 of the sheet, so chip 7 is read at (64,
            // 32).
            DDBlt(map, j * kCell, i * kCell, kCell, kCell, &SDTable[kSlotWorldMapChip], (c % kChipsPerRow) * kCell,
                  WrapMul(c / kChipsPerRow, kCell), 1);
        }
    }
    DDEndBatch();

    DDBeginBatch(0);
    // Nodes with no active entry get no icon. The icon column is 0 for an uncleared stage and 32
    // for a cleared one; the row comes from the entry's icon number.
    for (const cWorldNode& node : WorldMap.Node) {
        const cWorldStage* stage = GetActiveStage(&node);
        if (stage == nullptr) {
            continue;
        }
        DDBlt(map, (node.nX - m_nScrollX) * kCell, (node.nY - m_nScrollY) * kCell, kCell, kCell,
              &SDTable[kSlotWorldEvent], IsCleared(stage) ? kCell : 0, WrapMul(stage->nIcon, kCell), 1);
    }
    DDEndBatch();
}

// Two-picture walk cycle. The counter lives in the scene flow, not the screen, and each call
// advances it by one. A count of 45 is in the second half, so the source moves right by 32.
void cSceneWorldMap::DrawHero()
{
    // Source of the picture by facing: down, up, left, right; an unknown facing looks down.
    static constexpr int kSource[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
    const int nFace = m_nDir >= 0 && m_nDir < 4 ? m_nDir : 0;
    int& nCount = SceneFlow().nMapHeroCount;
    // A count outside 0..79 restarts the cycle at 0.
    const int nStep = nCount >= 0 && nCount < kHeroCycle ? nCount : 0;
    nCount = (nStep + 1) % kHeroCycle;
    const int sx = kSource[nFace][0] + (nStep >= kHeroHalf ? kCell : 0);
    DDBlt(&BackBuffer, kHeroX, kHeroY, kCell, kCell, &SDTable[kSlotAccessory], sx, kSource[nFace][1], 1);
}

// Composes a frame on the back buffer: the map copy, the hero, the lives box, and, with bInfo, the
// ranking panel and stage information. A lost map or panel surface is redrawn before it is copied.
void cSceneWorldMap::Show(bool bInfo)
{
    if (!Drawing()) {
        return;
    }
    DDSURFACEDATA* map = &SDTable[kSlotMapSurface];
    if (map->bLost) {
        DrawMap();
        map->bLost = 0;
    }
    DDBlt(&BackBuffer, 0, 0, nScreenWidth, nScreenHeight, map, 0, 0, 0);
    DrawHero();

    Font& font = FontTable[Font16];
    if (SystemData.bMapShowLives != 0) {
        const int nLives = SaveData.nLives;
        const bool bUnlimited = nLives == cSaveData::kUnlimitedLives;
        // Unlimited lives show one infinity sign. Otherwise the box grows 16 pixels leftward per
        // digit: 123 lives give x 557 and a box 64 wide, icon included, still ending at 621.
        const int n = bUnlimited ? 1 : Digits(nLives);
        const int x = kLivesRight - n * 16;
        font.DrawWindow(&BackBuffer, x, kLivesBoxY, (n + 1) * 16, 20);
        DDBlt(&BackBuffer, x, kLivesTextY, 16, 16, &SDTable[kSlotAccessory], 0, 48, 1);
        if (bUnlimited) {
            static const std::string kInfinity = Sjis("∞");
            font.Printf(&BackBuffer, x + 16, kLivesTextY, "%s", kInfinity.c_str());
        } else {
            font.Printf(&BackBuffer, x + 16, kLivesTextY, "%d", nLives);
        }
    }

    // Only an entry of the stage kind gets the panel and the information.
    if (bInfo && m_pStage != nullptr && m_pStage->nKind == cWorldStage::kKindStage) {
        // The panel needs the first ranking row enabled, the player's show switch on, and a panel
        // surface that exists.
        if (SystemData.RankingRows[0].bEnabled != 0 && SaveData.bRankingShow != 0 && !ScenePictures.empty()) {
            DDSURFACEDATA& panel = ScenePictures[0];
            if (panel.bLost) {
                DrawRanking();
                panel.bLost = 0;
            }
            DDBlt(&BackBuffer, kPanelX, kPanelY, kPanelWidth, kPanelHeight, &panel, 0, 0, 0);
        }
        const bool bScore = SystemData.bMapShowScore != 0 && m_nHighScore > 0;
        const int y = bScore ? kInfoYWithScore : kInfoY;
        if (!m_pStage->strTitle.empty()) {
            // The title is centred at 16 pixels a character, so its left edge is 304 - n * 8; a
            // 10-character title starts at 224.
            const int n = CountChars(m_pStage->strTitle.c_str());
            font.PrintfWindowText(&BackBuffer, kInfoCentreX - n * 8, y, n * 16, 16, "%s", m_pStage->strTitle.c_str());
        }
        if (bScore) {
            const std::string& label = SystemData.TextTable[kTextScore];
            // The score line's width counts label characters plus digits. A 5-character label with
            // 12345 gives 160 pixels, starting at 224.
            const int nWidth = (CountChars(label.c_str()) + Digits(m_nHighScore)) * 16;
            font.PrintfWindowText(&BackBuffer, kInfoCentreX - nWidth / 2, y + 20, nWidth, 16, "%s%d", label.c_str(),
                                  m_nHighScore);
        }
    }
    // The map leaves the colour cycling alone: its colours stand still while the hero walks.
}

// Draws the map with its information, then the two-item question at nMenuX and the cursor picture
// at the cursor's position.
void cSceneWorldMap::ShowConfirm(int nMenuX)
{
    Show(true);
    if (!Drawing()) {
        return;
    }
    SystemData.DrawMenuText(BackBuffer, nMenuX, kConfirmMenuY, kTextConfirmFirst, 2, 1);
    const CURSORPOS& cursor = *MenuCursor.m_pCur;
    DDBlt(&BackBuffer, cursor.x, cursor.y, 16, 16, &SDTable[kSlotAccessory], 64, 0, 1);
}
