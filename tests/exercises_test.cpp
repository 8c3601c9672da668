// The exercise sets: their random numbers, what a seed draws, the keys, the
// grader, and the stored sheets every build must write byte for byte.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "exercises/grade.hpp"
#include "exercises/json.hpp"
#include "exercises/key.hpp"
#include "exercises/problem.hpp"
#include "exercises/random.hpp"
#include "exercises/set_json.hpp"
#include "exercises/statement.hpp"
#include "exercises/writer.hpp"
#include "text/point_lines.hpp"
#include "viewing/clip.hpp"
#include "viewing/projection.hpp"

namespace viewing::exercises {
namespace {

// The first outputs of splitmix64.c seeded with 1234567.
TEST(SplitMix64, ReferenceOutputs) {
    SplitMix64 random(1234567);
    EXPECT_EQ(random.Next(), 6457827717110365317u);
    EXPECT_EQ(random.Next(), 3203168211198807973u);
    EXPECT_EQ(random.Next(), 9817491932198370423u);
    EXPECT_EQ(random.Next(), 4593380528125082431u);
    EXPECT_EQ(random.Next(), 16408922859458223821u);
}

// A thousand draws from five values, with a fixed seed, so the outcome is the same on each run.
// Comparing whole sets checks both ends and that nothing lies outside them.
TEST(SplitMix64, BetweenReachesBothEndsAndNothingBeyond) {
    SplitMix64 random(7);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 1000; ++i) seen.insert(random.Between(-2, 2));
    EXPECT_EQ(seen, (std::set<std::int32_t>{-2, -1, 0, 1, 2}));
}

// Whatever the seed: a frame for every camera but NoFrame's one, whose
// reason is the key's; every point in front of the camera and in view.
TEST(GenerateSet, EveryProblemAsItsKindPromises) {
    for (std::uint64_t seed = 0; seed < 300; ++seed) {
        const ExerciseSet set = GenerateSet({seed, 8, {kAllKinds.begin(), kAllKinds.end()}});
        for (const Problem& p : set.problems) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::string(KindName(p.kind)));
            if (p.kind == Kind::NoFrame) {
                int without = 0;
                // The negated bool adds 1 for a camera without a frame. Exactly one may count, or
                // the question would have no answer or several.
                for (const viewing::Camera& camera : p.cameras) without += !viewing::YieldsFrame(&camera);
                EXPECT_EQ(without, 1);
                continue;
            }
            ASSERT_TRUE(viewing::YieldsFrame(&p.camera));
            viewing::ViewMatrix matrix;
            viewing::ComputeViewMatrix(&p.camera, &matrix);
            // A copy, because ProjectPoint works in place: the world point goes in and its view
            // coordinates come out, which is why the depth is read from view.z afterwards.
            viewing::Vector view = p.point;
            float sx, sy;
            viewing::ProjectPoint(&matrix, &view, &sx, &sy, &p.fov, p.width, p.height);
            if (p.kind == Kind::ViewPoint) {
                EXPECT_GT(view.z, 0);
            }
            if (p.kind == Kind::Screen) {
                EXPECT_EQ(text::PlaceOf(view, sx, sy, p.width, p.height), text::PointPlace::OnRaster);
            }
            // The pixel range is half open: on a raster 800 wide, 0 is allowed and 800 is not.
            if (p.kind == Kind::Ray) {
                EXPECT_TRUE(p.pixel_x >= 0 && p.pixel_x < static_cast<float>(p.width) && p.pixel_y >= 0 &&
                            p.pixel_y < static_cast<float>(p.height));
            }
            for (const Answer& a : Key(p)) EXPECT_TRUE(std::isfinite(a.value)) << a.name;
        }
    }
}

