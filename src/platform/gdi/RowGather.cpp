#include "platform/gdi/RowGather.h"

#include <algorithm>
#include <atomic>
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

using Keying = RowGatherKeying;

constexpr bool Keyed(Keying k)
{
    return k != Keying::None;
}

constexpr bool Tells(Keying k)
{
    return k == Keying::LeaveAndTell;
}

// Pixels [from, to) one by one, keyed as kKeying says on the sources in [low, high] (masked).
// True when one was left for its key.
template <class T, Keying kKeying>
bool GatherPixels(const int* columns, const std::uint8_t* row, std::uint8_t* out, std::size_t from, std::size_t to,
                  T low, T high, T mask, T kept)
{
    bool left = false;
    for (std::size_t i = from; i < to; ++i) {
        T p = LoadPixel<T>(row + static_cast<std::size_t>(columns[i]) * sizeof(T));
        if constexpr (Keyed(kKeying)) {
            const T v = static_cast<T>(p & mask);
            if (v >= low && v <= high) {
                left = true;
                if (!Tells(kKeying) || kept == 0) continue;
                p = static_cast<T>(LoadPixel<T>(out + i * sizeof(T)) | kept);
            }
        }
        std::memcpy(out + i * sizeof(T), &p, sizeof(T));
    }
    return left;
}

// The path a test forces, or -1 for the processor's widest; read by every Assign.
struct RowGatherChoice {
    std::atomic<int> forced{-1};
};

RowGatherChoice& Choice()
{
    static RowGatherChoice choice;
    return choice;
}

RowGatherPath WidestPath()
{
    if (RowGatherPathAvailable(RowGatherPath::Avx2)) return RowGatherPath::Avx2;
    if (RowGatherPathAvailable(RowGatherPath::Ssse3)) return RowGatherPath::Ssse3;
    return RowGatherPath::Plain;
}

RowGatherPath ChosenPath()
{
    const int forced = Choice().forced.load(std::memory_order_relaxed);
    return forced < 0 ? WidestPath() : static_cast<RowGatherPath>(forced);
}

#if defined(QB_GATHER_SIMD)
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

// Group g: the shuffles of its windows, combined (each zeroes the bytes another supplies);
// stride is the number of groups.
template <int kWindows>
__attribute__((target("ssse3"))) inline __m128i Shuffled128(const std::int32_t* offsets,
                                                            const RowGather::Control* controls, std::size_t stride,
                                                            std::size_t g, const std::uint8_t* row)
{
    const std::uint8_t* source = row + offsets[g];
    __m128i s = _mm_setzero_si128();
    for (int k = 0; k < kWindows; ++k) {
        const __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + 16 * k));
        const __m128i control = _mm_load_si128(reinterpret_cast<const __m128i*>(controls[k * stride + g].bytes));
        s = _mm_or_si128(s, _mm_shuffle_epi8(window, control));
    }
    return s;
}

// Groups g and g + 1 the same way.
template <int kWindows>
__attribute__((target("avx2"))) inline __m256i Shuffled256(const std::int32_t* offsets,
                                                           const RowGather::Control* controls, std::size_t stride,
                                                           std::size_t g, const std::uint8_t* row)
{
    const std::uint8_t* low = row + offsets[g];
    const std::uint8_t* high = row + offsets[g + 1];
    __m256i s = _mm256_setzero_si256();
    for (int k = 0; k < kWindows; ++k) {
        const __m256i windows = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low + 16 * k))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(high + 16 * k)), 1);
        const __m256i control = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(controls[k * stride + g].bytes));
        s = _mm256_or_si256(s, _mm256_shuffle_epi8(windows, control));
    }
    return s;
}

// The groups [from, to) of a row and where they go, for the loops below.
struct GroupRun {
    const std::int32_t* offsets;
    const RowGather::Control* controls;
    std::size_t stride;  // number of groups
    std::size_t from, to;
    const std::uint8_t* row;
    std::uint8_t* out;  // the whole result row
};

