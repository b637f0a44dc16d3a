// The software device's shortcuts against its general paths: an axis-aligned quad drawn as a
// strip (rectangle fill) against the same quad as two triangles (edge walk), and the span blend
// loops against the per-pixel blend of the pipeline. Pictures are compared pixel for pixel over
// clipping, keyed and translucent texels, stretches by non-integer factors, mirrored and wrapped
// texture coordinates, half-pixel offsets and every target format.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "D3D9TestDevice.h"
#include "platform/d3d9/D3D9BlendSpan.h"
#include "platform/d3d9/D3D9PixelPipeline.h"
#include "platform/d3d9/D3D9Rasterizer.h"
#include "platform/d3d9/D3D9TriangleSpan.h"

namespace {

constexpr UINT kTexW = 5;
constexpr UINT kTexH = 3;

// Texels: keyed (alpha 0 or 255 only) or with every kind of alpha.
std::vector<std::uint32_t> Texels(bool keyed)
{
    std::vector<std::uint32_t> t;
    for (UINT i = 0; i < kTexW * kTexH; ++i) {
        const std::uint32_t rgb = (i * 0x351A0Fu + 0x102030u) & 0xFFFFFFu;
        const std::uint32_t a = keyed ? (i % 3 == 0 ? 0u : 255u) : (i * 37u) & 0xFFu;
        t.push_back(a << 24 | rgb);
    }
    return t;
}

D3D9PixelBuffer Texture(D3DFORMAT format, bool keyed)
{
    D3D9PixelBuffer tex(kTexW, kTexH, format);
    const std::vector<std::uint32_t> texels = Texels(keyed);
    for (UINT y = 0; y < kTexH; ++y)
        for (UINT x = 0; x < kTexW; ++x)
            D3D9StoreValue(format, D3D9EncodeValue(format, texels[y * kTexW + x]), tex.At(x, y));
    return tex;
}

// A target with a different colour in every pixel (the fourth byte varied too, where stored).
D3D9PixelBuffer Target(D3DFORMAT format, UINT size)
{
    D3D9PixelBuffer target(size, size, format);
    for (UINT y = 0; y < size; ++y)
        for (UINT x = 0; x < size; ++x) {
            const std::uint32_t v = (x * 0x1F3Bu + y * 0x2C1Du) * 0x9E3779B1u;
            D3D9StoreValue(format, D3D9EncodeValue(format, v), target.At(x, y));
        }
    return target;
}

struct QuadCase {
    const char* name;
    float l, t, r, b;       // edges on the screen
    float uL, vT, uR, vB;   // texture coordinates at the edges
    std::uint32_t diffuse;  // the one vertex colour
    bool keyed;             // texels of alpha 0 or 255 only
    bool blend;             // SRCALPHA / INVSRCALPHA, else no blending
    DWORD colorOp;          // stage 0 colour and alpha operation (texture with diffuse)
};

const QuadCase kQuads[] = {
    // The engine's quads: whole pixels from x - 0.5, one texel per pixel.
    {"OneToOneKeyed", 1.5f, 2.5f, 6.5f, 5.5f, 0, 0, 1, 1, 0xFFFFFFFFu, true, true, D3DTOP_MODULATE},
    {"OneToOneTranslucent", 1.5f, 2.5f, 6.5f, 5.5f, 0, 0, 1, 1, 0xFFFFFFFFu, false, true, D3DTOP_MODULATE},
    {"OneToOneUnblended", 1.5f, 2.5f, 6.5f, 5.5f, 0, 0, 1, 1, 0xFFFFFFFFu, false, false, D3DTOP_SELECTARG1},
    // Cut by every edge of the 16 x 16 target.
    {"ClippedAllRound", -7.5f, -3.5f, 20.5f, 18.5f, 0, 0, 1, 1, 0xFFFFFFFFu, true, true, D3DTOP_MODULATE},
    {"ClippedLeftTop", -2.25f, -1.75f, 3.5f, 4.5f, 0, 0, 1, 1, 0xFFFFFFFFu, false, true, D3DTOP_MODULATE},
    // Stretches by factors that are not whole numbers, up and down.
    {"StretchUp", 0.5f, 0.5f, 13.0f, 8.25f, 0, 0, 1, 1, 0xFFFFFFFFu, true, true, D3DTOP_MODULATE},
    {"StretchDown", 2.0f, 1.0f, 5.5f, 2.75f, 0, 0, 1, 1, 0xFFFFFFFFu, false, true, D3DTOP_MODULATE},
    // Mirrored, wrapped and offset texture coordinates.
    {"Mirrored", 3.5f, 3.5f, 11.5f, 9.5f, 1, 1, 0, 0, 0xFFFFFFFFu, true, true, D3DTOP_MODULATE},
    {"Wrapped", 0.0f, 0.0f, 15.0f, 14.0f, -0.7f, -1.2f, 2.3f, 1.9f, 0xFFFFFFFFu, false, true, D3DTOP_MODULATE},
    {"HalfTexelOffset", 1.0f, 1.0f, 6.0f, 4.0f, 0.1f, 1.0f / 6, 1.1f, 7.0f / 6, 0xFFFFFFFFu, true, true,
     D3DTOP_MODULATE},
    // Pixel centres exactly on the edges, where the fill rule decides.
    {"EdgesOnCentres", 2.0f, 3.0f, 9.0f, 7.0f, 0, 0, 1, 1, 0xFFFFFFFFu, true, true, D3DTOP_MODULATE},
    // A tinted, translucent vertex colour, and the colour alone.
    {"Tinted", 1.5f, 1.5f, 12.25f, 10.5f, 0, 0, 1, 1, 0xC080FF40u, true, true, D3DTOP_MODULATE},
    {"DiffuseOnly", 1.5f, 1.5f, 12.25f, 10.5f, 0, 0, 1, 1, 0x80FF8040u, true, true, D3DTOP_SELECTARG2},
    // Nothing inside the target.
    {"OffTarget", 17.0f, 2.0f, 25.0f, 9.0f, 0, 0, 1, 1, 0xFFFFFFFFu, true, true, D3DTOP_MODULATE},
};

struct TargetCase {
    D3DFORMAT target;
    D3DFORMAT texture;
};

const TargetCase kTargets[] = {
    {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8},
    {D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8},
    {D3DFMT_R5G6B5, D3DFMT_A1R5G5B5},
    {D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8},
};

// A bit pattern made of i and salt, for texels and pixels of every kind.
std::uint32_t Scramble(UINT i, UINT salt)
{
    return (i * 0x9E3779B1u + salt) * 0x85EBCA6Bu ^ (i >> 3) * 0x27D4EB2Fu;
}

// A quad's edges on the screen and texture coordinates at them.
struct QuadGeometry {
    const char* name;
    float l, t, r, b;
    float uL, vT, uR, vB;
};

// visit(x, y, col, row) for every pixel (x, y) of a targetW x targetH target whose centre the quad
// covers, with the texel of a texW x texH texture that point sampling reads there.
template <class Visit>
void ForEachPixelOfQuad(const QuadGeometry& g, UINT texW, UINT texH, UINT targetW, UINT targetH, Visit visit)
{
    const int x0 = std::max(0, static_cast<int>(std::ceil(g.l)));
    const int x1 = std::min(static_cast<int>(targetW), static_cast<int>(std::ceil(g.r)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(g.t)));
    const int y1 = std::min(static_cast<int>(targetH), static_cast<int>(std::ceil(g.b)));
    const double du = (static_cast<double>(g.uR) - g.uL) / (static_cast<double>(g.r) - g.l);
    const double dv = (static_cast<double>(g.vB) - g.vT) / (static_cast<double>(g.b) - g.t);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const int col = D3D9WrapIndex((g.uL + (x - static_cast<double>(g.l)) * du) * texW, static_cast<int>(texW));
            const int row = D3D9WrapIndex((g.vT + (y - static_cast<double>(g.t)) * dv) * texH, static_cast<int>(texH));
            visit(static_cast<UINT>(x), static_cast<UINT>(y), static_cast<UINT>(col), static_cast<UINT>(row));
        }
}

