// The program in a real terminal: tmux gives it a pane, types for the user
// and shows what the screen holds. And the rows text takes on a terminal.

#include "console/terminal.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "run_program.hpp"
#include "transcript.hpp"

namespace viewing::test {
namespace {

// Single quotes for sh: everything inside is literal.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

class Tmux {
public:
    // A server of its own for each pane: a new one on the socket of one that
    // is still shutting down could find the old one.
    Tmux() : socket_("viewframe-test-" + std::to_string(::getpid()) + "-" + std::to_string(NextId())) {}
    ~Tmux() { Run("kill-server"); }

    std::string Run(const std::string& args) {
        const std::string command = "tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null";
        std::string out;
        if (FILE* p = ::popen(command.c_str(), "r")) {
            char buffer[4096];
            std::size_t n;
            while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
            ::pclose(p);
        }
        return out;
    }

    // The rows of the screen; with escapes, the escape sequences of their
    // colours too.
    std::vector<std::string> Screen(bool escapes = false) {
        std::vector<std::string> rows;
        std::string text = Run(std::string("capture-pane -p ") + (escapes ? "-e " : "") + "-t viewframe");
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string row = text.substr(start, end - start);
            row.erase(row.find_last_not_of(' ') + 1);
            rows.push_back(row);
        }
        return rows;
    }

