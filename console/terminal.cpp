#include "console/terminal.hpp"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace viewframe {
namespace {

// Counts beyond this are no terminal's: a larger one is held here, so that
// a picture still takes its largest size (the report's bound) and the sums
// made with it stay within an int.
constexpr long kLargestCount = 1000000;

// A positive count from the environment, however large, or 0.
int FromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0') return 0;
    if (errno == ERANGE && value > 0) value = kLargestCount;
    return value > 0 ? static_cast<int>(std::min(value, kLargestCount)) : 0;
}

}  // namespace

TerminalFacts ProbeTerminal() {
    TerminalFacts facts;
    facts.is_terminal = ::isatty(STDOUT_FILENO) == 1;
    const char* term = std::getenv("TERM");
    facts.dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
    // NO_COLOR turns colour off when it is present and not empty.
    const char* no_colour = std::getenv("NO_COLOR");
    facts.colour = facts.is_terminal && !facts.dumb && (no_colour == nullptr || *no_colour == '\0');

    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        facts.columns = size.ws_col;
        facts.lines = size.ws_row;
    } else {
        if (const int columns = FromEnvironment("COLUMNS")) facts.columns = columns;
        if (const int lines = FromEnvironment("LINES")) facts.lines = lines;
    }

    std::setlocale(LC_CTYPE, "");
    const std::string_view codeset = ::nl_langinfo(CODESET);
    facts.utf8 = codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
    return facts;
}

void ScreenRows::Add(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (escape_ == Escape::Started) {
            escape_ = byte == '[' ? Escape::Sequence : Escape::None;
        } else if (escape_ == Escape::Sequence) {
            if (byte >= 0x40 && byte <= 0x7E) escape_ = Escape::None;
        } else if (byte == 0x1B) {
            escape_ = Escape::Started;
        } else if (byte == '\n') {
            EndLine();
        } else if (byte == '\r') {
            // Back to the start of the row the line has reached.
            if (line_columns_ > columns_) rows_ += static_cast<int>((line_columns_ - 1) / columns_);
            line_columns_ = 0;
        } else if (byte >= 0x20 && byte != 0x7F && (byte & 0xC0) != 0x80) {
            ++line_columns_;  // not a control character, nor a byte that continues a UTF-8 character
        }
    }
}

void ScreenRows::EndLine() {
    rows_ += line_columns_ <= columns_ ? 1 : static_cast<int>((line_columns_ + columns_ - 1) / columns_);
    line_columns_ = 0;
}

}  // namespace viewframe
