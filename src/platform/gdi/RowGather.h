// The column step of the software stretches (DirectDraw's Blt and Direct3D's rectangle fill): the
// source column of every destination pixel, worked out once per blit, then applied to each source
// row the blit reads. Pixels are moved as they are: the stretch samples exactly the columns it is
// given, and a keyed row keeps exactly the pixels whose source is keyed.
//
// Where the processor has SSSE3 (asked once at run time), each group of 16 bytes of the result
// whose source pixels lie within 16 bytes of the row (every group of an enlargement) is made by
// one byte shuffle, two groups at a time with AVX2; other groups and the tail go pixel by pixel.
// Every way gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class RowGather {
public:
    // columns: n source columns, each in [0, readable); bytesPerPixel: 1, 2 or 4; readable: how
    // many pixels may be read from the start of any row passed in (a row's pitch in pixels, which
    // may reach past the picture's width).
    void Assign(const int* columns, std::size_t n, int bytesPerPixel, int readable);
    // out[i] = row[columns[i]] for the n pixels of Assign (row and out do not overlap).
    void Gather(const std::uint8_t* row, std::uint8_t* out) const;
    // The same, leaving out[i] as it is where low <= (row[columns[i]] & mask) <= high (the source
    // colour key; low and high already masked).
    void GatherKeyed(const std::uint8_t* row, std::uint8_t* out, std::uint32_t low, std::uint32_t high,
                     std::uint32_t mask) const;

    // The shuffle of 16 bytes of a row into 16 bytes of the result.
    struct Control {
        alignas(16) std::uint8_t bytes[16];
    };

private:
    std::vector<int> columns_;
    // Per group of 16 bytes of the result (none without SSSE3): the offset in the row of the 16
    // bytes its shuffle reads, and the shuffle. A group whose pixels lie further apart (spread_
    // lists them, in order) reads from offset 0 with a shuffle of no use and is made pixel by pixel.
    std::vector<std::int32_t> offsets_;
    std::vector<Control> controls_;
    std::vector<std::size_t> spread_;
    int bytesPerPixel_ = 1;
};
