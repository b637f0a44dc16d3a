// A character drawn on each back-end, compared pixel by pixel with the picture the test makes
// from the same sheets: its cell by graphic kind, column and animation frame, its facing, the
// invincible cell offset, the enlargement, the overlay icon, and a graphic number outside its
// sheets, which draws nothing.
#include <array>
#include <climits>
#include <string>
#include <vector>

#include "definitions/cEdItem.h"
#include "graphics/DrawTestSupport.h"
#include "objects/chara/CharaGraphic.h"
#include "objects/chara/cChara.h"
#include "project/cDatabase.h"
#include "project/cSystemData.h"
#include "support/GameSprites.h"

namespace {

using testsupport::IndexedImage;

constexpr int kCanvasW = 128;
constexpr int kCanvasH = 96;
// Expected and the hidden-character test start their blank picture from this index, so it matches
// the canvas that Canvas(..., 'C') opens with.
constexpr std::uint8_t kBackground = 6;  // the canvas letter 'C'

// A w x h piece of the sheet from (x, y).
IndexedImage Crop(const IndexedImage& sheet, int x, int y, int w, int h)
{
    // Drawing the whole sheet shifted by (-x, -y) puts the sheet's point (x, y) at the piece's
    // origin, so only the w x h window from there lands in the piece.
    IndexedImage piece(w, h);
    piece.Draw(sheet, -x, -y, false);
    return piece;
}

// Each pixel n x n times.
IndexedImage Enlarge(const IndexedImage& src, int n)
{
    IndexedImage big(src.Width() * n, src.Height() * n);
    for (int y = 0; y < big.Height(); ++y) {
        for (int x = 0; x < big.Width(); ++x) {
            // Integer division maps each block of n x n target pixels to one source pixel; with n
            // = 2, target pixels 0 and 1 both read source pixel 0.
            big.Set(x, y, src.At(x / n, y / n));
        }
    }
    return big;
}

// One row of the drawing table: the test builds a cChara from it, and Expected builds the picture
// it should leave from the same fields.
struct DRAWCASE {
    const char* name;
    int kind;     // graphic kind of the definition
    int graphic;  // graphic number
    int column;   // the definition's base cell
    int frame;    // animation frame
    int facing;
    int invincible;
    int scale;
    int badge;  // overlay icon, -1 none
    int x;      // screen position
    int y;
};

// The last two rows use 121 (8 * 15 + 1) and -14; both fall outside 0..119, so Expected gives them
// a canvas with only the background.
const DRAWCASE kCases[] = {
    {"hero facing left, frame 1", 1, testsupport::art::kCharaHero, 0, 1, 0, 0, 1, -1, 10, 20},
    {"slime facing right", 1, testsupport::art::kCharaSlime, 2, 0, 1, 0, 1, -1, 40, 8},
    {"invincible takes the set's offset", 1, testsupport::art::kCharaBird, 0, 3, 0, 1, 1, -1, 0, 0},
    {"clipped at the edge", 1, testsupport::art::kCharaSpiky, 1, 0, 1, 0, 1, -1, 110, 80},
    {"enlarged twice", 1, testsupport::art::kCharaHero, 0, 2, 1, 0, 2, -1, 20, 16},
    {"with its overlay icon", 1, testsupport::art::kCharaSlime, 0, 0, 0, 0, 1, testsupport::art::kIconHeart, 64, 40},
    {"enlarged with its overlay icon", 1, testsupport::art::kCharaBird, 1, 0, 0, 0, 2, testsupport::art::kIconStar, 50,
     30},
    {"a block", 0, testsupport::art::kBlockBrick, 0, 0, 1, 0, 1, -1, 30, 30},
    {"an item", 2, testsupport::art::kItemStar, 0, 1, 0, 0, 1, -1, 70, 10},
    {"a sheet outside the eight", 1, 8 * 15 + 1, 0, 0, 0, 0, 1, -1, 10, 10},
    {"a negative graphic", 1, -14, 0, 0, 0, 0, 1, -1, 10, 10},
};

class CharaDrawTest : public gfxtest::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // Database and draw settings are global, so they are reset here and again in TearDown,
        // keeping one test's values out of the next.
        Database.SetDefault();
        CharaDrawSettings = CHARADRAWSETTINGS{};
        OpenWithPalette();
        const auto colours = gfxtest::TestPaletteColours();
        // The same colour table encodes the sheet files and converts expected indices in Raw, so
        // loaded and expected pixels agree.
        std::copy(colours.begin(), colours.end(), m_colours.begin());
        m_blocks = testsupport::BlockSheet();
        m_charas = testsupport::CharacterSheet();
        m_items = testsupport::ItemSheet();
        m_marks = testsupport::MarkSheet();
        // The sheet files must be written before DDLoadSurfaces below, which loads the slots after
        // they exist.
        WriteSheet("bmp\\Block.bmp", m_blocks);
        WriteSheet("bmp\\Character1.bmp", m_charas);
        WriteSheet("bmp\\Item.bmp", m_items);
        WriteSheet("bmp\\Mark.bmp", m_marks);
        WriteSheet("bmp\\Item_Mini.bmp", testsupport::ItemMiniSheet());
        const int slots[] = {2, 3, 4, 5, 22, 23, 40, 41, 42, 43, 44};
        ASSERT_TRUE(DDLoadSurfaces(SDTable, slots, static_cast<int>(std::size(slots))));
        LinkSharedSurfaces();
        SelectIconSheets();
    }
    void TearDown() override
    {
        // Slot 49 is loaded only by the gauge test, but it is released here together with the
        // slots SetUp loads.
        for (int slot : {2, 3, 4, 5, 22, 23, 40, 41, 42, 43, 44, 49}) DDReleaseSurface(&SDTable[slot]);
        // The gauge test writes warning values into HUD items 2 and 3; zeroing them keeps later
        // tests free of a low-bar colour.
        SystemData.HudItems[2].nWarnValue = SystemData.HudItems[3].nWarnValue = 0;
        CharaDrawSettings = CHARADRAWSETTINGS{};
        Database.SetDefault();
        DrawTest::TearDown();
    }

    void WriteSheet(const char* path, const IndexedImage& sheet)
    {
        // Encoding as an 8-bit BMP with m_colours keeps each pixel's palette index, which Expected
        // and Raw work with.
        const std::vector<std::uint8_t> bytes = testsupport::EncodeBmp8(sheet, m_colours);
        Write(path, std::string(bytes.begin(), bytes.end()));
    }

    // The picture the case should leave on the canvas.
    IndexedImage Expected(const DRAWCASE& c) const
    {
        IndexedImage canvas(kCanvasW, kCanvasH, kBackground);
        // Graphic numbers 0..119 cover eight columns of 15 rows each; any other number leaves the
        // canvas as background.
        const bool valid = c.graphic >= 0 && c.graphic < 120;
        if (!valid) return canvas;
        IndexedImage cell(32, 32);
        // e picks the 15-row column and r the row; for example graphic 17 gives e = 1, r = 2.
        const int e = c.graphic / 15;
        const int r = c.graphic % 15;
        if (c.kind == 0) {
            // A block cell is 32 wide, so column e starts at x = e * 32.
            cell = Crop(m_blocks, e * 32, r * 32, 32, 32);
        } else if (c.kind == 2) {
            // Item columns are 64 wide, two cells each, so column e starts at e * 64 and the left
            // cell is the one shown.
            cell = Crop(m_items, e * 64, r * 32, 32, 32);  // a character shows the item's first frame
        } else {
            // For characters only the row r from the graphic counts; the column is the base cell
            // plus the frame, plus 4 when invincible. For example base 0, frame 3, invincible
            // gives column 7 at x = 224.
            const int column = c.column + c.frame + (c.invincible ? 4 : 0);
            cell = Crop(m_charas, column * 32, r * 32, 32, 32);
            if (c.facing == 1) cell = cell.Mirrored();
        }
        // Enlarging happens before placing, so a 2x case covers 64 x 64 from (x, y); a cell
        // reaching past 128 x 96, as at (110, 80), keeps only the part inside.
        canvas.Draw(Enlarge(cell, c.scale), c.x, c.y);
        if (c.badge >= 0) {
            // The overlay icon comes from the mark sheet with the same column and row split, at
            // the same place and scale, on top of the cell.
            canvas.Draw(Enlarge(Crop(m_marks, (c.badge / 15) * 32, (c.badge % 15) * 32, 32, 32), c.scale), c.x, c.y);
        }
        return canvas;
    }

    gfxtest::RawImage Raw(const IndexedImage& image) const
    {
        gfxtest::RawImage raw;
        for (int y = 0; y < image.Height(); ++y) {
            raw.emplace_back();
            for (int x = 0; x < image.Width(); ++x) {
                const std::uint8_t index = image.At(x, y);
                // Each index becomes the pixel value the current back-end config gives that
                // colour, masked with RawMask, so it can be compared with Pixels of the canvas.
                raw.back().push_back(gfxtest::LoadedRaw(C(), m_colours[index], index) & RawMask());
            }
        }
        return raw;
    }

    testsupport::ColourTable m_colours{};
    // These 1 x 1 pictures only hold the place until SetUp replaces them with the generated
    // sheets.
    IndexedImage m_blocks{1, 1};
    IndexedImage m_charas{1, 1};
    IndexedImage m_items{1, 1};
    IndexedImage m_marks{1, 1};
};

