/*
 * Implements the flow arithmetic. Each operand is first saturated to the int32 range and then
 * combined in 64 bits, so sums and products cannot wrap. ApplyOperationWide returns the wide
 * result for ApplyOperation to clamp. The random operands take one Rand() draw each.
 */
#include "objects/flow/FlowOperands.h"

#include <limits>

#include "platform/win/Random.h"

namespace {

std::int64_t Abs64(std::int64_t n)
{
    // Inputs already saturated to int32 cannot overflow here.
    return n < 0 ? -n : n;
}

std::int32_t SaturateToInt32(std::int64_t n)
{
    if (n < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    if (n > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(n);
}

// Values reach here from int32 storage and constants, so sums and products of two of them fit
// in 64 bits; operands are limited to that width first all the same.
std::int64_t ToOperand(std::int64_t n)
{
    // A value of 5000000000 becomes 2147483647.
    return SaturateToInt32(n);
}

}  // namespace

int CompareByOp(std::int64_t nLeft, std::int64_t nRight, int nOp)
{
    switch (nOp) {
    case 0: return nLeft == nRight ? 1 : 0;
    case 1: return nLeft != nRight ? 1 : 0;
    case 2: return nLeft >= nRight ? 1 : 0;
    case 3: return nLeft <= nRight ? 1 : 0;
    case 4: return nLeft > nRight ? 1 : 0;
    case 5: return nLeft < nRight ? 1 : 0;
    // A zero right side holds here without dividing. A negative right side only changes the
    // remainder's sign, which the zero test ignores: -9 against 3 holds.
    case 6: return (nRight == 0 || Abs64(ToOperand(nLeft)) % ToOperand(nRight) == 0) ? 1 : 0;
    case 7: return (nRight != 0 && Abs64(ToOperand(nLeft)) % ToOperand(nRight) != 0) ? 1 : 0;
    default: return 0;
    }
}

int CompareAtWidth(std::int64_t nLeft, std::int64_t nRight, int nOp, int nBytes)
{
    switch (nBytes) {
    // A right side of 300 against a byte compares as 44 (its low 8 bits).
    case 1: return CompareByOp(static_cast<std::int8_t>(nLeft), static_cast<std::int8_t>(nRight), nOp);
    case 2: return CompareByOp(static_cast<std::int16_t>(nLeft), static_cast<std::int16_t>(nRight), nOp);
    default: return CompareByOp(nLeft, nRight, nOp);
    }
}

std::int32_t PercentOf(std::int64_t nValue, std::int64_t nPercent)
{
    // Rounding adds or subtracts one half before truncation: (5, 50) gives 2.5, then 3; (-5, 50)
    // gives -3.
    double x = static_cast<double>(ToOperand(nValue) * ToOperand(nPercent)) * 0.01;
    x = x >= 0.0 ? x + 0.5 : x - 0.5;
    // The limits are tested before the cast, since converting an out-of-range double to int32 is
    // undefined.
    if (x <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (x >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(x);
}

std::int32_t ClampValue(std::int32_t& nValue, std::int32_t nMin, std::int32_t nMax)
{
    if (nValue < nMin) nValue = nMin;
    if (nValue > nMax) nValue = nMax;
    return nValue;
}

std::int64_t ApplyOperationWide(std::int64_t nTarget, std::int64_t nOperand, int nOperation)
{
    const std::int64_t t = ToOperand(nTarget);
    const std::int64_t v = ToOperand(nOperand);
    switch (nOperation) {
    case 0: return v;
    case 1: return t + v;
    case 2: return t - v;
    case 3: return t * v;
    // A zero divisor leaves t unchanged. INT32_MIN / -1 gives 2147483648 in 64 bits, which the
    // caller clamps.
    case 4: return v == 0 ? t : t / v;
    case 5: return v == 0 ? t : t % v;
    case 6: return PercentOf(t, v);
    default: return t;
    }
}

std::int32_t RandomFromBounds(std::int32_t nMin, std::int32_t nMax)
{
    // Bounds 1 and 6 give a span of 6 and results 1..6; the full int32 range gives a span of 2^32.
    const std::int64_t nSpan = std::int64_t{nMax} - nMin + 1;
    const std::int64_t nDraw = Rand();
    const std::int64_t nOffset = nSpan != 0 ? nDraw % nSpan : 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(nMin + nOffset)));
}

std::int32_t RandomBetween(std::int32_t nBound1, std::int32_t nBound2)
{
    // Equal bounds give a span of 1 and return that bound.
    return nBound1 < nBound2 ? RandomFromBounds(nBound1, nBound2) : RandomFromBounds(nBound2, nBound1);
}
