#pragma once
// Bytes as a terminal can show them, to name a token or a file in a message.

#include <cstddef>
#include <string>
#include <string_view>

namespace viewframe {

// Printable ASCII as is, backslash and double quote escaped, everything else
// as \n, \r, \t or \xNN.
std::string EscapeBytes(const char* bytes, std::size_t size);

// text escaped, in double quotes.
std::string QuotedBytes(std::string_view text);

}  // namespace viewframe
