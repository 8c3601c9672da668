// SoftExtended against the hardware, where long double is the x87 format:
// every operation on many millions of operands must give the same bits.
// Elsewhere the test skips; extended_test holds the crafted cases that run
// on every platform.

#include "arithmetic/soft_extended.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace viewing {
namespace {

constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64 &&
                                  std::numeric_limits<long double>::max_exponent == 16384 &&
                                  std::numeric_limits<long double>::min_exponent == -16381;

constexpr int kOperationsPerKind = 10'000'000;

using Bits = SoftExtended::Bits;

// splitmix64: fast, and a fixed seed makes every run check the same operands.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>((Next() >> 32) * n >> 32); }
    std::int32_t Between(std::int32_t lo, std::int32_t hi) {
        return lo + static_cast<std::int32_t>(Below(static_cast<std::uint32_t>(hi - lo + 1)));
    }

private:
    std::uint64_t state_;
};

constexpr std::int32_t kBias = 16383;

// NaNs too: their signs and payloads are part of the bits.
bool Same(Bits a, Bits b) { return a == b; }
bool Same(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }
bool Same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

std::string Hex(Bits b) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04X:%016llX", static_cast<unsigned>(b.sign_exponent),
                  static_cast<unsigned long long>(b.significand));
    return buffer;
}
std::string Hex(float f) { return Hex(SoftExtended(f).ToBits()) + " (float)"; }
std::string Hex(double d) { return Hex(SoftExtended(d).ToBits()) + " (double)"; }

// The value with biased exponent e (0 for the subnormals) and significand s,
// the integer bit set to match, so that the pattern is one the x87 accepts.
Bits Make(bool negative, std::int32_t biased, std::uint64_t s) {
    if (biased <= 0) {
        biased = 0;
        s &= ~(std::uint64_t{1} << 63);
    } else if (biased >= 0x7FFF) {
        biased = 0x7FFE;
        s |= std::uint64_t{1} << 63;
    } else {
        s |= std::uint64_t{1} << 63;
    }
    return {static_cast<std::uint16_t>((negative ? 0x8000 : 0) | biased), s};
}

// A significand whose low bits are zero, so that sums, products and
// quotients of such values often fall exactly on a rounding midpoint.
std::uint64_t ShortSignificand(Rng& rng) {
    const int kept = 1 + static_cast<int>(rng.Below(40));
    return (rng.Next() | (std::uint64_t{1} << 63)) & ~((std::uint64_t{1} << (64 - kept)) - 1);
}

std::uint64_t Significand(Rng& rng) {
    switch (rng.Below(4)) {
    case 0:
        return ShortSignificand(rng);
    case 1:
        return ~std::uint64_t{0} << rng.Below(8);  // near the binade's top
    case 2:
        return (std::uint64_t{1} << 63) | (rng.Next() & 0xFFu);  // near its bottom
    default:
        return rng.Next();
    }
}

Bits Special(Rng& rng) {
    const bool negative = (rng.Next() & 1) != 0;
    const std::uint16_t sign = negative ? 0x8000 : 0;
    switch (rng.Below(8)) {
    case 0:
        return {sign, 0};  // zero
    case 1:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), std::uint64_t{1} << 63};  // infinity
    case 2:
        return {static_cast<std::uint16_t>(sign | 0x7FFF), rng.Next() | (std::uint64_t{3} << 62)};  // quiet NaN
    case 3:
        return {sign, 1};  // smallest subnormal
    case 4:
        return {static_cast<std::uint16_t>(sign | 0x7FFE), ~std::uint64_t{0}};  // largest
    case 5:
        return {static_cast<std::uint16_t>(sign | 1), std::uint64_t{1} << 63};  // smallest normal
    case 6:
        return {sign, rng.Next() >> 1};  // any subnormal
    default:
        return {static_cast<std::uint16_t>(sign | 0x3FFF), std::uint64_t{1} << 63};  // one
    }
}

