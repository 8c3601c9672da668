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
#include <cstdint>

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

// a * b, exact, from four 32-bit partial products.
inline Wide MulWidePortable(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t mask = 0xFFFFFFFFu;
    const std::uint64_t a0 = a & mask, a1 = a >> 32;
    const std::uint64_t b0 = b & mask, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t mid = (p00 >> 32) + (p01 & mask) + (p10 & mask);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32), (mid << 32) | (p00 & mask)};
}

// a * b, exact.
inline Wide MulWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    const Uint128 p = static_cast<Uint128>(a) * b;
    return {static_cast<std::uint64_t>(p >> 64), static_cast<std::uint64_t>(p)};
#else
    return MulWidePortable(a, b);
#endif
}

// (a.hi:a.lo) << shift, modulo 2^128, for shift in [0, 63] (the low word's
// two shifts keep each count below 64).
inline Wide ShiftLeftWide(Wide a, int shift) {
    return {(a.hi << shift) | ((a.lo >> 1) >> (~shift & 63)), a.lo << shift};
}

// (a.hi:a.lo) + (b.hi:b.lo), modulo 2^128.
inline Wide AddWide(Wide a, Wide b) {
    const std::uint64_t lo = a.lo + b.lo;
    return {a.hi + b.hi + (lo < a.lo ? 1u : 0u), lo};
}

struct QuotientRemainder {
    std::uint64_t q;
    std::uint64_t r;
};

// (hi:lo) / d, exact quotient and remainder, for d with its top bit set and
// hi < d, so that the quotient fits one word. Two steps of schoolbook
// division in 32-bit digits, each estimate corrected down at most twice.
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