class D3D9FastQuadTest : public ::testing::TestWithParam<std::tuple<QuadCase, TargetCase>> {};

// Draws the quad as `type` (a strip of 4 or a list of 6) and returns the target's raw pixels and
// the number of quads the rectangle fill took.
std::pair<std::vector<std::uint32_t>, UINT> Draw(const QuadCase& q, const TargetCase& f, D3DPRIMITIVETYPE type)
{
    D3D9PixelBuffer target = Target(f.target, 16);
    const D3D9PixelBuffer texture = Texture(f.texture, q.keyed);
    D3D9ShadeState shade;
    shade.colorOp = q.colorOp;
    shade.alphaOp = q.colorOp;
    shade.colorArg2 = shade.alphaArg2 = D3DTA_DIFFUSE;
    shade.blendEnable = q.blend;
    shade.srcBlend = D3DBLEND_SRCALPHA;
    shade.destBlend = D3DBLEND_INVSRCALPHA;
    const D3D9PixelPipeline pipeline(shade);
    D3D9RasterScratch scratch;
    D3D9Rasterizer rasterizer(target, &texture, pipeline, D3DCULL_NONE, scratch);
    const D3D9TLVertex lt{q.l, q.t, 0, 1, q.diffuse, q.uL, q.vT}, lb{q.l, q.b, 0, 1, q.diffuse, q.uL, q.vB},
        rt{q.r, q.t, 0, 1, q.diffuse, q.uR, q.vT}, rb{q.r, q.b, 0, 1, q.diffuse, q.uR, q.vB};
    if (type == D3DPT_TRIANGLESTRIP) {
        const D3D9TLVertex strip[4] = {lt, lb, rt, rb};
        rasterizer.Draw(type, strip, 4);
    } else {
        const D3D9TLVertex list[6] = {lt, lb, rt, lb, rb, rt};
        rasterizer.Draw(type, list, 6);
    }
    std::vector<std::uint32_t> pixels;
    for (UINT y = 0; y < 16; ++y)
        for (UINT x = 0; x < 16; ++x) pixels.push_back(target.ReadRaw(x, y));
    return {pixels, rasterizer.FastQuadCount()};
}

