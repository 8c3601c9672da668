#pragma once
// The x87 80-bit extended arithmetic in integers, for platforms whose long
// double is something else (and for checking the ones where it is).
//
// Every operation gives the bits the hardware gives with precision control at
// 64 bits and round to nearest, ties to even: a 64-bit significand with an
// explicit integer bit, the exponent range of the 80-bit format with its
// subnormals, infinities and signed zeros, and its NaNs. An invalid
// operation gives the default NaN (negative and quiet, significand
// C000000000000000). An operation on NaNs gives the one with the larger
// significand (so a quiet one before a signalling one; of two that differ
// only in sign, the positive one), quieted, with the sign it came with: a - b
// does not negate a NaN b. Widening keeps a NaN's sign and payload, quieted;
// narrowing keeps its sign and the payload's leading bits, quieted. No host
// floating-point state is read or changed.
//
// The value is kept unpacked (sign, exponent, normalised significand) so that
// conversions from float and the fast paths of + - * / need no unpacking;
// subnormals are held normalised too, with an exponent below the normal
// range, and are rounded to the subnormal grid where they are produced.

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace viewing {

namespace soft_extended_detail {

#if defined(__SIZEOF_INT128__)
__extension__ typedef unsigned __int128 Uint128;
#endif

// A 128-bit unsigned number as two words.
struct Wide {
    std::uint64_t hi;
    std::uint64_t lo;
};

inline Wide MulWidePortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = 0xFFFFFFFFu;
    const std::uint64_t a0 = a & mask, a1 = a >> 32;
    const std::uint64_t b0 = b & mask, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mid = (p00 >> 32) + (p01 & mask) + (p10 & mask);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & mask)};
}

// (a.hi:a.lo) << shift for shift in [0, 63].
inline Wide ShiftLeftWide(Wide a, int shift) {
    return {(a.hi << shift) | ((a.lo >> 1) >> (~shift & 63)), a.lo << shift};
}

// (a.hi:a.lo) + (b.hi:b.lo), modulo 2^128.
inline Wide AddWide(Wide a, Wide b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

inline Wide MulWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const Uint128 p = static_cast<Uint128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return MulWidePortable(a, b);
#endif
}

struct QuotientRemainder {
    std::uint64_t q;
    std::uint64_t r;
};

// (hi:lo) / d for d with its top bit set and hi < d, so that the quotient
// fits one word. Two steps of schoolbook division in 32-bit digits.
inline QuotientRemainder DivWidePortable(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
    const std::uint64_t base = std::uint64_t{1} << 32;
    const std::uint64_t d1 = d >> 32, d0 = d & 0xFFFFFFFFu;
    const std::uint64_t n1 = lo >> 32, n0 = lo & 0xFFFFFFFFu;

    std::uint64_t q1 = hi / d1;
    std::uint64_t rhat = hi - q1 * d1;
    while (q1 >= base || q1 * d0 > ((rhat << 32) | n1)) {
        --q1;
        rhat += d1;
        if (rhat >= base) break;
    }
    const std::uint64_t mid = (hi << 32) + n1 - q1 * d;  // the true value is below d

    std::uint64_t q0 = mid / d1;
    rhat = mid - q0 * d1;
    while (q0 >= base || q0 * d0 > ((rhat << 32) | n0)) {
        --q0;
        rhat += d1;
        if (rhat >= base) break;
    }
    return {(q1 << 32) + q0, (mid << 32) + n0 - q0 * d};
}

inline QuotientRemainder DivWide(std::uint64_t hi, std::uint64_t lo, std::uint64_t d) {
#if defined(__SIZEOF_INT128__)
    const Uint128 n = (static_cast<Uint128>(hi) << 64) | lo;
    const std::uint64_t q = static_cast<std::uint64_t>(n / d);
    return {q, lo - q * d};
#else
    return DivWidePortable(hi, lo, d);
#endif
}

}  // namespace soft_extended_detail