// The camera of the first exercise the course sets: its key as the console
// prints it and as the library's exact floats.
TEST(Key, TheFrameOfACameraPrintedAndExact) {
    // N is At minus From, (-2, -3, 4), over its length, the root of 29 or 5.385, so N.x is -0.37.
    // m9 to m11 are the dot products of U, V and N with From, negated: for N that is 28 / 5.385,
    // so m11 is 5.20.
    Problem p;
    p.kind = Kind::Frame;
    p.camera = {{2, 4, -3}, {0, 1, 1}};
    struct Row {
        const char* name;
        const char* printed;
        const char* hex;
    };
    const Row rows[] = {
        {"U.x", "0.89", "0x1.c9f25cp-1"},   {"U.y", "0.00", "0x0p+0"},          {"U.z", "0.45", "0x1.c9f25cp-2"},
        {"V.x", "-0.25", "-0x1.fe3b42p-3"}, {"V.y", "0.83", "0x1.a9315ep-1"},   {"V.z", "0.50", "0x1.fe3b42p-2"},
        {"N.x", "-0.37", "-0x1.7c4dd6p-2"}, {"N.y", "-0.56", "-0x1.1d3a62p-1"}, {"N.z", "0.74", "0x1.7c4dd6p-1"},
        {"m9", "-0.45", "-0x1.c9f25cp-2"},  {"m10", "-1.33", "-0x1.54277ap+0"}, {"m11", "5.20", "0x1.4cc41cp+2"},
    };
    const std::vector<Answer> key = Key(p);
    ASSERT_EQ(key.size(), std::size(rows));
    for (std::size_t i = 0; i < key.size(); ++i) {
        EXPECT_EQ(key[i].name, rows[i].name);
        EXPECT_EQ(Printed(key[i]), rows[i].printed) << rows[i].name;
        EXPECT_EQ(HexFloat(key[i].value), rows[i].hex) << rows[i].name;
    }
}

TEST(Key, TheCameraWithoutAFrameAndWhy) {
    Problem p;
    p.kind = Kind::NoFrame;
    // The second camera looks from (1, 2, 3) straight up to (1, 5, 3), parallel to the up axis, so
    // it has no frame, for reason 2. Cameras count from 1 in the key, so index 1 is camera 2.
    p.cameras = {{{{1, 2, 3}, {0, 0, 0}}, {{1, 2, 3}, {1, 5, 3}}, {{0, 0, 0}, {1, 1, 1}}, {{2, 2, 2}, {2, 2, 3}}}};
    EXPECT_EQ(KeyLines(Key(p)), "camera = 2\nreason = 2\n");
    // Looking at its own position leaves the camera no direction at all, which is reason 1.
    p.cameras[1].LookAt = p.cameras[1].LookFrom;
    EXPECT_EQ(KeyLines(Key(p)), "camera = 2\nreason = 1\n");
}

TEST(Key, PrintedAsTheConsolePrintsIt) {
    // 0.125 and 0.375 are exact in binary, so both are true ties and go to the even digit, 0.12
    // and 0.38. A value that rounds to zero loses its minus sign.
    const struct {
        float value;
        const char* printed;
    } rows[] = {{-0.004f, "0.00"}, {-0.0f, "0.00"},  {0.125f, "0.12"},
                {0.375f, "0.38"},  {-2.5f, "-2.50"}, {643.9123f, "643.91"}};
    for (const auto& row : rows) EXPECT_EQ(Printed({"x", row.value, 2}), row.printed) << row.value;
    EXPECT_EQ(Printed({"camera", 3, 0}), "3");
}

TEST(HexFloat, EveryBitAndTheSign) {
    // The results are compared as text, which tells -0.0 from 0 where == would not. In the
    // smallest subnormal, a 2 in the sixth hex place is 2^-23, and the exponent of -126 brings it
    // to 2^-149.
    const struct {
        float value;
        const char* hex;
    } rows[] = {
        {1, "0x1p+0"},
        {-2, "-0x1p+1"},
        {0, "0x0p+0"},
        {-0.0f, "-0x0p+0"},
        {0.1f, "0x1.99999ap-4"},
        {std::numeric_limits<float>::denorm_min(), "0x0.000002p-126"},
        {std::numeric_limits<float>::max(), "0x1.fffffep+127"},
    };
    for (const auto& row : rows) EXPECT_EQ(HexFloat(row.value), row.hex) << row.hex;
}

// The course's first problems: a camera, a point, a raster and a pixel.
Problem Given(Kind kind) {
    Problem p;
    // The cameras list stays at its default, so this serves every kind but NoFrame.
    p.kind = kind;
    p.camera = {{2, 4, -3}, {0, 1, 1}};
    p.point = {1, 0, 2};
    p.fov = 60;
    p.width = 800;
    p.height = 600;
    p.pixel_x = 120;
    p.pixel_y = 45;
    p.near = 1;
    p.far = 10;
    p.conventions = 1;
    return p;
}

