#include "scene/terminal_picture.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/report.hpp"
#include "fixture.hpp"
#include "test_util.hpp"
#include "text/result_block.hpp"
#include "viewing/projection.hpp"

namespace viewframe {
namespace {

using viewing::Camera;

// The picture below the five result lines in a terminal of columns x lines,
// as the program writes it after the empty line that separates the two.
std::string Picture(const Camera& camera, viewing::scene::TerminalStyle style, int columns = 80, int lines = 24) {
    Request request;
    request.view = style.braille ? ViewStyle::Braille : ViewStyle::Ascii;
    TerminalFacts terminal;
    terminal.colour = style.colour;
    terminal.columns = columns;
    terminal.lines = lines;
    viewframe::StringSink out, err;
    // At the top of the terminal, as the command line writes it.
    const Report report = MakeReport(camera, request);
    EXPECT_EQ(WriteReport(report, "", request, terminal, 0, out, err), 0);
    const std::string result = viewing::text::ResultLines(report.camera, report.matrix) + "\n";
    EXPECT_TRUE(out.text().starts_with(result));
    return out.text().substr(result.size());
}

std::string WithoutEscapes(const std::string& text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\x1b') {
            i = text.find('m', i);
        } else {
            plain += text[i];
        }
    }
    return plain;
}

const Camera kWorked{{3, 3, -3}, {1, 1, 1}};

TEST(TerminalPicture, WorkedExampleAt80x24) {
    const struct {
        const char* fixture;
        viewing::scene::TerminalStyle style;
    } cases[] = {
        {"pictures/worked_80x24_braille.txt", {.braille = true}},
        {"pictures/worked_80x24_ascii.txt", {.braille = false}},
    };
    for (const auto& c : cases) {
        const std::string expected = viewing::test::ReadFixture(c.fixture);
        ASSERT_FALSE(expected.empty()) << c.fixture;
        EXPECT_EQ(Picture(kWorked, c.style), expected) << c.fixture;
        // Colour adds escape codes around the axes, nothing else.
        viewing::scene::TerminalStyle coloured = c.style;
        coloured.colour = true;
        const std::string colour = Picture(kWorked, coloured);
        EXPECT_EQ(WithoutEscapes(colour), expected);
        for (const char* code : {"\x1b[31m", "\x1b[32m", "\x1b[34m"}) {
            EXPECT_NE(colour.find(code), std::string::npos) << c.fixture;
        }
        // No colour runs on past the end of a line.
        for (std::size_t end = 0; (end = colour.find('\n', end)) != std::string::npos; ++end) {
            const std::size_t last = colour.rfind('\x1b', end);
            const std::size_t line = colour.rfind('\n', end - 1);
            if (last != std::string::npos && (line == std::string::npos || last > line)) {
                EXPECT_EQ(colour.substr(last, 4), "\x1b[0m");
            }
        }
    }
}

// Rows and columns within the space given, the raster's quotient 1, and the
// library's scales equal on the screen, where a cell is twice as tall as
// wide: a Braille dot is square (kx = ky), an ASCII cell a pixel (kx = 2 ky,
// bit for bit).
TEST(TerminalPicture, FitsItsSpace) {
    const struct {
        int cols, rows;
        bool braille;
        viewing::scene::RasterSize raster;
        int picture_cols, picture_rows;
    } cases[] = {
        {80, 16, true, {64, 64}, 32, 16},                                    // tall enough for a square of dots
        {20, 30, true, {40, 40}, 20, 10},                                    // the width decides
        {80, 16, false, {29, 15}, 29, 15},                                   // ASCII: w = 2h - 1 characters, h odd
        {21, 30, false, {21, 11}, 21, 11}, {20, 30, false, {17, 9}, 17, 9},  // the width decides on an even h
        {80, 3, false, {5, 3}, 5, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cols << " x " << c.rows << (c.braille ? " braille" : " ascii"));
        const viewing::scene::RasterSize raster = viewing::scene::TerminalRaster(c.cols, c.rows, c.braille);
        EXPECT_EQ(raster.width, c.raster.width);
        EXPECT_EQ(raster.height, c.raster.height);
        EXPECT_EQ(raster.width / raster.height, 1);
        for (float fov : {1e-8f, 60.0f, 179.0f}) {
            float kx, ky;
            viewing::ProjectionScales(&fov, raster.width, raster.height, &kx, &ky);
            EXPECT_SAME_FLOAT(kx, c.braille ? ky : 2 * ky);
        }
        viewing::ViewMatrix matrix;
        viewing::ComputeViewMatrix(&kWorked, &matrix);
        const std::string picture = viewing::scene::DrawTerminalPicture(
            viewing::scene::MakeScene(kWorked.LookAt), matrix, 60, c.cols, c.rows, {.braille = c.braille});
        int rows = 0;
        for (std::size_t start = 0, end; (end = picture.find('\n', start)) != std::string::npos; start = end + 1) {
            ++rows;
            int cells = 0;  // characters: UTF-8 bytes that do not continue one
            for (std::size_t i = start; i < end; ++i) cells += (picture[i] & 0xC0) != 0x80;
            EXPECT_EQ(cells, c.picture_cols);
        }
        EXPECT_EQ(rows, c.picture_rows);
    }
}

TEST(TerminalPicture, NothingInViewIsSaid) {
    const std::string picture = Picture({{0, 1, 10}, {0, 1, 20}}, {.braille = false});
    EXPECT_TRUE(picture.ends_with("\n(neither the axes nor the grid is in front of the camera)\n")) << picture;
    // The frame holds only the cross at Look At, in its middle.
    EXPECT_EQ(picture.find_first_not_of(" +\n"), picture.find('('));
    EXPECT_NE(picture.find('+'), std::string::npos);
}

}  // namespace
}  // namespace viewframe
