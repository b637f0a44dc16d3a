#include "GamePalette.h"

#include <algorithm>
#include <map>
#include <utility>

namespace testsupport {

namespace {

constexpr int kRampBase = 32;
constexpr int kShades = 16;
// The entries the palette variants change: twelve groups of sixteen from entry 16.
constexpr int kFirstVariantEntry = 16;
constexpr int kVariantEntries = 12 * 16;
constexpr int kRotatedVariants = 12;
constexpr int kGroupEntries = 16;

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return r << 16 | g << 8 | b;
}

// The full colour of each ramp; its shades run from a quarter of it to all of it.
constexpr std::uint32_t kRampColours[] = {
    Rgb(232, 48, 48),  Rgb(248, 136, 32), Rgb(248, 224, 64), Rgb(168, 232, 48), Rgb(48, 200, 72),
    Rgb(32, 184, 160), Rgb(48, 216, 232), Rgb(96, 176, 248), Rgb(56, 96, 232),  Rgb(96, 64, 208),
    Rgb(168, 72, 216), Rgb(232, 64, 200), Rgb(168, 104, 48),
};

std::uint32_t Channel(std::uint32_t colour, int shift)
{
    return (colour >> shift) & 0xFF;
}

std::uint32_t HalfMix(std::uint32_t a, std::uint32_t b)
{
    std::uint32_t mix = 0;
    for (int shift : {16, 8, 0}) {
        mix |= ((Channel(a, shift) + Channel(b, shift)) >> 1) << shift;
    }
    return mix;
}

// The nearest colours of the half-and-half mix of any two colours of a set, found once for the
// set: the turned palette variants hold the same colours in another order and share it.
class MixSearch {
public:
    // colours: the set, ascending; drawable: the colours a mix may give, each also in the set.
    MixSearch(const std::vector<std::uint32_t>& colours, const std::vector<std::uint32_t>& drawable)
        : m_colours(colours), m_count(colours.size()), m_nearest(m_count * m_count)
    {
        for (std::uint32_t colour : m_colours) {
            m_drawable.push_back(std::binary_search(drawable.begin(), drawable.end(), colour) ? 1 : 0);
            m_red.push_back(static_cast<long>(Channel(colour, 16)));
            m_green.push_back(static_cast<long>(Channel(colour, 8)));
            m_blue.push_back(static_cast<long>(Channel(colour, 0)));
        }
        for (std::size_t i = 0; i < m_count; ++i) {
            for (std::size_t j = i; j < m_count; ++j) {
                m_nearest[i * m_count + j] = Search(HalfMix(m_colours[i], m_colours[j]));
                m_nearest[j * m_count + i] = m_nearest[i * m_count + j];
            }
        }
    }

    // The place of a colour of the set.
    std::size_t Place(std::uint32_t colour) const
    {
        return static_cast<std::size_t>(std::lower_bound(m_colours.begin(), m_colours.end(), colour) -
                                        m_colours.begin());
    }
    // The places of the colours nearest to the mix of the colours at places i and j.
    const std::vector<std::size_t>& Nearest(std::size_t i, std::size_t j) const { return m_nearest[i * m_count + j]; }

private:
    std::vector<std::size_t> Search(std::uint32_t mix) const
    {
        // The set is ordered by red first: the search walks out from the mix's place each way and
        // stops where red alone is farther than the nearest colour found. Plain arithmetic on
        // the channels, since the tables are made in unoptimised test builds too.
        const long r = static_cast<long>(Channel(mix, 16));
        const long g = static_cast<long>(Channel(mix, 8));
        const long b = static_cast<long>(Channel(mix, 0));
        const long* red = m_red.data();
        const long* green = m_green.data();
        const long* blue = m_blue.data();
        std::vector<std::size_t> nearest;
        long best = -1;
        const char* drawable = m_drawable.data();
        const auto consider = [&](std::size_t k) {
            const long dr = red[k] - r;
            if (best >= 0 && dr * dr > best) {
                return false;
            }
            if (drawable[k] == 0) {
                return true;
            }
            const long dg = green[k] - g;
            const long db = blue[k] - b;
            const long distance = dr * dr + dg * dg + db * db;
            if (best < 0 || distance < best) {
                best = distance;
                nearest.assign(1, k);
            } else if (distance == best) {
                nearest.push_back(k);
            }
            return true;
        };
        const std::size_t start = Place(mix);
        for (std::size_t k = start; k < m_count && consider(k); ++k) {
        }
        for (std::size_t k = start; k > 0 && consider(k - 1); --k) {
        }
        return nearest;
    }

    std::vector<std::uint32_t> m_colours;
    std::size_t m_count;
    std::vector<char> m_drawable;
    std::vector<long> m_red;
    std::vector<long> m_green;
    std::vector<long> m_blue;
    std::vector<std::vector<std::size_t>> m_nearest;
};

// The colours of the entries first..255, each once and in ascending order.
std::vector<std::uint32_t> ColourSet(const ColourTable& colours, std::size_t first)
{
    std::vector<std::uint32_t> set(colours.begin() + static_cast<std::ptrdiff_t>(first), colours.end());
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

std::vector<std::uint8_t> BlendTableOf(const ColourTable& colours, const MixSearch& search)
{
    std::size_t place[256];
    int lowest[256];  // by place: the lowest entry of that colour
    for (int i = 255; i >= 0; --i) {
        place[i] = search.Place(colours[static_cast<std::size_t>(i)]);
        if (i != 0) {
            lowest[place[i]] = i;
        }
    }
    std::vector<std::uint8_t> table(256 * 256);
    std::uint8_t* out = table.data();
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::vector<std::size_t>& nearest = search.Nearest(place[a], place[b]);
            const std::size_t* first = nearest.data();
            const std::size_t* last = first + nearest.size();
            const auto isNearest = [&](int entry) {
                return entry != 0 && std::find(first, last, place[entry]) != last;
            };
            int entry = 255;
            if (isNearest(a)) {
                entry = a;
            } else if (isNearest(b)) {
                entry = b;
            } else {
                for (const std::size_t* k = first; k != last; ++k) {
                    entry = std::min(entry, lowest[*k]);
                }
            }
            *out++ = static_cast<std::uint8_t>(entry);
        }
    }
    return table;
}