// The run written, or where keyed selected over what out holds: a pixel whose source equals key
// (masked) keeps its old value (with the bits of kept set where it tells). True when it tells that
// a pixel was left.
template <class T, Keying kKeying, int kWindows>
__attribute__((target("ssse3"))) bool Groups128(const GroupRun& run, T key, T mask, T kept)
{
    const __m128i k = Splat128<T>(key);
    const __m128i m = Splat128<T>(mask);
    const __m128i x = Splat128<T>(kept);
    // Held locally: the stores of bytes could otherwise alias the run and make every group read it again.
    const auto [offsets, controls, stride, from, to, row, out] = run;
    __m128i left = _mm_setzero_si128();
    for (std::size_t g = from; g < to; ++g) {
        __m128i s = Shuffled128<kWindows>(offsets, controls, stride, g, row);
        __m128i* d = reinterpret_cast<__m128i*>(out + g * 16);
        if constexpr (Keyed(kKeying)) {
            const __m128i keep = Equal128<T>(_mm_and_si128(s, m), k);
            __m128i under = _mm_loadu_si128(d);
            if constexpr (Tells(kKeying)) {
                under = _mm_or_si128(under, x);
                left = _mm_or_si128(left, keep);
            }
            s = _mm_or_si128(_mm_and_si128(keep, under), _mm_andnot_si128(keep, s));
        }
        _mm_storeu_si128(d, s);
    }
    return Tells(kKeying) && _mm_movemask_epi8(left) != 0;
}

template <class T, Keying kKeying, int kWindows>
__attribute__((target("avx2"))) bool Groups256(const GroupRun& run, T key, T mask, T kept)
{
    const __m256i k = _mm256_broadcastsi128_si256(Splat128<T>(key));
    const __m256i m = _mm256_broadcastsi128_si256(Splat128<T>(mask));
    const __m256i x = _mm256_broadcastsi128_si256(Splat128<T>(kept));
    const auto [offsets, controls, stride, from, to, row, out] = run;  // held locally, as in Groups128
    std::size_t g = from;
    __m256i left = _mm256_setzero_si256();
    for (; g + 2 <= to; g += 2) {
        __m256i s = Shuffled256<kWindows>(offsets, controls, stride, g, row);
        __m256i* d = reinterpret_cast<__m256i*>(out + g * 16);
        if constexpr (Keyed(kKeying)) {
            const __m256i keep = Equal256<T>(_mm256_and_si256(s, m), k);
            __m256i under = _mm256_loadu_si256(d);
            if constexpr (Tells(kKeying)) {
                under = _mm256_or_si256(under, x);
                left = _mm256_or_si256(left, keep);
            }
            s = _mm256_blendv_epi8(s, under, keep);
        }
        _mm256_storeu_si256(d, s);
    }
    const bool leftAny = Tells(kKeying) && !_mm256_testz_si256(left, left);
    // The upper halves of the 256-bit registers are cleared before the 128-bit tail (and the
    // return): left set, every later SSE instruction of the thread waits on them, which made every
    // picture copy after a keyed reduction about four times slower. The compiler does not clear
    // them after every instance of this loop.
    _mm256_zeroupper();
    GroupRun rest = run;
    rest.from = g;
    return Groups128<T, kKeying, kWindows>(rest, key, mask, kept) || leftAny;
}

// The run by the path's loops with the windows per group; true when it tells that a pixel was left.
template <class T, Keying kKeying>
bool Groups(RowGatherPath path, int windows, const GroupRun& run, T key, T mask, T kept)
{
    const bool avx2 = path == RowGatherPath::Avx2;
    switch (windows) {
    case 1:
        return avx2 ? Groups256<T, kKeying, 1>(run, key, mask, kept) : Groups128<T, kKeying, 1>(run, key, mask, kept);
    case 2:
        return avx2 ? Groups256<T, kKeying, 2>(run, key, mask, kept) : Groups128<T, kKeying, 2>(run, key, mask, kept);
    case 3:
        return avx2 ? Groups256<T, kKeying, 3>(run, key, mask, kept) : Groups128<T, kKeying, 3>(run, key, mask, kept);
    default:
        return avx2 ? Groups256<T, kKeying, 4>(run, key, mask, kept) : Groups128<T, kKeying, 4>(run, key, mask, kept);
    }
}