// A NaN payload: a random one, or a few bits only, so that two of them are
// often equal or differ in one place.
std::uint64_t Payload(Rng& rng) { return rng.Below(2) == 0 ? rng.Next() : (rng.Next() & 0x7u) << (rng.Below(4) * 20); }

// One operand with its hardware twin.
template <typename L>
struct Operand {
    SoftExtended soft;
    L hard;
};

template <typename L>
L ToHardware(Bits b) {
    static_assert(sizeof(L) >= 10);
    unsigned char bytes[sizeof(L)] = {};
    std::memcpy(bytes, &b.significand, 8);
    std::memcpy(bytes + 8, &b.sign_exponent, 2);
    L x;
    std::memcpy(&x, bytes, sizeof(L));
    return x;
}

template <typename L>
Bits FromHardware(L x) {
    unsigned char bytes[sizeof(L)];
    std::memcpy(bytes, &x, sizeof(L));
    Bits b;
    std::memcpy(&b.significand, bytes, 8);
    std::memcpy(&b.sign_exponent, bytes + 8, 2);
    return b;
}

template <typename L>
Operand<L> FromPattern(Bits b) {
    return {SoftExtended::FromBits(b), ToHardware<L>(b)};
}
template <typename L, typename T>
Operand<L> FromValue(T v) {
    return {SoftExtended(v), static_cast<L>(v)};
}

template <typename L>
class Source {
public:
    explicit Source(std::uint64_t seed) : rng_(seed) {
        for (auto& p : pool_) p = FromPattern<L>(Make(false, kBias, rng_.Next()));
    }

    Rng& rng() { return rng_; }

    // Keeps a result, so that later operands carry full 64-bit significands
    // that only the operations themselves produce.
    void Keep(L result) {
        const Bits b = FromHardware(result);
        const std::int32_t biased = b.sign_exponent & 0x7FFF;
        // Only moderate values stay: the others would soon fill the pool
        // with infinities and zeros.
        if (biased > kBias - 200 && biased < kBias + 200) pool_[next_++ % kPool] = FromPattern<L>(b);
    }

    Operand<L> Pooled() { return pool_[rng_.Below(kPool)]; }

    Operand<L> RandomFloat() { return FromValue<L>(std::bit_cast<float>(static_cast<std::uint32_t>(rng_.Next()))); }
    Operand<L> RandomDouble() { return FromValue<L>(std::bit_cast<double>(rng_.Next())); }
    Operand<L> ModerateFloat() {
        const std::uint32_t bits = static_cast<std::uint32_t>(rng_.Next() & 0x807FFFFFu) |
                                   (static_cast<std::uint32_t>(rng_.Between(100, 154)) << 23);
        return FromValue<L>(std::bit_cast<float>(bits));
    }
    Operand<L> Pattern() { return FromPattern<L>({static_cast<std::uint16_t>(rng_.Next()), rng_.Next()}); }
    Operand<L> Near(std::int32_t biased, std::int32_t spread) {
        return FromPattern<L>(Make((rng_.Next() & 1) != 0, biased + rng_.Between(-spread, spread), Significand(rng_)));
    }
    Operand<L> Moderate() { return Near(kBias, 64); }
    Operand<L> AnyExponent() { return Near(0x3FFF, 0x3FFF); }
    Operand<L> SpecialValue() { return FromPattern<L>(Special(rng_)); }
    // A NaN of either sign, quiet or signalling, with a payload, from a
    // float, a double or an 80-bit pattern.
    Operand<L> NaNValue() { return NaNFrom(rng_.Below(3), Payload(rng_), (rng_.Next() & 1) != 0); }
    Operand<L> NaNFrom(std::uint32_t origin, std::uint64_t payload, bool negative) {
        const bool quiet = (rng_.Next() & 1) != 0;
        switch (origin) {
        case 0: {
            // Signalling with a zero fraction would be infinity.
            std::uint32_t bits = static_cast<std::uint32_t>(payload) & 0x3FFFFFu;
            bits |= quiet || bits == 0 ? 0x400000u : 0u;
            return FromValue<L>(std::bit_cast<float>(bits | 0x7F800000u | (negative ? 0x80000000u : 0u)));
        }
        case 1: {
            std::uint64_t bits = payload & 0x7FFFFFFFFFFFFu;
            bits |= quiet || bits == 0 ? std::uint64_t{1} << 51 : 0u;
            bits |= (std::uint64_t{0x7FF} << 52) | (negative ? std::uint64_t{1} << 63 : 0u);
            return FromValue<L>(std::bit_cast<double>(bits));
        }
        default: {
            std::uint64_t s = payload & 0x3FFFFFFFFFFFFFFFu;
            s |= quiet || s == 0 ? std::uint64_t{1} << 62 : 0u;
            return FromPattern<L>(
                {static_cast<std::uint16_t>(negative ? 0xFFFF : 0x7FFF), s | (std::uint64_t{1} << 63)});
        }
        }
    }

private:
    static constexpr unsigned kPool = 64;
    Rng rng_;
    Operand<L> pool_[kPool];
    unsigned next_ = 0;
};

