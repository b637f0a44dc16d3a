// The column step of the software stretches (DirectDraw's Blt and Direct3D's rectangle fill): the
// source column of every destination pixel, worked out once per blit, then applied to each source
// row the blit reads. Pixels are moved as they are: the stretch samples exactly the columns it is
// given, and a keyed row keeps exactly the pixels whose source is keyed.
//
// Where the processor has SSSE3 (asked once at run time), each group of 16 bytes of the result is
// made by byte shuffles of the one to four neighbouring 16-byte windows of the row that hold its
// source pixels, two groups at a time with AVX2: every group of an enlargement (one window, placed
// to end at the row's readable end where the group lies near it) and every group of a reduction
// down to a quarter. With AVX2, pixels of 4 bytes go eight at a time by whole-pixel permutes of
// one or two 32-byte windows where that covers every group of the row within reach (enlargements
// and reductions down to a half), the last group too, written in part. Groups whose pixels lie
// further apart, and the tail, go pixel by pixel. Every way gives the same bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The ways a gather can be made: the processor decides which (the widest it has), unless a test
// forces one.
enum class RowGatherPath { Plain, Ssse3, Avx2 };

// True when this processor can take the path.
bool RowGatherPathAvailable(RowGatherPath path);

// Test control: every RowGather assigned from now on (on any thread) takes `path`, or again the
// processor's widest with std::nullopt. False, and nothing changed, when the processor lacks it.
bool ForceRowGatherPathForTests(std::optional<RowGatherPath> path);

// What a gather does with pixels whose source is keyed: nothing (every pixel is taken); leave
// them as they are; or leave them with the bits of `kept` set, telling whether it left one (the
// keyed blend of a 32-bit texture, which sets an X8R8G8B8 pixel's fourth byte under a clear
// texel too, and copies a row it took whole for the row's repeat). The plainer ways pay nothing
// for the last one's work.
enum class RowGatherKeying { None, Leave, LeaveAndTell };

class RowGather {
public:
    // columns: n source columns, each in [0, readable); bytesPerPixel: 1, 2 or 4; readable: how
    // many pixels may be read from the start of any row passed in (a row's pitch in pixels, which
    // may reach past the picture's width). Assigning the columns, pixel size and width it already
    // holds on the same path keeps what it has worked out.
    void Assign(const int* columns, std::size_t n, int bytesPerPixel, int readable);
    // out[i] = row[columns[i]] for the n pixels of Assign (row and out do not overlap).
    void Gather(const std::uint8_t* row, std::uint8_t* out) const;
    // The same, leaving out[i] as it is where low <= (row[columns[i]] & mask) <= high (the source
    // colour key; low and high already masked).
    void GatherKeyed(const std::uint8_t* row, std::uint8_t* out, std::uint32_t low, std::uint32_t high,
                     std::uint32_t mask) const;
    // GatherKeyed, but a pixel left takes the bits of kept (an X8R8G8B8 target's fourth byte,
    // which Direct3D's blend sets under a clear texel too). True when it left none: out then holds
    // the row's pixels alone, as Gather makes them.
    bool GatherKeyedTelling(const std::uint8_t* row, std::uint8_t* out, std::uint32_t low, std::uint32_t high,
                            std::uint32_t mask, std::uint32_t kept) const;

    // The path the last Assign chose.
    RowGatherPath Path() const { return path_; }
    // Groups of 16 bytes of the result made by shuffles, and those made pixel by pixel (for tests
    // of the fast path).
    std::size_t ShuffledGroups() const;
    std::size_t SpreadGroups() const { return spread_.size() * static_cast<std::size_t>(groupBytes_ / 16); }

    // The shuffle of one 16-byte window of a row into 16 bytes of the result.
    struct Control {
        alignas(16) std::uint8_t bytes[16];
    };

private:
    // The gather of every public one; true when it tells that a pixel was left.
    template <RowGatherKeying kKeying>
    bool GatherAs(const std::uint8_t* row, std::uint8_t* out, std::uint32_t low, std::uint32_t high, std::uint32_t mask,
                  std::uint32_t kept) const;
    // The permutes of 4-byte pixels on the AVX2 path; false (nothing set) where some group needs
    // more windows than they take.
    bool AssignPermutes(const int* columns, std::size_t n, int rowBytes);

    std::vector<int> columns_;
    // Per group of 16 bytes of the result (none on the plain path): the offset in the row of its
    // first window, and the shuffle of window k of group g at controls_[k * groups + g] (bytes
    // that another window supplies are zeroed by it). A group whose pixels lie further apart
    // (spread_ lists them, in order) reads from offset 0 with shuffles of no use and is made
    // pixel by pixel.
    std::vector<std::int32_t> offsets_;
    std::vector<Control> controls_;
    std::vector<std::size_t> spread_;
    // Permuted groups (groupBytes_ 32) hold in controls_[2g] and [2g + 1] eight lane indices: the
    // pixel's place in its window, the top bit set where it comes from the second.
    int windows_ = 1;      // windows per group, 1 to 4
    int groupBytes_ = 16;  // bytes of the result per group: 16, or 32 where 4-byte pixels are permuted
    int bytesPerPixel_ = 1;
    int readable_ = -1;  // none assigned yet
    RowGatherPath path_ = RowGatherPath::Plain;
};