TEST_P(D3D9FastQuadTest, RectangleFillDrawsTheTrianglesPixels)
{
    const auto& [q, f] = GetParam();
    const auto [fast, fastQuads] = Draw(q, f, D3DPT_TRIANGLESTRIP);
    const auto [general, generalQuads] = Draw(q, f, D3DPT_TRIANGLELIST);
    EXPECT_EQ(1u, fastQuads);
    EXPECT_EQ(0u, generalQuads);
    for (std::size_t i = 0; i < fast.size(); ++i) ASSERT_EQ(general[i], fast[i]) << "pixel " << i % 16 << "," << i / 16;
}

std::string QuadName(const ::testing::TestParamInfo<std::tuple<QuadCase, TargetCase>>& info)
{
    const auto& [q, f] = info.param;
    return std::string(q.name) + "_" + D3D9FormatName(f.target) + "_" + D3D9FormatName(f.texture);
}

INSTANTIATE_TEST_SUITE_P(Cases, D3D9FastQuadTest,
                         ::testing::Combine(::testing::ValuesIn(kQuads), ::testing::ValuesIn(kTargets)), QuadName);

// The span loops against the pipeline's per-pixel store, for rows long enough for the sixteen-,
// eight- and four-pixel steps and their tails: texels all keyed, keyed next to translucent, all
// opaque, all clear, opaque up to a keyed edge, clear then opaque, opaque but for one texel, every
// alpha; and the opaque test of the rows, over groups of 32 and their tails.
TEST(D3D9BlendSpanTest, SpansBlendAsThePipelineDoesPixelByPixel)
{
    D3D9ShadeState shade;
    shade.blendEnable = true;
    shade.srcBlend = D3DBLEND_SRCALPHA;
    shade.destBlend = D3DBLEND_INVSRCALPHA;
    const D3D9PixelPipeline pipeline(shade);
    auto alphas = [](int pattern, std::size_t i, std::size_t n) -> std::uint32_t {
        switch (pattern) {
        case 0: return i % 3 == 0 ? 0 : 255;                          // keyed
        case 1: return i == 9 || i == 30 ? 0x80 : (i % 2 ? 255 : 0);  // keyed with translucent texels
        case 2: return 255;                                           // opaque
        case 3: return 0;                                             // clear
        case 4: return i + 3 >= n ? 0 : 255;                          // opaque up to a keyed edge
        case 5: return i < 19 ? 0 : (i == 33 ? 0x40 : 255);           // clear, then opaque and one translucent
        case 6: return i == 40 ? 0xFE : 255;                          // opaque but for one texel inside
        default: return static_cast<std::uint32_t>(i * 29 % 256);
        }
    };
    for (int pattern = 0; pattern < 8; ++pattern)
        for (std::size_t n :
             {std::size_t{3}, std::size_t{8}, std::size_t{13}, std::size_t{21}, std::size_t{40}, std::size_t{77}})
            for (bool setX : {false, true}) {
                std::vector<std::uint32_t> texels, below;
                for (std::size_t i = 0; i < n; ++i) {
                    texels.push_back(alphas(pattern, i, n) << 24 |
                                     static_cast<std::uint32_t>(i * 0x0B1D2Fu & 0xFFFFFF));
                    below.push_back(static_cast<std::uint32_t>((i + 7) * 0x9E3779B1u));
                }
                const D3DFORMAT format = setX ? D3DFMT_X8R8G8B8 : D3DFMT_A8R8G8B8;
                std::vector<std::uint32_t> expectTexels = below, expectFragments = below;
                for (std::size_t i = 0; i < n; ++i) {
                    // The texel loop writes the fourth byte under a clear texel too.
                    if (texels[i] >> 24 == 0)
                        expectTexels[i] = below[i] | (setX ? 0xFF000000u : 0);
                    else
                        pipeline.BlendStore(format, reinterpret_cast<BYTE*>(&expectTexels[i]), texels[i]);
                    pipeline.BlendStore(format, reinterpret_cast<BYTE*>(&expectFragments[i]), texels[i]);
                }
                std::vector<std::uint32_t> gotTexels = below, gotFragments = below;
                D3D9BlendTexelsOver32(reinterpret_cast<BYTE*>(gotTexels.data()),
                                      reinterpret_cast<const BYTE*>(texels.data()), n, setX);
                D3D9BlendFragmentsOver32(reinterpret_cast<BYTE*>(gotFragments.data()), texels.data(), n, setX);
                EXPECT_EQ(expectTexels, gotTexels) << "pattern " << pattern << " n " << n << " setX " << setX;
                EXPECT_EQ(expectFragments, gotFragments) << "pattern " << pattern << " n " << n << " setX " << setX;
                const bool opaque = std::all_of(texels.begin(), texels.end(), [](auto t) { return t >> 24 == 255; });
                EXPECT_EQ(opaque, D3D9AllOpaque32(reinterpret_cast<const BYTE*>(texels.data()), n))
                    << "pattern " << pattern << " n " << n;
            }
}

