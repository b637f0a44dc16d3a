/*
 * Works out, for a character, an item or a palette icon, which surface and which 32-pixel cell on
 * it to blit from, and blits it. SetupCharaGraphic clears a CHARADRAWPARAM and takes size and
 * facing from the object (32 x 32 without one). SetupSurfaces then fills a pair of first and
 * second copies, plain and stretch, by sheet kind, and FirstCopies picks one copy of each. The
 * blit functions read only that filled parameter, so a null plain surface simply draws nothing.
 * SelectIconSheets fills CharaDrawSettings.iconSheets by the same rule as FirstCopies.
 */
#include "objects/chara/CharaGraphic.h"

#include "core/Int32Math.h"
#include "definitions/cEdBlock.h"

#include "definitions/cEdItem.h"
#include "graphics/BackEnd.h"
#include "graphics/SurfaceCatalogue.h"
#include "objects/StageBitmaps.h"
#include "objects/cGameObject.h"
#include "project/cDatabase.h"

// Shared with the character drawing, which reads iconSheets and ColorFlashTable from it;
// bVideoStretch decides which copy of every surface is used.
CHARADRAWSETTINGS CharaDrawSettings;

namespace {

constexpr int kCell = 32;
constexpr int kRowsPerColumn = 15;
constexpr int kCharaSheets = 8;  // character sheets 1..8, two slots each
constexpr int kSecondCopy = 18;  // the second copy of a character-sheet slot
constexpr int kWideRows = 30;    // rows of the sheet of kind 3

// A slot number outside the built-in table gives null instead of an out-of-range index, so every
// later null test covers bad sheet numbers.
DDSURFACEDATA* Slot(int n)
{
    return n >= 0 && n < kBuiltInSurfaceCount ? &SDTable[n] : nullptr;
}

// True selects the first copies (plain1, stretch1); otherwise the second copies are drawn from.
bool FirstCopies()
{
    return lpDDCon != nullptr && CharaDrawSettings.bVideoStretch != 0;
}

void SetSurfaces(CHARADRAWPARAM& p, int plain1, int plain2, int stretch1, int stretch2)
{
    p.plain1 = Slot(plain1);
    p.plain2 = Slot(plain2);
    // A negative stretch slot means the graphic has no stretch surface, and BlitCell then falls
    // back to the plain blit.
    p.stretch1 = stretch1 >= 0 ? Slot(stretch1) : nullptr;
    p.stretch2 = stretch2 >= 0 ? Slot(stretch2) : nullptr;
}

// Character sheets: sheet e = n / 15 (slots 4 + 2e and its mirrored twin), row n mod 15.
bool SetupCharaSheet(CHARADRAWPARAM& p, int type, int n, int column, int facing, int frame)
{
    // Only rows 0 to 119 exist. For example n = 17 gives sheet e = 1, row 2 (sy = 64) and base
    // slot 6.
    if (n < 0 || n >= kCharaSheets * kRowsPerColumn) {
        return false;
    }
    const int e = n / kRowsPerColumn;
    p.sy = (n % kRowsPerColumn) * kCell;
    int slot = 4 + 2 * e;
    if (type == CHARAGRAPHIC_CHARA) {
        // The sheet's cells face left; the twin holds them mirrored for the right. The stretch
        // draws from the copy of the same facing, so that an enlarged character faces its way.
        slot += facing;
        // The animation frame advances the column, so column 2 at frame 1 reads sx = 96.
        p.sx = WrapMul(WrapAdd(column, frame), kCell);
        SetSurfaces(p, slot, slot + kSecondCopy, slot, slot + kSecondCopy);
    } else {
        // Other graphics have no facing; columns from 20 on are read from the next slot, so column
        // 23 becomes slot + 1 with sx = 96.
        if (column >= 20) {
            ++slot;
            column -= 20;
        }
        p.sx = column * kCell;
        SetSurfaces(p, slot, slot + kSecondCopy, -1, -1);
    }
    // A cell outside the first plain surface, or a missing surface, falls back to cell (0, 0) of
    // the first character sheet instead of blitting out of bounds.
    if (p.plain1 == nullptr || p.sy >= p.plain1->nHeight || p.sx >= p.plain1->nWidth || p.sx < 0) {
        p.sx = p.sy = 0;
        p.plain1 = p.stretch1 = Slot(4);
        p.plain2 = p.stretch2 = Slot(4 + kSecondCopy);
    }
    return true;
}

// Surface i of the stage's Bmp_CharaExc cache; null outside it or when its bitmap failed.
DDSURFACEDATA* CacheSurface(int i)
{
    DDSurfaceVec& cache = StageBitmaps.BmpCharaExc;
    if (i < 0 || i >= static_cast<int>(cache.size()) || cache[i].nWidth <= 0) {
        return nullptr;
    }
    return &cache[i];
}

// A Bmp_CharaExc sheet: 16 cells of 32 a row, or with custom cells 16 / m cells of 32m.
bool SetupCustomSheet(CHARADRAWPARAM& p, int type, int n, int column, int facing, int frame)
{
    // Entry 0 is never a sheet, and entries run from 1.
    if (n < 1 || static_cast<std::size_t>(n) >= Database.Bmp_CharaExc.size()) {
        return false;
    }
    const cDbBmpCharaExc& entry = Database.Bmp_CharaExc[n];
    const int c = type == CHARAGRAPHIC_CHARA ? WrapAdd(column, frame) : column;
    if (c < 0) {
        return false;
    }
    // With large cells each cell is 32m wide and k = 16 / m fit in a row. For example m = 2 and c
    // = 9 give k = 8, sx = 64 and sy = 64.
    if (entry.bLargeCell) {
        const int m = entry.nCellSize >= cDbBmpCharaExc::kMinCellSize && entry.nCellSize <= cDbBmpCharaExc::kMaxCellSize
                          ? entry.nCellSize
                          : 1;
        p.bCustomCell = 1;
        p.nCellMul = static_cast<std::uint8_t>(m);
        const int k = 16 / m;
        p.sx = (c % k) * kCell * m;
        p.sy = WrapMul(c / k, kCell * m);
    } else {
        // For example c = 20 gives sx = 128 and sy = 32.
        p.sx = (c % 16) * kCell;
        p.sy = WrapMul(c / 16, kCell);
    }
    // Four cache surfaces per entry: the sheet and its mirror, then their second copies. As on the
    // character sheets, the cells face left and the mirror holds them facing right; a character
    // draws, plain or enlarged, from the copy of its facing.
    const int first = 4 * (n - 1);
    const int f = type == CHARAGRAPHIC_CHARA ? facing : 0;
    p.plain1 = p.stretch1 = CacheSurface(first + f);
    p.plain2 = p.stretch2 = CacheSurface(first + 2 + f);
    // Succeeds when either copy exists, so the copy chosen later by FirstCopies may still be null.
    return p.plain1 != nullptr || p.plain2 != nullptr;
}

bool SetupSurfaces(CHARADRAWPARAM& p, int type, int kind, int n, int column, int facing, int frame)
{
    if (n < 0) {
        return false;
    }
    // e is the 15-row column of graphic n and r its row; kinds 1, 3 and 4 place the cell
    // themselves.
    const int e = n / kRowsPerColumn;
    const int r = n % kRowsPerColumn;
    switch (kind) {
    case 0:
        SetSurfaces(p, 2, 3, 2, 3);
        p.sx = e * kCell;
        p.sy = r * kCell;
        return true;
    case 1: return SetupCharaSheet(p, type, n, column, facing, frame);
    case 2:
        SetSurfaces(p, 40, 41, 40, 41);
        // Item sheets use two-cell columns and an item's frame steps 32 pixels right. For example
        // n = 16 at frame 1 gives sx = 96 and sy = 32.
        p.sx = WrapAdd(e * 2 * kCell, type == CHARAGRAPHIC_ITEM ? WrapMul(frame, kCell) : 0);
        p.sy = r * kCell;
        return true;
    case 3:
        if (type == CHARAGRAPHIC_CHARA) {
            // The character's facing picks slot 63 or 64 for all four surfaces; other graphics
            // read slot 63 with no stretch.
            SetSurfaces(p, 63 + facing, 63 + facing, 63 + facing, 63 + facing);
        } else {
            SetSurfaces(p, 63, 63, -1, -1);
        }
        // This sheet has 30 rows per two-cell column, so n = 31 gives sx = 64 and sy = 32.
        p.sx = (n / kWideRows) * 2 * kCell;
        p.sy = (n % kWideRows) * kCell;
        return true;
    case 4: return SetupCustomSheet(p, type, n, column, facing, frame);
    // An unknown kind fails, and SetupCharaGraphic then leaves every surface null.
    default: return false;
    }
}

// Blits the cell to (x, y) in the graphic size: stretched from the stretch surface when enlarged.
void BlitCell(DDSURFACEDATA* target, int x, int y, const CHARADRAWPARAM& p, int nFlags, bool bColour, bool bPlainOnly)
{
    if (target == nullptr || p.plain == nullptr) {
        return;
    }
    const BLENDSTATE* blend = bColour ? &p.colour : nullptr;
    // An enlarged cell is stretched from its source size (base size times the custom cell factor)
    // to the graphic size.
    if (!bPlainOnly && IsCharaCellEnlarged(p) && p.stretch != nullptr) {
        const int m = p.bCustomCell ? p.nCellMul : 1;
        const int sw = p.baseWidth * m;
        const int sh = p.baseHeight * m;
        if (blend != nullptr) {
            DDStretchBltColorOp(target, x, y, p.width, p.height, p.stretch, p.sx, p.sy, sw, sh, nFlags, blend);
        } else {
            DDStretchBlt(target, x, y, p.width, p.height, p.stretch, p.sx, p.sy, sw, sh, nFlags);
        }
        return;
    }
    if (blend != nullptr) {
        DDBltColorOp(target, x, y, p.width, p.height, p.plain, p.sx, p.sy, nFlags, blend);
    } else {
        DDBlt(target, x, y, p.width, p.height, p.plain, p.sx, p.sy, nFlags);
    }
}

}  // namespace

