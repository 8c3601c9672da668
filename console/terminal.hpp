#pragma once
// What the program learns about the terminal on standard output, once, in
// main: its size, whether colour is wanted, whether the locale's character
// set can show Braille. Everything else takes these as plain values.

namespace viewframe {

struct TerminalFacts {
    int columns = 80;
    int lines = 24;
    bool is_terminal = false;  // standard output is a terminal
    bool dumb = false;         // TERM is "dumb"
    bool colour = false;       // a terminal, not dumb, NO_COLOR unset
    bool utf8 = false;         // the locale's character set is UTF-8
};

// The size from the terminal itself, else from COLUMNS and LINES, else
// 80 x 24. Sets the locale's character classes from the environment, as the
// character set is only known after that.
TerminalFacts ProbeTerminal();

}  // namespace viewframe
