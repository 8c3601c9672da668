#pragma once
// Reads whitespace-separated numbers from a byte source, as the dialogue's
// prompts expect them, by the rules of text/number_token.hpp. A line ends at
// "\n", "\r" or "\r\n".

#include <array>
#include <cstddef>
#include <string>

#include "console/stream.hpp"

namespace viewframe {

struct Token {
    enum class Kind {
        Number,      // value holds the nearest float
        NotANumber,  // not in the number syntax
        OutOfRange,  // a number whose nearest float is infinite
        End,         // input ended before a token began
        ReadError,   // the source failed; error holds the errno value
    };
    Kind kind = Kind::End;
    float value = 0.0f;
    std::string shown;  // the token's first bytes, escaped; "..." if longer
    int error = 0;
};

class NumberReader {
public:
    explicit NumberReader(ByteSource& source) : source_(source) {}

    // Skips white space and reads one token; the byte that ends it stays
    // pending, so that a following DiscardLine knows where the line ends.
    Token Next();

    // Drops everything up to and including the next line end (or to the end):
    // a "\n" or a "\r", so that a lone "\r" ends a line too. The "\n" of a
    // "\r\n" stays, as white space before the next token: reading on for it
    // could wait on input that is not coming yet. Returns false on a read error.
    bool DiscardLine();

    // The errno value of the last failed read.
    int error() const { return source_.error(); }

private:
    // The next byte without taking it: -1 at the end, -2 on a read error.
    int Peek();
    void Take() { ++begin_; }
    // Appends what one read gives to the buffered bytes; false on a read error.
    bool Fill();

    ByteSource& source_;
    std::array<char, 4096> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool at_end_ = false;
    bool started_ = false;  // the byte-order mark is looked for before the first byte
};

}  // namespace viewframe
