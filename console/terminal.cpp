#include "console/terminal.hpp"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace viewframe {
namespace {

// A positive count from the environment, or 0.
int FromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return *end == '\0' && value > 0 && value < 100000 ? static_cast<int>(value) : 0;
}

}  // namespace

TerminalFacts ProbeTerminal() {
    TerminalFacts facts;
    facts.is_terminal = ::isatty(STDOUT_FILENO) == 1;
    const char* term = std::getenv("TERM");
    facts.dumb = term != nullptr && std::strcmp(term, "dumb") == 0;
    facts.colour = facts.is_terminal && !facts.dumb && std::getenv("NO_COLOR") == nullptr;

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

}  // namespace viewframe