// Permuted groups [from, to) of 8 pixels of 4 bytes (n pixels in all, the last group perhaps in
// part), keyed as in Groups128; where it tells, a group without a keyed pixel is stored without
// reading out.
template <Keying kKeying, int kWindows>
__attribute__((target("avx2"))) bool Permuted256(const GroupRun& run, std::size_t n, std::uint32_t key,
                                                 std::uint32_t mask, std::uint32_t kept)
{
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i m = _mm256_set1_epi32(static_cast<int>(mask));
    const __m256i x = _mm256_set1_epi32(static_cast<int>(kept));
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    const std::int32_t* offsets = run.offsets;  // held locally, as in Groups128
    const RowGather::Control* controls = run.controls;
    const std::uint8_t* row = run.row;
    std::uint8_t* out = run.out;
    const std::size_t to = run.to;
    __m256i left = _mm256_setzero_si256();
    for (std::size_t g = run.from; g < to; ++g) {
        const std::uint8_t* source = row + offsets[g];
        const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(controls[2 * g].bytes));
        __m256i s = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source)), index);
        if (kWindows == 2) {
            const __m256i second =
                _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + 32)), index);
            s = _mm256_castps_si256(
                _mm256_blendv_ps(_mm256_castsi256_ps(s), _mm256_castsi256_ps(second), _mm256_castsi256_ps(index)));
        }
        std::uint8_t* d = out + g * 32;
        const std::size_t pixels = n - g * 8;
        if (pixels >= 8) {
            __m256i* whole = reinterpret_cast<__m256i*>(d);
            if constexpr (Keyed(kKeying)) {
                const __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(s, m), k);
                if constexpr (Tells(kKeying)) {
                    left = _mm256_or_si256(left, keep);
                    if (!_mm256_testz_si256(keep, keep))
                        s = _mm256_blendv_epi8(s, _mm256_or_si256(_mm256_loadu_si256(whole), x), keep);
                } else {
                    s = _mm256_blendv_epi8(s, _mm256_loadu_si256(whole), keep);
                }
            }
            _mm256_storeu_si256(whole, s);
            continue;
        }
        // The last group in part: only its own lanes are read and written.
        int* part = reinterpret_cast<int*>(d);
        const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(pixels)), lane);
        if constexpr (Keyed(kKeying)) {
            __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(s, m), k);
            __m256i under = _mm256_maskload_epi32(part, lanes);
            if constexpr (Tells(kKeying)) {
                keep = _mm256_and_si256(keep, lanes);
                under = _mm256_or_si256(under, x);
                left = _mm256_or_si256(left, keep);
            }
            s = _mm256_blendv_epi8(s, under, keep);
        }
        _mm256_maskstore_epi32(part, lanes, s);
    }
    return Tells(kKeying) && !_mm256_testz_si256(left, left);
}

template <class T, Keying kKeying>
bool Permuted(int windows, const GroupRun& run, std::size_t n, T key, T mask, T kept)
{
    if constexpr (sizeof(T) == 4) {
        if (windows == 1) return Permuted256<kKeying, 1>(run, n, key, mask, kept);
        return Permuted256<kKeying, 2>(run, n, key, mask, kept);
    } else {
        (void)windows, (void)run, (void)n, (void)key, (void)mask, (void)kept;
        return false;
    }
}
#endif

}  // namespace

bool RowGatherPathAvailable(RowGatherPath path)
{
    switch (path) {
    case RowGatherPath::Plain: return true;
#if defined(QB_GATHER_SIMD)
    case RowGatherPath::Ssse3: {
        static const bool has = __builtin_cpu_supports("ssse3") != 0;
        return has;
    }
    case RowGatherPath::Avx2: {
        static const bool has = __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("ssse3") != 0;
        return has;
    }
#endif
    default: return false;
    }
}

bool ForceRowGatherPathForTests(std::optional<RowGatherPath> path)
{
    if (path && !RowGatherPathAvailable(*path)) return false;
    Choice().forced.store(path ? static_cast<int>(*path) : -1, std::memory_order_relaxed);
    return true;
}

namespace {

constexpr int kMaxWindows = 4;

// The windows of `windowBytes` a group of pixels needs, from its lowest source column on.
int WindowsOf(const int* c, int perGroup, int bytesPerPixel, int windowBytes = 16)
{
    const auto [lowest, highest] = std::minmax_element(c, c + perGroup);
    return ((*highest - *lowest + 1) * bytesPerPixel + windowBytes - 1) / windowBytes;
}

constexpr int kPermuteBytes = 32;
constexpr int kPermutePixels = 8;
constexpr int kMaxPermuteWindows = 2;

}  // namespace