// Textured quads (the rectangle fill) over every pair of formats, blend state and vertex colour,
// against the pipeline's own rules applied pixel by pixel: the texel under each pixel centre read and decoded on its
// own, shaded, and blended by BlendStore. Texels and target pixels are raw bit patterns (X bits clear, alpha bits of
// every kind), and the rows are long enough for the grouped loops and their tails.
TEST(D3D9TexelRowTest, QuadsDrawThePixelsOfThePerTexelPipeline)
{
    constexpr UINT kW = 29, kH = 7, kTargetW = 37, kTargetH = 13;
    const QuadGeometry geometries[] = {
        {"OneToOne", 2.5f, 1.5f, 31.5f, 8.5f, 0, 0, 1, 1},
        {"OneToOneCutLeftTop", -3.5f, -2.5f, 25.5f, 4.5f, 0, 0, 1, 1},
        {"OneToOneCutRightBottom", 11.5f, 8.5f, 40.5f, 15.5f, 0, 0, 1, 1},
        {"Stretch150", -3.5f, -0.5f, 40.0f, 10.0f, 0, 0, 1, 1},
        {"Stretch150CutAllRound", -4.5f, -3.5f, 41.0f, 14.5f, 0, 0, 1, 1},
        {"StretchOdd", 0.5f, 0.5f, 36.5f, 12.5f, 0.1f, 0.2f, 0.9f, 0.8f},
        {"Shrink", 2.5f, 1.5f, 13.5f, 5.5f, 0, 0, 1, 1},
        {"MirroredWrapped", 1.0f, 0.5f, 36.0f, 12.5f, 1.3f, 1.1f, -0.4f, 0.2f},
    };
    const D3DFORMAT formats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5};
    struct Blend {
        bool enable;
        DWORD src, dst;
    };
    const Blend blends[] = {{false, D3DBLEND_ONE, D3DBLEND_ZERO},
                            {true, D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA},
                            {true, D3DBLEND_ONE, D3DBLEND_ONE},
                            {true, D3DBLEND_SRCALPHA, D3DBLEND_ONE}};
    // White (the texel itself), a translucent veil, an opaque tint.
    const std::uint32_t diffuses[] = {0xFFFFFFFFu, 0x80FFFFFFu, 0xFF8040C0u};
    // Texel alphas: 0 or 255; any; or rows alternately opaque and keyed, with the last column clear
    // throughout (so that an opaque row is opaque only where the quad reads less than the whole
    // width, and a stretch's opaque and keyed rows follow each other).
    enum class Alphas { Keyed, Any, OpaqueRows };
    for (const QuadGeometry& g : geometries)
        for (D3DFORMAT targetFormat : formats)
            for (D3DFORMAT textureFormat : formats)
                for (const Blend& blend : blends)
                    for (std::uint32_t diffuse : diffuses)
                        for (Alphas alphas : {Alphas::Keyed, Alphas::Any, Alphas::OpaqueRows}) {
                            SCOPED_TRACE(std::string(g.name) + " target " + D3D9FormatName(targetFormat) + " texture " +
                                         D3D9FormatName(textureFormat) + " blend " + std::to_string(blend.enable) +
                                         "/" + std::to_string(blend.src) + "/" + std::to_string(blend.dst) +
                                         " diffuse " + std::to_string(diffuse) + " alphas " +
                                         std::to_string(static_cast<int>(alphas)));
                            D3D9PixelBuffer texture(kW, kH, textureFormat);
                            for (UINT i = 0; i < kW * kH; ++i) {
                                std::uint32_t raw = Scramble(i, 7);
                                // Keyed 32-bit texels have alpha 0 or 255; 16-bit ones keep every pattern.
                                if (alphas == Alphas::Keyed)
                                    raw = (raw & 0x00FFFFFFu) | (i % 5 == 0 ? 0u : 0xFF000000u);
                                if (alphas == Alphas::OpaqueRows) {
                                    const bool clear = i % kW == kW - 1 || ((i / kW) % 2 == 1 && i % 5 == 0);
                                    raw = (raw & 0x00FFFFFFu) | (clear ? 0u : 0xFF000000u);
                                }
                                D3D9StoreValue(textureFormat, raw, texture.At(i % kW, i / kW));
                            }
                            // X8R8G8B8 pixels as stored (the 32-bit blit sets their X byte under clear texels).
                            const std::uint32_t xBits = targetFormat == D3DFMT_X8R8G8B8 ? 0xFF000000u : 0u;
                            D3D9PixelBuffer below(kTargetW, kTargetH, targetFormat);
                            for (UINT i = 0; i < kTargetW * kTargetH; ++i)
                                D3D9StoreValue(targetFormat, Scramble(i, 11) | xBits,
                                               below.At(i % kTargetW, i / kTargetW));
                            D3D9ShadeState shade;
                            shade.colorArg2 = shade.alphaArg2 = D3DTA_DIFFUSE;
                            shade.blendEnable = blend.enable;
                            shade.srcBlend = blend.src;
                            shade.destBlend = blend.dst;
                            const D3D9PixelPipeline pipeline(shade);

                            D3D9PixelBuffer expected = below;
                            ForEachPixelOfQuad(g, kW, kH, kTargetW, kTargetH, [&](UINT x, UINT y, UINT col, UINT row) {
                                pipeline.BlendStore(targetFormat, expected.At(x, y),
                                                    pipeline.Shade(texture.ReadARGB(col, row), diffuse));
                            });

                            const D3D9TLVertex lt{g.l, g.t, 0, 1, diffuse, g.uL, g.vT},
                                lb{g.l, g.b, 0, 1, diffuse, g.uL, g.vB}, rt{g.r, g.t, 0, 1, diffuse, g.uR, g.vT},
                                rb{g.r, g.b, 0, 1, diffuse, g.uR, g.vB};
                            const D3D9TLVertex strip[4] = {lt, lb, rt, rb};
                            D3D9PixelBuffer target = below;
                            D3D9RasterScratch scratch;
                            D3D9Rasterizer rasterizer(target, &texture, pipeline, D3DCULL_NONE, scratch);
                            rasterizer.Draw(D3DPT_TRIANGLESTRIP, strip, 4);
                            EXPECT_EQ(1u, rasterizer.FastQuadCount());
                            for (UINT y = 0; y < kTargetH; ++y)
                                for (UINT x = 0; x < kTargetW; ++x)
                                    ASSERT_EQ(expected.ReadRaw(x, y), target.ReadRaw(x, y))
                                        << "pixel " << x << "," << y;
                        }
}

