/*
 * Runs the challenge world select. Init restores the remembered row and scroll from the scene
 * flow, stores the chosen world's first stage name in the save data, and builds the screen
 * surface. DrawSurface paints that surface once; Redraw repaints it only when the choice, the
 * ranking toggle or the genre changes. Each frame WorldList moves the cursor, copies the surface
 * with Show and draws the cursor picture over it. Decide goes through StartWorld and cancel only
 * names the title screen; either way the fade-out then ends in LeaveScreen, which switches to
 * m_nNextScene.
 */
#include "scenes/cSceneWorldSelect.h"

#include <algorithm>

#include "core/MainWindowRequests.h"
#include "core/Paths.h"
#include "core/TextHelpers.h"
#include "definitions/LoadStage.h"
#include "definitions/cEdStage.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/FontTable.h"
#include "graphics/SurfaceCatalogue.h"
#include "input/cInput.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"
#include "scenes/UnloadedStage.h"
#include "screenbase/cMenuCursor.h"
#include "sound/SoundEffects.h"
#include "stage/ranking/cRanking.h"

namespace {

// Built-in picture slots: "bmp\Accessory.bmp", "bmp\Window.bmp".
constexpr int kSlotAccessory = 49;
constexpr int kSlotWindow = 45;

// These are the buttons handed to RunFrame each frame for triggering; no other button is passed.
constexpr int kButtonMask = BUTTON_1 | BUTTON_2 | BUTTON_3 | BUTTON_4;

// The challenge's entry in the per-play-kind settings.
constexpr int kChallenge = cSaveData::kPlayChallenge;
// The title menu's challenge entry gives the screen its title.
constexpr int kTitleChallengeItem = 2;

// Text table entries.
constexpr int TEXT_WORLD = 0;
constexpr int TEXT_HIGH_SCORE = 3;
constexpr int TEXT_TOTAL_SCORE = 4;

// Layout.
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kMaxRows = 10;
constexpr int kListY = 160;
constexpr int kRowPitch = 32;
constexpr int kCursorX = 32;
constexpr int kLabelX = 64;
constexpr int kTitleY = 32;
constexpr int kTotalScoreY = 88;
constexpr int kHeadingX = 32;
constexpr int kHeadingY = 128;
constexpr int kRankingX = 292;
constexpr int kRankingY = 108;
constexpr int kCentreX = 320;

// Player 0's direction word; the cursor move, the cursor sound and the reselect test all read this
// same word.
const SHORT* Pad()
{
    return &Input[0].wDir;
}

// The panel is drawn, and buttons 3 and 4 act, only while the challenge's ranking rows are enabled
// in the system data.
bool RankingSwitch()
{
    return SystemData.RankingRows[kChallenge].bEnabled != 0;
}

// The record of world index w; a fresh one for worlds the challenge record does not hold.
cIntPair WorldRecordOf(int w)
{
    // The size check keeps a negative or too large index from reading past the records: w = 12
    // with 10 records gives cIntPair{} instead.
    if (w >= 0 && static_cast<std::size_t>(w) < SaveData.WorldRecord.size()) {
        return SaveData.WorldRecord.data()[w];
    }
    return cIntPair{};
}

}  // namespace

std::string WorldStageFileName(int nWorld)
{
    std::string name;
    // %02d pads to at least two digits, so world 7 gives c07-1 and world 123 gives c123-1; the
    // extension is ExtTable's second entry.
    FormatString(name, "%s%02d-1.%s", "data\\stg4\\c", nWorld, ExtTable[1].c_str());
    return name;
}

cSceneWorldSelect::cSceneWorldSelect()
{
    // The table is indexed by m_nState: 0 fade-in, 1 list, 2 fade-out, matching the WORLDSELECT_
    // constants.
    SetStates<cSceneWorldSelect>(
        {&cSceneWorldSelect::StateFadeIn, &cSceneWorldSelect::StateWorldList, &cSceneWorldSelect::StateFadeOut});
}

cSceneWorldSelect::~cSceneWorldSelect()
{
    ReleasePictures({kSlotAccessory, kSlotWindow});
}

void cSceneWorldSelect::Main()
{
    RunFrame(kButtonMask);
}

void cSceneWorldSelect::Init()
{
    RequestMusic(BGM_SLOT_WORLDSELECT);
    LoadPictures({kSlotAccessory, kSlotWindow});
    MenuCursor.Reset();
    cSceneFlow& flow = SceneFlow();
    // Restored before SelectWorld, because the stored row is a world index and the world number is
    // row + 1.
    MenuCursor.m_pCur->nRow = flow.m_nSelectWorld;
    m_nTop = flow.m_nSelectWorldTop;
    SelectWorld(MenuCursor.m_pCur->nRow + 1);
    // Created last because CreateSurface paints through DrawSurface, which needs m_nTop and the
    // chosen world's ranking already set.
    CreateSurface(kScreenWidth, kScreenHeight, 0);
    m_nSubState = 0;
}