// p.scale is an integer quotient, so a 64-wide graphic on a 32-wide base gives 2, while 48 on 32
// gives 1 and counts as not enlarged.
void SetupCharaGraphic(CHARADRAWPARAM& p, int type, int kind, int n, int column, const cGameObject* object, int frame)
{
    p.bCustomCell = 0;
    p.nCellMul = 1;
    p.plain1 = p.plain2 = p.stretch1 = p.stretch2 = p.plain = p.stretch = nullptr;
    p.sx = p.sy = 0;
    int facing = 0;
    if (object != nullptr) {
        facing = object->facing == 1 ? 1 : 0;
        p.width = object->gfxWidth;
        p.height = object->gfxHeight;
        p.baseWidth = object->baseGfxWidth;
        p.baseHeight = object->baseGfxHeight;
        p.scale = object->baseGfxWidth > 0 ? object->gfxWidth / object->baseGfxWidth : 1;
    } else {
        p.width = p.height = p.baseWidth = p.baseHeight = kCell;
        p.scale = 1;
    }
    // On failure all surfaces are null, so every blit path returns without drawing.
    if (!SetupSurfaces(p, type, kind, n, column, facing, frame)) {
        p.plain1 = p.plain2 = p.stretch1 = p.stretch2 = nullptr;
        return;
    }
    if (FirstCopies()) {
        p.plain = p.plain1;
        p.stretch = p.stretch1;
    } else {
        p.plain = p.plain2;
        p.stretch = p.stretch2;
    }
}

