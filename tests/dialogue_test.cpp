/*
 * Runs the whole console dialogue on input held in memory and compares its exit status, its output
 * and its complaints with exact strings. Prompts and results go to one sink and complaints to
 * another, so each test can check them apart or make either one fail. Most tests are tables of
 * typed input and the text it must give. Two small doubles stand in for a full disk and for a
 * terminal that delivers a line per read.
 */
#include "console/dialogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>
#include <vector>

#include "transcript.hpp"

namespace viewframe {

namespace test = viewing::test;
namespace {

using test::kBanner;
using test::kLookAtPrompt;
using test::kLookFromPrompt;
using test::kWorkedResult;
using test::kWorkedTranscript;

struct DialogueRun {
    int status;
    std::string out;
    std::string err;
};

// Runs one dialogue with default options: no clearing of the screen, and messages written as for a
// pipe. Tests that need other options, a failing sink or a typed source call RunDialogue
// themselves.
DialogueRun Dialogue(const std::string& input, std::size_t chunk = 4096) {
    StringSource in(input, chunk);
    StringSink out, err;
    const int status = RunDialogue(in, out, err, {});
    return {status, out.text(), err.text()};
}

TEST(Dialogue, WorkedExample) {
    const DialogueRun run = Dialogue("3 3 -3\n1 1 1\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, kWorkedTranscript);
    EXPECT_EQ(run.err, "");
}

TEST(Dialogue, ClearsTheScreenWhenAsked) {
    StringSource in("3 3 -3\n1 1 1\n");
    StringSink out, err;
    EXPECT_EQ(RunDialogue(in, out, err, {.clear_screen = true}), 0);
    // The two escape sequences move the cursor home and erase the screen. They must come once,
    // before the banner, and leave the rest of the transcript as it is.
    EXPECT_EQ(out.text(), "\x1b[H\x1b[2J" + kWorkedTranscript);
}

TEST(Dialogue, InputSpellings) {
    // Every entry spells the same six numbers, so one transcript serves for all. The literal after
    // a byte-order mark is split in two because a \x escape takes in every hex digit that follows:
    // "\xbf3" would be a single escape.
    const char* inputs[] = {
        "3 3 -3 1 1 1\n",                // all six on one line
        "3\n3\n-3\n1\n1\n1\n",           // one per line
        "3 3 -3\r\n1 1 1\r\n",           // CRLF line ends
        "\t 3\t3  -3 \n\n\n 1 1 1",      // any white space; no final newline
        "3 3 -3\n1 1 1 and the rest\n",  // what follows the sixth number is ignored
        "+3 3.0 -3e0\n1. 0.1e1 10e-1\n",
        "3 3 -3\n1 1 1\n0 0 0\n",  // later lines are never read
        "3 3 -3\r1 1 1\r",         // old line ends
        ("\xef\xbb\xbf"
         "3 3 -3\n1 1 1\n"),  // a UTF-8 byte-order mark from an editor
        "\xef\xbb\xbf\r\n3 3 -3\r\n1 1 1\r\n",
    };
    for (const char* input : inputs) {
        // The outcome must not depend on the chunk size, even where a "\r\n", a byte-order mark or
        // a number could be split between reads.
        for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
            const DialogueRun run = Dialogue(input, chunk);
            EXPECT_EQ(run.status, 0) << input;
            EXPECT_EQ(run.out, kWorkedTranscript) << input;
            EXPECT_EQ(run.err, "") << input;
        }
    }
}

TEST(Dialogue, AxisLines) {
    // N is Look At minus Look From divided by its length: from (1, 2, 3) to (4, 5, 6) that is (3,
    // 3, 3) / 5.196, printed as 0.58 three times. Numbers are padded to five characters and wider
    // ones such as 100.00 push the line out. A negative zero prints without its sign.
    const struct {
        const char* input;
        const char* lines;
    } cases[] = {
        {"0 0 -5\n0 0 0\n",
         "Camera LookFrom = ( 0.00,  0.00, -5.00)\n"
         "Camera LookAt   = ( 0.00,  0.00,  0.00)\n\n"
         "U = ( 1.00,  0.00,  0.00)\nV = ( 0.00,  1.00,  0.00)\nN = ( 0.00,  0.00,  1.00)\n"},
        // Numbers below the smallest subnormal are read as zeros, not refused.
        {"0 0 -5\n1e-50 -1e-50 0\n",
         "Camera LookFrom = ( 0.00,  0.00, -5.00)\n"
         "Camera LookAt   = ( 0.00,  0.00,  0.00)\n\n"
         "U = ( 1.00,  0.00,  0.00)\nV = ( 0.00,  1.00,  0.00)\nN = ( 0.00,  0.00,  1.00)\n"},
        {"10 0 0\n0 0 0\n",
         "Camera LookFrom = (10.00,  0.00,  0.00)\n"
         "Camera LookAt   = ( 0.00,  0.00,  0.00)\n\n"
         "U = ( 0.00,  0.00,  1.00)\nV = ( 0.00,  1.00,  0.00)\nN = (-1.00,  0.00,  0.00)\n"},
        {"0.5 -2 7.25\n-1 3 0\n",
         "Camera LookFrom = ( 0.50, -2.00,  7.25)\n"
         "Camera LookAt   = (-1.00,  3.00,  0.00)\n\n"
         "U = (-0.98,  0.00,  0.20)\nV = ( 0.11,  0.83,  0.55)\nN = (-0.17,  0.56, -0.81)\n"},
        {"1 2 3\n4 5 6\n",
         "Camera LookFrom = ( 1.00,  2.00,  3.00)\n"
         "Camera LookAt   = ( 4.00,  5.00,  6.00)\n\n"
         "U = ( 0.71,  0.00, -0.71)\nV = (-0.41,  0.82, -0.41)\nN = ( 0.58,  0.58,  0.58)\n"},
        {"-0 100 -10\n12.5 0 0\n",
         "Camera LookFrom = ( 0.00, 100.00, -10.00)\n"
         "Camera LookAt   = (12.50,  0.00,  0.00)\n\n"
         "U = ( 0.62,  0.00, -0.78)\nV = ( 0.77,  0.16,  0.62)\nN = ( 0.12, -0.99,  0.10)\n"},
    };
    for (const auto& c : cases) {
        const DialogueRun run = Dialogue(c.input);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, kBanner + kLookFromPrompt + kLookAtPrompt + "\n\n\nHere's the output...\n\n" + c.lines)
            << c.input;
        EXPECT_EQ(run.err, "") << c.input;
    }
}

TEST(Dialogue, RejectedInputIsAskedForAgain) {
    // The three shapes the output can take: a refusal repeats the Look From prompt, the Look At
    // prompt, or both in turn. Nothing but the prompts shows it in the output, as the reason goes
    // to err.
    const std::string again_from = kBanner + kLookFromPrompt + kLookFromPrompt + kLookAtPrompt + kWorkedResult;
    const std::string again_at = kBanner + kLookFromPrompt + kLookAtPrompt + kLookAtPrompt + kWorkedResult;
    const std::string again_both =
        kBanner + kLookFromPrompt + kLookAtPrompt + kLookFromPrompt + kLookAtPrompt + kWorkedResult;
    const char* const too_far =
        "viewframe: Look At is too far from Look From, or the camera too far out, for float arithmetic\n";
    // In "3 3 x 7 7 7" the two numbers before the x are dropped with the rest of the line; were 7
    // 7 7 kept, they would become Look From. Only the first bad token of a line is named, and its
    // quotes, backslashes and unprintable bytes are escaped, so a typed escape sequence does not
    // act on the screen. Numbers can each fit a float and still be too far apart: components of
    // 3e38 give a distance near 5.2e38, above the float limit of about 3.4e38.
    const struct {
        const char* input;
        const std::string& out;
        const char* err;
    } cases[] = {
        {"abc\n3 3 -3\n1 1 1\n", again_from, "viewframe: \"abc\" is not a number\n"},
        // The rest of the line goes with the bad token; the group starts over.
        {"3 3 x 7 7 7\n3 3 -3\n1 1 1\n", again_from, "viewframe: \"x\" is not a number\n"},
        {"1,2,3\n3 3 -3 1 1 1\n", again_from, "viewframe: \"1,2,3\" is not a number\n"},
        {"0x10 nan\n3 3 -3 1 1 1\n", again_from, "viewframe: \"0x10\" is not a number\n"},
        {"1e39 1 1\n3 3 -3 1 1 1\n", again_from, "viewframe: \"1e39\" is outside the float range\n"},
        {"-3.5e38\n3 3 -3 1 1 1\n", again_from, "viewframe: \"-3.5e38\" is outside the float range\n"},
        // A line ends at "\r" and at "\r\n" as at "\n".
        {"3 3 x 7 7 7\r3 3 -3\r1 1 1\r", again_from, "viewframe: \"x\" is not a number\n"},
        {"3 3 x 7 7 7\r\n3 3 -3\r\n1 1 1\r\n", again_from, "viewframe: \"x\" is not a number\n"},
        {"3 3 x 7 7 7\n\r3 3 -3\n1 1 1\n", again_from, "viewframe: \"x\" is not a number\n"},
        // Only a whole mark at the very start is skipped.
        {"\xef\xbb"
         "3 3 -3\n3 3 -3\n1 1 1\n",
         again_from, "viewframe: \"\\xef\\xbb3\" is not a number\n"},
        {"\xef\xbb\xbf\xef\xbb\xbf"
         "3 3 -3\n3 3 -3\n1 1 1\n",
         again_from, "viewframe: \"\\xef\\xbb\\xbf3\" is not a number\n"},
        {"3 3 -3\n\xef\xbb\xbf"
         "1 1 1\n1 1 1\n",
         again_at, "viewframe: \"\\xef\\xbb\\xbf1\" is not a number\n"},
        {"\x1b[2J\x01\"\\\x9b\n3 3 -3\n1 1 1\n", again_from,
         "viewframe: \"\\x1b[2J\\x01\\\"\\\\\\x9b\" is not a number\n"},
        {"3 3 -3\n1 inf 1\n1 1 1\n", again_at, "viewframe: \"inf\" is not a number\n"},
        // A bad token after the third number belongs to the next prompt.
        {"3 3 -3 junk\n1 1 1\n", again_at, "viewframe: \"junk\" is not a number\n"},
        {"3 3 -3\n3 3 -3\n1 1 1\n", again_at, "viewframe: Look At equals Look From: there is no viewing direction\n"},
        {"3 3 -3\n3 9 -3\n1 1 1\n", again_at,
         "viewframe: Look At is straight above or below Look From: there is no up direction\n"},
        {"3 3 -3\n3 -3e38 -3\n1 1 1\n", again_at,
         "viewframe: Look At is straight above or below Look From: there is no up direction\n"},
        // A frame beyond the float range asks for both points again, since
        // Look From may be what is too far out.
        {"3 3 -3\n-3e38 3e38 3e38\n3 3 -3\n1 1 1\n", again_both, too_far},
        {"3e38 3e38 3e38\n1 1 1\n3 3 -3\n1 1 1\n", again_both, too_far},
        {"-3e38 -3e38 3e38 1 1 1\n3 3 -3 1 1 1\n", again_both, too_far},
    };
    for (const auto& c : cases) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{4096}}) {
            const DialogueRun run = Dialogue(c.input, chunk);
            // A refusal is no failure: the status is 0 once a frame has been printed.
            EXPECT_EQ(run.status, 0) << c.input;
            EXPECT_EQ(run.out, c.out) << c.input;
            EXPECT_EQ(run.err, c.err) << c.input;
        }
    }
}