TEST_P(CharaDrawTest, EachGraphicKindIsDrawnFromItsSheetCell)
{
    for (const DRAWCASE& c : kCases) {
        DDSURFACEDATA* canvas = Canvas(kCanvasW, kCanvasH, 'C');
        cChara chara;
        // The table's values fit these narrower field types, so the casts keep them unchanged.
        chara.def.m_nGraphicSheet = static_cast<std::int8_t>(c.kind);
        chara.pictureNumber = c.graphic;
        chara.def.m_nCell = static_cast<std::int16_t>(c.column);
        chara.def.m_nInvincible = static_cast<std::int8_t>(c.invincible);
        // The badge is switched on only for a non-negative icon number; -1 keeps it off.
        chara.def.m_nBadgeShow = c.badge >= 0 ? 1 : 0;
        chara.def.m_nBadge = static_cast<std::int16_t>(c.badge);
        chara.facing = c.facing;
        // The base size stays 32 while the drawn size is 32 times the scale, which is how the
        // enlarged cases ask for 64 x 64.
        chara.baseGfxWidth = chara.baseGfxHeight = 32;
        chara.gfxWidth = chara.gfxHeight = 32 * c.scale;
        // With both fixed flags set, the character is placed at fixedScreenPosX and
        // fixedScreenPosY, the table's screen position.
        chara.fixedScreenX = chara.fixedScreenY = 1;
        chara.fixedScreenPosX = c.x;
        chara.fixedScreenPosY = c.y;
        PatternTable pattern(1);
        // One pattern with a single long step on the case's frame, then a loop marker, so Draw
        // shows that frame.
        pattern[0].push_back(PATTERNSTEP{c.frame, 1000, 0});
        pattern[0].push_back(PATTERNSTEP{kPatternLoop, 0, 0});
        chara.anime.SetPatterns(&pattern);
        chara.Draw(canvas, 0);
        EXPECT_EQ(Pixels(canvas), Raw(Expected(c))) << c.name;
    }
}

