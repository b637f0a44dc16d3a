// Stepping of the text objects: set-up, escapes, duration, refresh, position and clamp.
#include "objects/cTextObj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Int32Math.h"
#include "core/TextHelpers.h"
#include "objects/StageObjects.h"
#include "objects/cGameObject.h"
#include "objects/cStageField.h"
#include "project/cSaveData.h"

namespace {

enum {
    POS_CENTRE = 0,
    POS_ABOVE_SELF = 1,
    POS_BELOW_SELF = 2,
    POS_ON_SELF = 3,
    POS_ABOVE_HERO = 4,
    POS_BELOW_HERO = 5,
    POS_ON_HERO = 6,
    POS_SCREEN = 7,
    POS_STAGE = 8,
};
constexpr int kDurationTimed = 2;
constexpr int kIconSize = 16;
constexpr int kIconFrames = 30;
constexpr int kFieldMargin = 320;  // 10 cells
constexpr int kHudLine = 20;       // the top line stays free for the heads-up display
// Variables an escape can name: 1..255.
constexpr int kLastEscapeVariable = 255;
// Digits of a variable number beyond which the escape can name no variable any more.
constexpr int kNumberCap = 100000;

// Bytes in these two ranges start a two-byte character, so ExpandEscapes skips both bytes and a
// '#' that is the second byte of such a character is never read as an escape.
bool IsLeadByte(unsigned char c)
{
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// One escape starting at the '#' at i.
struct ESCAPE {
    std::size_t end = 0;  // past its last character
    bool bCommon = false;
    bool bStage = false;
    bool bNumber = false;
    int nNumber = 0;
    int nWidth = 0;
    bool bPlus = false;
    bool bZeros = false;
};

// Reads one escape. Digits before '_' build the variable number and digits after it set the width,
// where only the last digit counts. 'C' and 'S' may appear anywhere, but 'P' and 'Z' only after
// '_'. Any other character ends the escape, and a '.' is consumed with it. For "#S12_3Z." the
// result is stage variable 12, width 3, zero-padded, with end just past the '.'.
ESCAPE ReadEscape(const std::string& text, std::size_t i)
{
    ESCAPE e;
    bool bFormat = false;
    std::size_t j = i + 1;
    for (; j < text.size(); ++j) {
        const char c = text[j];
        if (IsDigit(c)) {
            if (bFormat) {
                e.nWidth = c - '0';
            } else {
                // Capping at kNumberCap keeps the sum from overflowing on long digit runs. Any
                // capped value is above 255, so EscapeValue rejects it.
                e.nNumber = std::min(e.nNumber * 10 + (c - '0'), kNumberCap);
                e.bNumber = true;
            }
        } else if (c == 'C' || c == 'c') {
            e.bCommon = true;
        } else if (c == 'S' || c == 's') {
            e.bStage = true;
        } else if (c == '_') {
            bFormat = true;
        } else if (bFormat && (c == 'P' || c == 'p')) {
            e.bPlus = true;
        } else if (bFormat && (c == 'Z' || c == 'z')) {
            e.bZeros = true;
        } else {
            if (c == '.') ++j;
            break;
        }
    }
    e.end = j;
    return e;
}

// The value the escape names; false when it names no existing variable.
bool EscapeValue(const ESCAPE& e, std::int32_t& value)
{
    // A bare "#" with no digits, or a number outside 1..255, names nothing and stays as text.
    if (!e.bNumber || e.nNumber < 1 || e.nNumber > kLastEscapeVariable) return false;
    // When both 'C' and 'S' appear, the common variable wins.
    if (e.bCommon) {
        if (e.nNumber >= static_cast<int>(SaveData.Var.size())) return false;
        value = SaveData.Var[e.nNumber];
        return true;
    }
    // With no running stage, a stage escape stays as text.
    if (e.bStage && lpStageField != nullptr) {
        // The stage has fewer variables than an escape can name: the last ones stay text.
        if (e.nNumber >= static_cast<int>(lpStageField->m_StageVar.size())) return false;
        value = lpStageField->m_StageVar[e.nNumber];
        return true;
    }
    return false;
}

int ScrollX()
{
    // Truncates the camera's position toward zero.
    return static_cast<int>(CameraX().dPos);
}

int ScrollY()
{
    return static_cast<int>(CameraY().dPos);
}

}  // namespace

cTextObj::cTextObj(const TEXTOBJPARAMS& params)
{
    // Passing false makes a text object always get a new surface here.
    Setup(params, false);
}

void cTextObj::Setup(const TEXTOBJPARAMS& params, bool bReuseSurface)
{
    nKind = params.nKind;
    nIconSheet = params.nIconSheet;
    nIconIndex = params.nIconIndex;
    nIconSub = params.nIconSub;
    nPosMode = params.nPosMode;
    nCellX = params.nCellX;
    nCellY = params.nCellY;
    nDotX = params.nDotX;
    nDotY = params.nDotY;
    bClamp = params.bClamp;
    bScreenFixed = params.bScreenFixed;
    nDurationMode = params.nDurationMode;
    nRemaining = params.nRemaining;
    bCountDuringWait = params.bCountDuringWait;
    nAnchor = params.nAnchor;
    bExpand = params.bExpand;
    bRefresh = params.bRefresh;
    nRefreshPeriod = params.nRefreshPeriod;
    bWindow = params.bWindow;
    bHasId = params.bHasId;
    nId = params.nId;
    // The unexpanded text is kept in strSource so that Refresh can expand it again later.
    strSource = params.strText;
    strText = params.strText;
    if (bExpand) {
        ExpandEscapes(strText);
    }
    if (nKind == 1) {
        MeasureText(strText, nWidth, nHeight);
    } else {
        nWidth = kIconSize;
        nHeight = kIconSize;
    }
    dOpening = 0.0;
    bPosStored = 0;
    // The opening only runs for duration mode 0, and never for a continuation.
    bOpening = nDurationMode == 0 && params.bContinuation == 0 ? 1 : 0;
    if (nKind == 1) {
        // When reuse is asked for and a surface exists, that surface is drawn into as it is,
        // without being measured against the new size.
        if (!bReuseSurface || lpTextSurface == nullptr) {
            ReleaseSurface();
            CreateSurface();
        }
        Render();
    }
}

// A timer lasts nFrames steps and is removed on the step after. For example, nFrames 2 counts 2→1,
// then 1→0, then 0→-1, at which point Step returns 1.
cTextObj cTextObj::MakeTimer(int nFrames)
{
    TEXTOBJPARAMS params;
    params.nKind = 0;
    params.bScreenFixed = 1;
    params.nDurationMode = kDurationTimed;
    params.nRemaining = nFrames;
    params.bCountDuringWait = 1;
    params.nAnchor = kNoAnchor;
    return cTextObj(params);
}

// Icons sit above the anchor character for 30 frames, and only kind 3 keeps counting during a
// wait.
TEXTOBJPARAMS cTextObj::IconParams(int nKind, int nSheet, int nIndex, int nSub, int nHeroSource)
{
    TEXTOBJPARAMS params;
    params.nKind = nKind;
    params.nIconSheet = nSheet;
    params.nIconIndex = nIndex;
    params.nIconSub = nSub;
    params.nPosMode = POS_ABOVE_HERO;
    params.bScreenFixed = 1;
    params.nDurationMode = kDurationTimed;
    params.nRemaining = kIconFrames;
    params.bCountDuringWait = nKind == 3 ? 1 : 0;
    params.nAnchor = nHeroSource;
    return params;
}

void cTextObj::ExpandEscapes(std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsLeadByte(c)) {
            i += 2;
            continue;
        }
        if (c != '#') {
            ++i;
            continue;
        }
        const ESCAPE e = ReadEscape(text, i);
        std::int32_t value = 0;
        if (!EscapeValue(e, value)) {
            ++i;
            continue;
        }
        std::string number;
        IntToStr(number, value, e.nWidth, e.bZeros ? 1 : 0, e.bPlus ? 1 : 0);
        // The escape is replaced in place. Moving past the inserted digits stops them from being
        // scanned again, and a failed escape advances one byte so its '#' stays literal.
        text.replace(i, e.end - i, number);
        i += number.size();
    }
}