// The quad's texels of an A8R8G8B8 texture blended into a 32-bit target by the span loop one texel
// at a time: the blit's own rule, which sets the fourth byte of an X8R8G8B8 pixel under a clear
// texel too.
void BlendQuadTexelByTexel(const QuadGeometry& g, const D3D9PixelBuffer& texture, D3D9PixelBuffer& target)
{
    ForEachPixelOfQuad(
        g, texture.Width(), texture.Height(), target.Width(), target.Height(), [&](UINT x, UINT y, UINT col, UINT row) {
            D3D9BlendTexelsOver32(target.At(x, y), texture.At(col, row), 1, target.Format() == D3DFMT_X8R8G8B8);
        });
}

// A keyed texture's stretched rows go straight into a 32-bit target, keyed on the alpha byte;
// against the span loop texel by texel, for keyed and translucent textures, reductions to a half
// and a third and an enlargement, cut by every edge and mirrored, odd widths, target pixels whose
// fourth byte varies; then again after the texture is written (as a lock writes it, through a
// pointer to its pixels, and as a render target), which must drop what was known of its alphas.
TEST(D3D9KeyedBlitTest, StretchedRowsBlendAsTheSpanLoopBeforeAndAfterTheTextureChanges)
{
    constexpr UINT kW = 37, kH = 9, kTargetW = 43, kTargetH = 15;
    const QuadGeometry geometries[] = {
        {"Half", 3.5f, 2.5f, 22.0f, 7.0f, 0, 0, 1, 1},
        {"Third", 1.5f, 1.5f, 13.83f, 4.5f, 0, 0, 1, 1},
        {"HalfCutLeftTop", -6.5f, -1.5f, 12.0f, 3.0f, 0, 0, 1, 1},
        {"HalfCutRightBottom", 30.5f, 11.5f, 49.0f, 16.0f, 0, 0, 1, 1},
        {"ReducedCutAllRound", -4.5f, -3.5f, 47.5f, 18.5f, 0, 0, 3, 4},
        {"EnlargedCutAllRound", -4.5f, -3.5f, 51.0f, 16.0f, 0, 0, 1, 1},
        {"MirroredHalf", 5.5f, 2.5f, 24.0f, 7.0f, 1, 1, 0, 0},
    };
    enum class Rewrite { ThroughPointer, AsRenderTarget };
    for (const QuadGeometry& g : geometries)
        for (D3DFORMAT targetFormat : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8})
            for (bool translucent : {false, true})
                for (Rewrite rewrite : {Rewrite::ThroughPointer, Rewrite::AsRenderTarget}) {
                    SCOPED_TRACE(std::string(g.name) + " target " + D3D9FormatName(targetFormat) + " translucent " +
                                 std::to_string(translucent) + " rewrite " + std::to_string(static_cast<int>(rewrite)));
                    // Rows alternately opaque and keyed, the last column clear throughout; one
                    // translucent texel where asked.
                    D3D9PixelBuffer texture(kW, kH, D3DFMT_A8R8G8B8);
                    for (UINT i = 0; i < kW * kH; ++i) {
                        const bool clear = i % kW == kW - 1 || ((i / kW) % 2 == 1 && i % 5 == 0);
                        std::uint32_t raw = (Scramble(i, 7) & 0x00FFFFFFu) | (clear ? 0u : 0xFF000000u);
                        if (translucent && i == kW * 4 + 17) raw = (raw & 0x00FFFFFFu) | 0x80000000u;
                        D3D9StoreValue(D3DFMT_A8R8G8B8, raw, texture.At(i % kW, i / kW));
                    }
                    D3D9PixelBuffer target(kTargetW, kTargetH, targetFormat);
                    for (UINT i = 0; i < kTargetW * kTargetH; ++i)
                        D3D9StoreValue(targetFormat, Scramble(i, 11), target.At(i % kTargetW, i / kTargetW));
                    D3D9ShadeState shade;
                    shade.colorArg2 = shade.alphaArg2 = D3DTA_DIFFUSE;
                    shade.blendEnable = true;
                    shade.srcBlend = D3DBLEND_SRCALPHA;
                    shade.destBlend = D3DBLEND_INVSRCALPHA;
                    const D3D9PixelPipeline pipeline(shade);
                    D3D9RasterScratch scratch;
                    D3D9PixelBuffer expected = target;
                    auto drawAndCompare = [&](const char* when) {
                        SCOPED_TRACE(when);
                        BlendQuadTexelByTexel(g, texture, expected);
                        const D3D9TLVertex strip[4] = {{g.l, g.t, 0, 1, 0xFFFFFFFFu, g.uL, g.vT},
                                                       {g.l, g.b, 0, 1, 0xFFFFFFFFu, g.uL, g.vB},
                                                       {g.r, g.t, 0, 1, 0xFFFFFFFFu, g.uR, g.vT},
                                                       {g.r, g.b, 0, 1, 0xFFFFFFFFu, g.uR, g.vB}};
                        D3D9Rasterizer rasterizer(target, &texture, pipeline, D3DCULL_NONE, scratch);
                        rasterizer.Draw(D3DPT_TRIANGLESTRIP, strip, 4);
                        EXPECT_EQ(1u, rasterizer.FastQuadCount());
                        for (UINT y = 0; y < kTargetH; ++y)
                            for (UINT x = 0; x < kTargetW; ++x)
                                ASSERT_EQ(expected.ReadRaw(x, y), target.ReadRaw(x, y)) << "pixel " << x << "," << y;
                    };
                    drawAndCompare("first draw");
                    // A band of translucent texels over the middle rows.
                    if (rewrite == Rewrite::ThroughPointer) {
                        for (UINT y = 3; y < 6; ++y) {
                            BYTE* p = texture.Row(y);
                            for (UINT x = 0; x < kW; ++x) p[x * 4 + 3] = static_cast<BYTE>(0x20 + x);
                        }
                    } else {
                        D3D9ShadeState fill;
                        fill.colorOp = fill.alphaOp = D3DTOP_SELECTARG2;
                        fill.colorArg2 = fill.alphaArg2 = D3DTA_DIFFUSE;
                        const D3D9PixelPipeline store(fill);
                        const D3D9TLVertex band[4] = {{-0.5f, 2.5f, 0, 1, 0x80336699u, 0, 0},
                                                      {-0.5f, 5.5f, 0, 1, 0x80336699u, 0, 0},
                                                      {kW - 0.5f, 2.5f, 0, 1, 0x80336699u, 0, 0},
                                                      {kW - 0.5f, 5.5f, 0, 1, 0x80336699u, 0, 0}};
                        D3D9RasterScratch own;
                        D3D9Rasterizer(texture, nullptr, store, D3DCULL_NONE, own).Draw(D3DPT_TRIANGLESTRIP, band, 4);
                        ASSERT_EQ(0x80336699u, texture.ReadRaw(4, 4));
                    }
                    drawAndCompare("after the texture changed");
                }
}