void cSceneWorldSelect::FadeOut()
{
    if (FadeOutStep()) {
        // The screen changes only once the fade has finished, to whichever scene StartWorld or
        // cancel named.
        LeaveScreen(SCENE_WORLDSELECT);
    }
}

void cSceneWorldSelect::CountWorlds()
{
    // A fixed count is clamped to 0..kMaxWorldCount; otherwise the worlds opened so far are used,
    // and a negative value counts as none.
    m_nCount = SystemData.bFixedWorldCount != 0 ? std::clamp(SystemData.nWorldCount, 0, cSaveData::kMaxWorldCount)
                                                : std::max(SaveData.nWorldOpen, 0);
    // A scroll remembered from a longer list (a challenge record started again) would show no
    // row at all: the list is scrolled back so that it shows a full page or all of it.
    m_nTop = std::clamp(m_nTop, 0, std::max(m_nCount - kMaxRows, 0));
    // With 14 worlds and top 4, 14 >= 14 gives 10 rows. With 12 worlds, top clamps to 2 and 12 >=
    // 12 also gives 10. With 6 worlds, top becomes 0 and 6 rows show.
    m_nVisible = m_nCount >= m_nTop + kMaxRows ? kMaxRows : m_nCount - m_nTop;
}

void cSceneWorldSelect::SelectWorld(int nWorld)
{
    const std::string name = WorldStageFileName(nWorld);
    SaveData.SetStageFile(name.c_str());
    cSceneFlow& flow = SceneFlow();
    // Without ranking for this play the stage name is still stored; only the ranking file is not
    // read.
    if (!flow.m_bRanking) {
        return;
    }
    Ranking.LoadFile(flow.m_nPlayKind, RankingStageName(name).c_str());
}

void cSceneWorldSelect::DrawSurface(DDSURFACEDATA& surface)
{
    FontTable[Font32].DrawWindow(&surface, 1, 1, kScreenWidth - 2, kScreenHeight - 2);
    const std::string& title = SystemData.TitleMenuItems[kTitleChallengeItem].strLabel;
    // Each Font32 character counts as 16 pixels on either side of the centre, so a 6-character
    // title starts at 320 - 96 = 224.
    FontTable[Font32].Printf(&surface, kCentreX - CountChars(title.c_str()) * 16, kTitleY, "%s", title.c_str());
    const int score = SaveData.nBestTotal;
    if (SystemData.bSelectShowTotalScore != 0 && score > 0) {
        const std::string& text = SystemData.TextTable[TEXT_TOTAL_SCORE];
        // Font16 counts 8 pixels per character and digit, so a 5-character label with a 4-digit
        // score starts at 320 - 72 = 248.
        const int x = kCentreX - (CountChars(text.c_str()) + CountDigits(score)) * 8;
        FontTable[Font16].Printf(&surface, x, kTotalScoreY, "%s%d", text.c_str(), score);
    }
    // The heading is drawn only while the ranking panel is hidden and best scores are shown.
    if (SaveData.bRankingShow == 0 && SystemData.bSelectShowHighScore != 0) {
        FontTable[Font32].Printf(&surface, kHeadingX, kHeadingY, "         %s",
                                 SystemData.TextTable[TEXT_HIGH_SCORE].c_str());
    }
    // Recounted here because the surface can be painted before WorldList has run, e.g. from Init
    // through CreateSurface.
    CountWorlds();
    const std::string& label = SystemData.TextTable[TEXT_WORLD];
    // The sign column follows the label: a 5-character label gives (5 + 4) * 32 = 288, and the
    // best value goes 64 pixels further right.
    const int signX = (CountChars(label.c_str()) + 4) * 32;
    for (int i = 0; i < m_nVisible; ++i) {
        const int w = m_nTop + i;
        const int y = kListY + kRowPitch * i;
        const cIntPair record = WorldRecordOf(w);
        FontTable[Font32].Printf(&surface, kLabelX, y, "%s%d", label.c_str(), w + 1);
        if (record.first != 0) {
            // Source x 96 of the accessory picture is the cleared sign; the cursor uses x 0 of the
            // same picture.
            DDBlt(&surface, signX, y, 32, 32, &SDTable[kSlotAccessory], 96, 0, 1);
        }
        if (SystemData.bSelectShowHighScore != 0) {
            FontTable[Font32].Printf(&surface, signX + 64, y, "%d", record.second);
        }
    }
    if (RankingSwitch() && SaveData.bRankingShow != 0) {
        // A genre outside the five (a damaged record) shows the first.
        const int genre = SaveData.nRankingKind >= 0 && SaveData.nRankingKind < RANKING_KIND_COUNT
                              ? SaveData.nRankingKind
                              : RANKING_SCORE;
        Ranking.Draw(&surface, kRankingX, kRankingY, genre, -1);
    }
}

