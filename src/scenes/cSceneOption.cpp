/*
 * The options screen. It fades in, lists the enabled option entries, and lets the player step a
 * value within its range with immediate effect. On leaving it applies the music switch, writes the
 * options file and returns to the title. The list state uses sub-state 0 to reset the cursor, 1 to
 * choose an entry and 2 to edit. While editing, m_pValue points into OptionData and m_nSaved holds
 * the value before editing, so cancel can restore it.
 */
#include "scenes/cSceneOption.h"

#include <new>

#include "core/MainWindowRequests.h"
#include "core/ReportLog.h"
#include "graphics/Boxes.h"
#include "input/cInput.h"
#include "project/cSystemData.h"
#include "scenes/BlendPalette.h"
#include "scenes/MainThreadRequests.h"
#include "scenes/cOptionData.h"
#include "screenbase/cMenuCursor.h"
#include "sound/Bgm.h"
#include "sound/SoundEffects.h"

namespace {

constexpr int kButtonMask = BUTTON_DECIDE | BUTTON_CANCEL;
constexpr int kSlotWindow = 45;     // "bmp\Window.bmp"
constexpr int kSlotAccessory = 49;  // "bmp\Accessory.bmp"
constexpr int kListX = 48;
constexpr int kListY = 96;
constexpr int kRowPitch = 16;
constexpr const char* kOptionDataPath = "user_data\\Option.dat";

// The OptionData value of an editable entry and its range; false for the other entries.
bool EditableValue(int nId, int*& pValue, int& nMin, int& nMax)
{
    switch (nId) {
    case OPTION_PALETTE: pValue = &OptionData.nPaletteSet, nMax = cOptionData::kMaxPaletteSet; break;
    case OPTION_MUSIC: pValue = &OptionData.bMusic, nMax = 1; break;
    case OPTION_VOLUME: pValue = &OptionData.nSoundVolume, nMax = cOptionData::kMaxSoundVolume; break;
    case OPTION_REGISTRATION: pValue = &OptionData.nRankingMode, nMax = cOptionData::kMaxRankingMode; break;
    default: return false;
    }
    nMin = 0;
    return true;
}

}  // namespace

cSceneOption::cSceneOption()
{
    SetStates<cSceneOption>({&cSceneOption::StateFadeIn, &cSceneOption::OptionList, &cSceneOption::StateFadeOut});
}

cScene* cSceneOption::Create()
{
    return new (std::nothrow) cSceneOption();
}

cSceneOption::~cSceneOption()
{
    ReleasePictures({kSlotAccessory, kSlotWindow});
}

void cSceneOption::Main()
{
    RunFrame(kButtonMask);
}

void cSceneOption::Init()
{
    RequestMusic(BGM_SLOT_OPTION);
    LoadPictures({kSlotAccessory, kSlotWindow});
    MenuCursor.Reset();
    // Only enabled items enter m_Items, as option ids from OptionIdOfItem, up to kOptionEntryCount
    // and the project list's length.
    m_nItems = 0;
    const int nListed = static_cast<int>(SystemData.OptionMenuItems.size());
    for (int item = 0; item < kOptionEntryCount && item < nListed; ++item) {
        if (SystemData.OptionMenuItems[item].bEnabled != 0) {
            m_Items[m_nItems++] = OptionIdOfItem(item);
        }
    }
    if (m_nItems == 0) {
        // As every menu of the screens: none enabled offers the first item alone.
        m_Items[0] = OptionIdOfItem(0);
        m_nItems = 1;
    }
    CreateSurface(640, 480, 0);
    m_nSubState = 0;
}

void cSceneOption::FadeOut()
{
    if (!FadeOutStep()) {
        return;
    }
    // Runs only once the fade-out has finished. The music switch is applied before the screen is
    // left. A failed write keeps the options in memory and shows a box.
    ApplyBgm();
    if (!OptionData.SaveFile(kOptionDataPath)) {
        ReportLog("%s", "Option.dat could not be written; the options hold for this run only");
        FileNotWrittenBox(kOptionDataPath);
    }
    LeaveScreen(SCENE_OPTION);
}

// Brings the player in line with the music switch. An initialised player is shut down when music
// is off; an uninitialised one is started when music is on. Either change resets the flow's m_nBgm
// to 0.
void cSceneOption::ApplyBgm()
{
    if (BgmPlayer.m_bInit != 0) {
        if (OptionData.bMusic == 0) {
            BgmPlayer.UnInit();
            SceneFlow().m_nBgm = 0;
        }
        return;
    }
    if (OptionData.bMusic != 0) {
        BgmPlayer.UnInit();
        BgmPlayer.Init(1, &BgmOggNames, &BgmMidiNames, kBgmSlots);
        SceneFlow().m_nBgm = 0;
    }
}

