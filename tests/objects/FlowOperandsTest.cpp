// The comparison codes, percentages, operations and random operands of conditions and of the
// status operation, with the edge values where 32-bit arithmetic would wrap.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "objects/flow/FlowOperands.h"
#include "platform/win/Random.h"

namespace {

// The operands are 64-bit so a case can pass INT_MIN or a value wider than the item it stands for.
struct COMPARECASE {
    std::int64_t nLeft;
    std::int64_t nRight;
    int nOp;
    int nExpected;
};

// Codes 0 to 7 are =, !=, >=, <=, >, <, divisible and not divisible, and every other code,
// negative or 255 included, gives 0. Divisibility ignores signs: -9 and 3 divide, and so do 9 and
// -3. A divisor of 0 counts as divisible and never as not divisible. INT_MIN, whose absolute value
// has no int32 form, still tests divisible by 2.
TEST(FlowOperandsTest, ComparisonCodes)
{
    const COMPARECASE cases[] = {
        {5, 5, 0, 1},
        {5, 6, 0, 0},
        {5, 6, 1, 1},
        {5, 5, 1, 0},
        {5, 5, 2, 1},
        {4, 5, 2, 0},
        {5, 5, 3, 1},
        {6, 5, 3, 0},
        {6, 5, 4, 1},
        {5, 5, 4, 0},
        {4, 5, 5, 1},
        {5, 5, 5, 0},
        {7, 0, 6, 1},
        {7, 0, 7, 0},
        {-9, 3, 6, 1},
        {-9, 3, 7, 0},
        {10, 3, 6, 0},
        {10, 3, 7, 1},
        {9, -3, 6, 1},
        {0, 5, 6, 1},
        {INT_MIN, 2, 6, 1},
        {INT_MIN, -1, 7, 0},
        {5, 5, 8, 0},
        {5, 5, -1, 0},
        {5, 5, 255, 0},
        // A narrow item compared with a value outside its width compares as the number it is.
        {44, 300, 0, 0},
        {100, 356, 2, 0},
    };
    for (const COMPARECASE& c : cases) {
        EXPECT_EQ(CompareByOp(c.nLeft, c.nRight, c.nOp), c.nExpected) << c.nLeft << " op " << c.nOp << " " << c.nRight;
    }
}

// 33 % of 150 is 49.5, which rounds to 50, and for -150 to -50; 50 % of 101 is 50.5, which rounds
// to 51. A product past int32 saturates to INT_MAX or INT_MIN instead of wrapping.
TEST(FlowOperandsTest, PercentRoundsHalfAwayFromZero)
{
    EXPECT_EQ(PercentOf(150, 33), 50);
    EXPECT_EQ(PercentOf(-150, 33), -50);
    EXPECT_EQ(PercentOf(101, 50), 51);
    EXPECT_EQ(PercentOf(0, 77), 0);
    EXPECT_EQ(PercentOf(999999, 999999), INT_MAX) << "no wrap: 9.99998e9 is past int32";
    EXPECT_EQ(PercentOf(999999, -999999), INT_MIN);
    EXPECT_EQ(PercentOf(300000, 1000), 3000000);
}

struct OPCASE {
    std::int32_t nTarget;
    std::int32_t nOperand;
    int nOperation;
    std::int32_t nMin;
    std::int32_t nMax;
    std::int32_t nExpected;
};

// Operation 0 sets the target, 1 adds, 2 subtracts, 3 multiplies, 4 divides, 5 takes the
// remainder, 6 takes a percentage and 7 leaves the target as it is. The result is then clamped to
// nMin..nMax. Division truncates toward zero (-7 / 2 = -3), and the remainder keeps the dividend's
// sign (-7 % 3 = -1). Dividing by 0 leaves the target. INT_MIN / -1 gives INT_MAX and INT_MIN % -1
// gives 0 instead of overflowing. Example: 100000 x 100000 is past int32, so it clamps to 999999.
TEST(FlowOperandsTest, OperationsClampInsteadOfWrapping)
{
    const OPCASE cases[] = {
        {5, 9, 0, -999999, 999999, 9},
        {5, 9, 1, -999999, 999999, 14},
        {5, 9, 2, -999999, 999999, -4},
        {999999, INT_MAX, 1, -999999, 999999, 999999},
        {-999999, INT_MAX, 2, -999999, 999999, -999999},
        {100000, 100000, 3, -999999, 999999, 999999},
        {100000, -100000, 3, -999999, 999999, -999999},
        {-100000, -100000, 3, -999999, 999999, 999999},
        {65536, 65536, 3, -999999, 999999, 999999},  // wraps to 0 in 32 bits
        {65536, 65537, 3, -999999, 999999, 999999},
        {7, -3, 3, -999999, 999999, -21},
        {7, 2, 4, -999999, 999999, 3},
        {-7, 2, 4, -999999, 999999, -3},
        {7, 0, 4, -999999, 999999, 7},
        {-7, 3, 5, -999999, 999999, -1},
        {7, -3, 5, -999999, 999999, 1},
        {7, 0, 5, -999999, 999999, 7},
        {INT_MIN, -1, 4, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, -1, 5, INT_MIN, INT_MAX, 0},
        {150, 33, 6, -999999, 999999, 50},
        {5, 9, 7, -999999, 999999, 5},
        {5, 9, 0, 0, 7, 7},
        {5, -9, 0, 0, 7, 0},
        {5000000, 0, 9, -999999, 999999, 999999},  // an unknown operation still clamps
    };
    for (const OPCASE& c : cases) {
        std::int32_t t = c.nTarget;
        ApplyOperation(t, c.nOperand, c.nOperation, c.nMin, c.nMax);
        EXPECT_EQ(t, c.nExpected) << c.nTarget << " op " << c.nOperation << " " << c.nOperand;
    }
}

// A narrow target is worked out wide and clamped to the given range before it is stored. For
// example, 15 + 10 = 25 is clamped to 20, and 50 x -1 = -50 to 0.
TEST(FlowOperandsTest, NarrowOperationsClampInTheirRange)
{
    std::int8_t impact = 15;
    ApplyOperation(impact, 10, 1, -20, 20);
    EXPECT_EQ(impact, 20);
    std::int8_t id = 100;
    ApplyOperation(id, 200, 6, 0, 99);  // 200 % of 100 is 200, not a wrapped -56
    EXPECT_EQ(id, 99);
    std::int16_t brake = 150;
    ApplyOperation(brake, 1000, 3, 0, 200);
    EXPECT_EQ(brake, 200);
    std::int16_t icon = 50;
    ApplyOperation(icon, -1, 3, 0, 119);
    EXPECT_EQ(icon, 0);
}

// ClampValue returns the clamped value and also writes it back into its argument.
TEST(FlowOperandsTest, ClampValueLimitsBothSides)
{
    std::int32_t v = 1000;
    EXPECT_EQ(ClampValue(v, 0, 999), 999);
    v = -5;
    EXPECT_EQ(ClampValue(v, 0, 999), 0);
    EXPECT_EQ(v, 0);
}

// The generator's next result after seed s: state = s x 214013 + 2531011, (state >> 16) & 0x7FFF.
int NextRand(unsigned& state)
{
    // Unsigned arithmetic wraps modulo 2^32 as the generator does, so the test can predict each
    // draw after SRand with the same seed.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

// RandomBetween orders its bounds first and computes in 64 bits, so the pair 9, 3 draws 3 + r % 7.
// For INT_MIN, INT_MAX the span 2^32 does not overflow. Each case reseeds so the predicted
// sequence starts from the same state.
TEST(FlowOperandsTest, RandomBoundsInEitherOrderAndAnyWidth)
{
    struct RANDCASE {
        std::int32_t a;
        std::int32_t b;
    } cases[] = {{3, 9}, {9, 3}, {5, 5}, {-10, -20}, {4, 3}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-1, 0}};
    for (const RANDCASE& c : cases) {
        const unsigned kSeed = 1234;
        SRand(kSeed);
        unsigned state = kSeed;
        const std::int64_t lo = c.a < c.b ? c.a : c.b;
        const std::int64_t hi = c.a < c.b ? c.b : c.a;
        for (int n = 0; n < 20; ++n) {
            const std::int64_t expected = lo + NextRand(state) % (hi - lo + 1);
            EXPECT_EQ(RandomBetween(c.a, c.b), expected) << c.a << ".." << c.b;
        }
    }
}

TEST(FlowOperandsTest, RandomFromBoundsKeepsTheirOrder)
{
    struct RANDCASE {
        std::int32_t nMin;
        std::int32_t nMax;
    } cases[] = {{1, 5}, {5, 1}, {3, 3}, {-10, -20}, {0, -1}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MIN}, {-5, 4}};
    for (const RANDCASE& c : cases) {
        const unsigned kSeed = 99;
        SRand(kSeed);
        unsigned state = kSeed;
        // The span is worked out in 64 bits and may be 0 or negative. Bounds 5, 1 give -3, and r %
        // -3 lies in 0..2 because r is non-negative, so the draws fall in 5..7.
        const std::int64_t span = std::int64_t{c.nMax} - c.nMin + 1;
        for (int n = 0; n < 20; ++n) {
            // C's remainder takes the dividend's sign: a draw is never negative.
            const std::int64_t draw = NextRand(state);
            const std::int64_t offset = span == 0 ? 0 : draw % span;
            // nMin plus the offset can pass int32 for bounds such as INT_MAX, INT_MIN; the trip
            // through uint32 wraps it the same way the expected result does.
            const auto expected = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.nMin + offset));
            EXPECT_EQ(RandomFromBounds(c.nMin, c.nMax), expected) << c.nMin << ", " << c.nMax;
        }
    }
    // The reversed pair 5, 1 draws 5..7 and reaches each of them.
    SRand(7);
    bool seen[3] = {};
    for (int n = 0; n < 100; ++n) {
        const std::int32_t r = RandomFromBounds(5, 1);
        ASSERT_GE(r, 5);
        ASSERT_LE(r, 7);
        seen[r - 5] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Both sides are cut to the signed width of nBytes before comparing, and a width of 4 leaves
// 64-bit values uncut. That is why 65545 = 9 fails.
TEST(FlowOperandsTest, CompareAtWidthTakesBothSidesAsTheSignedWidthHoldsThem)
{
    struct WIDTHCASE {
        std::int64_t nLeft;
        std::int64_t nRight;
        int nOp;
        int nBytes;
        int nExpected;
    } cases[] = {
        {5, 200, 5, 1, 0},        // 200 as a byte is -56
        {5, 200, 5, 2, 1},        // but fits a short
        {5, 200, 5, 4, 1},        // and 32 bits
        {100, 65636, 0, 2, 1},    // 65636 as a short is 100
        {10, 40000, 5, 2, 0},     // 40000 as a short is -25536
        {-128, 128, 0, 1, 1},     // 128 as a byte is -128
        {-128, 3, 6, 1, 0},       // |-128| = 128 is not divisible by 3
        {6, 259, 6, 1, 1},        // 259 as a byte is 3
        {7, 256, 7, 1, 0},        // 256 as a byte is 0: never indivisible
        {65536 + 9, 9, 0, 4, 0},  // 32 bits are not cut
    };
    for (const WIDTHCASE& c : cases) {
        EXPECT_EQ(CompareAtWidth(c.nLeft, c.nRight, c.nOp, c.nBytes), c.nExpected)
            << c.nLeft << " op " << c.nOp << " " << c.nRight << " in " << c.nBytes << " bytes";
    }
}

}  // namespace
