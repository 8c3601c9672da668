// The program's options, as a script or a user runs them.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/report.hpp"
#include "fixture.hpp"
#include "run_program.hpp"
#include "test_util.hpp"
#include "transcript.hpp"
#include "viewing/projection.hpp"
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
    for (const char* option : {"--from", "--at", "--orbit", "--explain", "--matrix", "--view", "--svg", "--fov",
                               "--pixel", "--point", "--raster", "--world-view", "--world-svg", "--observer"}) {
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
        {{"--point", "1", "2", "--from", "3", "3", "-3", "--at", "1", "1", "1"},
         "viewframe: --point: \"--from\" is not a number" + try_help},
        {{"--point", "0", "0", "0", "--from", "1", "1", "1", "--at", "1", "1", "1"},
         "viewframe: Look At equals Look From: there is no viewing direction\n"},
        {{"--raster", "800x0", "--pixel", "1", "1"},
         "viewframe: --raster: \"800x0\" is not a raster size (WxH, positive integers up to 2147483647)" + try_help},
        {{"--observer", "1", "2", "3"}, "viewframe: --observer needs --world-view or --world-svg" + try_help},
        // A raster the projection gives no picture on, in the dialogue too.
        {{"--raster", "600x800", "--point", "0", "0", "0"},
         "viewframe: --raster: \"600x800\" is taller than wide: its vertical scale would be 0" + try_help},
        {{"--svg", "a.svg", "--svg", "b.svg"}, "viewframe: option --svg is given twice" + try_help},
        // The stage's values, with the camera and in the dialogue alike.
        {{"--from", "3", "3", "-3", "--at", "1", "1", "1", "--near", "0", "--point", "0", "0", "0"},
         "viewframe: --near: \"0\" is not greater than 0" + try_help},
        {{"--near", "5", "--far", "5"}, "viewframe: --far: \"5\" is not greater than the near distance 5" + try_help},
        {{"--ortho", "-4"}, "viewframe: --ortho: \"-4\" is not greater than 0" + try_help},
        {{"--convention", "d3d"},
         "viewframe: --convention: \"d3d\" is not a convention (opengl, direct3d or vulkan)" + try_help},
        {{"--reversed-z", "--reversed-z"}, "viewframe: option --reversed-z is given twice" + try_help},
        // The observer given fails as itself, however far out.
        {{"--from", "-9.16015e37", "2.046958e38", "3.970584e37", "--at", "1", "1", "1", "--world-svg", "/dev/null",
          "--observer", "3e38", "3e38", "3e38"},
         "viewframe: the observer is too far from the midpoint of Look From and Look At, where it looks, or too far "
         "out, for float arithmetic\n"},
        // The observer looks at the midpoint of Look From and Look At, here (2, 2, -1).
        {{"--from", "3", "3", "-3", "--at", "1", "1", "1", "--world-view", "--observer", "2", "2", "-1"},
         "viewframe: the observer stands at the midpoint of Look From and Look At, where it looks: there is no "
         "viewing direction\n"},
        {{"--from", "3", "3", "-3", "--at", "1", "1", "1", "--world-svg", "/dev/null", "--observer", "2", "9", "-1"},
         "viewframe: the observer is straight above or below the midpoint of Look From and Look At, where it "
         "looks: there is no up direction\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ProcessResult r = Viewframe(c.args, {.text = "3 3 -3\n1 1 1\n"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.err);
    }
}