class SoftExtended {
public:
    // The 80-bit encoding: sign and 15-bit biased exponent, then the
    // significand with its explicit integer bit.
    struct Bits {
        std::uint16_t sign_exponent;
        std::uint64_t significand;
        friend bool operator==(const Bits&, const Bits&) = default;
    };

    // +0, as a zero-initialised long double.
    SoftExtended() = default;

    // Exact, as every float, double and int32 is an extended value.
    explicit SoftExtended(float f) {
        const std::uint32_t bits = std::bit_cast<std::uint32_t>(f);
        const std::uint32_t biased = (bits >> 23) & 0xFFu;
        const std::uint64_t fraction = bits & 0x7FFFFFu;
        sign_ = bits >> 31;
        if (biased - 1u < 0xFEu) [[likely]] {
            sig_ = (fraction | 0x800000u) << 40;
            exp_ = static_cast<std::int32_t>(biased) - 127;
        } else if (biased == 0) {
            if (fraction != 0) SetScaled(fraction, -149);
        } else {
            SetInfinityOrNaN(fraction << 40);
        }
    }

    explicit SoftExtended(double d) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
        const std::uint32_t biased = static_cast<std::uint32_t>(bits >> 52) & 0x7FFu;
        const std::uint64_t fraction = bits & kDoubleFraction;
        sign_ = static_cast<std::uint32_t>(bits >> 63);
        if (biased - 1u < 0x7FEu) [[likely]] {
            sig_ = (fraction | (kDoubleFraction + 1)) << 11;
            exp_ = static_cast<std::int32_t>(biased) - 1023;
        } else if (biased == 0) {
            if (fraction != 0) SetScaled(fraction, -1074);
        } else {
            SetInfinityOrNaN(fraction << 11);
        }
    }

    explicit SoftExtended(std::int32_t i) {
        if (i == 0) return;
        sign_ = i < 0 ? 1u : 0u;
        const std::int64_t wide = i;
        SetScaled(static_cast<std::uint64_t>(wide < 0 ? -wide : wide), 0);
    }

    // One rounding to the narrower format, as the x87 store does it: straight
    // into the subnormal range where the value is that small, to infinity
    // where it is too large.
    explicit operator float() const {
        return std::bit_cast<float>(Narrow<std::uint32_t, 23, 127>());
    }
    explicit operator double() const {
        return std::bit_cast<double>(Narrow<std::uint64_t, 52, 1023>());
    }

    // The correctly rounded root of d with a 64-bit significand.
    static SoftExtended SqrtOfDouble(double d);

    Bits ToBits() const {
        const std::uint16_t sign = static_cast<std::uint16_t>(sign_ << 15);
        if (exp_ == kZeroExp) return {sign, 0};
        if (IsInvalidOperand()) return DefaultNaN().ToBits();
        if (exp_ == kSpecialExp) return {static_cast<std::uint16_t>(sign | 0x7FFFu), sig_};
        if (exp_ < kMinNormalExp) return {sign, sig_ >> (kMinNormalExp - exp_)};
        return {static_cast<std::uint16_t>(sign | (exp_ + kBias)), sig_};
    }

    // Reads any 80-bit pattern as the x87 does: a pseudo-denormal is the
    // normal number it spells, a signalling NaN stays signalling until an
    // operation quiets it, and the encodings the x87 rejects as invalid
    // operands (unnormals, pseudo-infinities, pseudo-NaNs) give the default
    // NaN in every operation, whatever the other operand; ToBits spells them
    // as the default NaN.
    static SoftExtended FromBits(Bits bits) {
        SoftExtended x;
        x.sign_ = bits.sign_exponent >> 15;
        const std::int32_t biased = bits.sign_exponent & 0x7FFF;
        const std::uint64_t s = bits.significand;
        if (biased == 0) {
            if (s != 0) x.SetScaled(s, kMinExp);
        } else if ((s >> 63) == 0) {
            x.sig_ = 0;  // see IsInvalidOperand
            x.exp_ = kSpecialExp;
        } else if (biased == 0x7FFF) {
            x.sig_ = s;
            x.exp_ = kSpecialExp;
        } else {
            x.sig_ = s;
            x.exp_ = biased - kBias;
        }
        return x;
    }

    friend SoftExtended operator-(SoftExtended a) {
        a.sign_ ^= 1u;
        return a;
    }
    friend SoftExtended operator+(SoftExtended a, SoftExtended b) { return Add<false>(a, b); }
    friend SoftExtended operator-(SoftExtended a, SoftExtended b) { return Add<true>(a, b); }
    friend SoftExtended operator*(SoftExtended a, SoftExtended b);
    friend SoftExtended operator/(SoftExtended a, SoftExtended b);

    SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
    SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
    SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
    SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

