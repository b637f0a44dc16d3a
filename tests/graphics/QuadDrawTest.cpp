// The quad of a Direct3D blit: edges of rectangles from extreme game positions and sizes.
#include <gtest/gtest.h>

#include <climits>

#include "graphics/QuadDraw.h"

namespace {

// The far edges are the 32-bit sums of position and size, as the games were drawn with: a picture
// at 381 stretched to 2^31-1 pixels ends at -2147483268, left of its start.
TEST(QuadDrawTest, FarEdgesAreThirtyTwoBitSums)
{
    const struct {
        const char* name;
        int pos, size;
        float far;
    } cases[] = {
        {"ordinary", 10, 20, 30.0f},
        {"past the largest int", 381, INT_MAX, -2147483268.0f},
        {"below the smallest int", -1, INT_MIN, static_cast<float>(INT_MAX)},
        {"largest position, size 1", INT_MAX, 1, static_cast<float>(INT_MIN)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        D3D9TLVertex q[4];
        // Horizontal: target and source (a texture 1 wide, so the coordinate is the edge itself).
        DDMakeQuad(q, c.pos, 0, c.size, 1, c.pos, 0, c.size, 1, 1, 1, 0);
        EXPECT_EQ(q[2].x, c.far - 0.5f);
        EXPECT_EQ(q[3].x, c.far - 0.5f);
        EXPECT_EQ(q[2].u, c.far);
        // Vertical.
        DDMakeQuad(q, 0, c.pos, 1, c.size, 0, c.pos, 1, c.size, 1, 1, 0);
        EXPECT_EQ(q[1].y, c.far - 0.5f);
        EXPECT_EQ(q[3].y, c.far - 0.5f);
        EXPECT_EQ(q[1].v, c.far);
    }
}

}  // namespace