// The stage after the point's lines of today, for the worked camera and an
// orthographic one, from --from and --at and from the dialogue alike.
TEST(ProgramOptions, TheStageOfThePoint) {
    const std::vector<std::string> camera = {"--from", "3", "3", "-3", "--at", "1", "1", "1"};
    const std::string today =
        Viewframe({"--from", "3", "3", "-3", "--at", "1", "1", "1", "--point", "0", "0", "0"}).out;
    const std::string result = today.substr(0, today.find("\nPoint  ="));
    const std::string point_lines = today.substr(result.size());
    const struct {
        std::vector<std::string> options;
        std::string stage;
    } cases[] = {
        {{"--near", "0.1"},
         "Stage  = perspective, fov_y 60, aspect 1.3333334, near 0.1, far 100, direct3d (left-handed, depth 0 to 1, "
         "y up)\n"
         "\nCLIPS"
         "Clip   = (-1.7428423, -1.8973664, 4.8037834, 4.8989797)\n"
         "NDC    = (-0.3557562, -0.3872983, 0.9805682)\n"
         "Window = (257.6975, 416.18948, 0.9805682)\n"},
        {{"--ortho", "4", "--convention", "opengl"},
         "Stage  = orthographic, height 4, aspect 1.3333334, near 0.1, far 100, opengl (right-handed, depth -1 to 1, "
         "y up)\n"
         "\nCLIPS"
         "Clip   = (0.5031153, -0.5477225, -0.90392435, 1)\n"
         "NDC    = (0.5031153, -0.5477225, -0.90392435)\n"
         "Window = (601.2461, 464.31674, 0.048037827)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0]);
        std::string expected = c.stage;
        expected.replace(expected.find("\nCLIPS"), 6, point_lines);
        std::vector<std::string> args = camera;
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {"--point", "0", "0", "0"});
        const ProcessResult r = Viewframe(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, result + "\n" + expected);
        // The dialogue's camera feeds the stage too.
        std::vector<std::string> dialogue(c.options);
        dialogue.insert(dialogue.end(), {"--point", "0", "0", "0"});
        const ProcessResult typed = Viewframe(dialogue, {.text = "3 3 -3\n1 1 1\n"});
        EXPECT_EQ(typed.status, 0);
        EXPECT_TRUE(typed.out.ends_with(expected)) << typed.out;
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

// The ray line: the library's floats, read back, on the raster and the field
// of view asked for, after --explain and --matrix and before the picture,
// in the dialogue too.
TEST(ProgramOptions, RayOfAPixel) {
    const std::vector<std::string> camera = {"--from", "3", "3", "-3", "--at", "1", "1", "1"};
    const viewing::Camera worked{{3, 3, -3}, {1, 1, 1}};
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&worked, &matrix);
    const struct {
        std::vector<std::string> options;
        float sx, sy, fov;
        std::int32_t width, height;
    } cases[] = {
        {{"--pixel", "400.5", "450.5"}, 400.5f, 450.5f, 60, 800, 600},
        {{"--pixel", "0", "0", "--raster", "320x200", "--fov", "90"}, 0, 0, 90, 320, 200},
        {{"--raster=1920x1080", "--pixel", "1e-3", "1079.5", "--fov=10"}, 1e-3f, 1079.5f, 10, 1920, 1080},
        {{"--pixel", "-5000", "3e38"}, -5000, 3e38f, 60, 800, 600},  // beyond the raster: still a ray
        {{"--pixel", "800", "0"}, 800, 0, 60, 800, 600},
        {{"--pixel", "0", "-1e-45", "--raster", "2x2"}, 0, -1e-45f, 60, 2, 2},
        {{"--pixel", "799.99994", "599.99994"}, 799.99994f, 599.99994f, 60, 800, 600},  // the last pixel's inside
    };
    const ProcessResult plain = Viewframe(camera);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[0] + " " + c.options[1]);
        std::vector<std::string> args = c.options;
        args.insert(args.end(), camera.begin(), camera.end());
        const ProcessResult r = Viewframe(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        // A position off the raster gets the note a point there gets.
        const bool on = c.sx >= 0 && c.sx < float(c.width) && c.sy >= 0 && c.sy < float(c.height);
        const std::string note = on ? ""
                                    : "The pixel lies outside the " + std::to_string(c.width) + "x" +
                                          std::to_string(c.height) + " raster.\n";
        ASSERT_TRUE(r.out.starts_with(plain.out + "\nRay    = (")) << r.out;
        ASSERT_TRUE(r.out.ends_with(")\n" + note)) << r.out;
        const std::string inside =
            r.out.substr(plain.out.size() + 11, r.out.size() - plain.out.size() - 13 - note.size());
        std::vector<std::string> words = Words(inside);
        ASSERT_EQ(words.size(), 3u) << inside;
        viewing::Vector expected;
        viewing::UnprojectPoint(&matrix, c.sx, c.sy, &c.fov, c.width, c.height, &expected);
        const float components[] = {expected.x, expected.y, expected.z};
        for (int i = 0; i < 3; ++i) {
            std::string& w = words[static_cast<std::size_t>(i)];
            if (w.ends_with(',')) w.pop_back();
            float value = -1;
            EXPECT_EQ(std::from_chars(w.data(), w.data() + w.size(), value).ptr, w.data() + w.size()) << w;
            EXPECT_SAME_FLOAT(value, components[i]);
        }
    }

    // The order: the result, --explain, --matrix, the ray, the picture.
    std::vector<std::string> all = {"--view=ascii", "--pixel", "400.5", "450.5", "--matrix", "--explain"};
    all.insert(all.end(), camera.begin(), camera.end());
    const ProcessResult r = Viewframe(all, {.environment = kTerminal80x24});
    ASSERT_EQ(r.status, 0);
    const std::string ray_line = "\nRay    = (-0.3547225, -0.67264986, 0.71105874)\n";
    const std::size_t derivation = r.out.find("\n\n", plain.out.size() - 1), matrix_at = r.out.find("View matrix"),
                      ray = r.out.find(ray_line);
    EXPECT_NE(derivation, std::string::npos);
    EXPECT_LT(derivation, matrix_at);
    EXPECT_LT(matrix_at, ray);
    ASSERT_NE(ray, std::string::npos);
    const std::string below = r.out.substr(ray + ray_line.size());  // the picture, after an empty line
    EXPECT_TRUE(below.starts_with("\n")) << below;
    EXPECT_GE(std::count(below.begin(), below.end(), '\n'), 4) << below;

    const ProcessResult dialogue = Viewframe({"--pixel", "400.5", "450.5"}, {.text = "3 3 -3\n1 1 1\n"});
    EXPECT_EQ(dialogue.status, 0);
    EXPECT_TRUE(dialogue.out.ends_with(plain.out + "\nRay    = (-0.3547225, -0.67264986, 0.71105874)\n"));
}