TEST(Dialogue, InputEndingEarlyFails) {
    // The prompts are written out here, not taken from the constants, which fixes their exact
    // text. Both are 37 characters wide, so answers start in the same column. The last prompt in
    // each case is the one left unanswered, and earlier complaints stay ahead of the final one.
    const struct {
        const char* input;
        const char* out_after_banner;
        const char* err;
    } cases[] = {
        {"", "Enter camera Look From (eg. 3 3 -3): ", "viewframe: input ended before Look From was complete\n"},
        {"3 3", "Enter camera Look From (eg. 3 3 -3): ", "viewframe: input ended before Look From was complete\n"},
        {"3 3 -3\n1 1", "Enter camera Look From (eg. 3 3 -3): Enter camera Look At (eg. 1 1 1):    ",
         "viewframe: input ended before Look At was complete\n"},
        {"3 3 -3\n3 3 -3\n",
         "Enter camera Look From (eg. 3 3 -3): Enter camera Look At (eg. 1 1 1):    "
         "Enter camera Look At (eg. 1 1 1):    ",
         "viewframe: Look At equals Look From: there is no viewing direction\n"
         "viewframe: input ended before Look At was complete\n"},
        {"3e38 3e38 3e38\n1 1 1\n",
         "Enter camera Look From (eg. 3 3 -3): Enter camera Look At (eg. 1 1 1):    "
         "Enter camera Look From (eg. 3 3 -3): ",
         "viewframe: Look At is too far from Look From, or the camera too far out, for float arithmetic\n"
         "viewframe: input ended before Look From was complete\n"},
    };
    for (const auto& c : cases) {
        const DialogueRun run = Dialogue(c.input);
        EXPECT_EQ(run.status, 1) << c.input;
        EXPECT_EQ(run.out, kBanner + c.out_after_banner) << c.input;
        EXPECT_EQ(run.err, c.err) << c.input;
    }
}