void cSceneWorldSelect::Redraw()
{
    // Without a surface nothing is painted, but the state changes made by the caller still stand.
    if (DDSURFACEDATA* sd = Surface()) {
        DrawSurface(*sd);
    }
}

void cSceneWorldSelect::WorldList()
{
    CountWorlds();
    // MoveList moves the row and may scroll m_nTop within m_nCount worlds, with rows from y 160 at
    // a 32-pixel pitch.
    MenuCursor.MoveList(Pad(), 1, &m_nTop, kListY, kRowPitch, kCursorX, m_nVisible, m_nCount, 1);
    DS_PlayCursorSE(Pad(), CURSOR_AXES_BOTH, SE_CURSOR);
    const int row = MenuCursor.m_pCur->nRow;
    // Any direction bit in the pad word reselects the world under the cursor, rereads its ranking
    // and repaints, even when the row did not move.
    if (*Pad() & DIR_ANY) {
        SelectWorld(row + 1);
        Redraw();
    }
    const SHORT buttons = Input[0].wButton;
    // With no worlds offered, decide is ignored and no stage is loaded.
    if ((buttons & BUTTON_DECIDE) && m_nCount > 0) {
        // A refused start returns before Show, so this frame copies nothing to the back buffer.
        if (!StartWorld(row)) {
            return;
        }
        m_nState = WORLDSELECT_FADEOUT;
        return;
    }
    if (buttons & BUTTON_CANCEL) {
        PlaySE(SE_CANCEL);
        cSceneFlow& flow = SceneFlow();
        // Row and scroll are not written back here; only StartWorld stores them.
        flow.m_nNextScene = SCENE_TITLE;
        flow.m_nPrevScene = SCENE_WORLDSELECT;
        m_nState = WORLDSELECT_FADEOUT;
        return;
    }
    // Button 3 wins when both buttons arrive on the same frame.
    if (buttons & BUTTON_3) {
        ToggleRanking();
    } else if (buttons & BUTTON_4) {
        StepGenre();
    }
    // The surface is copied first so the cursor picture lands on top of it.
    Show();
    if (bDDReady.load()) {
        DDBlt(&BackBuffer, MenuCursor.m_pCur->x, MenuCursor.m_pCur->y, 32, 32, &SDTable[kSlotAccessory], 0, 0, 1);
    }
}

bool cSceneWorldSelect::StartWorld(int nRow)
{
    const std::string name = WorldStageFileName(nRow + 1);
    // On failure the save data and the scene flow are left untouched.
    if (!LoadStage(name.c_str(), 1, &StageBackup)) {
        if (StageLoadStoppedByQuit()) {
            return false;  // the program is closing
        }
        PlaySE(SE_NOTICE);
        TellUnloadedStage(name, UnloadedStageEnd::Stay);  // the list stays
        return false;
    }
    PlaySE(SE_DECIDE);
    // The path the loader actually read is stored, and it can differ from the built name when a
    // numbered variant was chosen.
    SaveData.SetStageFile(Stage.m_strPath.c_str());
    SaveData.nStageNo = nRow + 1;
    SaveData.nWorldStage = 1;
    SaveData.StartLivesOf(cSaveData::kPlayChallenge);
    SaveData.bWorldRun = 1;
    cSceneFlow& flow = SceneFlow();
    // Kept in the scene flow so Init restores the same row and scroll on the next visit.
    flow.m_nSelectWorld = nRow;
    flow.m_nSelectWorldTop = m_nTop;
    flow.m_nNextScene = SCENE_STAGE;
    flow.m_nPrevScene = SCENE_WORLDSELECT;
    return true;
}

void cSceneWorldSelect::ToggleRanking()
{
    if (!RankingSwitch()) {
        // Without rankings in the challenge a toggle left on is cleared; the screen shows it at
        // its next redraw.
        SaveData.bRankingShow = 0;
        return;
    }
    PlaySE(SE_GENRE);
    SaveData.bRankingShow = SaveData.bRankingShow != 0 ? 0 : 1;
    // Repainted at once because both the panel and the high-score heading depend on the toggle.
    Redraw();
}

void cSceneWorldSelect::StepGenre()
{
    if (!RankingSwitch()) {
        return;
    }
    const int kind = SceneFlow().m_nPlayKind;
    // Stepping needs at least two menu entries for the play kind; with fewer, the genre stays as
    // it is but the surface is still repainted.
    if (SystemData.CountMenuItem(kind) >= 2) {
        PlaySE(SE_GENRE);
        SaveData.StepSelection(kind, 1);
    }
    Redraw();
}