ExerciseSet OneProblem(const Problem& p) {
    ExerciseSet set;
    set.problems.push_back(p);
    return set;
}

// Pairs names and values by position, so values needs an entry for each answer of the key.
// Printing to two decimals puts a student's rounding into the test: the grader sees "0.89", not
// the full float.
std::vector<StudentAnswer> Writing(const std::vector<Answer>& key, const std::vector<float>& values) {
    std::vector<StudentAnswer> answers;
    for (std::size_t i = 0; i < key.size(); ++i) answers.push_back({1, key[i].name, Printed({"", values[i], 2})});
    return answers;
}

// One row per classic mistake: the answers it gives, written to two
// decimals, are wrong, and each wrong one names it.
TEST(Grade, EachClassicMistakeNamed) {
    const struct {
        Mistake mistake;
        Kind kind;
    } rows[] = {
        {Mistake::NReversed, Kind::Frame},           {Mistake::DNotNormalized, Kind::Frame},
        {Mistake::UIsNCrossV, Kind::Frame},          {Mistake::UpNotProjected, Kind::Frame},
        {Mistake::TranslationSign, Kind::ViewPoint}, {Mistake::DegreesAsRadians, Kind::Screen},
        {Mistake::FromAtSwapped, Kind::Frame},       {Mistake::WidthHeightSwapped, Kind::Window},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(MistakeName(row.mistake)));
        const Problem p = Given(row.kind);
        const std::vector<float> wrong = KeyWithMistake(p, row.mistake).value();
        const ExerciseSet set = OneProblem(p);
        const std::vector<Graded> graded = Grade(set, Writing(Key(p), wrong), {});
        int named = 0;
        for (const Graded& g : graded) {
            // A mistake need not spoil every answer. U.y is 0 for this camera, and a mistake that
            // only turns signs around leaves it right.
            if (g.right) continue;
            // Exactly one mistake may match, so the camera and the other givens have to keep the
            // wrong values of different mistakes apart. Asserted because mistakes[0] is read next.
            ASSERT_EQ(g.mistakes.size(), 1u) << g.name << ": " << g.feedback;
            EXPECT_EQ(g.mistakes[0], row.mistake) << g.name;
            EXPECT_EQ(g.feedback, MistakeFeedback(row.mistake));
            ++named;
        }
        EXPECT_GT(named, 0);
    }
}

TEST(Grade, RightWrongMissingAndUnasked) {
    const Problem p = Given(Kind::Screen);  // sx 547.22345, sy 347.8427
    const std::vector<Answer> key = Key(p);
    const ExerciseSet set = OneProblem(p);
    // sy is 347.8427, so "347.8" is off by 0.0427: wrong at the default tolerance and right at
    // 0.05. A missing answer still gets an entry, while an unasked one such as sz adds an entry
    // after those of the key and counts as wrong.
    const struct {
        std::vector<StudentAnswer> answers;
        GradeOptions options;
        std::vector<bool> right;
        const char* feedback;  // the second answer's
    } rows[] = {
        {Writing(key, {key[0].value, key[1].value}), {}, {true, true}, "right"},
        {{{1, "sx", Printed(key[0])}, {1, "sy", "347.8"}},
         {},
         {true, false},
         "wrong, and not what any of the classic mistakes gives"},
        {{{1, "sx", Printed(key[0])}, {1, "sy", "347.8"}}, {{0.05}}, {true, true}, "right"},
        {{{1, "sx", Printed(key[0])}}, {}, {true, false}, "no answer"},
        {{{1, "sx", Printed(key[0])}, {1, "sy", "two"}}, {}, {true, false}, "not a number"},
        {{{1, "sx", Printed(key[0])}, {1, "sy", Printed(key[1])}, {1, "sz", "1"}}, {}, {true, true, false}, "right"},
    };
    for (std::size_t r = 0; r < std::size(rows); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const std::vector<Graded> graded = Grade(set, rows[r].answers, rows[r].options);
        ASSERT_EQ(graded.size(), rows[r].right.size());
        for (std::size_t i = 0; i < graded.size(); ++i) EXPECT_EQ(graded[i].right, rows[r].right[i]) << i;
        EXPECT_EQ(graded[1].feedback, rows[r].feedback);
        if (graded.size() > 2) {
            EXPECT_EQ(graded[2].feedback, "the key asks for no such answer");
        }
        EXPECT_EQ(AllRight(graded), rows[r].right == std::vector<bool>(rows[r].right.size(), true));
    }
}