void cSceneOption::OptionList()
{
    // Entering the list puts the cursor on the top row.
    if (m_nSubState == 0) {
        *MenuCursor.m_pCur = CURSORPOS{};
        m_nSubState = 1;
    }
    if (m_nSubState == 1) {
        ChooseEntry();
    } else if (m_nSubState == 2) {
        EditValue();
    }
}

void cSceneOption::ChooseEntry()
{
    cInput& input = Input[0];
    MenuCursor.MoveGrid(&input.wDir, kListX, kListY, 0, kRowPitch, 1, m_nItems);
    DS_PlayCursorSE(&input.wDir, CURSOR_AXIS_VERTICAL, SE_CURSOR);
    if (input.wButton & BUTTON_DECIDE) {
        PlaySE(SE_DECIDE);
        const int nRow = MenuCursor.m_pCur->nRow;
        // A cursor row outside the list falls back to the first entry.
        DecideEntry(m_Items[nRow >= 0 && nRow < m_nItems ? nRow : 0]);
        return;
    }
    if (input.wButton & BUTTON_CANCEL) {
        PlaySE(SE_CANCEL);
        Leave();
        return;
    }
    DrawChoosing();
}

void cSceneOption::DecideEntry(int nId)
{
    m_nSelected = nId;
    if (nId == OPTION_NAME) {
        // Returns when the dialog has closed, with the name edited in OptionData.
        RequestNameDialog();
        Redraw();
        DrawChoosing();
        return;
    }
    if (nId == OPTION_BACK) {
        Leave();
        return;
    }
    // Entries with neither a special action nor an editable value do nothing.
    if (!EditableValue(nId, m_pValue, m_nMin, m_nMax)) {
        return;
    }
    // The value and the cursor are kept so that cancel can restore both.
    m_nSaved = *m_pValue;
    MenuCursor.Push(0);
    m_nSubState = 2;
}

void cSceneOption::EditValue()
{
    if (m_pValue == nullptr) {
        m_nSubState = 1;
        return;
    }
    cInput& input = Input[0];
    int& value = *m_pValue;
    // Up adds 1 and down subtracts 1, wrapping at the ends. At the volume maximum, up gives 0; at
    // 0, down gives the maximum. Each step applies its effect and redraws at once; both directions
    // in one frame apply one after the other.
    for (const SHORT bit : {DIR_UP, DIR_DOWN}) {
        if ((input.wDir & bit) == 0) {
            continue;
        }
        value += bit == DIR_UP ? 1 : -1;
        if (value < m_nMin) {
            value = m_nMax;
        } else if (value > m_nMax) {
            value = m_nMin;
        }
        ApplyEffect();
        Redraw();
    }
    DS_PlayCursorSE(&input.wDir, CURSOR_AXIS_VERTICAL, SE_CURSOR);
    if (input.wButton & BUTTON_DECIDE) {
        PlaySE(SE_DECIDE);
        MenuCursor.Pop(1);
        m_nSubState = 1;
        return;
    }
    if (input.wButton & BUTTON_CANCEL) {
        PlaySE(SE_CANCEL);
        // Restores the value from before editing and applies it again, undoing a palette or volume
        // previewed while editing.
        value = m_nSaved;
        ApplyEffect();
        MenuCursor.Pop(1);
        m_nSubState = 1;
        Redraw();
        return;
    }
    DrawEditing();
}

void cSceneOption::ApplyEffect() const
{
    // A palette change loads the blend palette of the new set at once.
    if (m_nSelected == OPTION_PALETTE) {
        LoadBlendPalette(OptionData.nPaletteSet);
    } else if (m_nSelected == OPTION_VOLUME) {
        // Only each slot's first buffer: the duplicates keep their volume until the next start.
        const int nVolume = SeVolume(OptionData.nSoundVolume);
        for (DSSOUNDDATA& slot : SoundTable) {
            DS_SetVolume(&slot, 0, nVolume, false);
        }
    }
}

// Sends the screen to its fade-out state (2) toward the title; FadeOut writes the options.
void cSceneOption::Leave()
{
    SceneFlow().m_nNextScene = SCENE_TITLE;
    m_nSubState = 0;
    m_nState = 2;
}