// A sink that takes limit bytes and then fails as a full disk does.
class FullSink final : public ByteSink {
public:
    explicit FullSink(std::size_t limit) : limit_(limit) {}
    // Takes a text whole or not at all. With a limit of 5, a first write of 3 bytes leaves 2 and a
    // second one of 3 is refused, but the 2 remain, so a shorter write could still succeed.
    bool Write(std::string_view text) override {
        if (text.size() > limit_) {
            // The message the dialogue prints is this code's system text, "No space left on
            // device".
            error_ = ENOSPC;
            return false;
        }
        limit_ -= text.size();
        return true;
    }

private:
    std::size_t limit_;
};

TEST(Dialogue, WriteErrorFailsWithAMessage) {
    // Room for nothing, for the banner alone, and for all but the last byte. The last case shows
    // that an error at the very end still fails the run, and the message must come just once each
    // time.
    for (std::size_t limit : {std::size_t{0}, kBanner.size(), kWorkedTranscript.size() - 1}) {
        StringSource in("3 3 -3\n1 1 1\n");
        FullSink out(limit);
        StringSink err;
        EXPECT_EQ(RunDialogue(in, out, err, {}), 1) << limit;
        EXPECT_EQ(err.text(), "viewframe: write error: No space left on device\n") << limit;
    }
}

