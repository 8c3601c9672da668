/*
 * Composes messages from text that is escaped first and quoted second. The two WholeNumber
 * functions differ in their escaper, then share the same two sentences. Apart from MessageLine,
 * the functions add neither prefix nor line break, so their results can be used inside other
 * output.
 */
#include "text/messages.hpp"

#include <cstring>

#include "text/escape.hpp"

namespace viewing::text {

std::string MessageLine(std::string_view message) {
    std::string line = "viewframe: ";
    line.append(message).append("\n");
    return line;
}

std::string NotANumberMessage(std::string_view shown) { return Quoted(shown) + " is not a number"; }

std::string OutOfRangeMessage(std::string_view shown) { return Quoted(shown) + " is outside the float range"; }

std::string WholeNumberMessage(WholeNumber number, std::string_view text) {
    const std::string shown = EscapeBytes(text.data(), text.size());
    // Every value but OutOfRange takes the second branch, so Empty reads as "" is not a number.
    // Number would too, so call this only after a failed read.
    return number == WholeNumber::OutOfRange ? OutOfRangeMessage(shown) : NotANumberMessage(shown);
}

std::string WholeNumberTextMessage(WholeNumber number, std::string_view text) {
    const std::string shown = EscapeUtf8(text, NumberToken::kShownBytes);
    return number == WholeNumber::OutOfRange ? OutOfRangeMessage(shown) : NotANumberMessage(shown);
}

// strerror may reuse its buffer on a later call, so its text is copied into the new string at
// once.
std::string ReadErrorMessage(int error) { return std::string("read error: ") + std::strerror(error); }

std::string WriteErrorMessage(int error) { return std::string("write error: ") + std::strerror(error); }

std::string FileWriteErrorMessage(std::string_view path, int error) {
    return "cannot write " + QuotedBytes(path) + ": " + std::strerror(error);
}

std::string FileReplaceErrorMessage(std::string_view path, std::string_view folder, int error) {
    return "cannot write " + QuotedBytes(path) + ": the new file that replaces it whole cannot be made in its folder " +
           QuotedBytes(folder) + ": " + std::strerror(error) +
           " (make the folder writable, or write the file elsewhere and copy it over this one)";
}

}  // namespace viewing::text
