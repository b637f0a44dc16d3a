#include "platform/gdi/RowGather.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QB_GATHER_SIMD 1
#endif

namespace {

template <class T>
T LoadPixel(const std::uint8_t* p)
{
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

// Pixels [from, to) one by one; with bKeyed those whose source lies in [low, high] (masked) are
// left as they are.
template <class T, bool bKeyed>
void GatherPixels(const int* columns, const std::uint8_t* row, std::uint8_t* out, std::size_t from, std::size_t to,
                  T low, T high, T mask)
{
    for (std::size_t i = from; i < to; ++i) {
        const T p = LoadPixel<T>(row + static_cast<std::size_t>(columns[i]) * sizeof(T));
        if (bKeyed) {
            const T v = static_cast<T>(p & mask);
            if (v >= low && v <= high) continue;
        }
        std::memcpy(out + i * sizeof(T), &p, sizeof(T));
    }
}

#if defined(QB_GATHER_SIMD)
bool HasSsse3()
{
    static const bool has = __builtin_cpu_supports("ssse3") != 0;
    return has;
}

bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

template <class T>
__attribute__((target("ssse3"))) inline __m128i Splat128(T v)
{
    if constexpr (sizeof(T) == 1) return _mm_set1_epi8(static_cast<char>(v));
    if constexpr (sizeof(T) == 2) return _mm_set1_epi16(static_cast<short>(v));
    return _mm_set1_epi32(static_cast<int>(v));
}

template <class T>
__attribute__((target("ssse3"))) inline __m128i Equal128(__m128i a, __m128i b)
{
    if constexpr (sizeof(T) == 1) return _mm_cmpeq_epi8(a, b);
    if constexpr (sizeof(T) == 2) return _mm_cmpeq_epi16(a, b);
    return _mm_cmpeq_epi32(a, b);
}

template <class T>
__attribute__((target("avx2"))) inline __m256i Equal256(__m256i a, __m256i b)
{
    if constexpr (sizeof(T) == 1) return _mm256_cmpeq_epi8(a, b);
    if constexpr (sizeof(T) == 2) return _mm256_cmpeq_epi16(a, b);
    return _mm256_cmpeq_epi32(a, b);
}

// Group g by its shuffle.
__attribute__((target("ssse3"))) inline __m128i
Shuffled128(const std::int32_t* offsets, const RowGather::Control* controls, std::size_t g, const std::uint8_t* row)
{
    const __m128i source = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[g]));
    return _mm_shuffle_epi8(source, _mm_load_si128(reinterpret_cast<const __m128i*>(controls[g].bytes)));
}

// Groups g and g + 1 by their shuffles.
__attribute__((target("avx2"))) inline __m256i
Shuffled256(const std::int32_t* offsets, const RowGather::Control* controls, std::size_t g, const std::uint8_t* row)
{
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[g]));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + offsets[g + 1]));
    const __m256i source = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    return _mm256_shuffle_epi8(source, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(controls[g].bytes)));
}

// Groups [from, to) written, or with bKeyed selected over what out holds: a pixel whose source
// equals key (masked) keeps its old value.
template <class T, bool bKeyed>
__attribute__((target("ssse3"))) void Groups128(const std::int32_t* offsets, const RowGather::Control* controls,
                                                std::size_t from, std::size_t to, const std::uint8_t* row,
                                                std::uint8_t* out, T key, T mask)
{
    const __m128i k = Splat128<T>(key);
    const __m128i m = Splat128<T>(mask);
    for (std::size_t g = from; g < to; ++g) {
        __m128i s = Shuffled128(offsets, controls, g, row);
        __m128i* d = reinterpret_cast<__m128i*>(out + g * 16);
        if (bKeyed) {
            const __m128i keep = Equal128<T>(_mm_and_si128(s, m), k);
            s = _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(d)), _mm_andnot_si128(keep, s));
        }
        _mm_storeu_si128(d, s);
    }
}

template <class T, bool bKeyed>
__attribute__((target("avx2"))) void Groups256(const std::int32_t* offsets, const RowGather::Control* controls,
                                               std::size_t from, std::size_t to, const std::uint8_t* row,
                                               std::uint8_t* out, T key, T mask)
{
    const __m256i k = _mm256_broadcastsi128_si256(Splat128<T>(key));
    const __m256i m = _mm256_broadcastsi128_si256(Splat128<T>(mask));
    std::size_t g = from;
    for (; g + 2 <= to; g += 2) {
        __m256i s = Shuffled256(offsets, controls, g, row);
        __m256i* d = reinterpret_cast<__m256i*>(out + g * 16);
        if (bKeyed) s = _mm256_blendv_epi8(s, _mm256_loadu_si256(d), Equal256<T>(_mm256_and_si256(s, m), k));
        _mm256_storeu_si256(d, s);
    }
    Groups128<T, bKeyed>(offsets, controls, g, to, row, out, key, mask);
}
#endif

}  // namespace