TEST(ReadAnswers, TextAndJson) {
    // The text form allows comments, blank lines, tabs, runs of spaces and CRLF endings. In JSON a
    // value may be a number or a string; both keep their spelling, so 0.89 arrives as the text
    // "0.89" and whether it is a number is settled in grading.
    const struct {
        const char* text;
        std::vector<StudentAnswer> answers;
    } rows[] = {
        {"# set 1\n1 U.x 0.89\n\n  2\tsx  643.91\r\n", {{1, "U.x", "0.89"}, {2, "sx", "643.91"}}},
        {"{\"answers\": [{\"problem\": 1, \"name\": \"U.x\", \"value\": 0.89},\n"
         " {\"problem\": 2, \"name\": \"sx\", \"value\": \"643.91\"}]}",
         {{1, "U.x", "0.89"}, {2, "sx", "643.91"}}},
    };
    for (const auto& row : rows) {
        std::vector<StudentAnswer> answers;
        std::string error;
        ASSERT_TRUE(ReadAnswers(row.text, &answers, &error)) << error;
        ASSERT_EQ(answers.size(), row.answers.size());
        for (std::size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].problem, row.answers[i].problem);
            EXPECT_EQ(answers[i].name, row.answers[i].name);
            EXPECT_EQ(answers[i].text, row.answers[i].text);
        }
    }
    // A text that does not parse is reported by its line, counted from 1, while a JSON answer that
    // parses but lacks a field is reported by its place in the array. Problem numbers start at 1,
    // so 0 is refused.
    const struct {
        const char* text;
        const char* error;
    } bad[] = {
        {"1 U.x 0.89\n1 U.y\n", "line 2: expected PROBLEM NAME VALUE, as in \"1 U.x 0.89\""},
        {"0 U.x 0.89\n", "line 1: expected PROBLEM NAME VALUE, as in \"1 U.x 0.89\""},
        {"{\"answers\": [{\"problem\": 1, \"name\": \"U.x\"}]}",
         "answer 1: expected {\"problem\": NUMBER, \"name\": TEXT, \"value\": NUMBER}"},
        {"{\"answers\": [\n{\"problem\" 1}]}", "line 2: expected ':'"},
        {"{\"answer\": []}", "expected an object with an array \"answers\""},
    };
    for (const auto& row : bad) {
        std::vector<StudentAnswer> answers;
        std::string error;
        EXPECT_FALSE(ReadAnswers(row.text, &answers, &error)) << row.text;
        EXPECT_EQ(error, row.error);
    }
}

TEST(ParseJson, StringsNumbersAndErrors) {
    JsonValue value;
    std::string error;
    ASSERT_TRUE(ParseJson(R"({"a": ["x\"\\\/\n\u00e9\ud83d\ude00", -1.5e3, true, null], "b": {}})", &value, &error));
    const JsonValue* a = value.Find("a");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->items.size(), 4u);
    EXPECT_EQ(a->items[0].text, "x\"\\/\n\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_EQ(a->items[1].text, "-1.5e3");
    EXPECT_TRUE(a->items[2].boolean);
    EXPECT_EQ(a->items[3].type, JsonValue::Type::Null);
    EXPECT_EQ(value.Find("b")->type, JsonValue::Type::Object);
    // Refused here: a trailing comma, a missing colon, an open string, a malformed number, more
    // after the end, a bare tab inside a string. The pointer a leads into value, which these calls
    // are given to fill, so it is not used from here on.
    for (const char* bad : {"[1,]", "{\"a\" 1}", "\"open", "01x", "[1] 2", "[\"\t\"]"}) {
        EXPECT_FALSE(ParseJson(bad, &value, &error)) << bad;
    }
}

