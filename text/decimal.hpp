#pragma once
// Decimal numbers as the dialogue reads them: an optional sign, digits with
// an optional point (at least one digit), an optional exponent ("e" or "E",
// an optional sign, at least one digit). Nothing else: no "nan", "inf",
// hexadecimal or thousands separators.
//
// The parser takes its text one character at a time and keeps bounded state
// however long the text is: the leading significant digits, whether any
// nonzero digit followed them, and the decimal exponent. That is enough for
// the correctly rounded float, since a float and the midpoint next to it part
// within the first 120 or so significant digits.

#include <cstddef>
#include <cstdint>

namespace viewing::text {

class DecimalParser {
public:
    enum class Result { Number, NotANumber, OutOfRange };

    void Feed(char c);
    // The nearest float to the whole text, ties to even. A number too small
    // for the smallest subnormal rounds to zero of its sign, as the rule
    // says; OutOfRange only when the rounding is infinite, that is from the
    // midpoint between the largest float and 2^128 upward.
    Result Finish(float* value) const;

private:
    enum class State { Start, Sign, Integer, Point, Fraction, ExpMark, ExpSign, Exponent, Invalid };
    static constexpr std::size_t kKeptDigits = 200;

    void Digit(char c, bool fraction);

    State state_ = State::Start;
    bool negative_ = false;
    bool any_digit_ = false;
    bool sticky_ = false;  // a nonzero digit beyond the kept ones
    std::size_t kept_ = 0;
    char digits_[kKeptDigits];         // significant digits, no leading zeros
    std::int64_t point_exponent_ = 0;  // value = 0.digits * 10^(point + exponent)
    bool exponent_negative_ = false;
    std::int64_t exponent_ = 0;  // saturates far beyond any float
};

}  // namespace viewing::text