// A custom cell is already m times the base size on its sheet, so it counts as enlarged only when
// the scale differs from m. For example m = 2 at scale 2 is blitted plain.
bool IsCharaCellEnlarged(const CHARADRAWPARAM& p)
{
    return p.bCustomCell ? p.scale != p.nCellMul : p.scale > 1;
}

void DrawCharaCell(DDSURFACEDATA* target, const CHARADRAWPARAM& p)
{
    // Blits to the target's origin with flag 0; the colour pair is used only when a colour
    // operation was chosen.
    BlitCell(target, 0, 0, p, 0, p.nColourOp != 0, false);
}

void DrawCharaCellColourOp(DDSURFACEDATA* target, const CHARADRAWPARAM& p)
{
    // Always applies the colour pair and never stretches, even for an enlarged cell.
    BlitCell(target, 0, 0, p, 0, true, true);
}

void DrawCharaCellAt(DDSURFACEDATA* target, int x, int y, const CHARADRAWPARAM& p)
{
    // Same choice as DrawCharaCell, but at (x, y) and with flag 1.
    BlitCell(target, x, y, p, 1, p.nColourOp != 0, false);
}

void SelectIconSheets()
{
    const bool bVideo = lpDDCon != nullptr && CharaDrawSettings.bVideoStretch != 0;
    CharaDrawSettings.iconSheets[0] = Slot(bVideo ? 43 : 44);
    CharaDrawSettings.iconSheets[1] = Slot(bVideo ? 67 : 68);
    // The third sheet depends only on whether a DirectDraw context exists, not on bVideoStretch.
    CharaDrawSettings.iconSheets[2] = Slot(lpDDCon != nullptr ? 68 : 70);
}

