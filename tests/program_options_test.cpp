// The program's options, as a script or a user runs them.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "run_program.hpp"
#include "test_util.hpp"
#include "transcript.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::test {
namespace {

const std::string kProgram = VIEWFRAME_PATH;
const std::string kHeading = "\n\n\nHere's the output...\n\n";

// A terminal of 80 x 24 as the environment describes it; the program's
// standard output is a pipe, so there is neither colour nor clearing.
const std::vector<std::string> kTerminal80x24 = {"COLUMNS=80", "LINES=24", "LC_ALL=C.UTF-8", "TERM=xterm"};

ProcessResult Viewframe(std::vector<std::string> args, const ProcessInput& input = {}) {
    args.insert(args.begin(), kProgram);
    return RunProgram(args, input);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The dialogue's examples: --from and --at print the dialogue's five result
// lines and nothing else.
TEST(ProgramOptions, FromAtAgreeWithTheDialogue) {
    const char* cameras[] = {"3 3 -3 1 1 1", "0 0 -5 0 0 0", "10 0 0 0 0 0", "0.5 -2 7.25 -1 3 0", "1 2 3 4 5 6"};
    for (const char* camera : cameras) {
        SCOPED_TRACE(camera);
        const ProcessResult dialogue = Viewframe({}, {.text = std::string(camera) + "\n"});
        ASSERT_EQ(dialogue.status, 0);
        const std::size_t heading = dialogue.out.find(kHeading);
        ASSERT_NE(heading, std::string::npos);
        const std::vector<std::string> n = Words(camera);
        const ProcessResult r = Viewframe({"--from", n[0], n[1], n[2], "--at", n[3], n[4], n[5]});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, dialogue.out.substr(heading + kHeading.size()));
        EXPECT_EQ(r.err, "");
    }
}

// --orbit places Look From by angles: the frames of the cameras on the axes
// are those of --from at the same points.
TEST(ProgramOptions, OrbitAgreesWithFrom) {
    const struct {
        std::vector<std::string> orbit, from;
    } cases[] = {
        {{"--orbit", "0", "0", "5", "--at", "0", "0", "0"}, {"--from", "0", "0", "-5", "--at", "0", "0", "0"}},
        {{"--orbit", "90", "0", "10", "--at", "0", "0", "0"}, {"--from", "10", "0", "0", "--at", "0", "0", "0"}},
        {{"--at", "1", "2", "3", "--orbit", "30", "0", "10", "--matrix"},
         {"--from", "6", "2", "-5.660254", "--at", "1", "2", "3", "--matrix"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orbit[1]);
        const ProcessResult orbit = Viewframe(c.orbit);
        EXPECT_EQ(orbit.status, 0);
        EXPECT_EQ(orbit.err, "");
        EXPECT_EQ(orbit.out, Viewframe(c.from).out);
    }
    // Straight above the target there is no frame, as for --from.
    const ProcessResult above = Viewframe({"--orbit", "0", "90", "5", "--at", "0", "0", "0"});
    EXPECT_EQ(above.status, 2);
    EXPECT_EQ(above.err, "viewframe: Look At is straight above or below Look From: there is no up direction\n");
}

// Every option is documented, and each has an example.
TEST(ProgramOptions, HelpNamesEveryOption) {
    const ProcessResult r = Viewframe({"--help"});
    EXPECT_EQ(r.status, 0);
    const std::string examples = r.out.substr(r.out.find("Examples:"));
    for (const char* option : {"--from", "--at", "--orbit", "--explain", "--matrix", "--view", "--svg", "--fov"}) {
        EXPECT_NE(r.out.find(std::string("      ") + option), std::string::npos) << option;
        EXPECT_NE(examples.find(std::string("viewframe ")), std::string::npos);
        EXPECT_NE(examples.find(option), std::string::npos) << option;
    }
}

TEST(ProgramOptions, RejectedCommandLines) {
    const std::string try_help = "\nTry 'viewframe --help' for more information.\n";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--from", "3", "3", "x", "--at", "1", "1", "1"}, "viewframe: --from: \"x\" is not a number" + try_help},
        {{"--from", "1", "1", "1", "--at", "1", "1", "1"},
         "viewframe: Look At equals Look From: there is no viewing direction\n"},
        {{"--from", "0", "0", "0", "--at", "0", "5", "0"},
         "viewframe: Look At is straight above or below Look From: there is no up direction\n"},
        {{"--view=colour"}, "viewframe: --view: \"colour\" is not a style (braille or ascii)" + try_help},
        {{"--fov", "180", "--view"}, "viewframe: --fov: \"180\" is not between 0 and 180 degrees" + try_help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProcessResult r = Viewframe(c.args, {.text = "3 3 -3\n1 1 1\n"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(ProgramOptions, MatrixReadsBackToTheLibrarysFloats) {
    const viewing::Camera cameras[] = {
        {{3, 3, -3}, {1, 1, 1}}, {{0.5f, -2, 7.25f}, {-1, 3, 0}}, {{0, 0, -5}, {0, 0, 0}}};
    for (const viewing::Camera& camera : cameras) {
        std::vector<std::string> args = {"--matrix", "--from"};
        for (float v : {camera.LookFrom.x, camera.LookFrom.y, camera.LookFrom.z}) args.push_back(std::to_string(v));
        args.push_back("--at");
        for (float v : {camera.LookAt.x, camera.LookAt.y, camera.LookAt.z}) args.push_back(std::to_string(v));
        const ProcessResult r = Viewframe(args);
        ASSERT_EQ(r.status, 0) << r.err;
        viewing::ViewMatrix matrix;
        viewing::ComputeViewMatrix(&camera, &matrix);
        // The rows after the heading: a letter, three elements, "|", the translation.
        const std::string text = r.out.substr(r.out.find("View matrix"));
        std::vector<std::string> words = Words(text.substr(text.find('\n')));
        ASSERT_EQ(words.size(), 18u) << text;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 4; ++col) {
                const std::string& w = words[6 * row + 1 + col + (col == 3 ? 1 : 0)];
                float value = -1;
                EXPECT_EQ(std::from_chars(w.data(), w.data() + w.size(), value).ptr, w.data() + w.size());
                EXPECT_SAME_FLOAT(value, matrix.m[col < 3 ? 3 * row + col : 9 + row]);
            }
        }
    }
}

// The result lines, then each addition after an empty line.
TEST(ProgramOptions, ExplainAndViewOfTheWorkedExample) {
    const ProcessResult plain = Viewframe({"--from", "3", "3", "-3", "--at", "1", "1", "1"});
    const struct {
        std::vector<std::string> options;
        std::vector<std::string> environment;
        std::string fixture;
    } cases[] = {
        {{"--explain"}, {}, "pictures/worked_explain.txt"},
        {{"--view"}, kTerminal80x24, "pictures/worked_80x24_braille.txt"},
        {{"--view=ascii"}, kTerminal80x24, "pictures/worked_80x24_ascii.txt"},
        {{"--view"}, {"COLUMNS=80", "LINES=24", "LC_ALL=C"}, "pictures/worked_80x24_ascii.txt"},
        {{"--view"}, {"COLUMNS=", "LINES=", "LC_ALL=C"}, "pictures/worked_80x24_ascii.txt"},  // 80 x 24 unless told
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::vector<std::string> args = c.options;
        for (const char* w : {"--from", "3", "3", "-3", "--at", "1", "1", "1"}) args.push_back(w);
        const ProcessResult r = Viewframe(args, {.environment = c.environment});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, plain.out + "\n" + viewframe::test::ReadFixture(c.fixture));
        EXPECT_EQ(r.err, "");
    }
}

// The dialogue with a picture: the transcript unchanged, the picture below it.
TEST(ProgramOptions, DialogueWithAPicture) {
    const ProcessResult r =
        Viewframe({"--view=ascii"}, {.text = "3 3 -3\n1 1 1\n", .environment = {"COLUMNS=80", "LINES=40"}});
    EXPECT_EQ(r.status, 0);
    ASSERT_TRUE(r.out.starts_with(kWorkedTranscript + "\n"));
    // 40 lines less the 19 of the transcript, the empty one and the cursor's.
    const std::string picture = r.out.substr(kWorkedTranscript.size() + 1);
    EXPECT_EQ(std::count(picture.begin(), picture.end(), '\n'), 40 - 19 - 2);
}

class SvgFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "viewframe-svg-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // The names in the folder: no temporary file may be left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path folder_;
};

TEST_F(SvgFile, WrittenWholeOrNotAtAll) {
    const std::filesystem::path path = folder_ / "view.svg";
    const std::vector<std::string> camera = {"--from", "3", "3", "-3", "--at", "1", "1", "1"};
    const auto with = [&](std::vector<std::string> options) {
        options.insert(options.end(), camera.begin(), camera.end());
        return options;
    };
    const std::string plain = Viewframe(camera).out;

    // A new file, and an existing one replaced.
    for (const char* before : {"", "an older picture"}) {
        if (*before != '\0') std::ofstream(path) << before;
        const ProcessResult r = Viewframe(with({"--svg", path.string()}));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, plain);
        const std::string svg = ReadFile(path);
        EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg ")) << svg;
        EXPECT_TRUE(svg.ends_with("</svg>\n"));
        EXPECT_NE(svg.find("<line class=\"axis-x\""), std::string::npos);
        EXPECT_EQ(Names(), std::vector<std::string>{"view.svg"});
    }

