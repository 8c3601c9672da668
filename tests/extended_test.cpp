// SoftExtended on crafted operands, against the bits the x87 gives for them.
// Every expectation is a literal, so that this holds on every platform;
// extended_hardware_test compares against the hardware on random operands.

#include "arithmetic/soft_extended.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

#include "arithmetic/extended.hpp"

namespace viewing {
namespace {

using Bits = SoftExtended::Bits;

// The x87's NaNs: the default one that invalid operations give, and a
// positive quiet one as an operand.
constexpr Bits kDefaultNaN = {0xFFFF, 0xC000000000000000};
constexpr Bits kNaN = {0x7FFF, 0xC000000000000000};

std::string Hex(Bits b) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "{0x%04X, 0x%016llX}", static_cast<unsigned>(b.sign_exponent),
                  static_cast<unsigned long long>(b.significand));
    return buffer;
}

std::string Hex(std::uint64_t bits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "0x%llX", static_cast<unsigned long long>(bits));
    return buffer;
}

#define EXPECT_SAME_EXTENDED(actual, expected)                        \
    do {                                                              \
        const Bits a_ = (actual);                                     \
        const Bits e_ = (expected);                                   \
        EXPECT_TRUE(a_ == e_) << Hex(a_) << ", expected " << Hex(e_); \
    } while (0)

struct BinaryCase {
    Bits a;
    char op;
    Bits b;
    Bits result;
};

SoftExtended Apply(SoftExtended a, char op, SoftExtended b) {
    switch (op) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        return a / b;
    }
}