private:
    using Wide = soft_extended_detail::Wide;

    static constexpr std::int32_t kBias = 16383;
    static constexpr std::int32_t kMaxExp = 16383;
    static constexpr std::int32_t kMinNormalExp = -16382;
    static constexpr std::int32_t kMinExp = kMinNormalExp - 63;  // the smallest subnormal
    // Zero, and infinity or NaN, sit outside a window of 2^16 exponents that
    // holds every finite one, so one test sees that both operands are finite
    // and nonzero. They sit so far outside it that a sum of exponents, or a
    // distance, with one of them is far outside what the fast paths of + - *
    // accept, which so need no test of their own; the two are not opposites,
    // so that zero times infinity lands outside too.
    static constexpr std::int32_t kZeroExp = -(1 << 24);
    static constexpr std::int32_t kSpecialExp = 1 << 25;
    static constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietBit = kTop >> 1;
    static constexpr std::uint64_t kQuietNaN = kTop | kQuietBit;
    static constexpr std::uint64_t kDoubleFraction = (std::uint64_t{1} << 52) - 1;

    SoftExtended(std::uint64_t sig, std::int32_t exp, std::uint32_t sign)
        : sig_(sig), exp_(exp), sign_(sign) {}

    static SoftExtended Zero(std::uint32_t sign) { return {0, kZeroExp, sign}; }
    static SoftExtended Infinity(std::uint32_t sign) { return {kTop, kSpecialExp, sign}; }
    // The x87's "indefinite", the result of an invalid operation.
    static SoftExtended DefaultNaN() { return {kQuietNaN, kSpecialExp, 1}; }

    bool IsZero() const { return exp_ == kZeroExp; }
    bool IsSpecial() const { return exp_ == kSpecialExp; }
    bool IsInfinity() const { return exp_ == kSpecialExp && sig_ == kTop; }
    bool IsNaN() const { return exp_ == kSpecialExp && sig_ != kTop; }
    // An encoding the x87 rejects, read by FromBits: a NaN with a zero
    // significand, which no real NaN has (its integer bit is set).
    bool IsInvalidOperand() const { return exp_ == kSpecialExp && sig_ == 0; }

    // The result of an operation with at least one NaN operand.
    static SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
        if (a.IsInvalidOperand() || b.IsInvalidOperand()) return DefaultNaN();
        SoftExtended r = b;
        if (!b.IsNaN() || (a.IsNaN() && (a.sig_ > b.sig_ || (a.sig_ == b.sig_ && a.sign_ < b.sign_)))) r = a;
        r.sig_ |= kQuietBit;
        return r;
    }

    static bool BothFinite(SoftExtended a, SoftExtended b) {
        return (static_cast<std::uint32_t>(a.exp_ - kMinExp) |
                static_cast<std::uint32_t>(b.exp_ - kMinExp)) < 0x10000u;
    }
    static bool InNormalRange(std::int32_t e) {
        return static_cast<std::uint32_t>(e - kMinNormalExp) <=
               static_cast<std::uint32_t>(kMaxExp - kMinNormalExp);
    }

    // this = m * 2^e, m nonzero.
    void SetScaled(std::uint64_t m, std::int32_t e) {
        const int shift = std::countl_zero(m);
        sig_ = m << shift;
        exp_ = e + 63 - shift;
    }
    // Infinity for a zero payload (the fraction bits, aligned below the
    // integer bit), else the NaN that carries it, quieted.
    void SetInfinityOrNaN(std::uint64_t payload) {
        sig_ = payload == 0 ? kTop : kQuietNaN | payload;
        exp_ = kSpecialExp;
    }

    // Rounds hi (top bit set) to nearest even by the bits below it in lo;
    // a carry out of the significand moves the exponent.
    static void RoundWide(std::uint64_t& hi, std::uint64_t lo, std::int32_t& e) {
        // Up when lo is above half, or at half with hi odd.
        hi += static_cast<std::uint64_t>((lo | (hi & 1u)) > kTop);
        // Only an all-ones significand carries out.
        if (hi == 0) [[unlikely]] {
            hi = kTop;
            ++e;
        }
    }

    // m >> shift, rounded to nearest even, for shift in [2, 64].
    static std::uint64_t ShiftRound(std::uint64_t m, int shift) {
        if (shift == 64) return m > kTop ? 1u : 0u;
        const std::uint64_t q = m >> shift;
        const std::uint64_t rest = m & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        // Up above half, or at half when q is odd: half is even, so q's
        // last bit lifts rest over it only from half itself.
        return q + static_cast<std::uint64_t>((rest | (q & 1u)) > half);
    }

    // a + b, or a - b as a + (-b): the sign of b is flipped on entry, and
    // flipped back where b is the NaN the difference gives.
    template <bool kSubtract>
    static SoftExtended Add(SoftExtended a, SoftExtended b);
    // The rare cases stay out of line, so that the inlined fast paths are small.
    // They take their operands field by field, so that the fast paths need
    // not pack them into registers for a call they seldom make.
    template <bool kSubtract>
    [[gnu::noinline]] static inline SoftExtended AddSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a,
                                                         std::uint64_t sig_b, std::int32_t exp_b, std::uint32_t sign_b);
    [[gnu::noinline]] static inline SoftExtended MulSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a,
                                                         std::uint64_t sig_b, std::int32_t exp_b, std::uint32_t sign_b);
    [[gnu::noinline]] static inline SoftExtended DivSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a,
                                                         std::uint64_t sig_b, std::int32_t exp_b, std::uint32_t sign_b);
    static SoftExtended AddSpecial(SoftExtended a, SoftExtended b, bool subtract);
    [[gnu::noinline]] static inline SoftExtended RoundPack(std::uint32_t sign, std::int32_t e,
                                                           std::uint64_t hi, std::uint64_t lo);
    template <typename U, int kFractionBits, int kMaxBinaryExp>
    U Narrow() const;
    template <typename U, int kFractionBits, int kMaxBinaryExp>
    [[gnu::noinline]] inline U NarrowSlow() const;

    // value = sig_ * 2^(exp_ - 63); sig_ has its top bit set unless zero.
    std::uint64_t sig_ = 0;
    std::int32_t exp_ = kZeroExp;
    std::uint32_t sign_ = 0;  // 0 or 1
};