// (hi:lo) / d as DivWidePortable, under the same conditions.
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
    explicit operator float() const { return std::bit_cast<float>(Narrow<FloatFormat>()); }
    explicit operator double() const { return std::bit_cast<double>(Narrow<DoubleFormat>()); }

    // The correctly rounded root of d with a 64-bit significand.
    static SoftExtended SqrtOfDouble(double d);

    Bits ToBits() const;

    // Reads any 80-bit pattern as the x87 does: a pseudo-denormal is the
    // normal number it spells, a signalling NaN stays signalling until an
    // operation quiets it, and the encodings the x87 rejects as invalid
    // operands (unnormals, pseudo-infinities, pseudo-NaNs) give the default
    // NaN in every operation, whatever the other operand; ToBits spells them
    // as the default NaN.
    static SoftExtended FromBits(Bits bits);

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

    SoftExtended(std::uint64_t sig, std::int32_t exp, std::uint32_t sign) : sig_(sig), exp_(exp), sign_(sign) {}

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
    static SoftExtended PropagateNaN(SoftExtended a, SoftExtended b);

    static bool BothFinite(SoftExtended a, SoftExtended b) {
        return (static_cast<std::uint32_t>(a.exp_ - kMinExp) | static_cast<std::uint32_t>(b.exp_ - kMinExp)) < 0x10000u;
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

    // The formats a result is rounded to, each with its significand's width
    // (the integer bit included), the exponents of its normal numbers, and
    // how a value rounded to it is held: Normal takes m * 2^(e - kPrecision
    // + 1) with e in the normal range and m in [2^(kPrecision - 1),
    // 2^kPrecision], the top end where rounding carried out (at 64 bits it
    // wraps to 0); Tiny takes m * 2^(kMinExp - kPrecision + 1) with m at
    // most 2^(kPrecision - 1) (zero, a subnormal, or the smallest normal).
    struct ExtendedFormat {
        using Result = SoftExtended;
        static constexpr int kPrecision = 64;
        static constexpr std::int32_t kMinExp = kMinNormalExp;
        static constexpr std::int32_t kMaxExp = SoftExtended::kMaxExp;
        static SoftExtended Normal(std::uint32_t sign, std::int32_t e, std::uint64_t m) {
            if (m == 0) [[unlikely]]
                return e == kMaxExp ? Infinity(sign) : SoftExtended(kTop, e + 1, sign);
            return {m, e, sign};
        }
        // Subnormals are held normalised, below the normal exponents.
        static SoftExtended Tiny(std::uint32_t sign, std::uint64_t m) {
            if (m == 0) return Zero(sign);
            const int lead = std::countl_zero(m);  // 0 for the smallest normal
            return {m << lead, kMinExp - lead, sign};
        }
        static SoftExtended Infinity(std::uint32_t sign) { return SoftExtended::Infinity(sign); }
    };
    // The bits of a float (U = uint32_t) or double (U = uint64_t).
    template <typename U, int kBits, std::int32_t kMin, std::int32_t kMax>
    struct BinaryFormat {
        using Result = U;
        static constexpr int kPrecision = kBits;
        static constexpr std::int32_t kMinExp = kMin;
        static constexpr std::int32_t kMaxExp = kMax;
        // The integer bit adds one to the exponent field, which so holds the
        // biased exponent; a subnormal's field stays zero, and one that
        // rounded up to the smallest normal gets its one the same way, as a
        // carry out of the significand moves the exponent, up to infinity.
        static U Normal(std::uint32_t sign, std::int32_t e, std::uint64_t m) {
            return static_cast<U>((static_cast<U>(sign) << (sizeof(U) * 8 - 1)) +
                                  (static_cast<U>(e - kMin) << (kBits - 1)) + static_cast<U>(m));
        }
        static U Tiny(std::uint32_t sign, std::uint64_t m) { return Normal(sign, kMin, m); }
        static U Infinity(std::uint32_t sign) { return Normal(sign, kMax + 1, std::uint64_t{1} << (kBits - 1)); }
    };
    using DoubleFormat = BinaryFormat<std::uint64_t, 53, -1022, 1023>;
    using FloatFormat = BinaryFormat<std::uint32_t, 24, -126, 127>;

    template <typename F>
    static bool InNormalRange(std::int32_t e) {
        return static_cast<std::uint32_t>(e - F::kMinExp) <= static_cast<std::uint32_t>(F::kMaxExp - F::kMinExp);
    }

    // (hi:lo) / 2^(64 + shift) rounded to nearest, ties to even, for shift >=
    // 0, lo's lowest bit standing for anything nonzero below it. The result
    // is at most 2^(64 - shift); at shift 0, 2^64 wraps to 0.
    static std::uint64_t RoundShifted(std::uint64_t hi, std::uint64_t lo, int shift) {
        // (hi:lo) < 2^128: beyond 64 places the value is below a half.
        if (shift > 64) return 0;
        // The quotient, and the remainder as a fraction of 2^64 with its
        // lowest bit sticky (a shift leaves that bit free).
        std::uint64_t q, rest;
        if (shift == 0) {
            q = hi;
            rest = lo;
        } else if (shift == 64) {
            q = 0;
            rest = hi | (lo != 0 ? 1u : 0u);
        } else {
            q = hi >> shift;
            rest = (hi << (64 - shift)) | (lo != 0 ? 1u : 0u);
        }
        // Up above half, or at half when q is odd: half is the top bit
        // alone, so q's last bit lifts rest over it only from half itself.
        return q + static_cast<std::uint64_t>((rest | (q & 1u)) > kTop);
    }

    // The one rounding of every operation and conversion: the exact value
    // (hi:lo) * 2^(e - 127), hi's top bit set and anything nonzero below lo
    // folded into lo's lowest bit, rounded once to F: to F's precision in
    // its normal range, onto its subnormal grid below it, to infinity above.
    template <typename F>
    static typename F::Result RoundPack(std::uint32_t sign, std::int32_t e, std::uint64_t hi, std::uint64_t lo) {
        if (!InNormalRange<F>(e)) [[unlikely]]
            return RoundPackOutside<F>(sign, e, hi, lo);
        return F::Normal(sign, e, RoundShifted(hi, lo, 64 - F::kPrecision));
    }
    // RoundPack outside F's normal range.
    template <typename F>
    static typename F::Result RoundPackOutside(std::uint32_t sign, std::int32_t e, std::uint64_t hi, std::uint64_t lo);

    // The exact product of two significands as hi:lo, hi's top bit set; e,
    // the sum of their exponents, gains one where the product reaches 2^127.
    static Wide MulSignificands(std::uint64_t a, std::uint64_t b, std::int32_t& e) {
        auto [hi, lo] = soft_extended_detail::MulWide(a, b);
        // The top bit is at 127 or 126; which one is a coin toss, so the
        // shift is by a mask rather than a branch.
        const std::uint64_t top = hi >> 63;
        const std::uint64_t low = top - 1;
        hi += (hi + (lo >> 63)) & low;
        lo += lo & low;
        e += static_cast<std::int32_t>(top);
        return {hi, lo};
    }
    // The quotient of two significands as hi:lo, a / b * 2^127 (2a / b *
    // 2^127 where a < b, so that hi's top bit is set) cut to 65 bits, and in
    // lo's lowest bit whether a remainder is left; e, the difference of their
    // exponents, loses one where a < b.
    static Wide DivSignificands(std::uint64_t a, std::uint64_t b, std::int32_t& e) {
        // The 65-bit quotient 2^64 + q: the high word a - b (or 2a - b, which
        // wraps to its true value) is below b, so q fits one word.
        const std::uint64_t below = a < b ? 1u : 0u;
        const std::uint64_t top = a - b + (a & (0 - below));
        e -= static_cast<std::int32_t>(below);
        const auto [q, r] = soft_extended_detail::DivWide(top, 0, b);
        return {kTop | (q >> 1), (q << 63) | (r != 0 ? 1u : 0u)};
    }

    // a + b, or a - b as a + (-b): the sign of b is flipped on entry, and
    // flipped back where b is the NaN the difference gives.
    template <bool kSubtract>
    static SoftExtended Add(SoftExtended a, SoftExtended b);
    // The rare cases stay out of line, so that the inlined fast paths are small.
    // They take their operands field by field, so that the fast paths need
    // not pack them into registers for a call they seldom make.
    template <bool kSubtract>
    static SoftExtended AddSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a, std::uint64_t sig_b,
                                std::int32_t exp_b, std::uint32_t sign_b);
    static SoftExtended MulSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a, std::uint64_t sig_b,
                                std::int32_t exp_b, std::uint32_t sign_b);
    static SoftExtended DivSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a, std::uint64_t sig_b,
                                std::int32_t exp_b, std::uint32_t sign_b);
    static SoftExtended AddSpecial(SoftExtended a, SoftExtended b, bool subtract);

    // The value narrowed to F (a float or double).
    template <typename F>
    typename F::Result Narrow() const {
        if (InNormalRange<F>(exp_)) [[likely]]
            return RoundPack<F>(sign_, exp_, sig_, 0);
        return NarrowOutside<F>();
    }
    // Narrow for a NaN, and for values outside F's normal range.
    template <typename F>
    typename F::Result NarrowOutside() const;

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
    // apart, no cancellation of 63 bits or more, within the normal range.
    // Zero, infinity and NaN fail one of those tests too: see kZeroExp.
    const std::int32_t diff = a.exp_ - b.exp_;
    const std::uint32_t distance = static_cast<std::uint32_t>(diff < 0 ? -diff : diff);
    if (distance > 63) [[unlikely]]
        return AddSlow<kSubtract>(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);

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
    if (sum.hi == 0) [[unlikely]]
        return AddSlow<kSubtract>(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);
    const int shift = std::countl_zero(sum.hi);
    const auto [hi, lo] = soft_extended_detail::ShiftLeftWide(sum, shift);
    e -= shift;
    if (!InNormalRange<ExtendedFormat>(e)) [[unlikely]]
        return AddSlow<kSubtract>(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);
    return RoundPack<ExtendedFormat>(sign, e, hi, lo);
}