// A quotient never lies exactly on a midpoint, so the division cases test
// the remainder that breaks a near tie instead.
TEST(SoftExtendedArithmetic, RoundsEachOperationOnceToNearestEven) {
    const BinaryCase cases[] = {
        // 1 + 2^-64: a tie, stays on the even 1.
        {{0x3FFF, 0x8000000000000000}, '+', {0x3FBF, 0x8000000000000000}, {0x3FFF, 0x8000000000000000}},
        // (1 + 2^-63) + 2^-64: a tie, up to the even 1 + 2^-62.
        {{0x3FFF, 0x8000000000000001}, '+', {0x3FBF, 0x8000000000000000}, {0x3FFF, 0x8000000000000002}},
        // 1 + (2^-64 + 2^-127): just above the tie.
        {{0x3FFF, 0x8000000000000000}, '+', {0x3FBF, 0x8000000000000001}, {0x3FFF, 0x8000000000000001}},
        // A tie whose rounding carries into the next binade.
        {{0x3FFF, 0xFFFFFFFFFFFFFFFF}, '+', {0x3FBF, 0x8000000000000000}, {0x4000, 0x8000000000000000}},
        // A sum that carries out exactly.
        {{0x3FFF, 0xFFFFFFFFFFFFFFFF}, '+', {0x3FC0, 0x8000000000000000}, {0x4000, 0x8000000000000000}},
        // Cancellation leaves one bit, exactly.
        {{0x3FFF, 0x8000000000000001}, '-', {0x3FFF, 0x8000000000000000}, {0x3FC0, 0x8000000000000000}},
        // Cancellation across a binade, exact.
        {{0x3FFF, 0x8000000000000003}, '-', {0x3FFE, 0xFFFFFFFFFFFFFFFF}, {0x3FC1, 0xE000000000000000}},
        // 1 - 2^-65: a tie in the binade below, to the even 1.
        {{0x3FFF, 0x8000000000000000}, '-', {0x3FBE, 0x8000000000000000}, {0x3FFF, 0x8000000000000000}},
        // 1 - (2^-65 + 2^-128): sixty-five places apart, the lost bit decides.
        {{0x3FFF, 0x8000000000000000}, '-', {0x3FBE, 0x8000000000000001}, {0x3FFE, 0xFFFFFFFFFFFFFFFF}},
        // 1 - just under 2^-65: rounds back to 1.
        {{0x3FFF, 0x8000000000000000}, '-', {0x3FBD, 0xFFFFFFFFFFFFFFFF}, {0x3FFF, 0x8000000000000000}},
        // Unrelated full significands.
        {{0x4005, 0xC90FDAA22168C235}, '+', {0xBFFF, 0xADF85458A2BB4A9B}, {0x4005, 0xC657F950BEDDD50B}},
        // x - x is +0.
        {{0x3FFF, 0xC000000000000000}, '-', {0x3FFF, 0xC000000000000000}, {0x0000, 0x0000000000000000}},
        // (-x) - (-x) is +0.
        {{0xBFFF, 0xC000000000000000}, '-', {0xBFFF, 0xC000000000000000}, {0x0000, 0x0000000000000000}},
        // -0 + -0 is -0.
        {{0x8000, 0x0000000000000000}, '+', {0x8000, 0x0000000000000000}, {0x8000, 0x0000000000000000}},
        // -0 - +0 is -0.
        {{0x8000, 0x0000000000000000}, '-', {0x0000, 0x0000000000000000}, {0x8000, 0x0000000000000000}},
        // +0 + -0 is +0.
        {{0x0000, 0x0000000000000000}, '+', {0x8000, 0x0000000000000000}, {0x0000, 0x0000000000000000}},
        // -0 + 1 is 1.
        {{0x8000, 0x0000000000000000}, '+', {0x3FFF, 0x8000000000000000}, {0x3FFF, 0x8000000000000000}},
        // The largest plus half its ulp: a tie that rounds up past the range.
        {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, '+', {0x7FBE, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}},
        // The largest plus just under half its ulp stays.
        {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, '+', {0x7FBD, 0xFFFFFFFFFFFFFFFF}, {0x7FFE, 0xFFFFFFFFFFFFFFFF}},
        // Subnormals add exactly into the smallest normal.
        {{0x0000, 0x0000000000000001}, '+', {0x0000, 0x7FFFFFFFFFFFFFFF}, {0x0001, 0x8000000000000000}},
        // The smallest normal less the smallest subnormal.
        {{0x0001, 0x8000000000000000}, '-', {0x0000, 0x0000000000000001}, {0x0000, 0x7FFFFFFFFFFFFFFF}},
        // Inf - inf is the default NaN.
        {{0x7FFF, 0x8000000000000000}, '-', {0x7FFF, 0x8000000000000000}, kDefaultNaN},
        // Inf + 1 is inf.
        {{0x7FFF, 0x8000000000000000}, '+', {0x3FFF, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}},
        // NaN + 1 is NaN.
        {{0x7FFF, 0xC000000000000000}, '+', {0x3FFF, 0x8000000000000000}, kNaN},
        // 1 - NaN is that NaN: a difference keeps its sign.
        {{0x3FFF, 0x8000000000000000}, '-', {0x7FFF, 0xC000000000000000}, kNaN},
        // Of two NaNs the one with the larger significand, whatever its sign.
        {{0x7FFF, 0xC000000000000001}, '+', {0xFFFF, 0xC000000000000002}, {0xFFFF, 0xC000000000000002}},
        {{0xFFFF, 0xC000000000000002}, '-', {0x7FFF, 0xC000000000000001}, {0xFFFF, 0xC000000000000002}},
        // Of two that differ only in sign, the positive one, either way round.
        {{0xFFFF, 0xC000000000000005}, '+', {0x7FFF, 0xC000000000000005}, {0x7FFF, 0xC000000000000005}},
        {{0x7FFF, 0xC000000000000005}, '-', {0xFFFF, 0xC000000000000005}, {0x7FFF, 0xC000000000000005}},
        // A signalling NaN is quieted; a quiet one has the larger significand.
        {{0xFFFF, 0x8000000000000003}, '+', {0x3FFF, 0x8000000000000000}, {0xFFFF, 0xC000000000000003}},
        {{0xFFFF, 0xBFFFFFFFFFFFFFFF}, '+', {0x7FFF, 0xC000000000000000}, kNaN},
        // An invalid operand gives the default NaN, even beside a NaN.
        {{0x3FFF, 0x4000000000000000}, '+', {0x7FFF, 0xFFFFFFFFFFFFFFFF}, kDefaultNaN},
        // (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64: a tie, to even.
        {{0x3FFF, 0x8000000080000000}, '*', {0x3FFF, 0x8000000080000000}, {0x3FFF, 0x8000000100000000}},
        // (1 + 2^-32)(1 + 3 2^-32): a tie, up to even.
        {{0x3FFF, 0x8000000080000000}, '*', {0x3FFF, 0x8000000180000000}, {0x3FFF, 0x8000000200000002}},
        // A product whose top bit is at 126.
        {{0x3FFF, 0xFFFFFFFFFFFFFFFF}, '*', {0x3FFF, 0xFFFFFFFFFFFFFFFF}, {0x4000, 0xFFFFFFFFFFFFFFFE}},
        // Overflow to inf.
        {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, '*', {0x4000, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}},
        // Overflow to -inf.
        {{0xFFFE, 0x8000000000000000}, '*', {0x4000, 0x8000000000000000}, {0xFFFF, 0x8000000000000000}},
        // Rounding carries past the largest.
        {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, '*', {0x3FFF, 0x8000000000000001}, {0x7FFF, 0x8000000000000000}},
        // Half the smallest normal: an exact subnormal.
        {{0x0001, 0x8000000000000000}, '*', {0x3FFE, 0x8000000000000000}, {0x0000, 0x4000000000000000}},
        // A subnormal product rounded once: rounding to 64 bits first would land on a tie.
        {{0x0001, 0x8000000080000001}, '*', {0x3FFE, 0x8000000080000001}, {0x0000, 0x4000000080000001}},
        // A subnormal tie, to even.
        {{0x0001, 0x8000000000000001}, '*', {0x3FFE, 0x8000000000000000}, {0x0000, 0x4000000000000000}},
        // Half the smallest subnormal: a tie, to +0.
        {{0x0000, 0x0000000000000001}, '*', {0x3FFE, 0x8000000000000000}, {0x0000, 0x0000000000000000}},
        // And -0 from below.
        {{0x8000, 0x0000000000000001}, '*', {0x3FFE, 0x8000000000000000}, {0x8000, 0x0000000000000000}},
        // Three quarters of the smallest subnormal rounds up to it.
        {{0x0000, 0x0000000000000001}, '*', {0x3FFE, 0xC000000000000000}, {0x0000, 0x0000000000000001}},
        // A subnormal product that rounds up to the smallest normal.
        {{0x0000, 0x7FFFFFFFFFFFFFFF}, '*', {0x3FFF, 0x8000000000000001}, {0x0001, 0x8000000000000000}},
        // -2 * +0 is -0.
        {{0xC000, 0x8000000000000000}, '*', {0x0000, 0x0000000000000000}, {0x8000, 0x0000000000000000}},
        // Inf * 0 is the default NaN.
        {{0x7FFF, 0x8000000000000000}, '*', {0x8000, 0x0000000000000000}, kDefaultNaN},
        // 1.5 * -inf is -inf.
        {{0x3FFF, 0xC000000000000000}, '*', {0xFFFF, 0x8000000000000000}, {0xFFFF, 0x8000000000000000}},
        // 1/3: the round bit is set and only the remainder breaks the tie.
        {{0x3FFF, 0x8000000000000000}, '/', {0x4000, 0xC000000000000000}, {0x3FFD, 0xAAAAAAAAAAAAAAAB}},
        // 2/3.
        {{0x4000, 0x8000000000000000}, '/', {0x4000, 0xC000000000000000}, {0x3FFE, 0xAAAAAAAAAAAAAAAB}},
        // Quotient just above 1.
        {{0x3FFF, 0xFFFFFFFFFFFFFFFF}, '/', {0x3FFF, 0xFFFFFFFFFFFFFFFE}, {0x3FFF, 0x8000000000000001}},
        // A quotient just below 1, in the binade below.
        {{0x3FFF, 0xFFFFFFFFFFFFFFFE}, '/', {0x3FFF, 0xFFFFFFFFFFFFFFFF}, {0x3FFE, 0xFFFFFFFFFFFFFFFF}},
        // An exact quotient.
        {{0x4002, 0xA000000000000000}, '/', {0x3FFF, 0xA000000000000000}, {0x4002, 0x8000000000000000}},
        // Overflow by division.
        {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, '/', {0x3FFE, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}},
        // A subnormal quotient rounded once.
        {{0x0001, 0x8000000000000000}, '/', {0x4000, 0xC000000000000000}, {0x0000, 0x2AAAAAAAAAAAAAAB}},
        // Half the smallest subnormal by division: to +0.
        {{0x0000, 0x0000000000000001}, '/', {0x4000, 0x8000000000000000}, {0x0000, 0x0000000000000000}},
        // Two thirds of it: up to the smallest.
        {{0x0000, 0x0000000000000001}, '/', {0x3FFF, 0xC000000000000000}, {0x0000, 0x0000000000000001}},
        // 1/+0 is +inf.
        {{0x3FFF, 0x8000000000000000}, '/', {0x0000, 0x0000000000000000}, {0x7FFF, 0x8000000000000000}},
        // 1/-0 is -inf.
        {{0x3FFF, 0x8000000000000000}, '/', {0x8000, 0x0000000000000000}, {0xFFFF, 0x8000000000000000}},
        // 0/0 is the default NaN.
        {{0x0000, 0x0000000000000000}, '/', {0x0000, 0x0000000000000000}, kDefaultNaN},
        // Inf/inf is the default NaN.
        {{0x7FFF, 0x8000000000000000}, '/', {0xFFFF, 0x8000000000000000}, kDefaultNaN},
        // 1/NaN is that NaN, quieted.
        {{0x3FFF, 0x8000000000000000}, '/', {0xFFFF, 0x8000000000000ABC}, {0xFFFF, 0xC000000000000ABC}},
        // -1/inf is -0.
        {{0xBFFF, 0x8000000000000000}, '/', {0x7FFF, 0x8000000000000000}, {0x8000, 0x0000000000000000}},
        // +0/-1 is -0.
        {{0x0000, 0x0000000000000000}, '/', {0xBFFF, 0x8000000000000000}, {0x8000, 0x0000000000000000}},
        // -inf/1 is -inf.
        {{0xFFFF, 0x8000000000000000}, '/', {0x3FFF, 0x8000000000000000}, {0xFFFF, 0x8000000000000000}},
        // The edges of the straight-line paths of + and *: 63 and 64 places
        // apart, 62 and 63 bits cancelled, a carry out of the rounding,
        // overflow, exact products, and zero, infinity and NaN, which those
        // paths turn away by their exponents alone.
        // 1 + 1.5 2^-63, 63 places apart: a tie, up to the even 1 + 2^-62.
        {{0x3FFF, 0x8000000000000000}, '+', {0x3FC0, 0xC000000000000000}, {0x3FFF, 0x8000000000000002}},
        // 1 - 1.5 2^-63, 63 places apart, lands in the binade below, exactly.
        {{0x3FFF, 0x8000000000000000}, '-', {0x3FC0, 0xC000000000000000}, {0x3FFE, 0xFFFFFFFFFFFFFFFD}},
        // (2 + 2^-62) - (2^-62 + 2^-125): just under 2, rounds up to it.
        {{0x4000, 0x8000000000000001}, '-', {0x3FC1, 0x8000000000000001}, {0x4000, 0x8000000000000000}},
        // Cancellation of 62 bits, the most the common path keeps.
        {{0x3FFF, 0x8000000000000002}, '-', {0x3FFF, 0x8000000000000000}, {0x3FC1, 0x8000000000000000}},
        // Cancellation of 62 bits, one place apart.
        {{0x3FFF, 0x8000000000000000}, '-', {0x3FFE, 0xFFFFFFFFFFFFFFFC}, {0x3FC1, 0x8000000000000000}},
        // Cancellation of 63 bits, one place apart.
        {{0x3FFF, 0x8000000000000000}, '-', {0x3FFE, 0xFFFFFFFFFFFFFFFE}, {0x3FC0, 0x8000000000000000}},
        // The largest twice: overflow without a rounding.
        {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, '+', {0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x7FFF, 0x8000000000000000}},
        // The largest and its ulp, 63 places apart: exactly 2^16384, overflow.
        {{0x7FFE, 0xFFFFFFFFFFFFFFFF}, '+', {0x7FBF, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}},
        // -(the largest) - 1.5 its ulp: a tie past the range, -inf.
        {{0xFFFE, 0xFFFFFFFFFFFFFFFF}, '-', {0x7FBF, 0xC000000000000000}, {0xFFFF, 0x8000000000000000}},
        // The smallest subnormal times the largest: a normal product.
        {{0x0000, 0x0000000000000001}, '*', {0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x3FC1, 0xFFFFFFFFFFFFFFFF}},
        // An exact product below the normal range.
        {{0x0001, 0xC000000000000000}, '*', {0x3FFD, 0xC000000000000000}, {0x0000, 0x4800000000000000}},
        // An exact 64-bit product below the normal range: a tie on the subnormal grid, to even.
        {{0x0001, 0xFFFFFFFF00000000}, '*', {0x3FFD, 0xFFFFFFFF00000000}, {0x0000, 0x7FFFFFFF00000000}},
        // An exact product past the range.
        {{0x7FFE, 0xC000000000000000}, '*', {0x4000, 0xC000000000000000}, {0x7FFF, 0x8000000000000000}},
        // -0 * -0 is +0.
        {{0x8000, 0x0000000000000000}, '*', {0x8000, 0x0000000000000000}, {0x0000, 0x0000000000000000}},
        // Inf * -inf is -inf.
        {{0x7FFF, 0x8000000000000000}, '*', {0xFFFF, 0x8000000000000000}, {0xFFFF, 0x8000000000000000}},
        // NaN * 0 is NaN.
        {{0x7FFF, 0xC000000000000000}, '*', {0x0000, 0x0000000000000000}, kNaN},
        // 0 * the largest is 0.
        {{0x0000, 0x0000000000000000}, '*', {0x7FFE, 0xFFFFFFFFFFFFFFFF}, {0x0000, 0x0000000000000000}},
        // Two smallest subnormals, exactly.
        {{0x0000, 0x0000000000000001}, '+', {0x0000, 0x0000000000000001}, {0x0000, 0x0000000000000002}},
        // Subnormals cancelling to the smallest.
        {{0x8000, 0x4000000000000000}, '+', {0x0000, 0x4000000000000001}, {0x0000, 0x0000000000000001}},
        // 1 + inf is inf.
        {{0x3FFF, 0x8000000000000000}, '+', {0x7FFF, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}},
        // 0 + NaN is NaN.
        {{0x0000, 0x0000000000000000}, '+', {0x7FFF, 0xC000000000000000}, kNaN},
        // Inf + inf is inf.
        {{0x7FFF, 0x8000000000000000}, '+', {0x7FFF, 0x8000000000000000}, {0x7FFF, 0x8000000000000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.a) + " " + c.op + " " + Hex(c.b));
        EXPECT_SAME_EXTENDED(Apply(SoftExtended::FromBits(c.a), c.op, SoftExtended::FromBits(c.b)).ToBits(), c.result);
    }
}