// A frame that carries the column past the int range: the cell is the 32-bit column's, here the
// sheet's first (1 + INT_MAX wraps to INT_MIN, whose 32 dots wrap to 0).
TEST_P(CharaDrawTest, AColumnPastTheIntRangeWrapsInThirtyTwoBits)
{
    DDSURFACEDATA* canvas = Canvas(kCanvasW, kCanvasH, 'C');
    cChara chara;
    chara.def.m_nGraphicSheet = 1;
    chara.pictureNumber = testsupport::art::kCharaSlime;
    chara.def.m_nCell = 1;
    chara.baseGfxWidth = chara.baseGfxHeight = chara.gfxWidth = chara.gfxHeight = 32;
    chara.fixedScreenX = chara.fixedScreenY = 1;
    chara.fixedScreenPosX = 10;
    chara.fixedScreenPosY = 20;
    PatternTable pattern(1);
    pattern[0].push_back(PATTERNSTEP{INT_MAX, 1000, 0});
    pattern[0].push_back(PATTERNSTEP{kPatternLoop, 0, 0});
    chara.anime.SetPatterns(&pattern);
    chara.Draw(canvas, 0);
    // The expected picture is the slime's first cell with no frame offset, at the same (10, 20).
    const DRAWCASE first{"first cell", 1, testsupport::art::kCharaSlime, 0, 0, 0, 0, 1, -1, 10, 20};
    EXPECT_EQ(Pixels(canvas), Raw(Expected(first)));
}