enum class Op { kAdd, kSub, kMul, kDiv };

template <typename L>
struct Pair {
    Operand<L> a, b;
};

// Two NaNs: any two, or two of the same origin and payload, which differ at
// most in sign and in whether they are quiet.
template <typename L>
Pair<L> NaNPair(Source<L>& src) {
    Rng& rng = src.rng();
    if (rng.Below(2) == 0) return {src.NaNValue(), src.NaNValue()};
    const std::uint32_t origin = rng.Below(3);
    const std::uint64_t payload = Payload(rng);
    return {src.NaNFrom(origin, payload, (rng.Next() & 1) != 0), src.NaNFrom(origin, payload, (rng.Next() & 1) != 0)};
}

// Operand pairs of many shapes, in turn.
template <typename L>
Pair<L> MakePair(Source<L>& src, Op op, int i) {
    Rng& rng = src.rng();
    const auto biased = [](const Operand<L>& x) {
        return static_cast<std::int32_t>(x.soft.ToBits().sign_exponent & 0x7FFF);
    };
    switch (i % 12) {
    case 0:
        return {src.RandomFloat(), src.RandomFloat()};
    case 1:
        return {src.ModerateFloat(), src.ModerateFloat()};
    case 2:
        return {src.RandomDouble(), src.Moderate()};
    case 3:
        return {src.Pooled(), src.Pooled()};
    case 4: {
        // b a few places to 70 below a: cancellation, the sticky bits
        // and the ties of an addition.
        const Operand<L> a = src.Moderate();
        const std::int32_t e = biased(a) - rng.Between(0, 70);
        Bits b = Make((rng.Next() & 1) != 0, e, Significand(rng));
        if (rng.Below(4) == 0) b.significand = std::uint64_t{1} << 63;  // half an ulp of a at 64
        return {a, FromPattern<L>(b)};
    }
    case 5: {
        // Results at the edges of the exponent range: overflow, and the
        // subnormals with their single rounding.
        const bool high = (rng.Next() & 1) != 0;
        if (op == Op::kAdd || op == Op::kSub) {
            const std::int32_t e = high ? 0x7FFD : 1;
            return {src.Near(e, 1), src.Near(e, 1)};
        }
        const Operand<L> a = src.AnyExponent();
        const std::int32_t target = high ? rng.Between(0x7FFC, 0x8000) : rng.Between(-70, 2);
        std::int32_t e = op == Op::kMul ? target - biased(a) + kBias : biased(a) - target + kBias;
        if (e < 1 || e > 0x7FFE) e = rng.Between(1, 0x7FFE);
        return {a, FromPattern<L>(Make((rng.Next() & 1) != 0, e, Significand(rng)))};
    }
    case 6:
        return {src.Pattern(), src.Pattern()};
    case 7:
        return {src.AnyExponent(), src.AnyExponent()};
    case 8:
        return {src.SpecialValue(), rng.Next() & 1 ? src.SpecialValue() : src.Moderate()};
    case 9:
        return {src.Moderate(), src.SpecialValue()};
    case 10:
        return NaNPair(src);
    default: {
        // A NaN with a number, an infinity, a zero or an invalid pattern, either way round.
        const Operand<L> other = rng.Next() & 1   ? src.SpecialValue()
                                 : rng.Next() & 1 ? src.Pattern()
                                                  : src.RandomFloat();
        const Operand<L> nan = src.NaNValue();
        return rng.Next() & 1 ? Pair<L>{nan, other} : Pair<L>{other, nan};
    }
    }
}