namespace {

constexpr int kMini = 16;
constexpr int kIconSlot = 43;
constexpr int kIconCount = 120;

// The overlay icon m at (x, y), 32 x 32, from the built-in icon sheet.
void DrawOverlayIcon(DDSURFACEDATA* target, int x, int y, int m)
{
    if (m < 0 || m >= kIconCount) {
        return;
    }
    // Icons lie in 15-row columns of 32-pixel cells, so m = 17 reads (32, 64).
    DDBlt(target, x, y, kCell, kCell, &SDTable[kIconSlot], (m / kRowsPerColumn) * kCell, (m % kRowsPerColumn) * kCell,
          1);
}

}  // namespace

// Shrinks a graphic's first cell to 16 x 16; frame serves as the column on character sheets and
// custom sheets.
void DrawMiniIcon(DDSURFACEDATA* target, int x, int y, int kind, int n, int frame)
{
    if (target == nullptr || n < 0) {
        return;
    }
    const int e = n / kRowsPerColumn;
    const int r = n % kRowsPerColumn;
    switch (kind) {
    case 0: DDStretchBlt(target, x, y, kMini, kMini, &SDTable[3], e * 2 * kCell, r * kCell, kCell, kCell, 1); break;
    case 1:
        if (n < kCharaSheets * kRowsPerColumn) {
            // Reads the second copy of the character sheet, with the frame as the column.
            DDStretchBlt(target, x, y, kMini, kMini, &SDTable[4 + 2 * e + kSecondCopy], frame * kCell, r * kCell, kCell,
                         kCell, 1);
        }
        break;
    // The item sheet in slot 42 already holds 16-pixel cells, so this is a plain blit with no
    // shrinking.
    case 2: DDBlt(target, x, y, kMini, kMini, &SDTable[42], e * 2 * kMini, r * kMini, 1); break;
    case 3:
        DDStretchBlt(target, x, y, kMini, kMini, &SDTable[63], (n / kWideRows) * 2 * kCell, (n % kWideRows) * kCell,
                     kCell, kCell, 1);
        break;
    case 4: {
        CHARADRAWPARAM p;
        SetupCharaGraphic(p, CHARAGRAPHIC_ICON, 4, n, frame, nullptr, frame);
        // The source side follows the custom cell factor so that a large cell shrinks whole.
        const int side = kCell * (p.bCustomCell ? p.nCellMul : 1);
        if (p.plain != nullptr) {
            DDStretchBlt(target, x, y, kMini, kMini, p.plain, p.sx, p.sy, side, side, 1);
        }
        break;
    }
    default: break;
    }
}

namespace {

void DrawIconCell(DDSURFACEDATA* target, int x, int y, int nSheet, int nGraphic, int nCell, int nBadgeShow, int nBadge)
{
    if (target == nullptr) {
        return;
    }
    CHARADRAWPARAM p;
    SetupCharaGraphic(p, CHARAGRAPHIC_ICON, nSheet, nGraphic, nCell, nullptr, nCell);
    if (p.plain != nullptr) {
        DDBlt(target, x, y, kCell, kCell, p.plain, p.sx, p.sy, 1);
    }
    // Only a badge mode of 1 draws the overlay icon over the cell.
    if (nBadgeShow == 1) {
        DrawOverlayIcon(target, x, y, nBadge);
    }
}

}  // namespace

void DrawPaletteIcon(const cEdItem& item, DDSURFACEDATA* target, int x, int y)
{
    DrawIconCell(target, x, y, item.m_nGraphicSheet, item.m_nGraphic, item.m_nCell, item.m_nBadgeShow, item.m_nBadge);
}

void DrawPaletteIcon(const cEdBlock& block, DDSURFACEDATA* target, int x, int y)
{
    DrawIconCell(target, x, y, block.m_nGraphicSheet, block.m_nGraphic, block.m_nCell, block.m_nBadgeShow,
                 block.m_nBadge);
}