// A character fixed on the screen at the int limit: its screen rectangle and gauges wrap in 32
// bits and nothing is drawn.
TEST_P(CharaDrawTest, AFixedScreenPositionAtTheIntLimitDrawsNothing)
{
    DDSURFACEDATA* canvas = Canvas(kCanvasW, kCanvasH, 'C');
    // The untouched canvas is kept so the end can check that neither Draw nor the gauges changed a
    // pixel.
    const auto blank = Pixels(canvas);
    cChara chara;
    chara.def.m_nGraphicSheet = 1;
    chara.pictureNumber = testsupport::art::kCharaSlime;
    chara.baseGfxWidth = chara.baseGfxHeight = chara.gfxWidth = chara.gfxHeight = 32;
    chara.fixedScreenX = chara.fixedScreenY = 1;
    chara.fixedScreenPosX = chara.fixedScreenPosY = INT_MAX;
    chara.Draw(canvas, 0);
    // The right edge is INT_MAX plus 31, which wraps in 32 bits to INT_MIN + 30.
    EXPECT_EQ(chara.screenRight, INT_MIN + 30);
    EXPECT_EQ(chara.screenBottom, INT_MIN + 30);
    // Gauges above a character at the top of the int range sit at its bottom; a full bar and its
    // change end past the int range, at the far left.
    chara.screenTop = INT_MIN;
    // One frame left and a 50-long bar make both gauges draw; shrinking 10 and -10 give one a loss
    // and the other a gain.
    chara.hpGauge.framesLeft = chara.spGauge.framesLeft = 1;
    chara.hpGauge.barLength = chara.spGauge.barLength = 50;
    chara.hpGauge.shrinking = 10.0;
    chara.spGauge.shrinking = -10.0;
    chara.DrawHpGauge(canvas);
    chara.DrawSpGauge(canvas);
    EXPECT_EQ(Pixels(canvas), blank);
}

TEST_P(CharaDrawTest, HiddenAndTransparentCharactersAreNotDrawn)
{
    // Each run sets one of the two conditions: hidden with an opaque definition, then not hidden
    // with a transparent one; either leaves only the background.
    for (int hidden : {0, 1}) {
        DDSURFACEDATA* canvas = Canvas(kCanvasW, kCanvasH, 'C');
        cChara chara;
        chara.pictureNumber = testsupport::art::kCharaHero;
        chara.baseGfxWidth = chara.baseGfxHeight = chara.gfxWidth = chara.gfxHeight = 32;
        chara.fixedScreenX = chara.fixedScreenY = 1;
        chara.hiddenThisFrame = hidden;
        chara.def.m_bTransparent = static_cast<std::int8_t>(1 - hidden);
        chara.Draw(canvas, 0);
        EXPECT_EQ(Pixels(canvas), Raw(IndexedImage(kCanvasW, kCanvasH, kBackground))) << hidden;
    }
}

// An accessory sheet whose gauge rows (from row f, r apart, two pixels high each) are filled
// with their own colours: the frame, the bar, the low bar, the loss and the gain; the SP column
// (from x 64) in other colours than the HP column.
IndexedImage AccessorySheet(int nHeight, int f, int r)
{
    // Background index 40 fills everything outside the gauge rows, so a wrong row shows up as
    // index 40.
    IndexedImage sheet(128, nHeight, 40);
    for (int row = 0; row < 5; ++row) {
        // Row k of the HP column takes index 1 + k and of the SP column 11 + k; with f = 208, r =
        // 2 the rows sit at 208, 210, 212, 214 and 216, touching each other.
        sheet.Fill(0, f + row * r, 64, 2, static_cast<std::uint8_t>(1 + row));
        sheet.Fill(64, f + row * r, 64, 2, static_cast<std::uint8_t>(11 + row));
    }
    return sheet;
}