// The same through the device: a keyed texture drawn reduced, then locked, drawn while locked,
// written through the pointer the lock handed out, unlocked and drawn again.
TEST_F(D3D9Test, AKeyedTextureWrittenThroughALockIsDrawnAsItIsNow)
{
    constexpr UINT kW = 37, kH = 9;
    D3D9TestDevice d(43, 15, D3DFMT_X8R8G8B8);
    ASSERT_NE(nullptr, d.dev);
    d.SetEngineStates();
    d.SetOps(D3DTOP_MODULATE, D3DTOP_MODULATE);
    std::vector<std::uint32_t> raw;
    for (UINT i = 0; i < kW * kH; ++i) raw.push_back((i * 0x2F1B3Du & 0xFFFFFFu) | (i % 4 == 0 ? 0u : 0xFF000000u));
    IDirect3DTexture9* tex = d.MakeTexture(kW, kH, D3DFMT_A8R8G8B8, raw);
    ASSERT_NE(nullptr, tex);
    d->SetTexture(0, tex);
    const QuadGeometry g{"Half", 2.5f, 1.5f, 21.0f, 6.0f, 0, 0, 1, 1};
    auto drawAndCompare = [&](const char* when) {
        SCOPED_TRACE(when);
        D3D9PixelBuffer expected = d.BackBuffer()->Pixels();
        BlendQuadTexelByTexel(g, tex->Level0()->Pixels(), expected);
        ASSERT_EQ(D3D_OK, d.DrawQuad(g.l + 0.5f, g.t + 0.5f, g.r - g.l, g.b - g.t, 0, 0, 1, 1, 0xFFFFFFFFu));
        for (UINT y = 0; y < expected.Height(); ++y)
            for (UINT x = 0; x < expected.Width(); ++x)
                ASSERT_EQ(expected.ReadRaw(x, y), d.BackBuffer()->ReadRaw(x, y)) << "pixel " << x << "," << y;
    };
    drawAndCompare("keyed");
    D3DLOCKED_RECT lr;
    ASSERT_EQ(D3D_OK, tex->LockRect(0, &lr, nullptr, 0));
    drawAndCompare("locked");
    for (UINT y = 0; y < kH; ++y)
        for (UINT x = 0; x < kW; ++x) static_cast<BYTE*>(lr.pBits)[y * lr.Pitch + x * 4 + 3] = 0x90;
    EXPECT_EQ(D3D_OK, tex->UnlockRect(0));
    drawAndCompare("translucent");
    tex->Release();
}

}  // namespace
