// The row gather on each of its ways against the plain rule out[i] = row[columns[i]] (keyed pixels
// keeping what out held): enlargements, reductions, mirrored and wrapped columns, rows whose last
// column is the last pixel that may be read (each row is its own allocation, so that a read past
// it shows under the address sanitizer), pixels of 1, 2 and 4 bytes, with and without a key. On
// the shuffling ways, enlargements to the row's end and reductions down to a quarter are made by
// shuffles throughout.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "RowGatherPaths.h"
#include "platform/gdi/RowGather.h"

namespace {

enum class Order { Forward, Mirrored, Wrapped };

// n columns of a row of `readable` pixels: column i takes from + floor(i x extent / n), mirrored
// from the row's end or wrapped around it.
struct ColumnCase {
    const char* name;
    int readable;
    int n;
    int from;
    int extent;
    Order order;
    bool bShuffledThroughout;  // every group by shuffles on the shuffling ways
};

const ColumnCase kColumnCases[] = {
    {"Identity", 67, 67, 0, 67, Order::Forward, true},
    {"Enlarge150ToTheRowsEnd", 96, 144, 0, 96, Order::Forward, true},
    {"EnlargeOddToTheRowsEnd", 37, 100, 0, 37, Order::Forward, true},
    {"MirroredEnlargement", 80, 120, 0, 80, Order::Mirrored, true},
    {"Half", 200, 100, 0, 200, Order::Forward, true},
    {"HalfToTheRowsEnd", 130, 50, 30, 100, Order::Forward, true},
    {"Third", 201, 67, 0, 201, Order::Forward, true},
    {"Quarter", 200, 50, 0, 200, Order::Forward, true},
    {"MirroredHalf", 160, 80, 0, 160, Order::Mirrored, true},
    {"Tenth", 300, 30, 0, 300, Order::Forward, false},
    {"WrappedEnlargement", 24, 100, 10, 50, Order::Wrapped, false},
    {"RowShorterThanAGroup", 3, 9, 0, 3, Order::Forward, false},
    // Results of no pixel, one pixel, and fewer than one group of any pixel size.
    {"NoColumns", 10, 0, 0, 0, Order::Forward, false},
    {"OnePixelAtTheRowsEnd", 40, 1, 39, 1, Order::Forward, false},
    {"FivePixels", 40, 5, 0, 40, Order::Forward, false},
};

std::vector<int> Columns(const ColumnCase& c)
{
    std::vector<int> columns;
    for (int i = 0; i < c.n; ++i) {
        const int step = static_cast<int>(static_cast<long long>(i) * c.extent / c.n);
        switch (c.order) {
        case Order::Forward: columns.push_back(c.from + step); break;
        case Order::Mirrored: columns.push_back(c.readable - 1 - c.from - step); break;
        case Order::Wrapped: columns.push_back((c.from + step) % c.readable); break;
        }
    }
    return columns;
}

// Pixel x of the row: varied, every fifth one 0x5A in every byte (the keyed value).
std::uint32_t RowValue(int x)
{
    if (x % 5 == 2) return 0x5A5A5A5Au;
    return static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ 0x27D4EB2Fu;
}

std::uint32_t Load(const std::uint8_t* p, int bytes)
{
    std::uint32_t v = 0;
    for (int b = 0; b < bytes; ++b) v |= static_cast<std::uint32_t>(p[b]) << (8 * b);
    return v;
}

struct KeyCase {
    const char* name;
    bool bKeyed;
    std::uint32_t low, high;  // before the mask
    bool bTelling;            // GatherKeyedTelling, which also says whether it left a pixel
    std::uint32_t kept;       // its bits that a pixel left takes (cut to the pixel's size)
};

class RowGatherTest : public RowGatherPathTest {};

TEST_P(RowGatherTest, TakesEachColumnAsThePlainRuleDoes)
{
    const KeyCase keys[] = {{"NoKey", false, 0, 0, false, 0},
                            {"OneValue", true, 0x5A5A5A5Au, 0x5A5A5A5Au, false, 0},
                            {"Range", true, 0x5A5A5A5Au - 0x10, 0x5A5A5A5Au + 0x20, false, 0},
                            {"OneValueTelling", true, 0x5A5A5A5Au, 0x5A5A5A5Au, true, 0x80402010u},
                            {"RangeTelling", true, 0x5A5A5A5Au - 0x10, 0x5A5A5A5Au + 0x20, true, 0xFF000001u},
                            {"ValueNotThereTelling", true, 0x01020304u, 0x01020304u, true, 0xFF000000u}};
    for (int bpp : {1, 2, 4}) {
        const std::uint32_t mask = bpp == 1 ? 0xFFu : bpp == 2 ? 0xFFFFu : 0x00FFFFFFu;
        for (const ColumnCase& c : kColumnCases) {
            const std::vector<int> columns = Columns(c);
            std::vector<std::uint8_t> row(static_cast<std::size_t>(c.readable * bpp));
            for (int x = 0; x < c.readable; ++x)
                for (int b = 0; b < bpp; ++b)
                    row[static_cast<std::size_t>(x * bpp + b)] = static_cast<std::uint8_t>(RowValue(x) >> (8 * b));
            RowGather gather;
            gather.Assign(columns.data(), columns.size(), bpp, c.readable);
            EXPECT_EQ(gather.Path(), GetParam());
            for (const KeyCase& k : keys) {
                SCOPED_TRACE(std::string(c.name) + " " + k.name + " " + std::to_string(bpp) + " bytes");
                // The result row and 16 bytes behind it, which nothing may touch.
                std::vector<std::uint8_t> before(static_cast<std::size_t>(c.n * bpp + 16));
                for (std::size_t i = 0; i < before.size(); ++i) before[i] = static_cast<std::uint8_t>(i * 7 + 3);
                std::vector<std::uint8_t> expected = before;
                bool bLeftOne = false;
                for (int i = 0; i < c.n; ++i) {
                    const std::uint8_t* p = &row[static_cast<std::size_t>(columns[i] * bpp)];
                    const std::uint32_t v = Load(p, bpp) & mask;
                    if (k.bKeyed && v >= (k.low & mask) && v <= (k.high & mask)) {
                        bLeftOne = true;
                        for (int b = 0; b < bpp; ++b)
                            expected[static_cast<std::size_t>(i * bpp + b)] |=
                                static_cast<std::uint8_t>(k.kept >> (8 * b));
                        continue;
                    }
                    for (int b = 0; b < bpp; ++b) expected[static_cast<std::size_t>(i * bpp + b)] = p[b];
                }
                std::vector<std::uint8_t> out = before;
                if (k.bTelling)
                    EXPECT_EQ(
                        gather.GatherKeyedTelling(row.data(), out.data(), k.low & mask, k.high & mask, mask, k.kept),
                        !bLeftOne);
                else if (k.bKeyed)
                    gather.GatherKeyed(row.data(), out.data(), k.low & mask, k.high & mask, mask);
                else
                    gather.Gather(row.data(), out.data());
                EXPECT_EQ(out, expected);
            }
        }
    }
}

TEST_P(RowGatherTest, EnlargementsAndReductionsDownToAQuarterAreShuffledThroughout)
{
    if (GetParam() == RowGatherPath::Plain) GTEST_SKIP() << "the plain way makes every pixel on its own";
    for (int bpp : {1, 2, 4})
        for (const ColumnCase& c : kColumnCases) {
            if (!c.bShuffledThroughout) continue;
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(bpp) + " bytes");
            const std::vector<int> columns = Columns(c);
            RowGather gather;
            gather.Assign(columns.data(), columns.size(), bpp, c.readable);
            EXPECT_EQ(gather.SpreadGroups(), 0u);
            EXPECT_EQ(gather.ShuffledGroups(), static_cast<std::size_t>(c.n * bpp / 16));
        }
}

