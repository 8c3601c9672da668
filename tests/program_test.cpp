// The program as a user runs it: through pipes, with its exit status.

#include <gtest/gtest.h>

#include "run_program.hpp"
#include "transcript.hpp"
#include "viewing/version.hpp"

namespace viewing::test {
namespace {

// Runs the built program at VIEWFRAME_PATH as a separate process and compares its exit status and
// output with expected text. Each test hands arguments and an input description to RunProgram and
// checks the ProcessResult it returns; the larger tests loop over a table with one run per row.
// Expected output is put together from shared transcript pieces in the order the prompts appear,
// so a repeated prompt stands for a rejected entry. Status 0 means a finished run, 1 failed input
// or output, and 2 a bad argument.
const std::string kProgram = VIEWFRAME_PATH;

TEST(Program, WorkedExampleThroughAPipe) {
    const ProcessResult r = RunProgram({kProgram}, {.text = "3 3 -3\n1 1 1\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kWorkedTranscript);  // no escape codes into a pipe
    EXPECT_EQ(r.err, "");
}

// Line breaks between numbers don't matter: the output must match the two-line run, including the
// prompt for the second point.
TEST(Program, SixNumbersOnOneLine) {
    const ProcessResult r = RunProgram({kProgram}, {.text = "3 3 -3 1 1 1\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kWorkedTranscript);
}

TEST(Program, EmptyInputFails) {
    // Reading /dev/null gives end of input at once, so only the banner and the first prompt come
    // out before the failure.
    const ProcessResult r = RunProgram({kProgram}, {.file = "/dev/null"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kBanner + kLookFromPrompt);
    EXPECT_EQ(r.err, "viewframe: input ended before Look From was complete\n");
}

// A bad token discards its whole line, so the 1 and 2 before "oops" are not kept. The second line
// then becomes Look From, the third repeats it and is refused as Look At, and the fourth is
// accepted. That gives two prompts for each point, and status 0 because the run recovers.
TEST(Program, BadInputIsReportedAndAskedAgain) {
    const ProcessResult r = RunProgram({kProgram}, {.text = "1 2 oops\n3 3 -3\n3 3 -3\n1 1 1\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kBanner + kLookFromPrompt + kLookFromPrompt + kLookAtPrompt + kLookAtPrompt + kWorkedResult);
    EXPECT_EQ(r.err,
              "viewframe: \"oops\" is not a number\n"
              "viewframe: Look At equals Look From: there is no viewing direction\n");
}

TEST(Program, CommandLine) {
    const struct {
        std::vector<std::string> args;
        int status;
        // Compared as a prefix, so the text after the first line of the help may change; an empty
        // string matches any output.
        const char* out_start;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: viewframe [OPTION]\n", ""},
        {{"--version"}, 0, "viewframe " VIEWING_VERSION_STRING " (31 December 2026)\n", ""},
        {{"-x"}, 2, "", "viewframe: unrecognized argument \"-x\"\nTry 'viewframe --help' for more information.\n"},
        {{"3", "3", "-3"},
         2,
         "",
         "viewframe: unrecognized argument \"3\"\nTry 'viewframe --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{kProgram};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // Every row gets valid input, so a program that ignored its argument would finish normally
        // and fail the row.
        const ProcessResult r = RunProgram(args, {.text = "3 3 -3\n1 1 1\n"});
        // The first argument labels a failure, so each row needs at least one.
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_TRUE(r.out.starts_with(c.out_start)) << r.out;
        EXPECT_EQ(r.err, c.err);
    }
}

// Input of 10^8 bytes in one line or one token: read in bounded memory, each
// number with its exact reading, each overlong token named by its start.
TEST(Program, HugeLinesAndTokensInBoundedMemory) {
    constexpr std::size_t kHuge = 100'000'000;
    // 32 MiB, well below the roughly 97,700 KiB that the filler alone would take if it were held
    // in memory.
    constexpr long kMaxPeakKib = 32 * 1024;
    // Parentheses matter here: braces would build a two-character string. Forty is the number of
    // characters a complaint quotes before "...", hence "1" plus 39 zeros for the long number
    // below.
    const std::string letters40(40, 'x');
    const struct {
        const char* what;
        // The input is text, then fill repeated fill_count times, then tail, with nothing between
        // them. In the first row the tail's first 1 therefore ends the long fraction, leaving 1
        // and 1 as the other two coordinates. Designated initializers must follow the order in
        // which ProcessInput declares its fields.
        ProcessInput input;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {"a long number that reads as 1",
         {.text = "3 3 -3\n1.", .fill = '0', .fill_count = kHuge, .tail = "1 1 1\n"},
         0,
         kWorkedTranscript,
         ""},
        {"a long number below the float range that reads as -0",
         {.text = "0 0 -5\n-0.", .fill = '0', .fill_count = kHuge, .tail = "1 0 0\n"},
         0,
         kBanner + kLookFromPrompt + kLookAtPrompt + "\n\n\nHere's the output...\n\n" +
             "Camera LookFrom = ( 0.00,  0.00, -5.00)\n"
             "Camera LookAt   = ( 0.00,  0.00,  0.00)\n\n"
             "U = ( 1.00,  0.00,  0.00)\nV = ( 0.00,  1.00,  0.00)\nN = ( 0.00,  0.00,  1.00)\n",
         ""},
        {"a long number beyond the float range",
         {.text = "1", .fill = '0', .fill_count = kHuge, .tail = " 3 -3\n3 3 -3\n1 1 1\n"},
         0,
         kBanner + kLookFromPrompt + kLookFromPrompt + kLookAtPrompt + kWorkedResult,
         "viewframe: \"1" + std::string(39, '0') + "...\" is outside the float range\n"},
        {"a long word",
         {.text = "", .fill = 'x', .fill_count = kHuge, .tail = "\n3 3 -3\n1 1 1\n"},
         0,
         kBanner + kLookFromPrompt + kLookFromPrompt + kLookAtPrompt + kWorkedResult,
         "viewframe: \"" + letters40 + "...\" is not a number\n"},
        {"a long run of spaces",
         {.text = "3 3", .fill = ' ', .fill_count = kHuge, .tail = "-3\n1 1 1\n"},
         0,
         kWorkedTranscript,
         ""},
        {"a long rest of the line after the sixth number",
         {.text = "3 3 -3 1 1 1 ", .fill = 'x', .fill_count = kHuge, .tail = "\n"},
         0,
         kWorkedTranscript,
         ""},
        {"digits without a newline, then the end",
         {.text = "3 3 -3\n", .fill = '7', .fill_count = kHuge},
         1,
         kBanner + kLookFromPrompt + kLookAtPrompt + kLookAtPrompt,
         "viewframe: \"" + std::string(40, '7') +
             "...\" is outside the float range\n"
             "viewframe: input ended before Look At was complete\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = RunProgram({kProgram}, c.input);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
        // Checked per row, since each kind of long input has to stay within the limit by itself.
        EXPECT_LE(r.peak_kib, kMaxPeakKib);
    }
}

// Output that cannot be written, input that cannot be read: a message where
// one can be written, and status 1, never a silent 0.
TEST(Program, InputAndOutputErrors) {
    // There is no status column because every row must end with 1, even where valid numbers follow
    // the complaint.
    const struct {
        const char* what;
        ProcessInput input;
        std::string err;
    } cases[] = {
        {"a complaint to a full device", {.text = "x\n3 3 -3\n1 1 1\n", .stderr_file = "/dev/full"}, ""},
        {"a complaint to a closed standard error", {.text = "3 3 -3\n3 3 -3\n1 1 1\n", .closed_stderr = true}, ""},
        {"a write error and its message to a full device",
         {.text = "3 3 -3\n1 1 1\n", .stdout_file = "/dev/full", .stderr_file = "/dev/full"},
         ""},
        {"standard output on a full device",
         {.text = "3 3 -3\n1 1 1\n", .stdout_file = "/dev/full"},
         "viewframe: write error: No space left on device\n"},
        {"standard output closed",
         {.text = "3 3 -3\n1 1 1\n", .closed_stdout = true},
         "viewframe: write error: Bad file descriptor\n"},
        {"standard input closed", {.closed_stdin = true}, "viewframe: read error: Bad file descriptor\n"},
        {"standard input a directory", {.file = "/"}, "viewframe: read error: Is a directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = RunProgram({kProgram}, c.input);
        EXPECT_EQ(r.status, 1);
        // In the first three rows standard error is redirected or closed, so nothing is captured
        // and the status alone shows the failure.
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace viewing::test