void RowGather::Assign(const int* columns, std::size_t n, int bytesPerPixel, int readable)
{
    // Pictures of one size drawn one after another bring the same columns: their shuffles stay.
    const RowGatherPath path = ChosenPath();
    if (path == path_ && bytesPerPixel == bytesPerPixel_ && readable == readable_ && n == columns_.size() &&
        std::equal(columns, columns + n, columns_.begin()))
        return;
    columns_.assign(columns, columns + n);
    bytesPerPixel_ = bytesPerPixel;
    readable_ = readable;
    path_ = path;
    offsets_.clear();
    controls_.clear();
    spread_.clear();
    groupBytes_ = 16;
    const int perGroup = 16 / bytesPerPixel;
    const int rowBytes = readable * bytesPerPixel;
    if (path_ == RowGatherPath::Plain || rowBytes < 16) return;
    if (path_ == RowGatherPath::Avx2 && bytesPerPixel == 4 && AssignPermutes(columns, n, rowBytes)) return;
    const std::size_t groups = n / static_cast<std::size_t>(perGroup);
    auto group = [&](std::size_t k) { return columns + k * static_cast<std::size_t>(perGroup); };
    // One number of windows for every group (the widest within reach), so that the loops unroll.
    windows_ = 1;
    for (std::size_t k = 0; k < groups; ++k) {
        const int need = WindowsOf(group(k), perGroup, bytesPerPixel);
        if (need <= kMaxWindows) windows_ = std::max(windows_, need);
    }
    windows_ = std::min(windows_, rowBytes / 16);
    const int reach = 16 * windows_;
    offsets_.resize(groups);
    controls_.assign(groups * static_cast<std::size_t>(windows_), Control{});
    for (std::size_t k = 0; k < groups; ++k) {
        const int* c = group(k);
        // The windows read must lie in the row: near its end they end where it ends.
        const int from = std::min(*std::min_element(c, c + perGroup) * bytesPerPixel, rowBytes - reach);
        if (WindowsOf(c, perGroup, bytesPerPixel) > windows_) {
            offsets_[k] = 0;
            spread_.push_back(k);
            continue;
        }
        offsets_[k] = from;
        // Every byte comes from one window; the others zero it.
        for (int w = 0; w < windows_ && windows_ > 1; ++w)
            std::memset(controls_[static_cast<std::size_t>(w) * groups + k].bytes, 0x80, 16);
        for (int j = 0; j < perGroup; ++j) {
            const int at = c[j] * bytesPerPixel - from;  // a pixel never straddles two windows
            std::uint8_t* control = controls_[static_cast<std::size_t>(at / 16) * groups + k].bytes;
            for (int b = 0; b < bytesPerPixel; ++b)
                control[j * bytesPerPixel + b] = static_cast<std::uint8_t>(at % 16 + b);
        }
    }
}

bool RowGather::AssignPermutes(const int* columns, std::size_t n, int rowBytes)
{
    if (rowBytes < kPermuteBytes) return false;
    const std::size_t groups = (n + kPermutePixels - 1) / kPermutePixels;
    auto count = [&](std::size_t k) {
        return static_cast<int>(std::min<std::size_t>(kPermutePixels, n - k * kPermutePixels));
    };
    auto group = [&](std::size_t k) { return columns + k * kPermutePixels; };
    // Groups the byte shuffles reach and two permutes do not: those take the byte shuffles.
    int windows = 1;
    for (std::size_t k = 0; k < groups; ++k) {
        const int need = WindowsOf(group(k), count(k), 4, kPermuteBytes);
        if (need > kMaxPermuteWindows && need * kPermuteBytes <= 16 * 2 * kMaxWindows) return false;
        if (need <= kMaxPermuteWindows) windows = std::max(windows, need);
    }
    windows_ = std::min(windows, rowBytes / kPermuteBytes);
    groupBytes_ = kPermuteBytes;
    const int reach = kPermuteBytes * windows_;
    offsets_.resize(groups);
    controls_.assign(2 * groups, Control{});
    for (std::size_t k = 0; k < groups; ++k) {
        const int* c = group(k);
        if (WindowsOf(c, count(k), 4, kPermuteBytes) > windows_) {
            offsets_[k] = 0;
            spread_.push_back(k);
            continue;
        }
        // The windows read must lie in the row: near its end they end where it ends.
        const int from = std::min(*std::min_element(c, c + count(k)) * 4, rowBytes - reach);
        offsets_[k] = from;
        std::uint32_t index[kPermutePixels] = {};
        for (int j = 0; j < count(k); ++j) {
            const int at = c[j] * 4 - from;
            index[j] = static_cast<std::uint32_t>(at % kPermuteBytes / 4) | (at >= kPermuteBytes ? 0x80000000u : 0u);
        }
        std::memcpy(controls_[2 * k].bytes, index, 16);
        std::memcpy(controls_[2 * k + 1].bytes, index + 4, 16);
    }
    return true;
}