struct Mismatches {
    const char* what;
    long count = 0;
    void Report(const std::string& detail) {
        if (++count <= 5) ADD_FAILURE() << what << ": " << detail;
    }
};

template <typename T>
T Apply(Op op, T a, T b) {
    switch (op) {
    case Op::kAdd:
        return a + b;
    case Op::kSub:
        return a - b;
    case Op::kMul:
        return a * b;
    default:
        return a / b;
    }
}

// One operation in both forms; a difference is reported. Gives the
// hardware's result.
template <typename L>
L CheckOperation(Op op, const char* name, const Pair<L>& p, Mismatches& bad) {
    const SoftExtended soft = Apply(op, p.a.soft, p.b.soft);
    const L hard = Apply(op, p.a.hard, p.b.hard);
    const Bits expected = FromHardware(hard);
    if (!Same(soft.ToBits(), expected)) {
        bad.Report(Hex(FromHardware(p.a.hard)) + " " + name + " " + Hex(FromHardware(p.b.hard)) + " gave " +
                   Hex(soft.ToBits()) + ", hardware " + Hex(expected));
    }
    return hard;
}

template <typename L>
void CompareBinary(Op op, const char* name, std::uint64_t seed) {
    Source<L> src(seed);
    Mismatches bad{name};
    for (int i = 0; i < kOperationsPerKind; ++i) src.Keep(CheckOperation(op, name, MakePair(src, op, i), bad));
    EXPECT_EQ(bad.count, 0) << name;
}

// Values around the narrowing boundaries of float and double: the largest
// finite, the subnormals, the midpoints between them.
template <typename L>
Operand<L> NarrowingOperand(Source<L>& src, int i) {
    Rng& rng = src.rng();
    switch (i % 9) {
    case 0:
        return src.Near(kBias - 126, 28);
    case 1:
        return src.Near(kBias + 127, 2);
    case 2:
        return src.Near(kBias - 1022, 56);
    case 3:
        return src.Near(kBias + 1023, 2);
    case 4:
        return src.Pooled();
    case 5:
        return src.Pattern();
    case 6:
        return rng.Next() & 1 ? src.SpecialValue() : src.AnyExponent();
    case 7:
        return src.NaNValue();
    default:
        return src.Moderate();
    }
}

template <typename L>
void CompareNarrowing(std::uint64_t seed) {
    Source<L> src(seed);
    Mismatches to_float{"to float"}, to_double{"to double"};
    for (int i = 0; i < kOperationsPerKind; ++i) {
        const Operand<L> x = NarrowingOperand(src, i);
        const float f = static_cast<float>(x.soft);
        const float hf = static_cast<float>(x.hard);
        if (!Same(f, hf)) to_float.Report(Hex(FromHardware(x.hard)) + " gave " + Hex(f) + ", hardware " + Hex(hf));
        const double d = static_cast<double>(x.soft);
        const double hd = static_cast<double>(x.hard);
        if (!Same(d, hd)) to_double.Report(Hex(FromHardware(x.hard)) + " gave " + Hex(d) + ", hardware " + Hex(hd));
        src.Keep(x.hard * x.hard);
    }
    EXPECT_EQ(to_float.count, 0);
    EXPECT_EQ(to_double.count, 0);
}

