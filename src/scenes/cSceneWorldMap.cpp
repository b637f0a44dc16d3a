/*
 * The world-map screen: the hero walks a grid of cells, and a node's active stage is the first of
 * its entries whose conditions hold. Stepping onto an uncleared stage that is not passable opens
 * the play/leave question; other stages ask only on decide. Play loads the stage file, fills the
 * save data's start values and fades out to the stage. Cancel on the map leaves for the map menu.
 * m_SavedPos is where a blocked step or a refused question puts the hero back, and
 * m_pNode/m_pStage follow the cursor's cell.
 */
#include "scenes/cSceneWorldMap.h"

#include <algorithm>
#include <new>
#include <string>

#include "core/AppGlobals.h"
#include "core/MainWindowRequests.h"
#include "core/Paths.h"
#include "definitions/LoadStage.h"
#include "graphics/BackEnd.h"
#include "graphics/SurfaceCatalogue.h"
#include "graphics/Surfaces.h"
#include "input/cInput.h"
#include "platform/win/Messages.h"
#include "project/cSaveData.h"
#include "project/cSystemData.h"
#include "project/cWorldMap.h"
#include "scenes/ScenePictures.h"
#include "scenes/StorySave.h"
#include "scenes/UnloadedStage.h"
#include "scenes/WorldMapLayout.h"
#include "scenes/WorldMapRules.h"
#include "sound/SoundEffects.h"
#include "stage/ranking/cRanking.h"

namespace {

// Buttons made one-shot by the screen's frame: 1 to 4.
constexpr int kOneShotButtons = BUTTON_1 | BUTTON_2 | BUTTON_3 | BUTTON_4;

// Facings.
constexpr int kFaceDown = 0;
constexpr int kFaceUp = 1;
constexpr int kFaceLeft = 2;
constexpr int kFaceRight = 3;

// The story ranking switch, which gates the genre buttons.
bool StoryRanking()
{
    return SystemData.RankingRows[cSaveData::kPlayStory].bEnabled != 0;
}

// A save-data flag; numbers outside the flag list are not set.
bool FlagSet(int nFlag)
{
    return nFlag >= 0 && nFlag < static_cast<int>(SaveData.StageClear.size()) && SaveData.StageClear[nFlag] != 0;
}

// An entry is active only when all three checks pass. A needed stage flag (0 means none) must be
// set. A variable comparison (variable 0 means none) must pass. The best total must reach the
// needed score, so a need of 500 against a best of 480 fails.
bool ConditionHolds(const cWorldStage& entry)
{
    if (entry.nNeedStage > 0 && !FlagSet(entry.nNeedStage)) {
        return false;
    }
    if (entry.nCondVar != 0) {
        // A variable number outside the variable list names no variable: the condition fails.
        if (entry.nCondVar < 0 || entry.nCondVar >= static_cast<int>(SaveData.Var.size())) {
            return false;
        }
        if (!WorldCompare(entry.nCondOp, SaveData.Var[entry.nCondVar], entry.nCondValue)) {
            return false;
        }
    }
    return SaveData.nBestTotal >= entry.nNeedScore;
}

}  // namespace

cScene* CreateSceneWorldMap()
{
    return new (std::nothrow) cSceneWorldMap();
}

cSceneWorldMap::cSceneWorldMap()
{
    SetStates<cSceneWorldMap>({&cSceneWorldMap::StateFadeIn, &cSceneWorldMap::MapMain, &cSceneWorldMap::Confirm,
                               &cSceneWorldMap::StateFadeOut});
}

cSceneWorldMap::~cSceneWorldMap()
{
    ReleasePictures({kSlotWorldBack, kSlotWorldMapChip, kSlotWorldEvent, kSlotAccessory, kSlotWindow, kSlotMapSurface});
    DDReleaseSurfaceVec(ScenePictures);
    ScenePictures.clear();
    ScenePictureInfo.clear();
}

void cSceneWorldMap::Main()
{
    RunFrame(kOneShotButtons);
}