template <bool kSubtract>
inline SoftExtended SoftExtended::Add(SoftExtended a, SoftExtended b) {
    b.sign_ ^= static_cast<std::uint32_t>(kSubtract);
    // On random operands every test here is a coin toss, so the common case
    // is straight-line code: both finite and nonzero, at most 63 places
    // apart, no cancellation of 63 bits or more, no overflow. Zero, infinity
    // and NaN fail one of those tests too: see kZeroExp.
    const std::int32_t diff = a.exp_ - b.exp_;
    const std::uint32_t distance = static_cast<std::uint32_t>(diff < 0 ? -diff : diff);
    if (distance > 63) [[unlikely]] return AddSlow<kSubtract>(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);

    // The larger magnitude first: by exponent, then by significand.
    const std::uint64_t borrow = a.sig_ < b.sig_ ? 1u : 0u;
    const std::uint64_t swap =
        static_cast<std::uint64_t>((static_cast<std::int64_t>(diff) - static_cast<std::int64_t>(borrow)) >> 63);
    const std::uint64_t flip = (a.sig_ ^ b.sig_) & swap;
    const std::uint64_t big = a.sig_ ^ flip, small = b.sig_ ^ flip;
    const std::uint32_t sign = a.sign_ ^ ((a.sign_ ^ b.sign_) & static_cast<std::uint32_t>(swap));
    const std::uint64_t subtract = a.sign_ ^ b.sign_;
    std::int32_t e = (diff < 0 ? b.exp_ : a.exp_) + 1;

    // Both scaled to 2^-63 of their value, which leaves a bit of headroom
    // for a carry and keeps the smaller exact. A difference adds the
    // complement of the smaller, and the 1 that completes it goes where the
    // larger has only zeros. (63 - n is ~n & 63, and x86 shifts mask their
    // count to six bits anyway.)
    const std::uint64_t mask = 0 - subtract;
    const std::uint64_t ahi = big >> 1, alo = (big << 63) | subtract;
    const std::uint64_t bhi = ((small >> 1) >> distance) ^ mask, blo = (small << (~distance & 63)) ^ mask;
    const Wide sum = soft_extended_detail::AddWide({ahi, alo}, {bhi, blo});

    // Cancellation of 63 bits or more leaves the high word empty.
    if (sum.hi == 0) [[unlikely]] return AddSlow<kSubtract>(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);
    const int shift = std::countl_zero(sum.hi);
    auto [hi, lo] = soft_extended_detail::ShiftLeftWide(sum, shift);
    e -= shift;
    RoundWide(hi, lo, e);
    // Both operands lie on the subnormal grid, so a sum below the normal
    // range is exact and needs no second rounding; only overflow is left.
    if (e > kMaxExp) [[unlikely]] return AddSlow<kSubtract>(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);
    return {hi, e, sign};
}