TEST_P(CharaDrawTest, GaugesShowFrameBarAndChangeFromTheSheetRows)
{
    const struct {
        const char* name;
        int sheetHeight;
        int f;
        int r;
        int isSp;
        int before;
        int change;
        int warn;
    } cases[] = {
        {"HP loss, rows 2 apart from 208", 224, 208, 2, 0, 10, -4, 0},
        {"SP gain below the warning, rows 16 apart from 128", 208, 128, 16, 1, 2, 4, 8},
    };
    for (const auto& c : cases) {
        const IndexedImage sheet = AccessorySheet(c.sheetHeight, c.f, c.r);
        // The accessory file is rewritten for each case and loaded into slot 49 again, so each
        // case reads its own row layout.
        WriteSheet("bmp\\Accessory.bmp", sheet);
        const int slot = 49;
        ASSERT_TRUE(DDLoadSurfaces(SDTable, &slot, 1));
        // HUD item 2 holds the HP warning and item 3 the SP warning, as used here.
        SystemData.HudItems[c.isSp ? 3 : 2].nWarnValue = c.warn;
        DDSURFACEDATA* canvas = Canvas(kCanvasW, kCanvasH, 'C');
        cChara chara;
        chara.def.m_nMaxHp = chara.def.m_nMaxSp = 10;
        chara.hp = chara.sp = c.before;
        if (c.isSp) {
            chara.ChangeSP(c.change, 1);
        } else {
            chara.ChangeHP(c.change, 0, 1);
        }
        chara.screenLeft = 20;
        chara.screenTop = 40;
        chara.gfxWidth = 32;
        if (c.isSp) {
            chara.DrawSpGauge(canvas);
        } else {
            chara.DrawHpGauge(canvas);
        }

        const int value = c.before + c.change;
        // The bar is 50 long for the full value of 10; HP 10 - 4 = 6 gives 30, and the change of 4
        // gives n = 20.
        const int bar = value * 50 / 10;
        const int n = (c.change < 0 ? -c.change : c.change) * 50 / 10;
        // The gauge is centred over the 32-wide character: 20 + 16 - 25 = 11. It sits 3 rows above
        // the top for HP (y 37) and 7 for SP (y 33).
        const int x = 20 + 32 / 2 - 25;
        const int y = 40 - (c.isSp ? 7 : 3);
        const int sx = c.isSp ? 64 : 0;
        // The SP case ends at 6, at or below its warning of 8, so its bar comes from the low row f
        // + 2r = 160.
        const bool low = value <= c.warn;
        IndexedImage expect(kCanvasW, kCanvasH, kBackground);
        expect.Draw(Crop(sheet, sx, c.f, 50, 2), x, y);
        expect.Draw(Crop(sheet, sx, low ? c.f + 2 * c.r : c.f + c.r, bar, 2), x, y);
        if (c.change < 0) {
            // A loss is drawn right after the bar, from x 41 to 60 in the HP case.
            expect.Draw(Crop(sheet, sx, c.f + 3 * c.r, n, 2), x + bar, y);
        } else {
            // A gain is drawn over the end of the bar, from x + bar - n = 21 in the SP case.
            expect.Draw(Crop(sheet, sx, c.f + 4 * c.r, n, 2), x + bar - n, y);
        }
        EXPECT_EQ(Pixels(canvas), Raw(expect)) << c.name;
    }
}

// Every second pixel of a 32 x 32 piece: the shrink of DirectDraw's stretch sampling.
IndexedImage Shrink(const IndexedImage& sheet, int x, int y)
{
    IndexedImage mini(16, 16);
    for (int j = 0; j < 16; ++j) {
        for (int i = 0; i < 16; ++i) {
            // Only pixels at even offsets are taken, so pixel (i, j) of the 16 x 16 piece is the
            // sheet's (x + 2i, y + 2j).
            mini.Set(i, j, sheet.At(x + 2 * i, y + 2 * j));
        }
    }
    return mini;
}

using CharaIconTest = CharaDrawTest;