// The first entry in node order whose condition holds, so order within a node is priority. Null
// for no node or when no entry holds.
const cWorldStage* cSceneWorldMap::GetActiveStage(const cWorldNode* node)
{
    if (node == nullptr) {
        return nullptr;
    }
    for (const cWorldStage& entry : node->Entry) {
        if (ConditionHolds(entry)) {
            return &entry;
        }
    }
    return nullptr;
}

bool cSceneWorldMap::IsCleared(const cWorldStage* entry)
{
    return entry != nullptr && FlagSet(entry->nStageNo);
}

// Passable when the entry is marked so or its stage flag is set.
bool cSceneWorldMap::IsPassable(const cWorldStage* entry)
{
    return entry != nullptr && (entry->bPassable != 0 || IsCleared(entry));
}

bool cSceneWorldMap::HasStageOfKind0() const
{
    return m_pStage != nullptr && m_pStage->nKind == cWorldStage::kKindStage;
}

void cSceneWorldMap::FindNodeAtCursor()
{
    const CURSORPOS& cursor = *MenuCursor.m_pCur;
    m_pNode = WorldMap.FindNode(cursor.nCol, cursor.nRow);
    m_pStage = GetActiveStage(m_pNode);
}

// Sets the background file name before loading the pictures. It then puts the hero on the saved
// cell at the fixed screen place and makes the panel surface, which LoadStageInfo's DrawRanking
// needs, before drawing the map.
void cSceneWorldMap::Init()
{
    RequestMusic(BGM_SLOT_WORLDMAP);
    SDInfoTable[kSlotWorldBack].szFileName = WorldMap.strBackBitmap;
    LoadPictures({kSlotWorldBack, kSlotWorldMapChip, kSlotWorldEvent, kSlotAccessory, kSlotWindow, kSlotMapSurface});
    MenuCursor.Reset();
    SaveData.CalcTotalScore();

    CURSORPOS& cursor = *MenuCursor.m_pCur;
    cursor.nCol = SaveData.nMapX;
    cursor.nRow = SaveData.nMapY;
    cursor.x = kHeroX;
    cursor.y = kHeroY;
    // The scroll keeps the hero's cell kViewColsBefore columns from the left. Near the map edge it
    // goes negative, which DrawMap handles.
    m_nScrollX = cursor.nCol - kViewColsBefore;
    m_nScrollY = cursor.nRow - kViewRowsBefore;
    m_nDir = SaveData.nMapDir;
    FindNodeAtCursor();
    // Starting m_SavedPos at the saved cell gives a blocked first step a cell to return to.
    m_SavedPos = cursor;

    CreateSurface();
    if (HasStageOfKind0()) {
        LoadStageInfo();
    }
    // Back from a stage with autosave on: only into a slot the run was saved to or loaded from.
    // A new run has no slot yet (-1), and there is nothing to save into then.
    if (SaveData.bAutoSave != 0 && SceneFlow().m_nPrevScene == SCENE_STAGE && IsStorySlot(SaveData.nSlot)) {
        SaveStorySlot(SaveData.nSlot);
    }
    DrawMap();
    m_nSubState = 0;
}

void cSceneWorldMap::ScrollToCursor()
{
    const CURSORPOS& cursor = *MenuCursor.m_pCur;
    m_nScrollX = cursor.nCol - kViewColsBefore;
    m_nScrollY = cursor.nRow - kViewRowsBefore;
}

