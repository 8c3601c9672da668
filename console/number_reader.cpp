/*
 * Cuts a byte stream into number tokens through one buffer. Next and DiscardLine look at a byte
 * with Peek and consume it with Take, and Peek calls Fill when nothing is pending. They share the
 * unread range from begin_ to end_, so the byte that ends a token is still there for a DiscardLine
 * that follows. End and failure travel as -1 and -2 in place of a byte.
 */
#include "console/number_reader.hpp"

#include <string_view>

#include "text/number_token.hpp"

namespace viewframe {

bool NumberReader::Fill() {
    // Rewinding only when nothing is pending loses no byte and gives the read the whole buffer.
    if (begin_ == end_) begin_ = end_ = 0;
    const std::ptrdiff_t n = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (n < 0) return false;
    if (n == 0) at_end_ = true;
    end_ += static_cast<std::size_t>(n);
    return true;
}

int NumberReader::Peek() {
    if (!started_) {
        started_ = true;
        // Read on only while the bytes so far could still be the mark: a
        // terminal must not be kept waiting for a line the user never typed.
        const std::string_view mark = viewing::text::kByteOrderMark;
        while (!at_end_ && end_ < mark.size() && mark.starts_with(std::string_view(buffer_.data(), end_))) {
            if (!Fill()) return -2;
        }
        if (std::string_view(buffer_.data(), end_).starts_with(mark)) begin_ = mark.size();
    }
    while (begin_ == end_) {
        if (at_end_) return -1;
        if (!Fill()) return -2;
    }
    // Where char is signed, a byte 0xFF would otherwise come out as -1 and pass for the end of
    // input.
    return static_cast<unsigned char>(buffer_[begin_]);
}

Token NumberReader::Next() {
    Token token;
    int c;
    while (viewing::text::IsNumberSpace(c = Peek())) Take();
    if (c == -2) {
        token.kind = Token::Kind::ReadError;
        token.error = source_.error();
        return token;
    }
    if (c == -1) return token;  // Kind::End

    viewing::text::NumberToken number;
    for (; c >= 0 && !viewing::text::IsNumberSpace(c); c = Peek()) {
        number.Feed(static_cast<char>(c));
        Take();
    }
    // A token cut off by a read error is dropped; one cut off by the end of input (c is -1) is
    // still finished below.
    if (c == -2) {
        token.kind = Token::Kind::ReadError;
        token.error = source_.error();
        return token;
    }
    token.shown = number.Shown();
    switch (number.Finish(&token.value)) {
    case viewing::text::DecimalParser::Result::Number:
        token.kind = Token::Kind::Number;
        break;
    case viewing::text::DecimalParser::Result::NotANumber:
        token.kind = Token::Kind::NotANumber;
        break;
    case viewing::text::DecimalParser::Result::OutOfRange:
        token.kind = Token::Kind::OutOfRange;
        break;
    }
    return token;
}

bool NumberReader::DiscardLine() {
    for (;;) {
        const int c = Peek();
        if (c == -2) return false;
        if (c == -1) return true;
        Take();
        if (c == '\n' || c == '\r') return true;
    }
}

}  // namespace viewframe