template <bool kSubtract>
SoftExtended SoftExtended::AddSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a,
                                   std::uint64_t sig_b, std::int32_t exp_b, std::uint32_t sign_b) {
    SoftExtended a(sig_a, exp_a, sign_a), b(sig_b, exp_b, sign_b);
    if (!BothFinite(a, b)) return AddSpecial(a, b, kSubtract);
    if (a.exp_ < b.exp_ || (a.exp_ == b.exp_ && a.sig_ < b.sig_)) std::swap(a, b);

    // b aligned to a as hi:lo, exact while the distance is below 65.
    const std::uint32_t distance = static_cast<std::uint32_t>(a.exp_ - b.exp_);
    std::uint64_t bhi, blo;
    if (distance < 64) [[likely]] {
        bhi = b.sig_ >> distance;
        blo = (b.sig_ << 1) << (63 - distance);
    } else {
        // Further than 65 places b is below a quarter of a's last place and
        // cannot move the rounded result, even when a is a power of two
        // whose difference lands in the binade below.
        if (distance > 65) return a;
        bhi = 0;
        // At 65 places the lost bit is kept sticky; a's low word is zero, so
        // an odd low word still rounds the same way.
        blo = distance == 64 ? b.sig_ : (b.sig_ >> 1) | (b.sig_ & 1u);
    }

    std::uint64_t hi, lo;
    std::int32_t e = a.exp_;
    if (a.sign_ == b.sign_) {
        lo = blo;
        hi = a.sig_ + bhi;
        if (hi < bhi) {
            lo = (lo >> 1) | (hi << 63) | (lo & 1u);
            hi = (hi >> 1) | kTop;
            ++e;
        }
    } else {
        lo = 0 - blo;
        hi = a.sig_ - bhi - (blo != 0 ? 1u : 0u);
        if ((hi >> 63) == 0) {
            if (hi == 0) {
                if (lo == 0) return Zero(0);  // x - x is +0 in round to nearest
                hi = lo;
                lo = 0;
                e -= 64;
            }
            const int shift = std::countl_zero(hi);
            hi = (hi << shift) | ((lo >> 1) >> (63 - shift));
            lo <<= shift;
            e -= shift;
        }
    }
    RoundWide(hi, lo, e);
    // Both operands lie on the subnormal grid, so a sum below the normal
    // range is exact and needs no second rounding; only overflow is left.
    if (e > kMaxExp) [[unlikely]] return Infinity(a.sign_);
    return {hi, e, a.sign_};
}