void RowGather::Assign(const int* columns, std::size_t n, int bytesPerPixel, int readable)
{
    columns_.assign(columns, columns + n);
    bytesPerPixel_ = bytesPerPixel;
    offsets_.clear();
    controls_.clear();
    spread_.clear();
#if defined(QB_GATHER_SIMD)
    const int perGroup = 16 / bytesPerPixel;
    if (!HasSsse3() || readable < perGroup) return;
    offsets_.resize(n / static_cast<std::size_t>(perGroup));
    controls_.resize(offsets_.size());
    for (std::size_t k = 0; k < offsets_.size(); ++k) {
        const int* c = columns + k * static_cast<std::size_t>(perGroup);
        const auto [lowest, highest] = std::minmax_element(c, c + perGroup);
        // The 16 bytes read must lie in the row, and hold every pixel of the group.
        const bool fits = *highest - *lowest < perGroup && *lowest <= readable - perGroup;
        const int from = fits ? *lowest : 0;
        offsets_[k] = from * bytesPerPixel;
        for (int j = 0; j < perGroup; ++j)
            for (int b = 0; b < bytesPerPixel; ++b)
                controls_[k].bytes[j * bytesPerPixel + b] =
                    static_cast<std::uint8_t>(fits ? (c[j] - from) * bytesPerPixel + b : 0);
        if (!fits) spread_.push_back(k);
    }
#else
    (void)readable;
#endif
}

namespace {

// The gather of one pixel size: the groups between the spread ones by their shuffles, the spread
// groups and the tail pixel by pixel.
template <class T, bool bKeyed>
void GatherRow(const std::vector<int>& columns, const std::vector<std::int32_t>& offsets,
               const std::vector<RowGather::Control>& controls, const std::vector<std::size_t>& spread,
               const std::uint8_t* row, std::uint8_t* out, T low, T high, T mask)
{
    constexpr std::size_t kPerGroup = 16 / sizeof(T);
    const int* c = columns.data();
#if defined(QB_GATHER_SIMD)
    // Shuffles select on one key value; a range of keyed values goes pixel by pixel.
    if (!offsets.empty() && (!bKeyed || low == high)) {
        const bool avx2 = HasAvx2();
        auto groups = [&](std::size_t from, std::size_t to) {
            if (avx2)
                Groups256<T, bKeyed>(offsets.data(), controls.data(), from, to, row, out, low, mask);
            else
                Groups128<T, bKeyed>(offsets.data(), controls.data(), from, to, row, out, low, mask);
        };
        std::size_t from = 0;
        for (std::size_t g : spread) {
            groups(from, g);
            GatherPixels<T, bKeyed>(c, row, out, g * kPerGroup, (g + 1) * kPerGroup, low, high, mask);
            from = g + 1;
        }
        groups(from, offsets.size());
        GatherPixels<T, bKeyed>(c, row, out, offsets.size() * kPerGroup, columns.size(), low, high, mask);
        return;
    }
#else
    (void)offsets;
    (void)controls;
    (void)spread;
#endif
    GatherPixels<T, bKeyed>(c, row, out, 0, columns.size(), low, high, mask);
}

}  // namespace

void RowGather::Gather(const std::uint8_t* row, std::uint8_t* out) const
{
    switch (bytesPerPixel_) {
    case 1: return GatherRow<std::uint8_t, false>(columns_, offsets_, controls_, spread_, row, out, 0, 0, 0);
    case 2: return GatherRow<std::uint16_t, false>(columns_, offsets_, controls_, spread_, row, out, 0, 0, 0);
    default: return GatherRow<std::uint32_t, false>(columns_, offsets_, controls_, spread_, row, out, 0, 0, 0);
    }
}

void RowGather::GatherKeyed(const std::uint8_t* row, std::uint8_t* out, std::uint32_t low, std::uint32_t high,
                            std::uint32_t mask) const
{
    switch (bytesPerPixel_) {
    case 1:
        return GatherRow<std::uint8_t, true>(columns_, offsets_, controls_, spread_, row, out,
                                             static_cast<std::uint8_t>(low), static_cast<std::uint8_t>(high),
                                             static_cast<std::uint8_t>(mask));
    case 2:
        return GatherRow<std::uint16_t, true>(columns_, offsets_, controls_, spread_, row, out,
                                              static_cast<std::uint16_t>(low), static_cast<std::uint16_t>(high),
                                              static_cast<std::uint16_t>(mask));
    default: return GatherRow<std::uint32_t, true>(columns_, offsets_, controls_, spread_, row, out, low, high, mask);
    }
}