// The numbers of a line "Label = (a, b, ...)", each read back as a float.
std::vector<float> LineNumbers(const std::string& line) {
    std::vector<float> numbers;
    const std::size_t open = line.find('(');
    std::istringstream fields(line.substr(open + 1, line.size() - open - 2));
    for (std::string field; std::getline(fields, field, ',');) {
        field.erase(0, field.find_first_not_of(' '));
        float value = -1;
        EXPECT_EQ(std::from_chars(field.data(), field.data() + field.size(), value).ptr, field.data() + field.size())
            << line;
        numbers.push_back(value);
    }
    return numbers;
}

// --point: the point, its view coordinates and its screen position, each
// read back as the bits of TransformPoint and ProjectPoint, on the raster
// and at the field of view asked for, with the sentence of its place.
TEST(ProgramOptions, PointsWayToItsPixel) {
    const std::vector<std::string> camera = {"--from", "3", "3", "-3", "--at", "1", "1", "1"};
    const viewing::Camera worked{{3, 3, -3}, {1, 1, 1}};
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&worked, &matrix);
    const std::string behind = "The point is behind the camera (view z < 0): it lands mirrored through the centre.\n";
    const struct {
        std::vector<std::string> options;
        viewing::Vector point;
        float fov;
        std::int32_t width, height;
        std::string sentence;
    } cases[] = {
        {{"--point", "0", "0", "0"}, {0, 0, 0}, 60, 800, 600, ""},
        {{"--point", "0", "0", "0", "--raster", "320x200"}, {0, 0, 0}, 60, 320, 200, ""},
        {{"--fov=90", "--point", "1", "2", "3", "--raster", "641x479"}, {1, 2, 3}, 90, 641, 479, ""},
        {{"--point", "1e-3", "-0", "1e30"}, {1e-3f, -0.0f, 1e30f}, 60, 800, 600, ""},
        {{"--point", "3", "3", "-4"}, {3, 3, -4}, 60, 800, 600, behind},
        {{"--point", "1", "1", "-1e30"}, {1, 1, -1e30f}, 60, 800, 600, behind},  // behind, yet on the raster
        {{"--point", "3", "3", "-3"},
         {3, 3, -3},
         60,
         800,
         600,
         "The point is in the eye's plane (view z = 0): it has no pixel.\n"},
        {{"--point", "-20", "0", "5"}, {-20, 0, 5}, 60, 800, 600, "The point lies outside the 800x600 raster.\n"},
        {{"--point", "1", "-100", "1", "--raster", "320x200"},
         {1, -100, 1},
         60,
         320,
         200,
         "The point lies outside the 320x200 raster.\n"},
    };
    const ProcessResult plain = Viewframe(camera);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options[1] + " " + c.options[2]);
        std::vector<std::string> args = camera;
        args.insert(args.end(), c.options.begin(), c.options.end());
        const ProcessResult r = Viewframe(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        ASSERT_TRUE(r.out.starts_with(plain.out + "\nPoint  = (")) << r.out;
        ASSERT_TRUE(r.out.ends_with(c.sentence)) << r.out;
        const std::string block =
            r.out.substr(plain.out.size() + 1, r.out.size() - plain.out.size() - 1 - c.sentence.size());
        std::istringstream in(block);
        std::string point_line, view_line, screen_line, rest;
        std::getline(in, point_line);
        std::getline(in, view_line);
        std::getline(in, screen_line);
        EXPECT_FALSE(std::getline(in, rest)) << block;
        EXPECT_TRUE(view_line.starts_with("View   = (")) << view_line;
        EXPECT_TRUE(screen_line.starts_with("Screen = (")) << screen_line;

        viewing::Vector view = c.point, projected = c.point;
        viewing::TransformPoint(&matrix, &view);
        float sx = 0, sy = 0;
        viewing::ProjectPoint(&matrix, &projected, &sx, &sy, &c.fov, c.width, c.height);
        const std::vector<float> p = LineNumbers(point_line), v = LineNumbers(view_line),
                                 screen = LineNumbers(screen_line);
        ASSERT_EQ(p.size(), 3u);
        ASSERT_EQ(v.size(), 3u);
        ASSERT_EQ(screen.size(), 2u);
        EXPECT_SAME_VECTOR((viewing::Vector{p[0], p[1], p[2]}), c.point);
        EXPECT_SAME_VECTOR((viewing::Vector{v[0], v[1], v[2]}), view);
        EXPECT_SAME_FLOAT(screen[0], sx);
        EXPECT_SAME_FLOAT(screen[1], sy);
    }

    // The order: the result, --explain (the frame's steps, then the
    // point's), --matrix, the ray, the point, the picture.
    const std::string point_lines =
        "\nPoint  = (0, 0, 0)\nView   = (-1.3416407, -1.095445, 4.8989797)\nScreen = (84.10534, 138.72983)\n";
    std::vector<std::string> all = {"--view=ascii", "--point", "0",        "0",       "0",        "--pixel",
                                    "1.5",          "2.5",     "--raster", "320x200", "--matrix", "--explain"};
    all.insert(all.end(), camera.begin(), camera.end());
    const ProcessResult r = Viewframe(all, {.environment = kTerminal80x24});
    ASSERT_EQ(r.status, 0);
    const std::string explained = plain.out + "\n" + viewing::test::ReadFixture("pictures/worked_explain.txt") + "\n" +
                                  viewing::test::ReadFixture("pictures/worked_point_explain.txt");
    EXPECT_TRUE(r.out.starts_with(explained)) << r.out;
    const std::size_t matrix_at = r.out.find("View matrix"), ray = r.out.find("\nRay    = ("),
                      point = r.out.find(point_lines);
    EXPECT_LT(explained.size(), matrix_at);
    EXPECT_LT(matrix_at, ray);
    EXPECT_LT(ray, point);
    ASSERT_NE(point, std::string::npos);
    const std::string below = r.out.substr(point + point_lines.size());  // the picture, after an empty line
    EXPECT_TRUE(below.starts_with("\n")) << below;
    EXPECT_GE(std::count(below.begin(), below.end(), '\n'), 4) << below;

    // The dialogue and --orbit say the same of the same camera.
    const ProcessResult dialogue =
        Viewframe({"--point", "0", "0", "0", "--raster", "320x200"}, {.text = "3 3 -3\n1 1 1\n"});
    EXPECT_EQ(dialogue.status, 0);
    EXPECT_TRUE(dialogue.out.ends_with(plain.out + point_lines)) << dialogue.out;
    const ProcessResult orbit = Viewframe({"--orbit", "0", "0", "5", "--at", "0", "0", "0", "--point", "0", "0", "0"});
    EXPECT_EQ(orbit.status, 0);
    EXPECT_TRUE(orbit.out.ends_with("\nPoint  = (0, 0, 0)\nView   = (0, 0, 5)\nScreen = (400, 300)\n")) << orbit.out;
    // With no frame there is nothing to follow the point through.
    const ProcessResult no_frame = Viewframe({"--point", "0", "0", "0"}, {.text = "1 1 1\n1 1 1\n"});
    EXPECT_EQ(no_frame.out.find("Point  ="), std::string::npos);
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
        {{"--world-view=ascii"}, kTerminal80x24, "pictures/worked_world_80x24_ascii.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fixture);
        std::vector<std::string> args = c.options;
        for (const char* w : {"--from", "3", "3", "-3", "--at", "1", "1", "1"}) args.push_back(w);
        const ProcessResult r = Viewframe(args, {.environment = c.environment});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, plain.out + "\n" + viewing::test::ReadFixture(c.fixture));
        EXPECT_EQ(r.err, "");
    }
}