// A complaint that cannot be written does not stop the dialogue, but it turns the status into 1
// even though the result is printed in full.
TEST(Dialogue, LostComplaintFails) {
    const struct {
        const char* input;
        std::string out;
    } cases[] = {
        {"abc\n3 3 -3\n1 1 1\n", kBanner + kLookFromPrompt + kLookFromPrompt + kLookAtPrompt + kWorkedResult},
        {"3 3 -3\n3 3 -3\n1 1 1\n", kBanner + kLookFromPrompt + kLookAtPrompt + kLookAtPrompt + kWorkedResult},
    };
    for (const auto& c : cases) {
        StringSource in(c.input);
        StringSink out;
        FullSink err(0);
        EXPECT_EQ(RunDialogue(in, out, err, {}), 1) << c.input;
        EXPECT_EQ(out.text(), c.out) << c.input;  // the dialogue itself goes on to the end
    }
}

// Input as a terminal delivers it: one read per typed line, and a line cut
// short where the user ends the input in the middle of it.
class TypedSource final : public ByteSource {
public:
    explicit TypedSource(std::vector<std::string> reads) : reads_(std::move(reads)) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        if (next_ == reads_.size()) return 0;
        const std::string& line = reads_[next_++];
        // What does not fit in the buffer is not kept for the next read, so a longer line would
        // lose its tail. The check makes the test fail if that happens.
        EXPECT_LE(line.size(), size);
        line.copy(buffer, size);
        return static_cast<std::ptrdiff_t>(std::min(line.size(), size));
    }

