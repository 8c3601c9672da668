// viewframe: asks for a camera's Look From and Look At and prints its frame.

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

#include "console/dialogue.hpp"
#include "console/number_reader.hpp"
#include "console/stream.hpp"

namespace {

constexpr std::string_view kUsage =
    "Usage: viewframe [OPTION]\n"
    "Ask for a camera's Look From and Look At points and print its viewing\n"
    "frame: the axes U (right), V (up) and N (viewing direction).\n"
    "\n"
    "Numbers are read from standard input, separated by any white space.\n"
    "\n"
    "      --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "Exit status: 0 after the full result, 1 if input ends early or a read or\n"
    "write fails, 2 for a bad command line.\n";

constexpr std::string_view kVersion =
    "viewframe release 1 (31 December 2026)\n"
    "License MIT: see the LICENSE file that comes with viewframe.\n";

// A terminal that understands ANSI sequences gets its screen cleared; a pipe,
// a file or a dumb terminal gets no escape codes.
bool ShouldClear() {
    if (::isatty(STDOUT_FILENO) != 1) return false;
    const char* term = std::getenv("TERM");
    return term == nullptr || std::strcmp(term, "dumb") != 0;
}

int Print(std::string_view text) {
    viewing::FdSink out(STDOUT_FILENO);
    if (out.Write(text)) return 0;
    viewing::FdSink err(STDERR_FILENO);
    err.Write(std::string("viewframe: write error: ") + std::strerror(out.error()) + "\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        const std::string_view arg = argv[1];
        if (arg == "--help") return Print(kUsage);
        if (arg == "--version") return Print(kVersion);
        viewing::FdSink err(STDERR_FILENO);
        err.Write("viewframe: unrecognized argument \"" + viewing::EscapeBytes(arg.data(), arg.size()) +
                  "\"\nTry 'viewframe --help' for more information.\n");
        return 2;
    }
    viewing::FdSource in(STDIN_FILENO);
    viewing::FdSink out(STDOUT_FILENO);
    viewing::FdSink err(STDERR_FILENO);
    const bool typed = ::isatty(STDIN_FILENO) == 1;
    return viewing::RunDialogue(in, out, err,
                                {.clear_screen = ShouldClear(),
                                 .err_on_input_terminal = typed && ::isatty(STDERR_FILENO) == 1,
                                 .out_on_input_terminal = typed && ::isatty(STDOUT_FILENO) == 1});
}