inline SoftExtended SoftExtended::AddSpecial(SoftExtended a, SoftExtended b, bool subtract) {
    if (a.IsNaN() || b.IsNaN()) {
        // The x87 subtracts a NaN without changing its sign.
        if (b.IsNaN()) b.sign_ ^= static_cast<std::uint32_t>(subtract);
        return PropagateNaN(a, b);
    }
    if (a.IsInfinity()) return b.IsInfinity() && a.sign_ != b.sign_ ? DefaultNaN() : a;
    if (b.IsInfinity()) return b;
    if (a.IsZero()) return b.IsZero() ? Zero(a.sign_ & b.sign_) : b;
    return a;
}

inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
    auto [hi, lo] = soft_extended_detail::MulWide(a.sig_, b.sig_);
    // The product of two significands has its top bit at 127 or 126; which
    // one is a coin toss, so the shift is by a mask rather than a branch.
    const std::uint64_t top = hi >> 63;
    const std::uint64_t low = top - 1;
    hi += (hi + (lo >> 63)) & low;
    lo += lo & low;
    std::int32_t e = a.exp_ + b.exp_ + static_cast<std::int32_t>(top);
    // An exact product (of two floats, say) needs no rounding.
    if (lo != 0) SoftExtended::RoundWide(hi, lo, e);
    // Zero, infinity or NaN put e far outside the normal range (see
    // kZeroExp); below it the product must be rounded to the subnormal grid
    // from its exact value instead.
    if (SoftExtended::InNormalRange(e)) [[likely]] return {hi, e, a.sign_ ^ b.sign_};
    return SoftExtended::MulSlow(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);
}

SoftExtended SoftExtended::MulSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a,
                                   std::uint64_t sig_b, std::int32_t exp_b, std::uint32_t sign_b) {
    const SoftExtended a(sig_a, exp_a, sign_a), b(sig_b, exp_b, sign_b);
    const std::uint32_t sign = a.sign_ ^ b.sign_;
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (a.IsInfinity() || b.IsInfinity()) return a.IsZero() || b.IsZero() ? DefaultNaN() : Infinity(sign);
    if (a.IsZero() || b.IsZero()) return Zero(sign);
    auto [hi, lo] = soft_extended_detail::MulWide(a.sig_, b.sig_);
    std::int32_t e = a.exp_ + b.exp_ + 1;
    if ((hi >> 63) == 0) {
        hi = (hi << 1) | (lo >> 63);
        lo <<= 1;
        --e;
    }
    return RoundPack(sign, e, hi, lo);
}

inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (SoftExtended::BothFinite(a, b)) [[likely]] {
        // The 65-bit quotient 2^64 + q of a.sig (or 2 a.sig) by b.sig: the
        // high word a - b (or 2a - b, which wraps to its true value) is below
        // b, so q fits one word.
        const std::uint64_t below = a.sig_ < b.sig_ ? 1u : 0u;
        const std::uint64_t top = a.sig_ - b.sig_ + (a.sig_ & (0 - below));
        std::int32_t e = a.exp_ - b.exp_ - static_cast<std::int32_t>(below);
        const auto [q, r] = soft_extended_detail::DivWide(top, 0, b.sig_);
        std::uint64_t hi = SoftExtended::kTop | (q >> 1);
        const std::uint64_t lo = (q << 63) | (r != 0 ? 1u : 0u);
        SoftExtended::RoundWide(hi, lo, e);
        if (SoftExtended::InNormalRange(e)) [[likely]] return {hi, e, a.sign_ ^ b.sign_};
    }
    return SoftExtended::DivSlow(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);
}