// One gather assigned again and again, as a device's rectangles reuse theirs: each assignment
// gathers by its own columns, pixel size, row width and path, whatever the one before held.
TEST_P(RowGatherTest, AssignedAgainGathersByTheNewColumns)
{
    struct Step {
        const char* name;
        ColumnCase columns;
        int bpp;
    };
    const ColumnCase half = kColumnCases[4];
    ColumnCase halfOfAShorterRow = half;  // the same columns, the last windows ending earlier
    halfOfAShorterRow.readable = 199;
    ColumnCase halfFurtherOn = half;  // as many columns, from further on
    halfFurtherOn.from = 1;
    halfFurtherOn.readable = 201;
    const Step steps[] = {{"Half", half, 4},
                          {"SameAgain", half, 4},
                          {"ShorterRow", halfOfAShorterRow, 4},
                          {"FurtherOn", halfFurtherOn, 4},
                          {"TwoBytes", halfFurtherOn, 2},
                          {"SameAgainTwoBytes", halfFurtherOn, 2}};
    RowGather gather;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const std::vector<int> columns = Columns(step.columns);
        const int bpp = step.bpp;
        std::vector<std::uint8_t> row(static_cast<std::size_t>(step.columns.readable * bpp));
        for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint8_t>(RowValue(static_cast<int>(i)));
        gather.Assign(columns.data(), columns.size(), bpp, step.columns.readable);
        std::vector<std::uint8_t> expected;
        for (int c : columns)
            for (int b = 0; b < bpp; ++b) expected.push_back(row[static_cast<std::size_t>(c * bpp + b)]);
        std::vector<std::uint8_t> out(expected.size());
        gather.Gather(row.data(), out.data());
        EXPECT_EQ(out, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, RowGatherTest, AllRowGatherPaths(), RowGatherPathParamName);

// A gather assigned again with the same columns after the way changed takes the new way.
TEST(RowGatherReuseTest, AssignedAgainAfterTheWayChangedTakesTheNewWay)
{
    const ColumnCase half = kColumnCases[4];
    const std::vector<int> columns = Columns(half);
    if (!RowGatherPathAvailable(RowGatherPath::Ssse3)) GTEST_SKIP() << "this processor has one way only";
    RowGather gather;
    ASSERT_TRUE(ForceRowGatherPathForTests(RowGatherPath::Plain));
    gather.Assign(columns.data(), columns.size(), 4, half.readable);
    ASSERT_TRUE(ForceRowGatherPathForTests(RowGatherPath::Ssse3));
    gather.Assign(columns.data(), columns.size(), 4, half.readable);
    ForceRowGatherPathForTests(std::nullopt);
    EXPECT_EQ(gather.Path(), RowGatherPath::Ssse3);
    EXPECT_EQ(gather.ShuffledGroups(), columns.size() * 4 / 16);
}

}  // namespace
