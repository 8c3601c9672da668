#pragma once
// Text for each place it is written into: bytes as a terminal can show them,
// to name a token or a file in a message; UTF-8 text as a page shows it; XML
// character data and attribute values; LaTeX paragraphs; JSON strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace viewing::text {

// Printable ASCII as is, backslash and double quote escaped, everything else
// as \n, \r, \t or \xNN.
std::string EscapeBytes(const char* bytes, std::size_t size);

// shown, already escaped, in double quotes.
std::string Quoted(std::string_view shown);

// text escaped, in double quotes.
std::string QuotedBytes(std::string_view text);

// UTF-8 text as a page can show it: each well-formed character as itself,
// except the ones that would not show as a character or would move the text
// around it (C0 and C1 controls, DEL, the bidirectional controls, the line
// and paragraph separators); those, and every byte that is not part of a
// well-formed character, as EscapeBytes writes them. At most the first
// limit bytes of text are shown, cut between characters, with "..." after
// them when text is longer.
std::string EscapeUtf8(std::string_view text, std::size_t limit = std::string_view::npos);

// & < > " ' as entities, every other byte as it is.
std::string EscapeXml(std::string_view text);

// text as LaTeX typesets it in a paragraph: # $ % & _ { } as \#, \$, ...,
// and \ ^ ~ as \textbackslash{}, \textasciicircum{}, \textasciitilde{}.
std::string EscapeLatex(std::string_view text);

// text as a JSON string, in double quotes: " and \ escaped, a line break as
// \n, the other C0 controls as \u00NN, every other byte as it is (UTF-8
// passes through).
std::string JsonString(std::string_view text);

}  // namespace viewing::text