SoftExtended SoftExtended::DivSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a,
                                   std::uint64_t sig_b, std::int32_t exp_b, std::uint32_t sign_b) {
    const SoftExtended a(sig_a, exp_a, sign_a), b(sig_b, exp_b, sign_b);
    const std::uint32_t sign = a.sign_ ^ b.sign_;
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (a.IsInfinity()) return b.IsInfinity() ? DefaultNaN() : Infinity(sign);
    if (b.IsInfinity()) return Zero(sign);
    if (a.IsZero()) return b.IsZero() ? DefaultNaN() : Zero(sign);
    if (b.IsZero()) return Infinity(sign);
    const std::uint64_t below = a.sig_ < b.sig_ ? 1u : 0u;
    const std::uint64_t top = a.sig_ - b.sig_ + (a.sig_ & (0 - below));
    const std::int32_t e = a.exp_ - b.exp_ - static_cast<std::int32_t>(below);
    const auto [q, r] = soft_extended_detail::DivWide(top, 0, b.sig_);
    return RoundPack(sign, e, kTop | (q >> 1), (q << 63) | (r != 0 ? 1u : 0u));
}

// The exact value (hi:lo) * 2^(e - 127), hi's top bit set and anything
// nonzero below lo folded into its lowest bit, rounded once: to 64 bits in
// the normal range, to a multiple of 2^-16445 below it.
SoftExtended SoftExtended::RoundPack(std::uint32_t sign, std::int32_t e, std::uint64_t hi,
                                     std::uint64_t lo) {
    if (e >= kMinNormalExp) {
        RoundWide(hi, lo, e);
        return e > kMaxExp ? Infinity(sign) : SoftExtended(hi, e, sign);
    }
    const std::int32_t shift = kMinNormalExp - e;  // the grid's last place in hi
    if (shift > 64) return Zero(sign);
    std::uint64_t m;
    if (shift == 64) {
        m = hi > kTop || (hi == kTop && lo != 0) ? 1u : 0u;
    } else {
        const std::uint64_t q = hi >> shift;
        const std::uint64_t rest = hi & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        m = q + (rest > half || (rest == half && (lo != 0 || (q & 1u) != 0)) ? 1u : 0u);
    }
    if (m == 0) return Zero(sign);
    const int lead = std::countl_zero(m);  // 0 when rounding reached the normal range
    return {m << lead, kMinNormalExp - lead, sign};
}

// The bits of the float (U = uint32_t) or double (U = uint64_t) nearest to
// the value.
template <typename U, int kFractionBits, int kMaxBinaryExp>
inline U SoftExtended::Narrow() const {
    constexpr int kDropped = 63 - kFractionBits;
    constexpr int kMinBinaryExp = 1 - kMaxBinaryExp;
    const std::uint32_t biased = static_cast<std::uint32_t>(exp_ - kMinBinaryExp);
    if (biased <= static_cast<std::uint32_t>(kMaxBinaryExp - kMinBinaryExp)) [[likely]] {
        // The significand's integer bit adds one to the exponent field, and a
        // carry out of rounding adds one more: up to infinity from the top.
        const std::uint64_t rounded = ShiftRound(sig_, kDropped);
        return static_cast<U>((static_cast<U>(sign_) << (sizeof(U) * 8 - 1)) +
                              (static_cast<U>(biased) << kFractionBits) + static_cast<U>(rounded));
    }
    return NarrowSlow<U, kFractionBits, kMaxBinaryExp>();
}

template <typename U, int kFractionBits, int kMaxBinaryExp>
U SoftExtended::NarrowSlow() const {
    constexpr int kDropped = 63 - kFractionBits;
    constexpr int kMinBinaryExp = 1 - kMaxBinaryExp;
    const U sign = static_cast<U>(sign_) << (sizeof(U) * 8 - 1);
    const U infinity = static_cast<U>(2 * kMaxBinaryExp + 1) << kFractionBits;
    if (IsZero()) return sign;
    if (IsInvalidOperand()) return DefaultNaN().NarrowSlow<U, kFractionBits, kMaxBinaryExp>();
    if (IsNaN()) {
        const U fraction = static_cast<U>(sig_ >> kDropped) & ((U{1} << kFractionBits) - 1);
        return sign | infinity | (U{1} << (kFractionBits - 1)) | fraction;
    }
    if (IsInfinity() || exp_ > kMaxBinaryExp) return sign | infinity;
    // Below the normal range: one rounding onto the subnormal grid; a carry
    // into the exponent field gives the smallest normal.
    const int shift = kDropped + (kMinBinaryExp - exp_);
    return sign | (shift > 64 ? U{0} : static_cast<U>(ShiftRound(sig_, shift)));
}