    // Waits until some row of the screen contains text (up to some 20 s, for
    // a loaded machine).
    bool WaitFor(const std::string& text) {
        for (int i = 0; i < 2000; ++i) {
            for (const auto& row : Screen()) {
                if (row.find(text) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    static int NextId() {
        static int id = 0;
        return ++id;
    }
    std::string socket_;
};

bool Shows(const std::vector<std::string>& screen, const std::string& text) {
    for (const auto& row : screen) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

bool HaveTmux() { return std::system("command -v tmux >/dev/null 2>&1") == 0; }

// The program with these words before it (env settings) and these after it,
// as a command for the pane's shell.
std::string ProgramCommand(const std::string& before, const std::string& after) {
    std::string program = before;
    for (const std::string& word : EmulatorWords()) program += Quote(word) + " ";
    return program + Quote(VIEWFRAME_PATH) + " " + after;
}

// Waits until the screen's last row but one holds text: the picture has
// been drawn down to the cursor's row.
std::vector<std::string> ScreenWhenDrawn(Tmux& tmux, std::size_t rows, bool escapes = false) {
    std::vector<std::string> screen;
    for (int i = 0; i < 2000; ++i) {
        screen = tmux.Screen(escapes);
        if (screen.size() >= rows - 1 && !screen[rows - 2].empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return screen;
}

// Starts the program in a pane of 80 x 30. The pane shows text first and
// waits for a key before it starts the program, so that the clearing is seen
// to remove it. Afterwards the shell shows the exit status on the row below
// the program's last, and waits.
void StartProgram(Tmux& tmux) {
    std::string program;
    for (const std::string& word : EmulatorWords()) program += Quote(word) + " ";
    program += Quote(VIEWFRAME_PATH);
    const std::string shell =
        "printf 'text already on the screen\\n'; read go; " + program + "; printf 'exit status %s' $?; read done";
    tmux.Run("new-session -d -s viewframe -x 80 -y 30 " + Quote(shell));
    ASSERT_TRUE(tmux.WaitFor("text already on the screen"));
    tmux.Run("send-keys -t viewframe Enter");
}

TEST(Terminal, ClearsPromptsAndEchoes) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal test needs it";
    Tmux tmux;
    ASSERT_NO_FATAL_FAILURE(StartProgram(tmux));

    // Each prompt is on the screen before the program waits for its line.
    ASSERT_TRUE(tmux.WaitFor("Enter camera Look From (eg. 3 3 -3):"));
    EXPECT_FALSE(Shows(tmux.Screen(), "Look At"));
    tmux.Run("send-keys -t viewframe '3 3 -3' Enter");
    ASSERT_TRUE(tmux.WaitFor("Enter camera Look At (eg. 1 1 1):"));
    tmux.Run("send-keys -t viewframe '1 1 1' Enter");
    ASSERT_TRUE(tmux.WaitFor("exit status"));

    const std::string rule(72, '*');
    const std::vector<std::string> expected = {
        rule,
        "",
        "viewframe: the viewing frame of a camera                       Release 1",
        "Release date: 31 December 2026",
        rule,
        "",
        "Enter camera Look From (eg. 3 3 -3): 3 3 -3",
        "Enter camera Look At (eg. 1 1 1):    1 1 1",
        "",
        "",
        "",
        "Here's the output...",
        "",
        "Camera LookFrom = ( 3.00,  3.00, -3.00)",
        "Camera LookAt   = ( 1.00,  1.00,  1.00)",
        "",
        "U = ( 0.89,  0.00,  0.45)",
        "V = (-0.18,  0.91,  0.37)",
        "N = (-0.41, -0.41,  0.82)",
    };
    const std::vector<std::string> screen = tmux.Screen();
    ASSERT_GE(screen.size(), expected.size());
    for (std::size_t row = 0; row < expected.size(); ++row) {
        EXPECT_EQ(screen[row], expected[row]) << "row " << row + 1;
    }
    // The old text is gone, and nothing follows the result.
    EXPECT_FALSE(Shows(screen, "text already on the screen"));
    EXPECT_EQ(screen[expected.size()], "exit status 0");
    for (std::size_t row = expected.size() + 1; row < screen.size(); ++row) {
        EXPECT_EQ(screen[row], "") << "row " << row + 1;
    }
}

// Ctrl-D ends the input: the message starts on a row of its own, not after
// what was typed or after the prompt.
TEST(Terminal, InputEndedInATypedLine) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal test needs it";
    const std::string from = "Enter camera Look From (eg. 3 3 -3):";
    const std::string at = "Enter camera Look At (eg. 1 1 1):";
    struct Typing {
        std::string prompt;  // shown before
        std::string keys;    // these send-keys arguments
    };
    const struct {
        const char* what;
        std::vector<Typing> typing;
        std::vector<std::string> rows;  // from row 7 on
    } cases[] = {
        {"in the middle of a line",
         {{from, "'3 3' C-d C-d"}},
         {from + " 3 3", "viewframe: input ended before Look From was complete", "exit status 1"}},
        {"after the second prompt",
         {{from, "'3 3 -3' Enter"}, {at, "C-d"}},
         {from + " 3 3 -3", at, "viewframe: input ended before Look At was complete", "exit status 1"}},
        {"after a whole line",
         {{from, "'3 3 -3' Enter"}, {at, "1 Enter C-d"}},
         {from + " 3 3 -3", at + "    1", "viewframe: input ended before Look At was complete", "exit status 1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tmux tmux;
        ASSERT_NO_FATAL_FAILURE(StartProgram(tmux));
        for (const Typing& t : c.typing) {
            ASSERT_TRUE(tmux.WaitFor(t.prompt));
            tmux.Run("send-keys -t viewframe " + t.keys);
        }
        ASSERT_TRUE(tmux.WaitFor("exit status"));
        const std::vector<std::string> screen = tmux.Screen();
        ASSERT_GE(screen.size(), 6 + c.rows.size());
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(screen[6 + i], c.rows[i]) << "row " << 7 + i;
        }
    }
}

// The picture below the dialogue in a pane of 100 x 30: Braille, as large as
// the rows below the text allow, no row wider than the pane.
TEST(Terminal, PictureFillsThePaneBelowTheText) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal test needs it";
    Tmux tmux;
    std::string program = "env LC_ALL=C.UTF-8 ";
    for (const std::string& word : EmulatorWords()) program += Quote(word) + " ";
    program += Quote(VIEWFRAME_PATH) + " --view";
    // -u: the pane shows UTF-8 whatever the test's own locale.
    tmux.Run("-u new-session -d -s viewframe -x 100 -y 30 " + Quote(program + "; read done"));
    ASSERT_TRUE(tmux.WaitFor("Enter camera Look From (eg. 3 3 -3):"));
    tmux.Run("send-keys -t viewframe '3 3 -3' Enter");
    ASSERT_TRUE(tmux.WaitFor("Enter camera Look At (eg. 1 1 1):"));
    tmux.Run("send-keys -t viewframe '1 1 1' Enter");
    ASSERT_TRUE(tmux.WaitFor("N = (-0.41, -0.41,  0.82)"));

    // The 19 rows of the transcript, an empty one, the picture, and the
    // cursor's row at the bottom: 30 - 19 - 2 = 9 rows of 4 dots, so a
    // square of 36 x 36 dots, 18 cells wide.
    std::vector<std::string> screen;
    for (int i = 0; i < 500; ++i) {
        screen = tmux.Screen();
        if (screen.size() >= 29 && !screen[28].empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(screen.size(), 30u);
    EXPECT_EQ(screen[18], "N = (-0.41, -0.41,  0.82)");
    EXPECT_EQ(screen[19], "");
    for (std::size_t row = 20; row < 29; ++row) {
        const std::string& text = screen[row];
        std::size_t cells = 0, braille = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if ((c & 0xC0) == 0x80) continue;  // continues a UTF-8 character
            ++cells;
            // U+2800 to U+28FF: E2 A0..A3 xx in UTF-8.
            if (c == 0xE2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xFC) == 0xA0) ++braille;
        }
        EXPECT_LE(cells, 100u) << "row " << row + 1;
        EXPECT_GE(braille + 3, cells) << "row " << row + 1;  // Braille but for the labels
        EXPECT_EQ(cells, 18u) << "row " << row + 1 << ": " << text;
    }
    EXPECT_EQ(screen[29], "");
}

// Text wider than the pane wraps: the picture below it is made smaller by
// the rows the wrapping takes, so that the first row stays on the screen.
TEST(Terminal, WrappedLinesCountAsTheRowsTheyTake) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal test needs it";
    const struct {
        const char* what;
        std::string options;
        std::vector<std::pair<std::string, std::string>> typing;  // text shown, keys then typed
        std::string first_row;
    } cases[] = {
        {"the derivation, five of its lines wider than the pane",
         "--from 3 3 -3 --at 1 1 1 --explain --view",
         {},
         "Camera LookFrom = ( 3.00,  3.00, -3.00)"},
        {"the dialogue, its banner wider than the pane",
         "--view",
         {{"Look From (eg. 3 3 -3):", "'3 3 -3' Enter"}, {"Look At (eg. 1 1 1):", "'1 1 1' Enter"}},
         std::string(60, '*')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Tmux tmux;
        const std::string command = ProgramCommand("env LC_ALL=C.UTF-8 ", c.options) + "; read done";
        tmux.Run("-u new-session -d -s viewframe -x 60 -y 45 " + Quote(command));
        for (const auto& [shown, keys] : c.typing) {
            ASSERT_TRUE(tmux.WaitFor(shown));
            tmux.Run("send-keys -t viewframe " + keys);
        }
        const std::vector<std::string> screen = ScreenWhenDrawn(tmux, 45);
        ASSERT_EQ(screen.size(), 45u);
        EXPECT_EQ(screen[0], c.first_row);
        EXPECT_NE(screen[43], "") << "the picture ends on the row above the cursor's";
        EXPECT_EQ(screen[44], "");
    }
}

// Colour unless NO_COLOR is present and not empty.
TEST(Terminal, NoColorWhenSetAndNotEmpty) {
    if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed: the terminal test needs it";
    const struct {
        const char* setting;
        bool colour;
    } cases[] = {{"-u NO_COLOR", true}, {"NO_COLOR=", true}, {"NO_COLOR=1", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Tmux tmux;
        const std::string command =
            ProgramCommand(std::string("env ") + c.setting + " ", "--from 3 3 -3 --at 1 1 1 --view=ascii") +
            "; printf 'program ended'; read done";
        tmux.Run("new-session -d -s viewframe -x 80 -y 24 " + Quote(command));
        // Everything the program wrote is on the screen once it has ended.
        ASSERT_TRUE(tmux.WaitFor("program ended"));
        bool escapes = false;
        for (const std::string& row : tmux.Screen(true)) {
            escapes = escapes || row.find("\x1b[") != std::string::npos;
        }
        EXPECT_EQ(escapes, c.colour);
    }
}

// The rows a text takes at a width: a line of n display columns takes
// max(1, ceil(n / width)) rows.
TEST(ScreenRows, CountsTheRowsOfWrappedLines) {
    const std::string braille = "\xe2\xa0\x81";  // U+2801, one column
    std::string ten_braille;
    for (int i = 0; i < 10; ++i) ten_braille += braille;
    const struct {
        const char* what;
        int columns;
        std::string text;
        bool end_line;  // then the line ended as by a typed line's echo
        int rows;
    } cases[] = {
        {"nothing", 10, "", false, 0},
        {"an empty line", 10, "\n", false, 1},
        {"a line as wide as the terminal", 10, std::string(10, 'x') + "\n", false, 1},
        {"one column more", 10, std::string(11, 'x') + "\n", false, 2},
        {"twice as wide", 10, std::string(20, 'x') + "\n", false, 2},
        {"several lines", 10, "ab\n\n" + std::string(25, 'x') + "\ncd\n", false, 6},
        {"a line not ended yet", 10, "ab\ncd", false, 1},
        {"a prompt ended by the echo", 10, std::string(15, 'x'), true, 2},
        {"Braille, three bytes a column", 10, ten_braille + "\n" + ten_braille + braille + "\n", false, 3},
        {"colours take no columns", 10, "\x1b[1;31m" + std::string(10, 'x') + "\x1b[0m\n", false, 1},
        {"nor does clearing the screen", 4, "\x1b[H\x1b[2Jabcd\n", false, 1},
        {"a carriage return within a wrapped line", 10, std::string(15, 'x') + "\rxy\n", false, 2},
        {"a carriage return within the first row", 10, std::string(9, 'x') + "\r" + std::string(9, 'x') + "\n", false,
         1},
        {"the wide terminal of an environment", 99999, std::string(99999, 'x') + "\n", false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        viewframe::ScreenRows rows(c.columns);
        rows.Add(c.text);
        if (c.end_line) rows.EndLine();
        EXPECT_EQ(rows.rows(), c.rows);
    }
}

}  // namespace
}  // namespace viewing::test