template <typename L>
void CompareWidening(std::uint64_t seed) {
    Rng rng(seed);
    Mismatches from_float{"from float"}, from_double{"from double"}, from_int{"from int32"};
    for (int i = 0; i < kOperationsPerKind; ++i) {
        std::uint64_t r = rng.Next();
        // Every sixteenth a NaN (or infinity) of both widths: random signs and payloads.
        if (i % 16 == 0) r |= (std::uint64_t{0x7FF} << 52) | (std::uint64_t{0xFF} << 23);
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(r));
        if (!Same(SoftExtended(f).ToBits(), FromHardware(static_cast<L>(f)))) from_float.Report(std::to_string(r));
        const double d = std::bit_cast<double>(r);
        if (!Same(SoftExtended(d).ToBits(), FromHardware(static_cast<L>(d)))) from_double.Report(std::to_string(r));
        // Small magnitudes as often as large ones.
        const std::int32_t n = static_cast<std::int32_t>(static_cast<std::uint32_t>(r >> 32) >> (r & 31));
        if (!Same(SoftExtended(n).ToBits(), FromHardware(static_cast<L>(n)))) from_int.Report(std::to_string(n));
    }
    EXPECT_EQ(from_float.count, 0);
    EXPECT_EQ(from_double.count, 0);
    EXPECT_EQ(from_int.count, 0);
}

template <typename L>
void CompareSqrt(std::uint64_t seed) {
    Rng rng(seed);
    Mismatches bad{"sqrt of double"};
    for (int i = 0; i < kOperationsPerKind; ++i) {
        double d;
        const std::uint64_t r = rng.Next();
        switch (i % 6) {
        case 0:
            d = std::bit_cast<double>(r);
            break;  // anything, NaNs and negatives too
        case 5:
            d = std::bit_cast<double>(r | (std::uint64_t{0x7FF} << 52));
            break;  // NaNs of both signs, infinities
        case 1:
            d = std::bit_cast<double>(r & ~(std::uint64_t{1} << 63));
            break;  // any positive
        case 2:
            d = std::bit_cast<double>(r & 0x000FFFFFFFFFFFFFu);
            break;  // subnormal
        case 3: {
            // k^2 and its neighbours: exact roots, and roots just beside one.
            const double k = static_cast<double>(r >> 38);
            d = std::nextafter(k * k, (r & 1) != 0 ? 0.0 : INFINITY);
            if ((r & 2) != 0) d = k * k;
            break;
        }
        default:
            d = std::bit_cast<double>((r & 0x800FFFFFFFFFFFFFu) | (std::uint64_t{0x3F0 + (r >> 60)} << 52));
            break;
        }
        const Bits soft = SoftExtended::SqrtOfDouble(d).ToBits();
        const Bits hard = FromHardware(std::sqrt(static_cast<L>(d)));
        if (!Same(soft, hard)) bad.Report(Hex(d) + " gave " + Hex(soft) + ", hardware " + Hex(hard));
    }
    EXPECT_EQ(bad.count, 0);
}