inline SoftExtended SoftExtended::SqrtOfDouble(double d) {
    using soft_extended_detail::DivWide;
    using soft_extended_detail::MulWide;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(d);
    const std::uint32_t sign = static_cast<std::uint32_t>(bits >> 63);
    const std::uint32_t biased = static_cast<std::uint32_t>(bits >> 52) & 0x7FFu;
    std::uint64_t m = bits & kDoubleFraction;
    if (biased == 0x7FF && m != 0) return SoftExtended(d);  // the root of a NaN is the NaN, quieted
    if (biased == 0 && m == 0) return Zero(sign);           // sqrt(-0) is -0
    if (sign != 0) return DefaultNaN();
    if (biased == 0x7FF) return Infinity(0);

    // d = m * 2^e with m in [2^52, 2^54) and e even.
    std::int32_t e;
    if (biased == 0) {
        const int shift = std::countl_zero(m) - 11;
        m <<= shift;
        e = -1074 - shift;
    } else {
        m |= kDoubleFraction + 1;
        e = static_cast<std::int32_t>(biased) - 1075;
    }
    if ((e & 1) != 0) {
        m <<= 1;
        --e;
    }

    // The root of n = m * 2^74 = (m << 10):0, in [2^126, 2^128), is in
    // [2^63, 2^64). The double root gives its first 53 bits; the value only
    // steers the search: one Newton step and an integer check below fix
    // every bit, whatever the host's sqrt returned.
    const std::uint64_t n = m << 10;
    const double estimate = std::sqrt(static_cast<double>(m));
    std::uint64_t r = estimate >= 0x1p27 ? ~std::uint64_t{0}
                      : estimate < 0x1p26 ? kTop
                                          : static_cast<std::uint64_t>(estimate * 0x1p37);
    {
        // r += (n - r^2) / 2r, in either direction.
        const Wide sq = MulWide(r, r);
        const bool low = sq.hi < n;
        const std::uint64_t dhi = low ? n - sq.hi - (sq.lo != 0 ? 1u : 0u) : sq.hi - n;
        const std::uint64_t dlo = low ? 0 - sq.lo : sq.lo;
        const std::uint64_t half_hi = dhi >> 1, half_lo = (dlo >> 1) | (dhi << 63);
        if (half_hi < r) {
            const std::uint64_t step = DivWide(half_hi, half_lo, r).q;
            r = low ? (step > ~r ? ~std::uint64_t{0} : r + step) : (step > r - kTop ? kTop : r - step);
        }
    }
    // Now r is within a unit or two of floor(sqrt(n)): settle it, keeping
    // the remainder n - r^2 (at most 2r, so hi:lo) for the rounding.
    std::uint64_t rem_hi, rem_lo;
    for (;;) {
        const Wide sq = MulWide(r, r);
        if (sq.hi > n || (sq.hi == n && sq.lo != 0)) {
            --r;
            continue;
        }
        rem_lo = 0 - sq.lo;
        rem_hi = n - sq.hi - (sq.lo != 0 ? 1u : 0u);
        // (r + 1)^2 <= n exactly when the remainder exceeds 2r.
        const std::uint64_t twice_hi = r >> 63, twice_lo = r << 1;
        if (rem_hi > twice_hi || (rem_hi == twice_hi && rem_lo > twice_lo)) {
            ++r;
            continue;
        }
        break;
    }
    // The root is above r + 1/2 exactly when the remainder exceeds r; it is
    // never exactly r + 1/2. Rounding up cannot carry out: n < (2^64 - 1/2)^2.
    if (rem_hi != 0 || rem_lo > r) ++r;
    return {r, e / 2 + 26, 0};
}

}  // namespace viewing
