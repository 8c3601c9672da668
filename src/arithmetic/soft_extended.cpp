#include "arithmetic/soft_extended.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace viewing {

using soft_extended_detail::DivWide;
using soft_extended_detail::MulWide;
using soft_extended_detail::Wide;

SoftExtended::Bits SoftExtended::ToBits() const {
    const std::uint16_t sign = static_cast<std::uint16_t>(sign_ << 15);
    if (exp_ == kZeroExp) return {sign, 0};
    if (IsInvalidOperand()) return DefaultNaN().ToBits();
    if (exp_ == kSpecialExp) return {static_cast<std::uint16_t>(sign | 0x7FFFu), sig_};
    if (exp_ < kMinNormalExp) return {sign, sig_ >> (kMinNormalExp - exp_)};
    return {static_cast<std::uint16_t>(sign | (exp_ + kBias)), sig_};
}

SoftExtended SoftExtended::FromBits(Bits bits) {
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

SoftExtended SoftExtended::PropagateNaN(SoftExtended a, SoftExtended b) {
    if (a.IsInvalidOperand() || b.IsInvalidOperand()) return DefaultNaN();
    SoftExtended r = b;
    if (!b.IsNaN() || (a.IsNaN() && (a.sig_ > b.sig_ || (a.sig_ == b.sig_ && a.sign_ < b.sign_)))) r = a;
    r.sig_ |= kQuietBit;
    return r;
}

template <typename F>
typename F::Result SoftExtended::RoundPackOutside(std::uint32_t sign, std::int32_t e, std::uint64_t hi,
                                                  std::uint64_t lo) {
    if (e > F::kMaxExp) return F::Infinity(sign);
    // Below the normal range: one rounding onto the subnormal grid, whose
    // last place is kMinExp - e places above the format's own.
    return F::Tiny(sign, RoundShifted(hi, lo, 64 - F::kPrecision + (F::kMinExp - e)));
}
template SoftExtended SoftExtended::RoundPackOutside<SoftExtended::ExtendedFormat>(std::uint32_t, std::int32_t,
                                                                                   std::uint64_t, std::uint64_t);
template std::uint64_t SoftExtended::RoundPackOutside<SoftExtended::DoubleFormat>(std::uint32_t, std::int32_t,
                                                                                  std::uint64_t, std::uint64_t);
template std::uint32_t SoftExtended::RoundPackOutside<SoftExtended::FloatFormat>(std::uint32_t, std::int32_t,
                                                                                 std::uint64_t, std::uint64_t);

template <typename F>
typename F::Result SoftExtended::NarrowOutside() const {
    using U = typename F::Result;
    if (IsInvalidOperand()) return DefaultNaN().NarrowOutside<F>();
    if (IsNaN()) {
        // Its sign and the payload's leading bits, quieted.
        const U fraction = static_cast<U>(sig_ >> (64 - F::kPrecision)) & ((U{1} << (F::kPrecision - 1)) - 1);
        return F::Infinity(sign_) | (U{1} << (F::kPrecision - 2)) | fraction;
    }
    return RoundPackOutside<F>(sign_, exp_, sig_, 0);
}
template std::uint64_t SoftExtended::NarrowOutside<SoftExtended::DoubleFormat>() const;
template std::uint32_t SoftExtended::NarrowOutside<SoftExtended::FloatFormat>() const;

template <bool kSubtract>
SoftExtended SoftExtended::AddSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a, std::uint64_t sig_b,
                                   std::int32_t exp_b, std::uint32_t sign_b) {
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
            const Wide normalised = soft_extended_detail::ShiftLeftWide({hi, lo}, shift);
            hi = normalised.hi;
            lo = normalised.lo;
            e -= shift;
        }
    }
    return RoundPack<ExtendedFormat>(a.sign_, e, hi, lo);
}
template SoftExtended SoftExtended::AddSlow<false>(std::uint64_t, std::int32_t, std::uint32_t, std::uint64_t,
                                                   std::int32_t, std::uint32_t);
template SoftExtended SoftExtended::AddSlow<true>(std::uint64_t, std::int32_t, std::uint32_t, std::uint64_t,
                                                  std::int32_t, std::uint32_t);

SoftExtended SoftExtended::AddSpecial(SoftExtended a, SoftExtended b, bool subtract) {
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

SoftExtended SoftExtended::MulSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a, std::uint64_t sig_b,
                                   std::int32_t exp_b, std::uint32_t sign_b) {
    const SoftExtended a(sig_a, exp_a, sign_a), b(sig_b, exp_b, sign_b);
    const std::uint32_t sign = a.sign_ ^ b.sign_;
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (a.IsInfinity() || b.IsInfinity()) return a.IsZero() || b.IsZero() ? DefaultNaN() : Infinity(sign);
    if (a.IsZero() || b.IsZero()) return Zero(sign);
    std::int32_t e = a.exp_ + b.exp_;
    const auto [hi, lo] = MulSignificands(a.sig_, b.sig_, e);
    return RoundPack<ExtendedFormat>(sign, e, hi, lo);
}

SoftExtended SoftExtended::DivSlow(std::uint64_t sig_a, std::int32_t exp_a, std::uint32_t sign_a, std::uint64_t sig_b,
                                   std::int32_t exp_b, std::uint32_t sign_b) {
    const SoftExtended a(sig_a, exp_a, sign_a), b(sig_b, exp_b, sign_b);
    const std::uint32_t sign = a.sign_ ^ b.sign_;
    if (a.IsNaN() || b.IsNaN()) return PropagateNaN(a, b);
    if (a.IsInfinity()) return b.IsInfinity() ? DefaultNaN() : Infinity(sign);
    if (b.IsInfinity()) return Zero(sign);
    if (a.IsZero()) return b.IsZero() ? DefaultNaN() : Zero(sign);
    if (b.IsZero()) return Infinity(sign);
    std::int32_t e = a.exp_ - b.exp_;
    const auto [hi, lo] = DivSignificands(a.sig_, b.sig_, e);
    return RoundPack<ExtendedFormat>(sign, e, hi, lo);
}

SoftExtended SoftExtended::SqrtOfDouble(double d) {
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
    std::uint64_t r = estimate >= 0x1p27  ? ~std::uint64_t{0}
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
    // The root's fraction beyond r, as the rounding reads it: above a half
    // exactly when the remainder exceeds r, never exactly a half, zero with
    // the remainder.
    const bool above_half = rem_hi != 0 || rem_lo > r;
    const std::uint64_t fraction = above_half ? kTop | 1u : (rem_lo != 0 ? 1u : 0u);
    return RoundPack<ExtendedFormat>(0, e / 2 + 26, r, fraction);
}

}  // namespace viewing