TEST(SoftExtendedArithmetic, NegationFlipsOnlyTheSign) {
    EXPECT_SAME_EXTENDED((-SoftExtended()).ToBits(), (Bits{0x8000, 0}));
    EXPECT_SAME_EXTENDED((-SoftExtended::FromBits({0x8000, 1})).ToBits(), (Bits{0x0000, 1}));
    EXPECT_SAME_EXTENDED((-SoftExtended(-1.5f)).ToBits(), (Bits{0x3FFF, 0xC000000000000000}));
    EXPECT_SAME_EXTENDED((-SoftExtended::FromBits(kNaN)).ToBits(), kDefaultNaN);
}

struct NarrowCase {
    Bits x;
    std::uint32_t to_float;
    std::uint64_t to_double;
};

TEST(SoftExtendedConversion, ToFloatAndToDoubleRoundOnce) {
    const NarrowCase cases[] = {
        // 1 + 2^-24: a float tie, to even; exact in double.
        {{0x3FFF, 0x8000008000000000}, 0x3F800000, 0x3FF0000010000000},
        // 1 + 3 2^-24: a float tie, up to even.
        {{0x3FFF, 0x8000018000000000}, 0x3F800002, 0x3FF0000030000000},
        // 1 + 2^-24 + 2^-60: just above a float midpoint, the double is the midpoint itself.
        {{0x3FFF, 0x8000008000000008}, 0x3F800001, 0x3FF0000010000000},
        // 1 + 2^-53: a double tie, to even.
        {{0x3FFF, 0x8000000000000400}, 0x3F800000, 0x3FF0000000000000},
        // 1 + 3 2^-53: a double tie, up to even.
        {{0x3FFF, 0x8000000000000C00}, 0x3F800000, 0x3FF0000000000002},
        // Just under 1.5 2^-149: one rounding gives the smallest float subnormal, two would give 2^-148.
        {{0x3F6A, 0xBFFFFFFFFFFFFFF8}, 0x00000001, 0x36A8000000000000},
        // 2^-150: a float tie, to +0.
        {{0x3F69, 0x8000000000000000}, 0x00000000, 0x3690000000000000},
        // Just above -2^-150: to the smallest negative subnormal.
        {{0xBF69, 0x8000000000000001}, 0x80000001, 0xB690000000000000},
        // Just under 2^-150: to +0.
        {{0x3F68, 0xFFFFFFFFFFFFFFFF}, 0x00000000, 0x3690000000000000},
        // Just under the smallest float normal: rounds up into it.
        {{0x3F80, 0xFFFFFF8000000000}, 0x00800000, 0x380FFFFFF0000000},
        // The largest float and half an ulp: a tie, to inf.
        {{0x407E, 0xFFFFFF8000000000}, 0x7F800000, 0x47EFFFFFF0000000},
        // Just under: the largest float.
        {{0x407E, 0xFFFFFF7FFFFFFFFF}, 0x7F7FFFFF, 0x47EFFFFFF0000000},
        // The largest double and half an ulp: a tie, to inf.
        {{0x43FE, 0xFFFFFFFFFFFFFC00}, 0x7F800000, 0x7FF0000000000000},
        // 2^-1075: a double tie, to +0.
        {{0x3BCC, 0x8000000000000000}, 0x00000000, 0x0000000000000000},
        // 1.5 2^-1074: a double subnormal tie, up to even.
        {{0x3BCD, 0xC000000000000000}, 0x00000000, 0x0000000000000002},
        // Far beyond both: inf.
        {{0x7000, 0x8000000000000000}, 0x7F800000, 0x7FF0000000000000},
        // Far below both: -0.
        {{0x8010, 0x8000000000000000}, 0x80000000, 0x8000000000000000},
        // The smallest extended subnormal.
        {{0x0000, 0x0000000000000001}, 0x00000000, 0x0000000000000000},
        // -0.
        {{0x8000, 0x0000000000000000}, 0x80000000, 0x8000000000000000},
        // -inf.
        {{0xFFFF, 0x8000000000000000}, 0xFF800000, 0xFFF0000000000000},
        // NaNs keep their sign and the leading bits of their payload, quieted.
        {{0x7FFF, 0xC000000000000000}, 0x7FC00000, 0x7FF8000000000000},
        {{0xFFFF, 0xC001230000000ABC}, 0xFFC00123, 0xFFF8002460000001},
        {{0x7FFF, 0x8000000000000001}, 0x7FC00000, 0x7FF8000000000000},
        // An invalid operand gives the default NaN.
        {{0x3FFF, 0x4000000000000000}, 0xFFC00000, 0xFFF8000000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.x));
        const SoftExtended x = SoftExtended::FromBits(c.x);
        const std::uint32_t f = std::bit_cast<std::uint32_t>(static_cast<float>(x));
        const std::uint64_t d = std::bit_cast<std::uint64_t>(static_cast<double>(x));
        EXPECT_EQ(f, c.to_float) << Hex(f) << ", expected " << Hex(c.to_float);
        EXPECT_EQ(d, c.to_double) << Hex(d) << ", expected " << Hex(c.to_double);
    }
}

