/*
 * Tests for the 32-bit integer helpers. The Wrap functions must wrap modulo 2^32 as two's
 * complement does. TruncToInt must cut toward zero, and it must give INT32_MIN for a value outside
 * the int range, for an infinity and for NaN.
 */
#include "core/Int32Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

TEST(Int32MathTest, IntegerOperationsWrapAtThirtyTwoBits)
{
    struct Case {
        int got, want;
    };
    // Worked cases: 6 × (2^31 − 1) = 3 × 2^32 − 6, which wraps to −6. 32 − (−2^31) = 2^31 + 32
    // lands at INT32_MIN + 32. WrapToInt keeps the low 32 bits, so 0x1'0000'0005 becomes 5.
    const Case cases[] = {
        {WrapAdd(INT32_MAX, 1), INT32_MIN},
        {WrapAdd(-5, 3), -2},
        {WrapSub(INT32_MIN, 1), INT32_MAX},
        {WrapSub(32, INT32_MIN), INT32_MIN + 32},
        {WrapMul(1 << 30, 2), INT32_MIN},
        {WrapMul(INT32_MAX, 6), -6},
        {WrapMul(-7, 6), -42},
        {WrapNeg(INT32_MIN), INT32_MIN},
        {WrapNeg(5), -5},
        {WrapAbs(INT32_MIN), INT32_MIN},
        {WrapAbs(-7), 7},
        {WrapAbs(7), 7},
        {WrapToInt(0x1'0000'0005LL), 5},
        {WrapToInt(-1LL), -1},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        EXPECT_EQ(cases[i].got, cases[i].want) << "case " << i;
    }
}

TEST(Int32MathTest, TruncationGivesIntMinOutsideTheRange)
{
    struct Case {
        double value;
        int want;
    };
    // 2147483647.5 cuts to INT32_MAX and −2147483648.9 cuts to INT32_MIN, so both are in range.
    // 2147483648.0 is one past the range and gives INT32_MIN.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {2147483647.5, INT32_MAX},
        {-2147483648.9, INT32_MIN},
        {2147483648.0, INT32_MIN},
        {3.5e20, INT32_MIN},
        {-3.5e20, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MIN},
        {-std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::nan(""), INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToInt(c.value), c.want) << c.value;
    }
}

}  // namespace