TEST_P(CharaIconTest, MiniIconsAndPaletteIconsComeFromTheirSheets)
{
    const IndexedImage miniItems = testsupport::ItemMiniSheet();
    const struct {
        const char* name;
        int kind;
        int n;
        int frame;
        IndexedImage expect;
    } cases[] = {
        {"block, shrunk", 0, testsupport::art::kBlockBrick, 0, Shrink(m_blocks, 0, 2 * 32)},
        {"character cell of the frame, shrunk", 1, testsupport::art::kCharaHero, 2, Shrink(m_charas, 64, 32)},
        {"mini item", 2, testsupport::art::kItemStar, 0, Crop(miniItems, 0, 2 * 16, 16, 16)},
        {"character sheet outside the eight", 1, 120, 0, IndexedImage(16, 16)},
        {"negative number", 2, -1, 0, IndexedImage(16, 16)},
        {"unknown kind", 9, 1, 0, IndexedImage(16, 16)},
    };
    for (const auto& c : cases) {
        DDSURFACEDATA* canvas = Canvas(kCanvasW, kCanvasH, 'C');
        DrawMiniIcon(canvas, 30, 20, c.kind, c.n, c.frame);
        IndexedImage expect(kCanvasW, kCanvasH, kBackground);
        expect.Draw(c.expect, 30, 20);
        EXPECT_EQ(Pixels(canvas), Raw(expect)) << c.name;
    }

    cEdItem item;
    item.m_nGraphicSheet = 2;
    item.m_nGraphic = testsupport::art::kItemHeart;
    item.m_nCell = 1;
    item.m_nBadgeShow = 1;
    item.m_nBadge = testsupport::art::kIconStar;
    DDSURFACEDATA* canvas = Canvas(kCanvasW, kCanvasH, 'C');
    DrawPaletteIcon(item, canvas, 50, 40);
    IndexedImage expect(kCanvasW, kCanvasH, kBackground);
    // The item's cell field is 1, yet the picture is taken from x 0, the item's first frame.
    expect.Draw(Crop(m_items, 0, testsupport::art::kItemHeart * 32, 32, 32), 50, 40);
    expect.Draw(Crop(m_marks, 0, testsupport::art::kIconStar * 32, 32, 32), 50, 40);
    EXPECT_EQ(Pixels(canvas), Raw(expect)) << "an icon shows the item's first frame and its overlay icon";
}

// Shrinking samples as DirectDraw's stretch does (Direct3D samples pixel centres).
INSTANTIATE_TEST_SUITE_P(DirectDraw, CharaIconTest,
                         ::testing::Values(gfxtest::kConfigs[3], gfxtest::kConfigs[4], gfxtest::kConfigs[5]),
                         gfxtest::ConfigName);

TEST_P(CharaDrawTest, TheThirtyRowSheetGivesTheCellOfItsWorkSurface)
{
    // The work surface of the 30-row sheet holds, here, the left of the character sheet.
    const int slots[] = {63, 64};
    ASSERT_TRUE(DDLoadSurfaces(SDTable, slots, 2));
    // 256 x 480 covers eight 32-wide columns and 15 rows of the character sheet, copied into the
    // work surface of slot 63.
    ASSERT_TRUE(DDBlt(&SDTable[63], 0, 0, 256, 480, &SDTable[4], 0, 0, 0));
    const int n = 30 + testsupport::art::kCharaSlime;  // column pair 1, row 2
    DDSURFACEDATA* canvas = Canvas(kCanvasW, kCanvasH, 'C');
    cChara chara;
    chara.def.m_nGraphicSheet = 3;
    chara.pictureNumber = n;
    chara.def.m_nCell = 5;  // the column plays no part in this sheet
    chara.baseGfxWidth = chara.baseGfxHeight = chara.gfxWidth = chara.gfxHeight = 32;
    chara.fixedScreenX = chara.fixedScreenY = 1;
    chara.fixedScreenPosX = 12;
    chara.fixedScreenPosY = 34;
    chara.Draw(canvas, 0);
    IndexedImage expect(kCanvasW, kCanvasH, kBackground);
    // In this sheet each 30 numbers move two cells right: column pair n / 30 starts at x = (n /
    // 30) * 64 and row n % 30 at y = (n % 30) * 32. The cell field set to 5 does not move it.
    expect.Draw(Crop(m_charas, (n / 30) * 64, (n % 30) * 32, 32, 32), 12, 34);
    EXPECT_EQ(Pixels(canvas), Raw(expect));
    // Slots 63 and 64 are not in TearDown's list, so this test releases them itself.
    for (int slot : slots) DDReleaseSurface(&SDTable[slot]);
}

// The drawing tests run on every config in kConfigs, while the icon tests run only on the three
// DirectDraw ones.
INSTANTIATE_TEST_SUITE_P(Configs, CharaDrawTest, ::testing::ValuesIn(gfxtest::kConfigs), gfxtest::ConfigName);

}  // namespace
