#include "console/number_reader.hpp"

#include <string_view>

#include "console/decimal.hpp"

namespace viewframe {
namespace {

bool IsSpace(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

bool NumberReader::Fill() {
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
        constexpr std::string_view kMark = "\xef\xbb\xbf";
        while (!at_end_ && end_ < kMark.size() && kMark.starts_with(std::string_view(buffer_.data(), end_))) {
            if (!Fill()) return -2;
        }
        if (std::string_view(buffer_.data(), end_).starts_with(kMark)) begin_ = kMark.size();
    }
    while (begin_ == end_) {
        if (at_end_) return -1;
        if (!Fill()) return -2;
    }
    return static_cast<unsigned char>(buffer_[begin_]);
}

Token NumberReader::Next() {
    Token token;
    int c;
    while (IsSpace(c = Peek())) Take();
    if (c == -2) {
        token.kind = Token::Kind::ReadError;
        token.error = source_.error();
        return token;
    }
    if (c == -1) return token;  // Kind::End

    DecimalParser parser;
    char shown[kShownBytes];
    std::size_t length = 0;
    bool longer = false;
    for (; c >= 0 && !IsSpace(c); c = Peek()) {
        parser.Feed(static_cast<char>(c));
        if (length < kShownBytes) {
            shown[length++] = static_cast<char>(c);
        } else {
            longer = true;
        }
        Take();
    }
    if (c == -2) {
        token.kind = Token::Kind::ReadError;
        token.error = source_.error();
        return token;
    }
    token.shown = EscapeBytes(shown, length);
    if (longer) token.shown += "...";
    switch (parser.Finish(&token.value)) {
    case DecimalParser::Result::Number: token.kind = Token::Kind::Number; break;
    case DecimalParser::Result::NotANumber: token.kind = Token::Kind::NotANumber; break;
    case DecimalParser::Result::OutOfRange: token.kind = Token::Kind::OutOfRange; break;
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

std::string EscapeBytes(const char* bytes, std::size_t size) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < size; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c >= 0x20 && c < 0x7f) {
                out += static_cast<char>(c);
            } else {
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 0xf];
            }
        }
    }
    return out;
}

}  // namespace viewframe