// A pressed direction first records the current cell as the entry cell and the return position.
// Only one direction is taken, in the order left, right, up, down, and the cell is clamped to the
// map. A blocking chip with no active stage, or a wall entry, sends the hero back to m_SavedPos.
// Otherwise the facing is saved, and the map is redrawn only when the scroll changed.
void cSceneWorldMap::Move(CURSORPOS& cursor, SHORT wPad)
{
    if ((wPad & DIR_ANY) != 0) {
        SaveData.nMapEnterX = cursor.nCol;
        SaveData.nMapEnterY = cursor.nRow;
        m_SavedPos = cursor;
    }
    if ((wPad & DIR_LEFT) != 0) {
        m_nDir = kFaceLeft;
        if (cursor.nCol > 0) --cursor.nCol;
    } else if ((wPad & DIR_RIGHT) != 0) {
        m_nDir = kFaceRight;
        if (cursor.nCol < WorldMap.nWidth - 1) ++cursor.nCol;
    } else if ((wPad & DIR_UP) != 0) {
        m_nDir = kFaceUp;
        if (cursor.nRow > 0) --cursor.nRow;
    } else if ((wPad & DIR_DOWN) != 0) {
        m_nDir = kFaceDown;
        if (cursor.nRow < WorldMap.nHeight - 1) ++cursor.nRow;
    }

    m_pNode = WorldMap.FindNode(cursor.nCol, cursor.nRow);
    m_pStage = GetActiveStage(m_pNode);
    const cWorldChip* chip = WorldCellChip(WorldMap, cursor.nCol, cursor.nRow);
    const bool bBlockedGround = m_pStage == nullptr && chip != nullptr && chip->bBlock != 0;
    const bool bWall = m_pStage != nullptr && m_pStage->nKind == cWorldStage::kKindWall;
    if (bBlockedGround || bWall) {
        cursor = m_SavedPos;
    } else {
        SaveData.nMapDir = m_nDir;
        ScrollToCursor();
        if (m_nScrollX != m_nDrawnScrollX || m_nScrollY != m_nDrawnScrollY) {
            DrawMap();
        }
    }
    // The hero is always drawn at the fixed screen place; the view scrolls instead.
    cursor.x = kHeroX;
    cursor.y = kHeroY;
}

void cSceneWorldMap::MapMain()
{
    cInput& input = Input[0];
    CURSORPOS& cursor = *MenuCursor.m_pCur;
    Move(cursor, input.wDir);
    DS_PlayCursorSE(&input.wDir, CURSOR_AXES_BOTH, SE_CURSOR);
    FindNodeAtCursor();

    // Stage information and the ranking reload only when the hero stands on a different cell from
    // the one last loaded.
    if (HasStageOfKind0()) {
        if (cursor.nCol != m_InfoPos.nCol || cursor.nRow != m_InfoPos.nRow) {
            LoadStageInfo();
            m_InfoPos = cursor;
        }
        // An uncleared stage without pass switch asks as soon as the hero steps on it.
        if (!IsPassable(m_pStage)) {
            OpenConfirm();
            return;
        }
        if ((input.wButton & BUTTON_DECIDE) != 0) {
            // Decide on a cleared stage asks only when the stage allows replay. A passable
            // uncleared stage always asks.
            if (IsCleared(m_pStage) && m_pStage->bReplay == 0) {
                return;
            }
            OpenConfirm();
            return;
        }
        GenreButtons(input.wButton);
    }
    // Cancel stores the hero's cell, so the map reopens there after the map menu.
    if ((input.wButton & BUTTON_CANCEL) != 0) {
        PlaySE(SE_PAUSE);
        SaveData.nMapX = cursor.nCol;
        SaveData.nMapY = cursor.nRow;
        m_nSubState = 0;
        SceneFlow().m_nNextScene = SCENE_WORLDMAPMENU;
        m_nState = kStateFadeOut;
        return;
    }
    Show(true);
}

// Button 3 toggles the panel when story ranking is on, and with it off only hides a panel left
// shown. Button 4 steps the genre when the play kind has at least two genres, and redraws the
// panel either way. With button 3 pressed, button 4 is ignored that frame.
void cSceneWorldMap::GenreButtons(SHORT wButton)
{
    if ((wButton & BUTTON_3) != 0) {
        if (StoryRanking()) {
            PlaySE(SE_GENRE);
            SaveData.bRankingShow = SaveData.bRankingShow != 0 ? 0 : 1;
            DrawRanking();
        } else if (SaveData.bRankingShow != 0) {
            SaveData.bRankingShow = 0;
            DrawRanking();
        }
    } else if ((wButton & BUTTON_4) != 0 && StoryRanking()) {
        const int nKind = SceneFlow().m_nPlayKind;
        if (SystemData.CountMenuItem(nKind) >= 2) {
            PlaySE(SE_GENRE);
            SaveData.StepSelection(nKind, 1);
        }
        DrawRanking();
    }
}

