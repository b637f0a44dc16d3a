#pragma once

// 32-bit integer arithmetic with the results games were made against.
//
// Games were tuned on a program that computed in 32-bit two's complement and converted floating
// values with the x86 truncating conversion, which gives 0x80000000 (INT32_MIN) for NaN and for
// anything outside the int range. Game data may carry extreme values (a size of 2^31-1, a time of
// -2^31), so these helpers give those results with defined behaviour; for ordinary values they
// are the plain operators. Any thread.

#include <cstdint>

/// a + b wrapped to 32 bits.
constexpr int WrapAdd(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

/// a - b wrapped to 32 bits.
constexpr int WrapSub(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

/// a * b wrapped to 32 bits.
constexpr int WrapMul(int a, int b)
{
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

/// -a wrapped to 32 bits (INT32_MIN stays INT32_MIN).
constexpr int WrapNeg(int a)
{
    return static_cast<int>(0u - static_cast<std::uint32_t>(a));
}

/// |a| wrapped to 32 bits (INT32_MIN stays INT32_MIN).
constexpr int WrapAbs(int a)
{
    return a < 0 ? WrapNeg(a) : a;
}

/// A 64-bit value narrowed to its low 32 bits.
constexpr int WrapToInt(std::int64_t v)
{
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

/// A double truncated toward zero to int; NaN and values outside the int range give INT32_MIN.
constexpr int TruncToInt(double v)
{
    // The comparisons are false for NaN, which falls through to INT32_MIN.
    if (v > -2147483649.0 && v < 2147483648.0) {
        return static_cast<int>(v);
    }
    return INT32_MIN;
}
