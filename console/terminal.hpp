#pragma once
// What the program learns about the terminal on standard output, once, in
// main: its size, whether colour is wanted, whether the locale's character
// set can show Braille. Everything else takes these as plain values. And
// the rows text takes on it.

#include <string_view>

namespace viewframe {

struct TerminalFacts {
    int columns = 80;
    int lines = 24;
    bool is_terminal = false;  // standard output is a terminal
    bool dumb = false;         // TERM is "dumb"
    bool colour = false;       // a terminal, not dumb, NO_COLOR unset or empty
    bool utf8 = false;         // the locale's character set is UTF-8
};

// The size from the terminal itself, else from COLUMNS and LINES, else
// 80 x 24. Sets the locale's character classes from the environment, as the
// character set is only known after that.
TerminalFacts ProbeTerminal();

// The rows that text takes on a terminal columns wide, for a picture below
// it: a line of n display columns takes max(1, ceil(n / columns)) rows, as
// the terminal wraps it. A display column is a UTF-8 character; control
// characters and ANSI escape sequences (ESC [ ... final byte) take none, and
// a carriage return goes back to the start of the row the line has reached.
class ScreenRows {
public:
    explicit ScreenRows(int columns) : columns_(columns > 0 ? columns : 1) {}
    // Text as written: each newline ends a line.
    void Add(std::string_view text);
    // Ends the current line as a newline would: a typed line's echo.
    void EndLine();
    // The rows of the lines ended so far.
    int rows() const { return rows_; }

private:
    enum class Escape { None, Started, Sequence };
    int columns_;
    int rows_ = 0;
    long line_columns_ = 0;  // of the line not yet ended
    Escape escape_ = Escape::None;
};

}  // namespace viewframe