TEST(SoftExtendedConversion, FromFloatDoubleAndInt32AreExact) {
    const struct {
        std::uint32_t bits;
        Bits x;
    } floats[] = {
        {0x3F800000, {0x3FFF, 0x8000000000000000}},  // 1
        {0xBFC00000, {0xBFFF, 0xC000000000000000}},  // -1.5
        {0x7F7FFFFF, {0x407E, 0xFFFFFF0000000000}},  // the largest float
        {0x00800000, {0x3F81, 0x8000000000000000}},  // the smallest normal
        {0x00000001, {0x3F6A, 0x8000000000000000}},  // the smallest subnormal, normalised
        {0x80400001, {0xBF80, 0x8000020000000000}},  // a negative subnormal
        {0x80000000, {0x8000, 0x0000000000000000}},  // -0
        {0xFF800000, {0xFFFF, 0x8000000000000000}},  // -inf
        {0x7F800001, {0x7FFF, 0xC000010000000000}},  // a signalling NaN, quieted
        {0xFFC00123, {0xFFFF, 0xC001230000000000}},  // a quiet one, sign and payload kept
    };
    for (const auto& c : floats) {
        SCOPED_TRACE(Hex(c.bits));
        EXPECT_SAME_EXTENDED(SoftExtended(std::bit_cast<float>(c.bits)).ToBits(), c.x);
    }
    const struct {
        std::uint64_t bits;
        Bits x;
    } doubles[] = {
        {0x3FF0000000000001, {0x3FFF, 0x8000000000000800}},  // 1 + 2^-52
        {0x7FEFFFFFFFFFFFFF, {0x43FE, 0xFFFFFFFFFFFFF800}},  // the largest double
        {0x0000000000000001, {0x3BCD, 0x8000000000000000}},  // the smallest subnormal
        {0x800FFFFFFFFFFFFF, {0xBC00, 0xFFFFFFFFFFFFF000}},  // the largest negative subnormal
        {0x0000000000000000, {0x0000, 0x0000000000000000}},  // +0
        {0x7FF0000000000000, {0x7FFF, 0x8000000000000000}},  // inf
        {0xFFF8000000000000, kDefaultNaN},                   // the default NaN
        {0x7FF0000000000123, {0x7FFF, 0xC000000000091800}},  // a signalling NaN, quieted
    };
    for (const auto& c : doubles) {
        SCOPED_TRACE(Hex(c.bits));
        EXPECT_SAME_EXTENDED(SoftExtended(std::bit_cast<double>(c.bits)).ToBits(), c.x);
    }
    const struct {
        std::int32_t i;
        Bits x;
    } ints[] = {
        {0, {0x0000, 0x0000000000000000}},
        {1, {0x3FFF, 0x8000000000000000}},
        {-1, {0xBFFF, 0x8000000000000000}},
        {std::numeric_limits<std::int32_t>::max(), {0x401D, 0xFFFFFFFE00000000}},
        {std::numeric_limits<std::int32_t>::min(), {0xC01E, 0x8000000000000000}},
        {-320, {0xC007, 0xA000000000000000}},
    };
    for (const auto& c : ints) {
        SCOPED_TRACE(c.i);
        EXPECT_SAME_EXTENDED(SoftExtended(c.i).ToBits(), c.x);
    }
}