// Saves the hero's cell, pushes a cursor for the two-item menu, and enters the question at
// sub-state 0.
void cSceneWorldMap::OpenConfirm()
{
    const CURSORPOS& cursor = *MenuCursor.m_pCur;
    SaveData.nMapX = cursor.nCol;
    SaveData.nMapY = cursor.nRow;
    MenuCursor.Push(0);
    m_nSubState = 0;
    m_nState = kStateConfirm;
}

void cSceneWorldMap::Confirm()
{
    if (m_pStage == nullptr) {
        // Nothing to confirm (the node changed under the cursor): back to the map.
        EndConfirm();
        return;
    }
    // On the question's first frame the stage file is loaded into StageBackup, and the cursor
    // starts on row 1, the second item; row 0 plays.
    if (m_nSubState == 0) {
        PlaySE(SE_DECIDE);
        m_bStageLoaded = LoadStage(m_pStage->strFile.c_str(), 1, &StageBackup);
        if (!m_bStageLoaded) {
            // Told, and the question stays: "play" then only leaves it.
            TellUnloadedStage(m_pStage->strFile, UnloadedStageEnd::Stay);
        }
        MenuCursor.m_pCur->nRow = 1;
        m_nSubState = 1;
    }
    cInput& input = Input[0];
    const int nMenuX = SystemData.GetMenuCenterX(kConfirmMenuCentreX, kTextConfirmFirst, 2, 1);
    MenuCursor.MoveGrid(&input.wDir, nMenuX, kConfirmMenuY, 0, kConfirmMenuPitch, 1, 2);
    DS_PlayCursorSE(&input.wDir, CURSOR_AXIS_VERTICAL, SE_CURSOR);

    if ((input.wButton & BUTTON_DECIDE) != 0) {
        PlaySE(SE_DECIDE);
        // Play needs row 0 and a loaded stage. Any other decide, including play after a failed
        // load, ends the question.
        if (MenuCursor.m_pCur->nRow == 0 && m_bStageLoaded) {
            SaveData.nMapDir = m_nDir;
            StartStage();
            m_nSubState = 0;
            SceneFlow().m_nNextScene = SCENE_STAGE;
            m_nState = kStateFadeOut;
            return;
        }
        EndConfirm();
        return;
    }
    if ((input.wButton & BUTTON_CANCEL) != 0) {
        PlaySE(SE_CANCEL);
        EndConfirm();
        return;
    }
    GenreButtons(input.wButton);
    ShowConfirm(nMenuX);
}

// Pops the question's cursor. If the stage is still not passable, the hero goes back to the cell
// before the step, so leaving the question moves the hero off it.
void cSceneWorldMap::EndConfirm()
{
    MenuCursor.Pop(1);
    if (!IsPassable(m_pStage)) {
        *MenuCursor.m_pCur = m_SavedPos;
    }
    m_nSubState = 0;
    m_nState = kStateMap;
}

// Makes the stage under the hero the save data's current stage file and reads its high score. With
// ranking on, it also loads that stage's ranking table and redraws the panel.
void cSceneWorldMap::LoadStageInfo()
{
    SaveData.SetStageFile(m_pStage->strFile.c_str());
    m_nHighScore = SaveData.GetHighScore(SaveData.strStage);
    cSceneFlow& flow = SceneFlow();
    if (flow.m_bRanking != 0) {
        Ranking.LoadFile(flow.m_nPlayKind, RankingStageName(m_pStage->strFile).c_str());
        SaveData.StepSelection(flow.m_nPlayKind, 0);
        DrawRanking();
    }
}