private:
    std::vector<std::string> reads_;
    std::size_t next_ = 0;
};

// On a terminal the echo of typed input and the prompts share the screen with
// the messages: a message starts on a new line wherever the cursor is not at
// the start of one.
TEST(Dialogue, MessageOnATerminalStartsOnANewLine) {
    const std::string ended_from = "viewframe: input ended before Look From was complete\n";
    const std::string ended_at = "viewframe: input ended before Look At was complete\n";
    // The leading "\n" depends on what reached the screen last. After "1 1" without a line end, or
    // after a prompt shown there, the cursor is inside a line and the message needs one. After
    // "1\n" it does not, nor after "3 3 -3\n" when the prompts go elsewhere. In the last case the
    // first two messages follow whole lines, while the third follows a repeated prompt, hence the
    // "\n\n".
    const struct {
        const char* what;
        std::vector<std::string> reads;
        bool out_on_terminal;
        std::string err;
    } cases[] = {
        {"ended after a prompt", {}, true, "\n" + ended_from},
        {"ended in a typed line", {"3 3"}, true, "\n" + ended_from},
        {"ended in the second typed line", {"3 3 -3\n", "1 1"}, true, "\n" + ended_at},
        {"ended after the second prompt", {"3 3 -3\n"}, true, "\n" + ended_at},
        {"ended after the second prompt, typed ahead", {"3 3 -3 1\n"}, true, "\n" + ended_at},
        {"ended after a whole line", {"3 3 -3\n", "1\n"}, true, ended_at},
        {"ended after a line with a lone CR", {"3 3 -3\n", "1\r"}, true, ended_at},
        {"prompts elsewhere, ended after a whole line", {"3 3 -3\n"}, false, ended_at},
        {"prompts elsewhere, ended in a typed line", {"3 3 -3\n", "1 1"}, false, "\n" + ended_at},
        {"a message after a whole line",
         {"abc\n", "3 3 -3\n", "3 3 -3\n"},
         true,
         "viewframe: \"abc\" is not a number\n"
         "viewframe: Look At equals Look From: there is no viewing direction\n\n" +
             ended_at},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TypedSource in(c.reads);
        StringSink out, err;
        const DialogueOptions options{.err_on_input_terminal = true, .out_on_input_terminal = c.out_on_terminal};
        // Each case runs out of input before a frame is complete, so the status is 1 throughout.
        EXPECT_EQ(RunDialogue(in, out, err, options), 1);
        EXPECT_EQ(err.text(), c.err);
    }
    // Through a pipe err gets the plain messages.
    TypedSource in({"3 3"});
    StringSink out, err;
    EXPECT_EQ(RunDialogue(in, out, err, {}), 1);
    // The same input as the second case above, now without the leading line end.
    EXPECT_EQ(err.text(), ended_from);
}

}  // namespace
}  // namespace viewframe