bool cTextObj::ComputePosition(int& x, int& y) const
{
    const int w = nWidth;
    const int h = nHeight;
    switch (nPosMode) {
    case POS_SCREEN:
        // Screen position is 32 dots per cell plus the dot offset, with wrapping arithmetic.
        x = WrapAdd(WrapMul(32, nCellX), nDotX);
        y = WrapAdd(WrapMul(32, nCellY), nDotY);
        return true;
    case POS_STAGE:
        // Stage cells are offset by the 10-cell margin and then moved by the scroll. For example,
        // cell 0, dot 5, scroll 100 gives 32*10+5-100 = 225.
        x = TruncToInt(32.0 * WrapAdd(kFieldMargin / 32, nCellX) + nDotX - ScrollX());
        y = TruncToInt(32.0 * WrapAdd(kFieldMargin / 32, nCellY) + nDotY - ScrollY());
        return true;
    case POS_ABOVE_SELF:
    case POS_BELOW_SELF:
    case POS_ON_SELF:
    case POS_ABOVE_HERO:
    case POS_BELOW_HERO:
    case POS_ON_HERO: {
        const cCharaBase* a = FindCharaBySource(nAnchor);
        // Returning false tells Step that the anchor is gone. The self and hero modes use
        // identical math, and only nAnchor decides which character is used.
        if (a == nullptr || nAnchor == kNoAnchor) return false;
        // Summed wide, then wrapped to 32 bits as the sums always were.
        const std::int64_t ax = TruncToInt(a->x - ScrollX());
        const std::int64_t ay = TruncToInt(a->y - ScrollY());
        x = WrapToInt(ax - w / 2 + a->gfxWidth / 2 - a->gfxOffsetX + nDotX);
        // Modes 1 and 4 give 0 (above), 2 and 5 give 1 (below), and 3 and 6 give 2 (centred on).
        // Above places the object's bottom at the top of the anchor's graphic, and below places it
        // one dot under the graphic's bottom.
        const int nPlace = (nPosMode - POS_ABOVE_SELF) % 3;
        if (nPlace == 0) {
            y = WrapToInt(ay - a->gfxOffsetY - h + nDotY);
        } else if (nPlace == 1) {
            y = WrapToInt(ay - a->gfxOffsetY + a->gfxHeight + 1 + nDotY);
        } else {
            y = WrapToInt(ay - h / 2 + a->gfxHeight / 2 - a->gfxOffsetY + nDotY);
        }
        return true;
    }
    default:
        // The screen centre; a mode outside the table counts as it.
        x = WrapAdd(WrapSub(nDotX, w / 2), 320);
        y = WrapAdd(WrapSub(nDotY, h / 2), 240);
        return true;
    }
}

