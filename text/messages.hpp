#pragma once
// The program's messages, each text in one place. A message names the
// trouble only; MessageLine makes the line the program reports it with.

#include <string>
#include <string_view>

#include "text/number_token.hpp"

namespace viewing::text {

// "viewframe: message\n".
std::string MessageLine(std::string_view message);

// shown is a token or a text already escaped (EscapeBytes); it is quoted.
std::string NotANumberMessage(std::string_view shown);
std::string OutOfRangeMessage(std::string_view shown);

// Why a whole text (WholeNumber) is not a number: text is named, escaped.
// An empty text is not a number either.
std::string WholeNumberMessage(WholeNumber number, std::string_view text);

// As WholeNumberMessage, for a page that shows UTF-8 text: text is named as
// its characters (EscapeUtf8), at most its first NumberToken::kShownBytes
// bytes, as the dialogue names a long token.
std::string WholeNumberTextMessage(WholeNumber number, std::string_view text);

// error is an errno value.
std::string ReadErrorMessage(int error);
std::string WriteErrorMessage(int error);
std::string FileWriteErrorMessage(std::string_view path, int error);

// For an existing file left as it was because its complete replacement
// could not be made in folder, its folder: what failed, and how to get the
// file written.
std::string FileReplaceErrorMessage(std::string_view path, std::string_view folder, int error);

}  // namespace viewing::text