TEST(SoftExtendedConversion, ReadsEightyBitPatternsAsTheX87Does) {
    const struct {
        Bits in;
        Bits out;
    } cases[] = {
        {{0x0000, 0x0000000000000001}, {0x0000, 0x0000000000000001}},  // a subnormal, kept
        {{0x8000, 0x4000000000000000}, {0x8000, 0x4000000000000000}},
        // A pseudo-denormal is the smallest normal it spells.
        {{0x0000, 0x8000000000000001}, {0x0001, 0x8000000000000001}},
        // Unnormals, pseudo-infinity and pseudo-NaN are invalid operands.
        {{0x3FFF, 0x4000000000000000}, kDefaultNaN},
        {{0x7FFF, 0x0000000000000000}, kDefaultNaN},
        {{0x7FFF, 0x4000000000000000}, kDefaultNaN},
        // A signalling NaN stays signalling until an operation.
        {{0xFFFF, 0x8000000000000001}, {0xFFFF, 0x8000000000000001}},
        {{0xFFFF, 0x8000000000000000}, {0xFFFF, 0x8000000000000000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.in));
        EXPECT_SAME_EXTENDED(SoftExtended::FromBits(c.in).ToBits(), c.out);
    }
}

TEST(SoftExtendedSqrt, CorrectlyRoundedRootOfADouble) {
    const struct {
        std::uint64_t d;
        Bits root;
    } cases[] = {
        // 2.
        {0x4000000000000000, {0x3FFF, 0xB504F333F9DE6484}},
        // 4: exact.
        {0x4010000000000000, {0x4000, 0x8000000000000000}},
        // The smallest double subnormal: 2^-537.
        {0x0000000000000001, {0x3DE6, 0x8000000000000000}},
        // The largest double subnormal.
        {0x000FFFFFFFFFFFFF, {0x3DFF, 0xFFFFFFFFFFFFF800}},
        // The largest double.
        {0x7FEFFFFFFFFFFFFF, {0x41FE, 0xFFFFFFFFFFFFFC00}},
        // 1 + 2^-52.
        {0x3FF0000000000001, {0x3FFF, 0x8000000000000400}},
        // 1 - 2^-53.
        {0x3FEFFFFFFFFFFFFF, {0x3FFE, 0xFFFFFFFFFFFFFC00}},
        // -0 is -0.
        {0x8000000000000000, {0x8000, 0x0000000000000000}},
        // -1 is the default NaN.
        {0xBFF0000000000000, kDefaultNaN},
        // Inf.
        {0x7FF0000000000000, {0x7FFF, 0x8000000000000000}},
        // -inf is the default NaN.
        {0xFFF0000000000000, kDefaultNaN},
        // A NaN is itself, quieted.
        {0x7FF8000000000000, kNaN},
        {0xFFF0000000000123, {0xFFFF, 0xC000000000091800}},
        // A root just above a 64-bit midpoint.
        {0x400CBE8267317D0A, {0x3FFF, 0xF2A09FF82B3B45A0}},
        // A root just below one.
        {0x3FFB41E856936B08, {0x3FFF, 0xA71157837F74EDD4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Hex(c.d));
        EXPECT_SAME_EXTENDED(SoftExtended::SqrtOfDouble(std::bit_cast<double>(c.d)).ToBits(), c.root);
    }
}

// The length of (16777216, 5792.61865234375, 1.4869496822357178): the double
// root of the sum is the float midpoint 16777217, which would round to even;
// the extended root lies just above it.
template <typename E>
float LengthOfMidpointVector(E (*sqrt_of_double)(double)) {
    const E x = E(16777216.0f), y = E(5792.61865234375f), z = E(1.4869496822357178f);
    const E s = (x * x + y * y) + z * z;
    return static_cast<float>(sqrt_of_double(static_cast<double>(s)));
}

TEST(SoftExtendedSqrt, LengthAboveAFloatMidpointRoundsUp) {
    EXPECT_EQ(LengthOfMidpointVector<SoftExtended>(SoftExtended::SqrtOfDouble), 16777218.0f);
    // And in whichever form the library was built with.
    EXPECT_EQ(LengthOfMidpointVector<Extended>(SqrtOfDouble), 16777218.0f);
}

#if defined(VIEWING_SOFT_EXTENDED) && VIEWING_SOFT_EXTENDED
static_assert(std::is_same_v<Extended, SoftExtended>, "VIEWING_SOFT_EXTENDED asks for the software form");
#endif

}  // namespace
}  // namespace viewing