// Both pictures: the camera's fills the terminal below the text, the
// world's a screen of its own after it.
TEST(ProgramOptions, BothPicturesInTheTerminal) {
    const std::vector<std::string> camera = {"--from", "3", "3", "-3", "--at", "1", "1", "1"};
    std::vector<std::string> args = camera;
    args.insert(args.end(), {"--view=braille", "--world-view=braille"});
    const ProcessResult r = Viewframe(args, {.environment = {"COLUMNS=80", "LINES=30", "LC_ALL=C.UTF-8"}});
    EXPECT_EQ(r.status, 0);
    const std::string plain = Viewframe(camera).out;
    ASSERT_TRUE(r.out.starts_with(plain + "\n"));
    const std::string pictures = r.out.substr(plain.size() + 1);
    // 30 lines less the 6 of the result, the empty one and the cursor's;
    // then the world's empty line and 30 less its own two.
    const std::size_t world = pictures.find("\n\n");
    ASSERT_NE(world, std::string::npos);
    EXPECT_EQ(std::count(pictures.begin(), pictures.begin() + static_cast<std::ptrdiff_t>(world) + 1, '\n'),
              30 - 6 - 2);
    EXPECT_EQ(std::count(pictures.begin() + static_cast<std::ptrdiff_t>(world) + 2, pictures.end(), '\n'), 30 - 2);
    EXPECT_NE(pictures.find('@', world), std::string::npos);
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

// A terminal larger than the largest picture gets the largest picture: the
// same as a terminal of that width, in bounded memory. (Large enough to
// show the bound, small enough that a picture without it stays in memory.)
TEST(ProgramOptions, PictureOfAHugeTerminalIsBounded) {
    const std::vector<std::string> camera = {"--from", "3", "3", "-3", "--at", "1", "1", "1"};
    const std::string plain = Viewframe(camera).out;
    const std::string widest = "COLUMNS=" + std::to_string(viewframe::kMaxPictureColumns);
    for (const char* style : {"--view=ascii", "--view=braille"}) {
        SCOPED_TRACE(style);
        std::vector<std::string> args = camera;
        args.push_back(style);
        const ProcessResult huge = Viewframe(args, {.environment = {"COLUMNS=5000", "LINES=5000", "LC_ALL=C.UTF-8"}});
        EXPECT_EQ(huge.status, 0);
        EXPECT_EQ(huge.err, "");
        EXPECT_LE(huge.peak_kib, 64 * 1024);
        ASSERT_TRUE(huge.out.starts_with(plain + "\n"));
        const std::string picture = huge.out.substr(plain.size() + 1);
        EXPECT_LE(std::count(picture.begin(), picture.end(), '\n'), viewframe::kMaxPictureRows);
        std::istringstream rows(picture);
        for (std::string row; std::getline(rows, row);) {
            // UTF-8 characters: the bytes that do not continue one.
            const auto cells = std::count_if(row.begin(), row.end(), [](char c) { return (c & 0xC0) != 0x80; });
            ASSERT_LE(cells, viewframe::kMaxPictureColumns);
        }
        const ProcessResult bounded = Viewframe(args, {.environment = {widest, "LINES=5000", "LC_ALL=C.UTF-8"}});
        EXPECT_TRUE(huge.out == bounded.out) << "the pictures differ";
    }
}

// Where the frame's axes are further from orthogonal than a float's
// rounding leaves them, a line after the result says so, in the dialogue
// too; --explain shows the three dot products of every frame.
TEST(ProgramOptions, FrameNotOrthonormal) {
    const std::string near_vertical =
        "\nThis frame is not orthonormal to float precision: |U.V| = 0, |V.N| = 9.999999747378752e-05, |U.N| = 0 "
        "(near the vertical, V - d N cancels)\n";
    const struct {
        std::vector<std::string> camera;
        std::string line;
    } cases[] = {
        {{"0", "0", "0", "0.01", "100", "0"}, near_vertical},
        {{"3", "3", "-3", "1", "1", "1"}, ""},
        {{"0", "0", "0", "10", "100", "0"}, ""},  // steep, yet orthonormal to float precision
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.camera[4]);
        const std::vector<std::string>& n = c.camera;
        const ProcessResult r = Viewframe({"--from", n[0], n[1], n[2], "--at", n[3], n[4], n[5]});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        const std::size_t result = r.out.find("N = (");
        ASSERT_NE(result, std::string::npos);
        EXPECT_EQ(r.out.substr(r.out.find('\n', result) + 1), c.line);
        const ProcessResult explained = Viewframe({"--from", n[0], n[1], n[2], "--at", n[3], n[4], n[5], "--explain"});
        EXPECT_TRUE(explained.out.starts_with(r.out + "\nThe frame step by step")) << explained.out;
        EXPECT_NE(explained.out.find("\nV.N   |V . N|: 0 where orthogonal         "), std::string::npos);
        const ProcessResult dialogue =
            Viewframe({}, {.text = n[0] + " " + n[1] + " " + n[2] + "\n" + n[3] + " " + n[4] + " " + n[5] + "\n"});
        EXPECT_TRUE(dialogue.out.ends_with(r.out)) << dialogue.out;
    }
    const ProcessResult explained = Viewframe({"--from", "0", "0", "0", "--at", "0.01", "100", "0", "--explain"});
    EXPECT_NE(explained.out.find("\nV.N   |V . N|: 0 where orthogonal         9.999999747378752e-05\n"),
              std::string::npos)
        << explained.out;
}