void cSceneWorldMap::StartStage()
{
    SaveData.SetStageFile(Stage.m_strPath.c_str());
    SaveData.nStageNo = m_pStage->nStageNo;
    SaveData.nWorldStage = 1;
    // With unlimited story lives the stage starts unlimited. Otherwise 3 lives in stock start the
    // stage with 4.
    if (SystemData.bCarryLives != 0) {
        // The stock plus the life being played; a stock at the top of the range stays there.
        SaveData.nStartLives = SystemData.UnlimitedLivesTable[cSaveData::kPlayStory] != 0
                                   ? cSaveData::kUnlimitedLives
                                   : std::min(SaveData.nLives, cSaveData::kUnlimitedLives - 1) + 1;
    } else {
        SaveData.nStartLives = SystemData.LivesTable[cSaveData::kPlayStory];
    }
    SaveData.nMapEntry = m_pStage;
}

// Used when the fade-in lands on a stage that must be played. It loads and starts the stage
// without a question and records the current cell as the entry cell.
void cSceneWorldMap::EnterStageAtOnce()
{
    if (!LoadStage(m_pStage->strFile.c_str(), 1, &StageBackup)) {
        // Entered without a question, there is no choice to come back to: the program closes.
        TellUnloadedStage(m_pStage->strFile, UnloadedStageEnd::Close);
        return;
    }
    StartStage();
    SaveData.nMapEnterX = MenuCursor.m_pCur->nCol;
    SaveData.nMapEnterY = MenuCursor.m_pCur->nRow;
    m_nSubState = 0;
    SceneFlow().m_nNextScene = SCENE_STAGE;
    m_nState = kStateFadeOut;
}

void cSceneWorldMap::FadeIn()
{
    // In 8-bit mode the panel is redrawn on every fade-in frame. Stage information is hidden while
    // the hero returns after a miss.
    if (nScreenBpp == 8) {
        DrawRanking();
    }
    Show(SaveData.bMapEntered == 0);
    if (!FadeInStep()) {
        return;
    }
    // FadeInStep has entered the map (state 1); the stage under the hero may decide otherwise.
    // The left-after-a-miss flag is spent here in every case, so that a flag left standing can
    // not move the hero back on a later visit.
    const bool bAfterMiss = SaveData.bMapEntered != 0;
    SaveData.bMapEntered = 0;
    if (!HasStageOfKind0()) {
        return;
    }
    if (bAfterMiss) {
        // Back through the miss menu: the hero stands where it was before the stage, unless the
        // stage was cleared meanwhile. The cell comes from the save data: one outside the map
        // leaves the hero where it is.
        const bool bInside = SaveData.nMapEnterX >= 0 && SaveData.nMapEnterX < WorldMap.nWidth &&
                             SaveData.nMapEnterY >= 0 && SaveData.nMapEnterY < WorldMap.nHeight;
        // The hero goes back only when the stage is still uncleared and the recorded cell lies
        // inside the map.
        if (!IsCleared(m_pStage) && bInside) {
            CURSORPOS& cursor = *MenuCursor.m_pCur;
            cursor.nCol = SaveData.nMapEnterX;
            cursor.nRow = SaveData.nMapEnterY;
            ScrollToCursor();
            DrawMap();
        }
        return;
    }
    // Landing on an uncleared, unpassable stage, when not coming from the map menu, enters it at
    // once. The state goes back to fade-in first, and EnterStageAtOnce replaces it with fade-out
    // when the load succeeds.
    if (SceneFlow().m_nPrevScene != SCENE_WORLDMAPMENU && !IsCleared(m_pStage) && !IsPassable(m_pStage)) {
        m_nState = kStateFadeIn;
        EnterStageAtOnce();
    }
}

// Keeps drawing the map with its information while fading, and leaves the screen when the fade
// ends.
void cSceneWorldMap::FadeOut()
{
    Show(true);
    if (FadeOutStep()) {
        LeaveScreen(SCENE_WORLDMAP);
    }
}
