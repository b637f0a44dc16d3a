// DirectDraw's stretch loop against its sampling rule applied pixel by pixel: destination column
// dstRect.left + i takes source column srcRect.left + floor(i x srcW / dstW), rows alike, and only
// the clip is drawn. Pictures of 1, 2 and 4 bytes per pixel, without a key, with one keyed value
// and with a range of them (the fourth byte of a 32-bit pixel outside the key's mask), enlarged
// and shrunk by odd factors, from one pixel and to one pixel, clipped on every side, in rows long
// enough for the grouped copies and their tails and reaching the end of the source's pitch; on
// every way of the row gather.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RowGatherPaths.h"
#include "platform/ddraw/SurfacePixels.h"

namespace {

struct StretchCase {
    const char* name;
    RECT dst;
    RECT clip;
    RECT src;
};

// Source 150 x 5, destination 240 x 7.
constexpr LONG kSrcW = 150, kSrcH = 5, kDstW = 240, kDstH = 7;

const StretchCase kCases[] = {
    {"OneToOne", {3, 1, 153, 6}, {3, 1, 153, 6}, {0, 0, 150, 5}},
    {"Enlarge150", {0, 0, 225, 7}, {0, 0, 225, 7}, {0, 0, 150, 5}},
    {"EnlargeOdd", {1, 0, 240, 7}, {1, 0, 240, 7}, {7, 1, 110, 4}},
    {"ShrinkByTwoAndAHalf", {2, 1, 62, 3}, {2, 1, 62, 3}, {0, 0, 150, 5}},
    {"ShrinkSlightly", {0, 0, 149, 4}, {0, 0, 149, 4}, {1, 0, 150, 5}},
    {"ShrinkToHalf", {0, 0, 75, 3}, {0, 0, 75, 3}, {0, 0, 150, 5}},
    {"ShrinkToAThird", {7, 1, 57, 3}, {7, 1, 57, 3}, {0, 0, 150, 5}},
    {"ShrinkToAQuarter", {1, 0, 38, 2}, {1, 0, 38, 2}, {0, 0, 150, 5}},
    {"ShrinkToATenth", {3, 0, 18, 1}, {3, 0, 18, 1}, {0, 0, 150, 5}},
    {"ShrinkToHalfAtTheEndOfThePitch", {0, 0, 41, 5}, {0, 0, 41, 5}, {68, 0, 150, 5}},
    {"FromOnePixel", {5, 2, 100, 6}, {5, 2, 100, 6}, {149, 4, 150, 5}},
    {"ToOnePixel", {239, 6, 240, 7}, {239, 6, 240, 7}, {0, 0, 150, 5}},
    {"EndOfThePitch", {0, 0, 240, 7}, {0, 0, 240, 7}, {100, 0, 150, 5}},
    {"ClippedLeftAndTop", {-30, -2, 200, 7}, {0, 0, 200, 7}, {0, 0, 150, 5}},
    {"ClippedRightAndBottom", {50, 3, 290, 12}, {50, 3, 240, 7}, {0, 0, 150, 5}},
    {"ClippedInside", {0, 0, 240, 7}, {17, 2, 201, 5}, {3, 1, 97, 4}},
    {"EmptyClip", {0, 0, 240, 7}, {40, 2, 40, 6}, {0, 0, 150, 5}},
};

struct KeyCase {
    const char* name;
    bool bKeyed;
    DWORD low, high;
};

// A pixel of the picture: a varied pattern in which every ninth pixel is 0x5A in every byte.
DWORD SourceValue(int x, int y)
{
    if ((x + 3 * y) % 9 == 0) return 0x5A5A5A5Au;
    return (static_cast<DWORD>(x) * 0x9E3779B1u + static_cast<DWORD>(y) * 0x85EBCA6Bu) ^ 0x27D4EB2Fu;
}

DWORD Read(const PixelBlock& b, int x, int y)
{
    DWORD v = 0;
    const BYTE* p = b.At(x, y);
    for (int i = 0; i < b.bytesPerPixel; ++i) v |= static_cast<DWORD>(p[i]) << (8 * i);
    return v;
}

void Write(const PixelBlock& b, int x, int y, DWORD v)
{
    BYTE* p = b.At(x, y);
    for (int i = 0; i < b.bytesPerPixel; ++i) p[i] = static_cast<BYTE>(v >> (8 * i));
}

class StretchPixelsTest : public RowGatherPathTest {};

TEST_P(StretchPixelsTest, StretchesAsTheSamplingRuleDoesPixelByPixel)
{
    for (int bpp : {1, 2, 4}) {
        const DWORD valueMask = bpp == 1 ? 0xFFu : bpp == 2 ? 0xFFFFu : 0x00FFFFFFu;
        const DWORD keyed = 0x5A5A5A5Au & valueMask;
        const KeyCase keys[] = {
            {"NoKey", false, 0, 0}, {"OneValue", true, keyed, keyed}, {"Range", true, keyed - 0x20, keyed + 0x30}};
        // Rows padded past the picture, as surfaces have them.
        const LONG srcPitch = kSrcW * bpp + 12;
        const LONG dstPitch = kDstW * bpp + 8;
        std::vector<BYTE> srcBytes(static_cast<std::size_t>(srcPitch * kSrcH));
        const PixelBlock src{srcBytes.data(), srcPitch, bpp};
        for (int y = 0; y < kSrcH; ++y)
            for (int x = 0; x < kSrcW; ++x) Write(src, x, y, SourceValue(x, y));
        for (const StretchCase& c : kCases)
            for (const KeyCase& k : keys) {
                SCOPED_TRACE(std::string(c.name) + " " + k.name + " " + std::to_string(bpp) + " bytes");
                std::vector<BYTE> before(static_cast<std::size_t>(dstPitch * kDstH));
                for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<BYTE>(i * 7 + 3);
                std::vector<BYTE> expectedBytes = before;
                const PixelBlock expected{expectedBytes.data(), dstPitch, bpp};
                const LONG dw = c.dst.right - c.dst.left, dh = c.dst.bottom - c.dst.top;
                const LONG sw = c.src.right - c.src.left, sh = c.src.bottom - c.src.top;
                for (LONG y = c.clip.top; y < c.clip.bottom; ++y)
                    for (LONG x = c.clip.left; x < c.clip.right; ++x) {
                        const DWORD v =
                            Read(src, c.src.left + (x - c.dst.left) * sw / dw, c.src.top + (y - c.dst.top) * sh / dh);
                        const DWORD masked = v & valueMask;
                        if (!k.bKeyed || masked < k.low || masked > k.high) Write(expected, x, y, v);
                    }
                std::vector<BYTE> drawnBytes = before;
                const KeyRange key{k.low, k.high, valueMask};
                StretchPixels(PixelBlock{drawnBytes.data(), dstPitch, bpp}, c.dst, c.clip, src, c.src,
                              k.bKeyed ? &key : nullptr);
                EXPECT_EQ(drawnBytes, expectedBytes);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, StretchPixelsTest, AllRowGatherPaths(), RowGatherPathParamName);

}  // namespace