// COLUMNS and LINES of any size: a terminal larger than the largest
// picture gets the largest picture, however many digits its size takes.
TEST(ProgramOptions, TerminalSizeOfManyDigits) {
    const std::vector<std::string> args = {"--from", "3", "3", "-3", "--at", "1", "1", "1", "--view=ascii"};
    const std::string largest = Viewframe(args, {.environment = {"COLUMNS=1000", "LINES=1000", "LC_ALL=C"}}).out;
    for (const char* size : {"100000", "2147483648", "99999999999999999999999"}) {
        SCOPED_TRACE(size);
        const ProcessResult r = Viewframe(
            args, {.environment = {std::string("COLUMNS=") + size, std::string("LINES=") + size, "LC_ALL=C"}});
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out == largest) << "not the largest picture";
    }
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
        EXPECT_NE(svg.find("<line class=\"axis axis-x\""), std::string::npos);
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
        EXPECT_EQ(r.err, "viewframe: cannot write \"" + (locked / "view.svg").string() +
                             "\": the new file that replaces it whole cannot be made in its folder \"" +
                             locked.string() +
                             "\": Permission denied (make the folder writable, or write the file elsewhere and copy "
                             "it over this one)\n");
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

// The world picture's file as the camera's is written: the worked example's
// as stored, the same picture from the dialogue, a file that cannot be
// written a message and status 1.
TEST_F(SvgFile, TheWorldPicture) {
    const std::vector<std::string> camera = {"--from", "3", "3", "-3", "--at", "1", "1", "1"};
    const std::string plain = Viewframe(camera).out;
    const std::filesystem::path path = folder_ / "world.svg";
    std::vector<std::string> args = camera;
    args.insert(args.end(), {"--world-svg", path.string()});
    ProcessResult r = Viewframe(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, plain);
    EXPECT_EQ(ReadFile(path), viewing::test::ReadFixture("pictures/worked_world.svg"));

    const std::filesystem::path dialogue = folder_ / "dialogue.svg";
    r = Viewframe({"--world-svg", dialogue.string()}, {.text = "3 3 -3\n1 1 1\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(ReadFile(dialogue), ReadFile(path));

    const std::filesystem::path missing = folder_ / "no such folder" / "world.svg";
    args = camera;
    args.insert(args.end(), {"--svg", path.string(), "--world-svg", missing.string()});
    r = Viewframe(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, plain);
    EXPECT_EQ(r.err, "viewframe: cannot write \"" + missing.string() + "\": No such file or directory\n");

    // The README's picture is this camera's with the point (2, 0, 2).
    args = camera;
    args.insert(args.end(), {"--point", "2", "0", "2", "--world-svg", path.string()});
    EXPECT_EQ(Viewframe(args).status, 0);
    EXPECT_EQ(ReadFile(path), viewing::test::ReadFixture("../../web/world.svg"));
}

// Where the default observer cannot be placed, the world picture is not
// drawn, and said so in its own words; the frame and every other output
// asked for are written, and the status is 1. In the dialogue too.
TEST_F(SvgFile, TheWorldPicturesLimit) {
    const std::vector<std::string> camera = {"--from", "-9.16015e37", "2.046958e38", "3.970584e37",
                                             "--at",   "1",           "1",           "1"};
    const std::string plain = Viewframe(camera).out;
    const std::string limit =
        "viewframe: the world picture cannot be drawn: an observer far enough back to show the camera whole would "
        "be too far out for float arithmetic\n";
    const std::filesystem::path view = folder_ / "view.svg", world = folder_ / "world.svg", ndc = folder_ / "ndc.svg";
    std::vector<std::string> args = camera;
    args.insert(args.end(), {"--world-svg", world.string(), "--svg", view.string(), "--matrix", "--world-view=ascii",
                             "--point", "0", "0", "0", "--ndc-svg", ndc.string()});
    const ProcessResult r = Viewframe(args, {.environment = kTerminal80x24});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, limit);
    EXPECT_TRUE(r.out.starts_with(plain + "\nView matrix")) << r.out;
    EXPECT_NE(r.out.find("\nPoint  = (0, 0, 0)\n"), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(view));
    EXPECT_TRUE(std::filesystem::exists(ndc));
    EXPECT_FALSE(std::filesystem::exists(world));

    const ProcessResult dialogue =
        Viewframe({"--world-svg", world.string()}, {.text = "-9.16015e37 2.046958e38 3.970584e37\n1 1 1\n"});
    EXPECT_EQ(dialogue.status, 1);
    EXPECT_EQ(dialogue.err, limit);
    EXPECT_TRUE(dialogue.out.ends_with(plain)) << dialogue.out;
    EXPECT_FALSE(std::filesystem::exists(world));
}

// In the dialogue an observer without a frame is reported as a camera
// without one is, and Look At asked for again: another midpoint may give it
// one.
TEST(ProgramOptions, DialogueAsksAgainForTheObserver) {
    const ProcessResult r =
        Viewframe({"--world-svg", "/dev/null", "--observer", "2", "2", "-1"}, {.text = "3 3 -3\n1 1 1\n1 1 3\n"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "viewframe: the observer stands at the midpoint of Look From and Look At, where it looks: there is no "
              "viewing direction\n");
    EXPECT_EQ(Words(r.out).size() - Words(Viewframe({}, {.text = "3 3 -3\n1 1 3\n"}).out).size(),
              Words("Enter camera Look At (eg. 1 1 1):").size());  // Look At's prompt once more
    EXPECT_NE(r.out.find("Camera LookAt   = ( 1.00,  1.00,  3.00)"), std::string::npos);
}

// Names that are not a regular file. The program's standard output by its
// descriptor's link, as /dev/stdout is one (a link of the test's own, so that
// a fault cannot replace the system's); a full device, a copy of /dev/full
// where the process may make one (root); folders.
TEST_F(SvgFile, WhatTheNameNames) {
    const std::vector<std::string> camera = {"--from", "3", "3", "-3", "--at", "1", "1", "1"};
    const std::string plain = Viewframe(camera).out;
    std::vector<std::string> args = camera;
    args.insert(args.end(), {"--svg", (folder_ / "view.svg").string()});
    ASSERT_EQ(Viewframe(args).status, 0);
    const std::string svg = ReadFile(folder_ / "view.svg");
    std::filesystem::remove(folder_ / "view.svg");

    std::filesystem::create_symlink("/proc/self/fd/1", folder_ / "stdout");
    std::string full = "/dev/full";
    if (::geteuid() == 0) {
        full = (folder_ / "full").string();
        ASSERT_EQ(::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    }
    std::filesystem::create_directory(folder_ / "d");
    const std::string is_a_folder = "\": Is a directory\n";
    const struct {
        std::string name;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {(folder_ / "stdout").string(), 0, plain + svg, ""},
        {full, 1, plain, "viewframe: cannot write \"" + full + "\": No space left on device\n"},
        {(folder_ / "d").string(), 1, plain, "viewframe: cannot write \"" + (folder_ / "d").string() + is_a_folder},
        {(folder_ / "d").string() + "/", 1, plain,
         "viewframe: cannot write \"" + (folder_ / "d").string() + "/" + is_a_folder},
        {".", 1, plain, "viewframe: cannot write \".\"" + is_a_folder.substr(1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        args = camera;
        args.insert(args.end(), {"--svg", c.name});
        const ProcessResult r = Viewframe(args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }

    // Standard output a regular file: the picture follows the result lines.
    const std::filesystem::path out = folder_ / "out.txt";
    std::ofstream(out).flush();
    args = camera;
    args.insert(args.end(), {"--svg", (folder_ / "stdout").string()});
    EXPECT_EQ(Viewframe(args, {.stdout_file = out.string()}).status, 0);
    EXPECT_EQ(ReadFile(out), plain + svg);
    EXPECT_TRUE(std::filesystem::is_symlink(folder_ / "stdout"));
    EXPECT_TRUE(std::filesystem::is_character_file(full));
}

// The README's lesson on the stage is the program's: each command shown runs
// to the lines shown after it (all of them, or, where "..." leaves some
// out, the others in order), and its pictures are the ones stored beside
// the page.
TEST_F(SvgFile, TheReadmesStageLesson) {
    const std::string readme = ReadFixture("../../README.md");
    const std::size_t begin = readme.find("**The frustum cut by near and far.**");
    const std::size_t end = readme.find("\n## ", begin + 1);
    ASSERT_NE(begin, std::string::npos);
    std::istringstream lines(readme.substr(begin, end - begin));
    struct Shown {
        std::string command;
        std::vector<std::string> lines;
        bool elided = false;
    };
    std::vector<Shown> shown;
    bool in_block = false;
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("```")) {
            in_block = !in_block;
        } else if (in_block && line.starts_with("$ viewframe ")) {
            shown.push_back({line.substr(std::string("$ viewframe ").size()), {}, false});
        } else if (in_block && !shown.empty()) {
            if (line == "...") {
                shown.back().elided = true;
            } else {
                shown.back().lines.push_back(line);
            }
        }
    }
    ASSERT_GE(shown.size(), 12u);
    int pictures = 0;
    for (const Shown& s : shown) {
        SCOPED_TRACE(s.command);
        std::vector<std::string> args = Words(s.command);
        std::vector<std::pair<std::filesystem::path, std::string>> files;
        for (std::size_t i = 0; i + 1 < args.size(); ++i) {
            if (args[i] == "--world-svg" || args[i] == "--ndc-svg") {
                const std::filesystem::path written = folder_ / std::filesystem::path(args[i + 1]).filename();
                files.push_back({written, args[i + 1]});
                args[i + 1] = written.string();
            }
        }
        const ProcessResult r = Viewframe(args);
        EXPECT_EQ(r.status, 0);
        std::string expected;
        for (const std::string& line : s.lines) expected += line + "\n";
        if (s.lines.empty()) {
            // Only the pictures are shown.
        } else if (!s.elided) {
            EXPECT_EQ(r.out, expected);
        } else {
            std::size_t at = 0;
            for (const std::string& line : s.lines) {
                const std::size_t found = r.out.find(line + "\n", at);
                ASSERT_NE(found, std::string::npos) << line << "\n" << r.out;
                at = found + line.size() + 1;
            }
        }
        for (const auto& [written, stored] : files) {
            EXPECT_EQ(ReadFile(written), ReadFixture("../../" + stored)) << stored;
            ++pictures;
        }
    }
    EXPECT_EQ(pictures, 2);
    // The orthographic cube beside the perspective one.
    const std::filesystem::path box = folder_ / "box.svg";
    EXPECT_EQ(Viewframe({"--from", "3", "3",       "-3", "--at",   "1", "1",     "1",  "--point",   "2",
                         "0",      "2", "--ortho", "4",  "--near", "1", "--far", "10", "--ndc-svg", box.string()})
                  .status,
              0);
    EXPECT_EQ(ReadFile(box), ReadFixture("../../web/stage_ndc_ortho.svg"));
}

}  // namespace
}  // namespace viewing::test