// A set read back from its JSON is the same set; an answer changed in the
// key is refused.
TEST(SetJson, ReadBackWhole) {
    const ExerciseSet set = GenerateSet({29, 16, {kAllKinds.begin(), kAllKinds.end()}});
    const std::string json = SetJson(set);
    ExerciseSet read;
    std::string error;
    ASSERT_TRUE(ReadSetJson(json, &read, &error)) << error;
    read.options = set.options;
    EXPECT_EQ(SetJson(read), json);

    // 10 is the length of the text searched for, so at is the first character of the first exact
    // value. The added 1 changes that value but not the givens, and since the reader checks the
    // answers against the givens, the two no longer agree.
    const std::size_t at = json.find("\"exact\": \"") + 10;
    std::string changed = json.substr(0, at);
    changed += '1';
    changed += json.substr(at);
    EXPECT_FALSE(ReadSetJson(changed, &read, &error));
    EXPECT_EQ(error, "problem 1: its answers are not the ones its givens give");
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stored sheets, written by the program (viewframe --exercises COUNT
// --seed SEED [--kinds ...] --format FORMAT --output
// data/exercises/seed-SEED/FORMAT): the same bytes from every build.
TEST(StoredSheets, WrittenByteForByte) {
    const std::filesystem::path root = std::filesystem::path(VIEWFRAME_FIXTURES) / "exercises";
    const std::vector<Kind> all(kAllKinds.begin(), kAllKinds.end());
    // The last row takes the largest seed, which a signed or narrower type would not carry, and a
    // choice of two kinds instead of all.
    const struct {
        SetOptions options;
        Format format;
    } rows[] = {
        {{1, 8, all}, Format::Json},
        {{1, 8, all}, Format::Markdown},
        {{1, 8, all}, Format::Latex},
        {{1, 8, all}, Format::Moodle},
        {{1, 8, all}, Format::PrairieLearn},
        {{29, 16, all}, Format::Json},
        {{UINT64_MAX, 4, {Kind::Frame, Kind::NoFrame}}, Format::Markdown},
    };
    for (const auto& row : rows) {
        const std::filesystem::path folder =
            root / ("seed-" + std::to_string(row.options.seed)) / std::string(FormatName(row.format));
        SCOPED_TRACE(folder.string());
        // The two sets of names are compared at the end, which finds a stored file no longer
        // written as well as a written file that was never stored.
        std::set<std::string> stored, written;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) stored.insert(entry.path().lexically_relative(folder).generic_string());
        }
        for (const File& file : WriteSet(GenerateSet(row.options), row.format)) {
            written.insert(file.path);
            EXPECT_EQ(file.content, ReadWhole(folder / file.path)) << file.path;
        }
        EXPECT_EQ(written, stored);
    }
}

// The README's sheet and graded answers are what the program prints.
TEST(Readme, TheSheetAndTheGradedAnswers) {
    const std::string readme = ReadWhole(VIEWING_README_PATH);
    // Gives the text after from, up to the next to. EXPECT is used because ASSERT returns without
    // a value and would not compile here; a missing from is reported and gives an empty string, so
    // substr is not called with npos.
    auto between = [&](const std::string& from, const std::string& to) {
        const std::size_t start = readme.find(from);
        EXPECT_NE(start, std::string::npos) << from;
        const std::size_t end = readme.find(to, start + from.size());
        return start == std::string::npos ? std::string()
                                          : readme.substr(start + from.size(), end - start - from.size());
    };
    // The seed, the count and the kinds have to be those of the README's example, or nothing below
    // matches.
    const ExerciseSet set = GenerateSet({7, 3, {Kind::Frame, Kind::Screen, Kind::NoFrame}});
    EXPECT_EQ(between("$ cat sheets/7/sheet.md\n", "```\n"), WriteSet(set, Format::Markdown).at(0).content);

    const std::string answers_text = between("$ cat sheets/7/ada.txt\n", "$ viewframe --grade");
    std::vector<StudentAnswer> answers;
    std::string error;
    ASSERT_TRUE(ReadAnswers(answers_text, &answers, &error)) << error;
    const std::vector<Graded> graded = Grade(set, answers, {});
    EXPECT_EQ(between("$ viewframe --grade sheets/7/set.json sheets/7/ada.txt\n", "$ echo $?"), GradeText(graded));
    const std::string json = GradeJsonLines(graded);
    EXPECT_EQ(between("--json | head -n 1\n", "```\n"), json.substr(0, json.find('\n') + 1));
}

}  // namespace
}  // namespace viewing::exercises
