// The program in a real terminal: tmux gives it a pane, types for the user
// and shows what the screen holds.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>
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
    Tmux() : socket_("viewframe-test-" + std::to_string(::getpid())) {}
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

    std::vector<std::string> Screen() {
        std::vector<std::string> rows;
        std::string text = Run("capture-pane -p -t viewframe");
        std::size_t start = 0;
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            std::string row = text.substr(start, end - start);
            row.erase(row.find_last_not_of(' ') + 1);
            rows.push_back(row);
        }
        return rows;
    }

    // Waits until some row of the screen contains text.
    bool WaitFor(const std::string& text) {
        for (int i = 0; i < 500; ++i) {
            for (const auto& row : Screen()) {
                if (row.find(text) != std::string::npos) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

private:
    std::string socket_;
};

bool Shows(const std::vector<std::string>& screen, const std::string& text) {
    for (const auto& row : screen) {
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Terminal, ClearsPromptsAndEchoes) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "tmux is not installed: the terminal test needs it";
    }
    Tmux tmux;
    // The pane shows text first and waits for a key before it starts the
    // program, so that the clearing is seen to remove it. Afterwards the
    // shell shows the exit status on the row below the result, and waits.
    std::string program;
    for (const std::string& word : EmulatorWords()) program += Quote(word) + " ";
    program += Quote(VIEWFRAME_PATH);
    const std::string shell = "printf 'text already on the screen\\n'; read go; " + program +
                              "; printf 'exit status %s' $?; read done";
    tmux.Run("new-session -d -s viewframe -x 80 -y 30 " + Quote(shell));
    ASSERT_TRUE(tmux.WaitFor("text already on the screen"));
    tmux.Run("send-keys -t viewframe Enter");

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

}  // namespace
}  // namespace viewing::test