std::vector<std::vector<std::uint8_t>> MakeBlendTables()
{
    using Sets = std::pair<std::vector<std::uint32_t>, std::vector<std::uint32_t>>;
    std::map<Sets, MixSearch> searches;
    std::vector<std::vector<std::uint8_t>> tables;
    for (int variant = 0; variant < kPaletteVariants; ++variant) {
        const ColourTable colours = GamePaletteVariant(variant);
        // Entry 0, the transparent colour, is mixed like any other but never drawn by a mix.
        Sets sets{ColourSet(colours, 0), ColourSet(colours, 1)};
        auto found = searches.find(sets);
        if (found == searches.end()) {
            found = searches.emplace(sets, MixSearch(sets.first, sets.second)).first;
        }
        const MixSearch& search = found->second;
        tables.push_back(BlendTableOf(colours, search));
    }
    return tables;
}

}  // namespace

std::uint8_t Ramp(Hue hue, int shade)
{
    return static_cast<std::uint8_t>(kRampBase + static_cast<int>(hue) * kShades + std::clamp(shade, 0, kShades - 1));
}

ColourTable GamePalette()
{
    ColourTable t{};
    t[pal::kTransparent] = Rgb(255, 0, 255);
    t[pal::kBlack] = Rgb(0, 0, 0);
    t[pal::kWhite] = Rgb(255, 255, 255);
    t[pal::kLightGrey] = Rgb(192, 192, 200);
    t[pal::kGrey] = Rgb(128, 128, 136);
    t[pal::kDarkGrey] = Rgb(64, 64, 72);
    t[pal::kRed] = Rgb(216, 40, 40);
    t[pal::kDarkRed] = Rgb(136, 16, 16);
    t[pal::kOrange] = Rgb(248, 144, 32);
    t[pal::kYellow] = Rgb(248, 216, 64);
    t[pal::kGreen] = Rgb(64, 184, 64);
    t[pal::kDarkGreen] = Rgb(24, 112, 40);
    t[pal::kBlue] = Rgb(56, 104, 224);
    t[pal::kDarkBlue] = Rgb(24, 48, 136);
    t[pal::kSkin] = Rgb(248, 200, 152);
    t[pal::kBrown] = Rgb(152, 88, 40);
    t[pal::kNavy] = Rgb(16, 24, 56);
    t[pal::kSky] = Rgb(112, 176, 248);
    t[pal::kLightSky] = Rgb(176, 216, 255);
    t[pal::kDarkBrown] = Rgb(96, 56, 24);
    t[pal::kGold] = Rgb(232, 184, 24);
    t[pal::kLightGreen] = Rgb(144, 224, 104);
    t[pal::kPurple] = Rgb(144, 72, 200);
    t[pal::kPink] = Rgb(248, 144, 176);
    t[pal::kCyan] = Rgb(64, 208, 224);
    t[pal::kWater] = Rgb(40, 96, 200);
    t[pal::kDeepWater] = Rgb(24, 64, 152);
    t[pal::kSand] = Rgb(232, 208, 144);
    t[pal::kStone] = Rgb(160, 160, 168);
    t[pal::kDarkStone] = Rgb(104, 104, 112);
    t[pal::kWindowDark] = Rgb(24, 32, 88);
    t[pal::kWindowLight] = Rgb(48, 64, 144);
    for (int hue = 0; hue < 13; ++hue) {
        const std::uint32_t c = kRampColours[hue];
        for (int shade = 0; shade < kShades; ++shade) {
            auto part = [&](int shift) { return ((c >> shift) & 0xFF) * static_cast<std::uint32_t>(shade + 5) / 20; };
            t[Ramp(static_cast<Hue>(hue), shade)] = Rgb(part(16), part(8), part(0));
        }
    }
    t[pal::kFrame] = Rgb(232, 232, 240);
    t[pal::kText] = Rgb(255, 255, 255);
    for (int i = 242; i < 256; ++i) {
        const std::uint32_t v = static_cast<std::uint32_t>((i - 242) * 255 / 13);
        t[i] = Rgb(v, v, v);
    }
    return t;
}

ColourTable GamePaletteVariant(int variant)
{
    const ColourTable base = GamePalette();
    ColourTable colours = base;
    variant = std::clamp(variant, 0, kPaletteVariants - 1);
    for (int i = 0; i < kVariantEntries; ++i) {
        const int from = variant < kRotatedVariants ? (i + variant * kGroupEntries) % kVariantEntries
                                                    : (variant - kRotatedVariants) * kGroupEntries + i % kGroupEntries;
        colours[kFirstVariantEntry + i] = base[kFirstVariantEntry + from];
    }
    return colours;
}

const std::vector<std::uint8_t>& GameBlendTable(int variant)
{
    static const std::vector<std::vector<std::uint8_t>> tables = MakeBlendTables();
    return tables[static_cast<std::size_t>(std::clamp(variant, 0, kPaletteVariants - 1))];
}

}  // namespace testsupport
