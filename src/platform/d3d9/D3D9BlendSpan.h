// The inner loop of the common blit: a row of A8R8G8B8 texels blended SRCALPHA / INVSRCALPHA over
// a row of 32-bit pixels, with exactly the arithmetic of D3D9PixelPipeline::Lerp on every channel
// ((s x a + d x (255 - a) + 127) / 255). SSE2 does four pixels at a time where the compiler has
// it, and groups of texels of alpha 0 or 255 each (keyed pictures) take a plain select, which is
// what the blend gives for those alphas: eight at a time, sixteen on processors with AVX2 (asked
// once at run time), where all are opaque without reading the pixels. The plain loop gives the same bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

// dst: n pixels (4 bytes each, any alignment); texels: n values 0xAARRGGBB (4 bytes each, any
// alignment, as the texture stores them). With setX the
// fourth byte of each result is written as 0xFF (X8R8G8B8 targets), else it holds the blended
// alpha (A8R8G8B8 targets).
void D3D9BlendTexelsOver32(BYTE* dst, const BYTE* texels, std::size_t n, bool setX);

// The same for fragments of the pipeline, with exactly its per-pixel rule: a fragment of alpha 0
// leaves its pixel untouched, fourth byte included (D3D9BlendTexelsOver32 writes setX there too).
void D3D9BlendFragmentsOver32(BYTE* dst, const std::uint32_t* fragments, std::size_t n, bool setX);

// True when each of n A8R8G8B8 texels (4 bytes each, any alignment) has alpha 255: the blend
// above, with or without setX, is then their copy.
bool D3D9AllOpaque32(const BYTE* texels, std::size_t n);

// The same without blending: the texels are copied (with setX, the fourth byte set).
void D3D9CopyTexels32(BYTE* dst, const BYTE* texels, std::size_t n, bool setX);

// One colour 0xAARRGGBB blended SRCALPHA / INVSRCALPHA over n 32-bit pixels (an untextured quad
// such as the fade's black veil), with the same arithmetic and setX as D3D9BlendTexelsOver32;
// a colour of alpha 0 leaves the pixels untouched.
void D3D9BlendColourOver32(BYTE* dst, std::uint32_t colour, std::size_t n, bool setX);

// One colour stored into n 32-bit pixels without blending (with setX, the fourth byte set).
void D3D9FillColour32(BYTE* dst, std::uint32_t colour, std::size_t n, bool setX);

// The stores of a 16-bit target: dst[i] = values[i] where masks[i] is 0xFFFF, left as it is where
// masks[i] is 0 (dst: n pixels of 2 bytes, any alignment). SSE2 does eight pixels at a time.
void D3D9SelectPixels16(BYTE* dst, const std::uint16_t* values, const std::uint16_t* masks, std::size_t n);

// n texels of a 16-bit texture stored into n pixels of a 16-bit target as the pipeline stores the
// texels themselves (stage 0 passing the texel through), in one pass: pixel i becomes
// D3D9EncodeValue(target, D3D9DecodePixel(texture, texel i)), worked out on the bits, always
// without blending (blend false), else where the texel's alpha is 255 (SRCALPHA / INVSRCALPHA; a
// 16-bit texel's alpha is 0 or 255), the other pixels left as they are. Texel i is at
// texels + 2 x i, pixel i at dst + 2 x i (any alignment; the two rows do not overlap); SSE2 does
// eight at a time. Both formats are one of R5G6B5, X1R5G5B5, A1R5G5B5.
void D3D9StoreTexels16(D3DFORMAT texture, D3DFORMAT target, bool blend, const BYTE* texels, std::size_t n, BYTE* dst);

// True when D3D9StoreTexels16 stores every texel of `texture` into a pixel of `target` as the
// texel's own bits (one format, not X1R5G5B5, whose X bit the store sets): its rows may then be
// moved as they are, under blending leaving the pixels of A1R5G5B5 texels whose alpha bit is clear.
bool D3D9TexelsKeepTheirBits16(D3DFORMAT texture, D3DFORMAT target);