inline SoftExtended operator*(SoftExtended a, SoftExtended b) {
    std::int32_t e = a.exp_ + b.exp_;
    const auto [hi, lo] = SoftExtended::MulSignificands(a.sig_, b.sig_, e);
    // Zero, infinity or NaN put e far outside the normal range (see
    // kZeroExp); below it the product must be rounded to the subnormal grid.
    if (!SoftExtended::InNormalRange<SoftExtended::ExtendedFormat>(e)) [[unlikely]]
        return SoftExtended::MulSlow(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);
    // An exact product (of two floats, say) needs no rounding.
    if (lo == 0) return {hi, e, a.sign_ ^ b.sign_};
    return SoftExtended::RoundPack<SoftExtended::ExtendedFormat>(a.sign_ ^ b.sign_, e, hi, lo);
}

inline SoftExtended operator/(SoftExtended a, SoftExtended b) {
    if (SoftExtended::BothFinite(a, b)) [[likely]] {
        std::int32_t e = a.exp_ - b.exp_;
        const auto [hi, lo] = SoftExtended::DivSignificands(a.sig_, b.sig_, e);
        if (SoftExtended::InNormalRange<SoftExtended::ExtendedFormat>(e)) [[likely]]
            return SoftExtended::RoundPack<SoftExtended::ExtendedFormat>(a.sign_ ^ b.sign_, e, hi, lo);
    }
    return SoftExtended::DivSlow(a.sig_, a.exp_, a.sign_, b.sig_, b.exp_, b.sign_);
}

}  // namespace viewing
