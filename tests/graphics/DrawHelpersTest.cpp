/*
 * Checks the drawing helpers against small canvases for each configuration: digits drawn from a
 * ten-pixel strip, framed skin boxes, solid frames, and frames whose edges fall outside the int
 * range. Each result is read back with Pixels and compared with an image that Expect builds from
 * rows of colour letters and a base image.
 */
#include "graphics/DrawHelpers.h"

#include <climits>

#include "DrawTestSupport.h"

namespace gfxtest {
namespace {

class DrawHelpersTest : public DrawTest {};

struct NumberCase {
    int value;
    int minDigits;
    BOOL centre;
    const char* row;  // expected row of the 12-pixel canvas (digit d has the colour of strip pixel d)
};

TEST_P(DrawHelpersTest, NumberDigitsAndPadding)
{
    OpenWithPalette();
    DDSURFACEDATA* strip = Picture({"RGBWYRGBWY"}, 0);
    // Digit d takes strip pixel d in "RGBWYRGBWY", and padding cells stay C. For example, 7 with
    // three digits lands in cell 2 (CCB), or in cell 1 when centred (CBC). 45 in four centred
    // cells gives CYR, and -5 is drawn as a single 0 (R).
    const NumberCase cases[] = {
        {0, 1, FALSE, "RCCCCCCCCCCC"},  {7, 3, FALSE, "CCBCCCCCCCCC"},          {7, 3, TRUE, "CBCCCCCCCCCC"},
        {12, 1, FALSE, "GBCCCCCCCCCC"}, {1234567890, 0, FALSE, "GBWYRGBWYRCC"}, {-5, 1, FALSE, "RCCCCCCCCCCC"},
        {45, 4, TRUE, "CYRCCCCCCCCC"},
    };
    for (const NumberCase& c : cases) {
        DDSURFACEDATA* canvas = Canvas(12, 1);
        DDDrawNumber(canvas, 0, 0, 1, 1, strip, 0, 0, 0, c.value, c.minDigits, c.centre, 0);
        EXPECT_EQ(Pixels(canvas), Expect({c.row}, Pixels(canvas))) << c.value << " " << c.minDigits;
    }
}

TEST_P(DrawHelpersTest, FrameBoxPutsTheFrameOutsideTheSkin)
{
    OpenWithPalette();
    DDSURFACEDATA* skin = Picture({"YYYYYYYY", "YYYYYYYY", "YYYYYYYY", "YYYYYYYY"}, 0);
    DDSURFACEDATA* canvas = Canvas(8, 6);
    const RawImage before = Pixels(canvas);
    // The skin fills 4 x 3 at (1, 1), and the thickness-1 frame goes around it at columns 0 to 5
    // and rows 0 to 4, outside the skin.
    DDDrawFrameBox(canvas, 1, 1, 4, 3, skin, 1, 1);
    EXPECT_EQ(Pixels(canvas), Expect({"RRRRRRCC", "RYYYYRCC", "RYYYYRCC", "RYYYYRCC", "RRRRRRCC", "CCCCCCCC"}, before));
}

TEST_P(DrawHelpersTest, FrameThickerThanHalfOverlaps)
{
    OpenWithPalette();
    DDSURFACEDATA* canvas = Canvas(6, 6);
    const RawImage before = Pixels(canvas);
    // A thickness of 3 in a 4 x 4 frame exceeds half the size, so the sides overlap and fill the
    // whole 4 x 4 square.
    DDDrawFrame(canvas, 1, 1, 4, 4, 3, 1);
    EXPECT_EQ(Pixels(canvas), Expect({"CCCCCC", "CRRRRC", "CRRRRC", "CRRRRC", "CRRRRC", "CCCCCC"}, before));
}

// Frames of extreme positions and sizes (the hero's box display takes them from the stage): the
// edges are 32-bit sums, here all of them beyond the canvas or empty.
TEST_P(DrawHelpersTest, FramesAtTheEndsOfTheIntRangeStayOffTheCanvas)
{
    OpenWithPalette();
    DDSURFACEDATA* skin = Picture({"YY", "YY"}, 0);
    const struct {
        int x, y, nWidth, nHeight, nThick;
    } cases[] = {
        {INT_MAX, INT_MAX, 4, 4, 1},
        {INT_MAX - 1, INT_MAX - 1, 2, 4, 1},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN},
    };
    for (const auto& c : cases) {
        DDSURFACEDATA* canvas = Canvas(4, 4);
        const RawImage before = Pixels(canvas);
        // In every case the canvas must stay unchanged after both the plain frame and the framed
        // box.
        DDDrawFrame(canvas, c.x, c.y, c.nWidth, c.nHeight, c.nThick, 1);
        EXPECT_EQ(Pixels(canvas), before) << c.x << " " << c.y;
        DDDrawFrameBox(canvas, c.x, c.y, c.nWidth, c.nHeight, skin, c.nThick, 1);
        EXPECT_EQ(Pixels(canvas), before) << c.x << " " << c.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, DrawHelpersTest, ::testing::ValuesIn(kConfigs), ConfigName);

}  // namespace
}  // namespace gfxtest