    // A folder that cannot be written in: nothing is made.
    const std::filesystem::path missing = folder_ / "no such folder" / "view.svg";
    ProcessResult r = Viewframe(with({"--svg", missing.string()}));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, plain);
    EXPECT_EQ(r.err, "viewframe: cannot write \"" + missing.string() + "\": No such file or directory\n");

    // A folder without write permission, where that binds (not for root):
    // the file in it stays as it was.
    if (::geteuid() != 0) {
        const std::filesystem::path locked = folder_ / "locked";
        std::filesystem::create_directory(locked);
        std::ofstream(locked / "view.svg") << "an older picture";
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        r = Viewframe(with({"--svg", (locked / "view.svg").string()}));
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "viewframe: cannot write \"" + (locked / "view.svg").string() + "\": Permission denied\n");
        EXPECT_EQ(ReadFile(locked / "view.svg"), "an older picture");
        std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(locked);
    }

    // A write that fails part of the way (the file size limit): the older
    // file stays as it was, and the partial one is removed.
    std::ofstream(path) << "an older picture";
    r = Viewframe(with({"--svg", path.string()}), {.file_size_limit = 512});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "viewframe: cannot write \"" + path.string() + "\": File too large\n");
    EXPECT_EQ(ReadFile(path), "an older picture");
    EXPECT_EQ(Names(), std::vector<std::string>{"view.svg"});
}

}  // namespace
}  // namespace viewing::test