std::size_t RowGather::ShuffledGroups() const
{
    const std::size_t perGroup = static_cast<std::size_t>(groupBytes_ / bytesPerPixel_);
    std::size_t pixels = std::min(columns_.size(), offsets_.size() * perGroup);
    for (std::size_t g : spread_) pixels -= std::min(columns_.size(), (g + 1) * perGroup) - g * perGroup;
    return pixels * static_cast<std::size_t>(bytesPerPixel_) / 16;
}

namespace {

// The gather of one pixel size: the groups between the spread ones by their shuffles (or
// permutes, groups of groupBytes), the spread groups and the tail pixel by pixel. True when a
// pixel was left for its key.
template <class T, Keying kKeying>
bool GatherRow(RowGatherPath path, int windows, int groupBytes, const std::vector<int>& columns,
               const std::vector<std::int32_t>& offsets, const std::vector<RowGather::Control>& controls,
               const std::vector<std::size_t>& spread, const std::uint8_t* row, std::uint8_t* out, T low, T high,
               T mask, T kept)
{
    const std::size_t perGroup = static_cast<std::size_t>(groupBytes) / sizeof(T);
    const std::size_t n = columns.size();
    const int* c = columns.data();
#if defined(QB_GATHER_SIMD)
    // Shuffles select on one key value; a range of keyed values goes pixel by pixel.
    if (!offsets.empty() && (!Keyed(kKeying) || low == high)) {
        auto groups = [&](const GroupRun& run) {
            return groupBytes == 16 ? Groups<T, kKeying>(path, windows, run, low, mask, kept)
                                    : Permuted<T, kKeying>(windows, run, n, low, mask, kept);
        };
        bool left = false;
        GroupRun run{offsets.data(), controls.data(), offsets.size(), 0, 0, row, out};
        for (std::size_t g : spread) {
            run.to = g;
            left |= groups(run);
            left |= GatherPixels<T, kKeying>(c, row, out, g * perGroup, std::min(n, (g + 1) * perGroup), low, high,
                                             mask, kept);
            run.from = g + 1;
        }
        run.to = offsets.size();
        left |= groups(run);
        return GatherPixels<T, kKeying>(c, row, out, offsets.size() * perGroup, n, low, high, mask, kept) || left;
    }
#else
    (void)path;
    (void)windows;
    (void)perGroup;
    (void)offsets;
    (void)controls;
    (void)spread;
#endif
    return GatherPixels<T, kKeying>(c, row, out, 0, n, low, high, mask, kept);
}

}  // namespace

void RowGather::Gather(const std::uint8_t* row, std::uint8_t* out) const
{
    GatherAs<Keying::None>(row, out, 0, 0, 0, 0);
}

void RowGather::GatherKeyed(const std::uint8_t* row, std::uint8_t* out, std::uint32_t low, std::uint32_t high,
                            std::uint32_t mask) const
{
    GatherAs<Keying::Leave>(row, out, low, high, mask, 0);
}

bool RowGather::GatherKeyedTelling(const std::uint8_t* row, std::uint8_t* out, std::uint32_t low, std::uint32_t high,
                                   std::uint32_t mask, std::uint32_t kept) const
{
    return !GatherAs<Keying::LeaveAndTell>(row, out, low, high, mask, kept);
}

template <Keying kKeying>
bool RowGather::GatherAs(const std::uint8_t* row, std::uint8_t* out, std::uint32_t low, std::uint32_t high,
                         std::uint32_t mask, std::uint32_t kept) const
{
    switch (bytesPerPixel_) {
    case 1:
        return GatherRow<std::uint8_t, kKeying>(path_, windows_, groupBytes_, columns_, offsets_, controls_, spread_,
                                                row, out, static_cast<std::uint8_t>(low),
                                                static_cast<std::uint8_t>(high), static_cast<std::uint8_t>(mask),
                                                static_cast<std::uint8_t>(kept));
    case 2:
        return GatherRow<std::uint16_t, kKeying>(path_, windows_, groupBytes_, columns_, offsets_, controls_, spread_,
                                                 row, out, static_cast<std::uint16_t>(low),
                                                 static_cast<std::uint16_t>(high), static_cast<std::uint16_t>(mask),
                                                 static_cast<std::uint16_t>(kept));
    default:
        return GatherRow<std::uint32_t, kKeying>(path_, windows_, groupBytes_, columns_, offsets_, controls_, spread_,
                                                 row, out, low, high, mask, kept);
    }
}
