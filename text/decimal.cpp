#include "text/decimal.hpp"

#include <charconv>
#include <system_error>

namespace viewing::text {
namespace {

// Far outside the float range in either direction, and far from overflowing
// the 64-bit counters that saturate at it.
constexpr std::int64_t kSaturation = std::int64_t{1} << 40;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void DecimalParser::Digit(char c, bool fraction) {
    any_digit_ = true;
    if (kept_ == 0 && c == '0') {
        // A leading zero: before the point it is nothing, after it a place.
        if (fraction && point_exponent_ > -kSaturation) --point_exponent_;
        return;
    }
    if (kept_ < kKeptDigits) {
        digits_[kept_++] = c;
    } else if (c != '0') {
        sticky_ = true;
    }
    if (!fraction && point_exponent_ < kSaturation) ++point_exponent_;
}

void DecimalParser::Feed(char c) {
    switch (state_) {
    case State::Start:
        if (c == '+' || c == '-') {
            negative_ = c == '-';
            state_ = State::Sign;
            return;
        }
        [[fallthrough]];
    case State::Sign:
    case State::Integer:
        if (IsDigit(c)) {
            Digit(c, false);
            state_ = State::Integer;
        } else if (c == '.') {
            state_ = State::Point;
        } else if ((c == 'e' || c == 'E') && state_ == State::Integer) {
            state_ = State::ExpMark;
        } else {
            state_ = State::Invalid;
        }
        return;
    case State::Point:
    case State::Fraction:
        if (IsDigit(c)) {
            Digit(c, true);
            state_ = State::Fraction;
        } else if ((c == 'e' || c == 'E') && any_digit_) {
            state_ = State::ExpMark;
        } else {
            state_ = State::Invalid;
        }
        return;
    case State::ExpMark:
        if (c == '+' || c == '-') {
            exponent_negative_ = c == '-';
            state_ = State::ExpSign;
            return;
        }
        [[fallthrough]];
    case State::ExpSign:
    case State::Exponent:
        if (IsDigit(c)) {
            if (exponent_ < kSaturation) exponent_ = exponent_ * 10 + (c - '0');
            state_ = State::Exponent;
        } else {
            state_ = State::Invalid;
        }
        return;
    case State::Invalid:
        return;
    }
}

DecimalParser::Result DecimalParser::Finish(float* value) const {
    const bool complete = state_ == State::Integer || state_ == State::Fraction || state_ == State::Exponent ||
                          (state_ == State::Point && any_digit_);
    if (!complete) return Result::NotANumber;

    if (kept_ == 0) {  // every digit is zero
        *value = negative_ ? -0.0f : 0.0f;
        return Result::Number;
    }
    const std::int64_t exponent = point_exponent_ + (exponent_negative_ ? -exponent_ : exponent_);
    const float zero = negative_ ? -0.0f : 0.0f;
    // 0.d * 10^e lies in [10^(e-1), 10^e): beyond these it is certainly
    // infinite or zero as a float, and the text below stays short.
    if (exponent > 40) return Result::OutOfRange;
    if (exponent < -46) {
        *value = zero;
        return Result::Number;
    }

    // "-0.<digits>[1]e<exponent>": the sticky 1 stands for every dropped
    // nonzero digit and moves the value off any midpoint it would otherwise
    // appear to sit on.
    char text[kKeptDigits + 16];
    char* p = text;
    if (negative_) *p++ = '-';
    *p++ = '0';
    *p++ = '.';
    for (std::size_t i = 0; i < kept_; ++i) *p++ = digits_[i];
    if (sticky_) *p++ = '1';
    *p++ = 'e';
    p = std::to_chars(p, text + sizeof text, exponent).ptr;

    float f = 0.0f;
    const auto [end, ec] = std::from_chars(text, p, f);
    if (end != p) return Result::OutOfRange;
    if (ec == std::errc::result_out_of_range) {
        // from_chars says so both for infinity and for zero, and leaves f
        // alone: a value below 1 can only have rounded to zero.
        if (exponent > 0) return Result::OutOfRange;
        f = zero;
    }
    *value = f;
    return Result::Number;
}

}  // namespace viewing::text
