/*
 * Checks the texts that show a view frame, a projection and a matrix in numbers. Each test has the
 * library compute the values and turn them into text, then reads the printed numbers back and
 * compares them with those values or with the result block. The two derivations must also equal a
 * stored fixture exactly, so a change of wording there needs a new fixture too.
 */
#include "text/derivation.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "test_util.hpp"
#include "text/result_block.hpp"
#include "viewing/projection.hpp"

namespace viewing::text {
namespace {

using viewing::Camera;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// from_chars skips no white space and takes no plus sign, so the text must be the bare number. It
// stops at the first character it cannot use, and the pointer check turns a leftover such as the
// ")" in "0.5)" into a failure. Text with no number leaves value at -1.
float ReadFloat(std::string_view text) {
    float value = -1;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

// "U = (a, b, c)" from the last derivation line that names U, in the result
// block's format.
std::string AxisLine(const std::vector<std::string>& derivation, const std::string& axis) {
    std::string value;
    for (const std::string& line : derivation) {
        // Later lines overwrite value, so the last one wins, and only what follows its last " ("
        // is kept. An axis that no line names gives "U = ()", which cannot equal a result line.
        if (line.starts_with(axis + " ")) value = line.substr(line.rfind(" (") + 2);
    }
    if (!value.empty()) value.pop_back();  // the ")"
    std::string out = axis + " = (";
    std::istringstream fields(value);
    for (std::string field; std::getline(fields, field, ',');) {
        if (out.back() != '(') out += ", ";
        // Splitting at commas leaves a blank before the second and third numbers, which ReadFloat
        // would refuse.
        out += FormatFixed2(ReadFloat(field.substr(field.find_first_not_of(' '))));
    }
    return out + ")";
}

TEST(Derivation, WorkedExample) {
    const Camera camera{{3, 3, -3}, {1, 1, 1}};
    viewing::FrameSteps steps;
    viewing::ComputeFrameSteps(&camera, &steps);
    const std::string text = DerivationText(steps);
    EXPECT_EQ(text, test::ReadFixture("pictures/worked_explain.txt"));

    // Its N, V and U are the result block's.
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    const std::vector<std::string> result = Lines(ResultLines(camera, matrix));
    // Two camera lines and an empty one come first, so U, V and N are at 3, 4 and 5. The test must
    // stop here if they are not there to index.
    ASSERT_EQ(result.size(), 6u);
    const std::vector<std::string> derivation = Lines(text);
    EXPECT_EQ(AxisLine(derivation, "U"), result[3]);
    EXPECT_EQ(AxisLine(derivation, "V"), result[4]);
    EXPECT_EQ(AxisLine(derivation, "N"), result[5]);
}

// The origin's projection by the worked camera on 320 x 200 at 60 degrees:
// the text, and every value in it read back as the library's own, the
// quotients as the doubles it shows them as.
TEST(Derivation, ProjectionOfTheWorkedCamera) {
    const Camera camera{{3, 3, -3}, {1, 1, 1}};
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    const viewing::Vector origin{0, 0, 0};
    const float fov = 60;
    viewing::ProjectionSteps steps;
    viewing::ComputeProjectionSteps(&matrix, &origin, &fov, 320, 200, &steps);
    const std::string text = ProjectionDerivationText(steps);
    EXPECT_EQ(text, test::ReadFixture("pictures/worked_point_explain.txt"));

    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 14u);
    const auto value = [&](std::size_t line) { return lines[line].substr(lines[line].rfind(' ') + 1); };
    EXPECT_EQ(value(1), std::to_string(steps.hw));
    EXPECT_EQ(value(2), std::to_string(steps.hh));
    const float floats[] = {steps.aspect, steps.kx,     steps.ky, steps.view.x,
                            steps.view.y, steps.view.z, steps.sx, steps.sy};
    const std::size_t float_lines[] = {3, 5, 6, 7, 8, 9, 12, 13};
    for (std::size_t i = 0; i < std::size(floats); ++i) EXPECT_SAME_FLOAT(ReadFloat(value(float_lines[i])), floats[i]);
    const double doubles[] = {steps.t, steps.quotient_x, steps.quotient_y};
    const std::size_t double_lines[] = {4, 10, 11};
    for (std::size_t i = 0; i < std::size(doubles); ++i) {
        // Read as a double, since ReadFloat would round to float and hide lost digits.
        const std::string w = value(double_lines[i]);
        double read = -1;
        EXPECT_EQ(std::from_chars(w.data(), w.data() + w.size(), read).ptr, w.data() + w.size()) << w;
        EXPECT_SAME_FLOAT(read, doubles[i]);
    }
}

// Every element reads back as the library's float, negative zeros included.
TEST(Derivation, MatrixReadsBack) {
    const Camera cameras[] = {{{3, 3, -3}, {1, 1, 1}}, {{0, 0, -5}, {0, 0, 0}}, {{0.5f, -2, 7.25f}, {-1, 3, 0}}};
    for (const Camera& camera : cameras) {
        viewing::ViewMatrix matrix;
        viewing::ComputeViewMatrix(&camera, &matrix);
        const std::vector<std::string> lines = Lines(MatrixText(matrix));
        ASSERT_EQ(lines.size(), 4u);
        for (int r = 0; r < 3; ++r) {
            std::istringstream words(lines[1 + r]);
            std::string word;
            words >> word;
            EXPECT_EQ(word, std::string(1, "UVN"[r]));
            std::vector<float> row;
            while (words >> word) {
                if (word != "|") row.push_back(ReadFloat(word));
            }
            ASSERT_EQ(row.size(), 4u);
            // The axes are stored row by row and the fourth column after them: for V, r = 1, the
            // row is m[3], m[4], m[5] and then m[10].
            for (int c = 0; c < 3; ++c) EXPECT_SAME_FLOAT(row[c], matrix.m[3 * r + c]);
            EXPECT_SAME_FLOAT(row[3], matrix.m[9 + r]);
        }
    }
}

}  // namespace
}  // namespace viewing::text