void cTextObj::Refresh(int nFrame)
{
    // A period of 0 is rejected before the modulo so it never divides by zero. Only expanding text
    // objects refresh, and only on frames that are a multiple of the period.
    if (bRefresh == 0 || nRefreshPeriod == 0 || nKind != 1 || bExpand == 0 || nFrame % nRefreshPeriod != 0) {
        return;
    }
    std::string text = strSource;
    ExpandEscapes(text);
    if (text == strText) {
        return;
    }
    strText = text;
    int w = 0;
    int h = 0;
    MeasureText(strText, w, h);
    // The surface is rebuilt only when the measured size changes; otherwise the existing surface
    // is redrawn.
    if (w != nWidth || h != nHeight) {
        ReleaseSurface();
        nWidth = w;
        nHeight = h;
        CreateSurface();
    }
    Render();
}

// Returns 1 when the object must be removed, having already released its surface, and 0 otherwise.
// During a wait a timed object only counts down if bCountDuringWait is set.
int cTextObj::Step(int bInWait, int nFrame)
{
    if (nDurationMode == kDurationTimed && (bCountDuringWait != 0 || bInWait == 0)) {
        nRemaining = WrapSub(nRemaining, 1);
        if (nRemaining < 0) {
            ReleaseSurface();
            return 1;
        }
    }
    Refresh(nFrame);
    int x = nScreenX;
    int y = nScreenY;
    if (!ComputePosition(x, y)) {
        // Text whose anchor is gone is removed.
        if (nKind == 1) {
            ReleaseSurface();
            return 1;
        }
        // An icon whose character is gone stays where it was last shown.
        x = nScreenX;
        y = nScreenY;
    } else if (nPosMode == POS_CENTRE || nPosMode == POS_SCREEN || nPosMode < 0 || nPosMode >= kPosModeCount) {
        if (bScreenFixed == 0) {
            // Kept at the stage point where it first appeared: it scrolls with the stage.
            if (bPosStored == 0) {
                nStoredX = WrapAdd(x, ScrollX());
                nStoredY = WrapAdd(y, ScrollY());
                bPosStored = 1;
            }
            x = WrapSub(nStoredX, ScrollX());
            y = WrapSub(nStoredY, ScrollY());
        }
    } else if (bScreenFixed != 0) {
        // Kept where it first appeared on the screen.
        if (bPosStored == 0) {
            nStoredX = x;
            nStoredY = y;
            bPosStored = 1;
        }
        x = nStoredX;
        y = nStoredY;
    }
    // Clamping keeps the object inside 640x480 with the top 20 lines left free. For example, width
    // 100 at x 545 gives 645 ≥ 639, so x becomes 540.
    if (bClamp != 0) {
        if (x < 0) {
            x = 0;
        } else if (WrapAdd(x, nWidth) >= 639) {
            x = 640 - nWidth;
        }
        if (y < kHudLine) {
            y = kHudLine;
        } else if (WrapAdd(y, nHeight) >= 479) {
            y = 480 - nHeight;
        }
    }
    nScreenX = x;
    nScreenY = y;
    return 0;
}