// Operands at the edges of the straight-line paths of + - and *: 62 to 65
// places apart, near-total cancellation, sums that carry out of the
// rounding, and exact products (significands of 32 bits or fewer) whose
// results fall near either end of the exponent range.
template <typename L>
Pair<L> EdgePair(Source<L>& src, Op op, int i) {
    Rng& rng = src.rng();
    const bool negative = (rng.Next() & 1) != 0;
    if (op == Op::kMul) {
        const auto narrow = [&rng](std::int32_t biased) {
            return Make((rng.Next() & 1) != 0, biased, rng.Next() & (~std::uint64_t{0} << (32 + rng.Below(32))));
        };
        const std::int32_t e = rng.Between(1, 0x7FFE);
        const std::int32_t target = i % 2 == 0 ? rng.Between(-66, 2) : rng.Between(0x7FFC, 0x8000);
        return {FromPattern<L>(narrow(e)), FromPattern<L>(narrow(std::clamp(target - e + kBias, 1, 0x7FFE)))};
    }
    const Operand<L> a = i % 4 == 3 ? src.Near(i % 8 == 3 ? 0x7FFD : 2, 1) : src.Moderate();
    const Bits ab = a.soft.ToBits();
    const std::int32_t biased = ab.sign_exponent & 0x7FFF;
    const std::uint64_t delta = rng.Next() >> rng.Below(64);
    switch (i % 4) {
    case 0: {
        // Close to a or to a one place down: 60 bits and more cancel.
        const std::int32_t down = static_cast<std::int32_t>(rng.Below(2));
        const std::uint64_t s = down != 0 ? (ab.significand << 1) + (delta >> 60) : ab.significand - (delta >> 62);
        return {a, FromPattern<L>(Make(negative, biased - down, s))};
    }
    case 1: {
        const std::int32_t e = biased - 62 - static_cast<std::int32_t>(rng.Below(4));
        return {a, FromPattern<L>(Make(negative, e, Significand(rng)))};
    }
    case 2: {
        // The larger one unit in its last place above a power of two, the
        // smaller a little more than that unit: the difference, just under
        // the power, rounds up to it or stays below.
        const Bits big = Make(false, biased, (std::uint64_t{1} << 63) + 1);
        const Bits small = Make(true, biased - 63, rng.Next() >> rng.Between(1, 63));
        return {FromPattern<L>(big), FromPattern<L>(small)};
    }
    default:
        return {a, FromPattern<L>(Make(negative, biased - static_cast<std::int32_t>(rng.Below(66)), Significand(rng)))};
    }
}

template <typename L>
void CompareEdges(Op op, const char* name, std::uint64_t seed) {
    Source<L> src(seed);
    Mismatches bad{name};
    for (int i = 0; i < kOperationsPerKind / 4; ++i) CheckOperation(op, name, EdgePair(src, op, i), bad);
    EXPECT_EQ(bad.count, 0) << name;
}

constexpr const char* kNotX87 =
    "long double is not the x87 80-bit format here: nothing to compare against "
    "(extended_test still checks SoftExtended)";

TEST(SoftExtendedAgainstHardware, Addition) {
    if constexpr (kLongDoubleIsX87)
        CompareBinary<long double>(Op::kAdd, "+", 1);
    else
        GTEST_SKIP() << kNotX87;
}
TEST(SoftExtendedAgainstHardware, Subtraction) {
    if constexpr (kLongDoubleIsX87)
        CompareBinary<long double>(Op::kSub, "-", 2);
    else
        GTEST_SKIP() << kNotX87;
}
TEST(SoftExtendedAgainstHardware, Multiplication) {
    if constexpr (kLongDoubleIsX87)
        CompareBinary<long double>(Op::kMul, "*", 3);
    else
        GTEST_SKIP() << kNotX87;
}
TEST(SoftExtendedAgainstHardware, Division) {
    if constexpr (kLongDoubleIsX87)
        CompareBinary<long double>(Op::kDiv, "/", 4);
    else
        GTEST_SKIP() << kNotX87;
}
TEST(SoftExtendedAgainstHardware, EdgesOfTheStraightLinePaths) {
    if constexpr (kLongDoubleIsX87) {
        CompareEdges<long double>(Op::kAdd, "+", 8);
        CompareEdges<long double>(Op::kSub, "-", 9);
        CompareEdges<long double>(Op::kMul, "*", 10);
    } else {
        GTEST_SKIP() << kNotX87;
    }
}
TEST(SoftExtendedAgainstHardware, ConversionToFloatAndDouble) {
    if constexpr (kLongDoubleIsX87)
        CompareNarrowing<long double>(5);
    else
        GTEST_SKIP() << kNotX87;
}
TEST(SoftExtendedAgainstHardware, ConversionFromFloatDoubleAndInt) {
    if constexpr (kLongDoubleIsX87)
        CompareWidening<long double>(6);
    else
        GTEST_SKIP() << kNotX87;
}
TEST(SoftExtendedAgainstHardware, SqrtOfDouble) {
    if constexpr (kLongDoubleIsX87)
        CompareSqrt<long double>(7);
    else
        GTEST_SKIP() << kNotX87;
}

}  // namespace
}  // namespace viewing
