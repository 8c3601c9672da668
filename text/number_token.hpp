#pragma once
// Numbers in text as the dialogue reads them: any run of blanks, tabs,
// newlines or "\r" separates two numbers, and a UTF-8 byte-order mark at the
// very start, which some editors write, is skipped. A token is parsed as it
// streams past, and only its first kShownBytes bytes are kept, to name it in
// a message, so memory stays bounded however long it is.

#include <cstddef>
#include <string>
#include <string_view>

#include "text/decimal.hpp"

namespace viewing::text {

inline constexpr std::string_view kByteOrderMark = "\xef\xbb\xbf";

// White space between two numbers.
bool IsNumberSpace(int c);

class NumberToken {
public:
    static constexpr std::size_t kShownBytes = 40;

    void Feed(char c);
    // Number, with the nearest float in *value, NotANumber or OutOfRange.
    DecimalParser::Result Finish(float* value) const { return parser_.Finish(value); }
    // The token's first bytes, escaped; "..." if longer.
    std::string Shown() const;

private:
    DecimalParser parser_;
    char shown_[kShownBytes];
    std::size_t length_ = 0;
    bool longer_ = false;
};

// A whole text read as one number, as one group of the dialogue would read
// it: white space may stand around the number, nothing else beside it.
enum class WholeNumber {
    Number,      // *value holds the nearest float
    Empty,       // no token at all
    NotANumber,  // not in the number syntax, or more than one token
    OutOfRange,  // its first token's nearest float is infinite
};
WholeNumber ReadWholeNumber(std::string_view text, float* value);

}  // namespace viewing::text
