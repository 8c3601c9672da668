// The program as a user runs it: through pipes, with its exit status.

#include <gtest/gtest.h>

#include "run_program.hpp"
#include "transcript.hpp"

namespace viewing::test {
namespace {

const std::string kProgram = VIEWFRAME_PATH;

TEST(Program, WorkedExampleThroughAPipe) {
    const ProcessResult r = RunProgram({kProgram}, {.text = "3 3 -3\n1 1 1\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kWorkedTranscript);  // no escape codes into a pipe
    EXPECT_EQ(r.err, "");
}

TEST(Program, SixNumbersOnOneLine) {
    const ProcessResult r = RunProgram({kProgram}, {.text = "3 3 -3 1 1 1\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kWorkedTranscript);
}

TEST(Program, EmptyInputFails) {
    const ProcessResult r = RunProgram({kProgram}, {.file = "/dev/null"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kBanner + kLookFromPrompt);
    EXPECT_EQ(r.err, "viewframe: input ended before Look From was complete\n");
}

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
        const char* out_start;
        const char* err;
    } cases[] = {
        {{"--help"}, 0, "Usage: viewframe [OPTION]\n", ""},
        {{"--version"}, 0, "viewframe release 1 (31 December 2026)\n", ""},
        {{"-x"}, 2, "", "viewframe: unrecognized argument \"-x\"\nTry 'viewframe --help' for more information.\n"},
        {{"3", "3", "-3"}, 2, "", "viewframe: unrecognized argument \"3\"\nTry 'viewframe --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{kProgram};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ProcessResult r = RunProgram(args, {.text = "3 3 -3\n1 1 1\n"});
        EXPECT_EQ(r.status, c.status) << c.args[0];
        EXPECT_TRUE(r.out.starts_with(c.out_start)) << r.out;
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace viewing::test
