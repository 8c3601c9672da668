/*
 * Reads numbers by feeding a token byte by byte to the decimal parser while keeping a bounded
 * prefix for messages. ReadWholeNumber drives one token over a complete text and checks what
 * surrounds it.
 */
#include "text/number_token.hpp"

#include "text/escape.hpp"

namespace viewing::text {

bool IsNumberSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

void NumberToken::Feed(char c) {
    // The parser gets every byte, even once shown_ is full, so the value depends on the whole
    // token and not on its kept prefix.
    parser_.Feed(c);
    if (length_ < kShownBytes) {
        shown_[length_++] = c;
    } else {
        longer_ = true;
    }
}

std::string NumberToken::Shown() const {
    std::string shown = EscapeBytes(shown_, length_);
    if (longer_) shown += "...";
    return shown;
}

WholeNumber ReadWholeNumber(std::string_view text, float* value) {
    // Only a mark before any white space is dropped; a later one becomes part of the token.
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    const auto skip_space = [&text] {
        while (!text.empty() && IsNumberSpace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    };
    skip_space();
    if (text.empty()) return WholeNumber::Empty;
    NumberToken token;
    while (!text.empty() && !IsNumberSpace(static_cast<unsigned char>(text.front()))) {
        token.Feed(text.front());
        text.remove_prefix(1);
    }
    skip_space();
    float number = 0.0f;
    switch (token.Finish(&number)) {
    case DecimalParser::Result::Number:
        // Text left after the second skip is another token, so "1 2" is refused. *value is written
        // only past this test and stays untouched on every failure.
        if (!text.empty()) return WholeNumber::NotANumber;
        *value = number;
        return WholeNumber::Number;
    case DecimalParser::Result::NotANumber:
        return WholeNumber::NotANumber;
    case DecimalParser::Result::OutOfRange:
        break;
    }
    return WholeNumber::OutOfRange;
}

}  // namespace viewing::text
