/*
 * Builds projection stages from one fixed camera and compares them with numbers and texts written
 * out here, or with the viewing library called directly on the same inputs. Settings pass through
 * MakeStage to become matrices, a box and a viewport; a point or segment then passes through
 * PointThroughStage or SegmentThroughStage, and the record that comes back is printed as lines.
 * The tests follow that path: first the reading and refusing of settings, then the matrices, then
 * the printed text. The tests share only constants, so they can run in any order. Expected strings
 * are compared to the last digit, so a change of one float or one space in the output shows here.
 */
#include "text/stage.hpp"

#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <string>
#include <vector>

#include "test_util.hpp"
#include "text/derivation.hpp"
#include "text/stage_lines.hpp"

namespace viewing::text {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The eye is at (3, 3, -3) and looks at (1, 1, 1), so the view direction is (-2, -2, 4) /
// sqrt(24). The origin then lies 24 / sqrt(24) = 4.898979 ahead of the eye, which is the w that
// the expected texts give for the point (0, 0, 0).
const viewing::ViewMatrix kWorked = test::Frame({3, 3, -3}, {1, 1, 1});

// Fixes the field at 60 degrees and the raster at 800 by 600, so a test states only the settings
// it is about. The expected numbers below depend on these three values as much as on the camera.
Stage WorkedStage(const StageSettings& settings) { return MakeStage(settings, kWorked, 60, 800, 600); }

// Takes a name through ReadConvention and back through ConventionName, then checks what
// ConventionsOf and ConventionWords make of it. Reversing changes the depth range alone: the
// reversed rows keep the hand and the y direction of their convention and move only the depth to
// OneToZero.
TEST(Stage, ConventionsByName) {
    const struct {
        const char* name;
        Convention convention;
        bool reversed_z;
        viewing::Conventions conventions;
        const char* words;
    } cases[] = {
        {"opengl", Convention::OpenGL, false, viewing::kOpenGL, "right-handed, depth -1 to 1, y up"},
        {"direct3d", Convention::Direct3D, false, viewing::kDirect3D, "left-handed, depth 0 to 1, y up"},
        {"vulkan", Convention::Vulkan, false, viewing::kVulkan, "right-handed, depth 0 to 1, y down"},
        {"opengl",
         Convention::OpenGL,
         true,
         {viewing::Handedness::Right, viewing::DepthRange::OneToZero, viewing::NdcY::Up},
         "right-handed, depth 1 to 0 (reversed), y up"},
        {"vulkan",
         Convention::Vulkan,
         true,
         {viewing::Handedness::Right, viewing::DepthRange::OneToZero, viewing::NdcY::Down},
         "right-handed, depth 1 to 0 (reversed), y down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.reversed_z ? " reversed" : ""));
        // Starts at a value that the opengl and vulkan rows do not expect, so a reader that
        // returned true without storing anything would fail on those rows.
        Convention read = Convention::Direct3D;
        ASSERT_TRUE(ReadConvention(c.name, &read));
        EXPECT_EQ(read, c.convention);
        EXPECT_EQ(ConventionName(c.convention), c.name);
        const viewing::Conventions got = ConventionsOf(c.convention, c.reversed_z);
        EXPECT_EQ(got.handedness, c.conventions.handedness);
        EXPECT_EQ(got.depth, c.conventions.depth);
        EXPECT_EQ(got.y, c.conventions.y);
        EXPECT_EQ(ConventionWords(got), c.words);
    }
    // The library's own hand, depth and y.
    EXPECT_EQ(kDefaultConvention, Convention::Direct3D);
    // Names match exactly: other capitals, an empty string, a short form and a trailing space are
    // all refused.
    for (const char* name : {"OpenGL", "", "gl", "direct3d ", "metal"}) {
        // A refused name must leave the caller's value alone, so the variable starts at Vulkan and
        // is expected to be Vulkan still.
        Convention read = Convention::Vulkan;
        EXPECT_FALSE(ReadConvention(name, &read)) << name;
        EXPECT_EQ(read, Convention::Vulkan);
    }
    EXPECT_EQ(ConventionComplaint("metal"), "\"metal\" is not a convention (opengl, direct3d or vulkan)");
}

// A complaint is an empty string when the value is accepted, and otherwise the end of a sentence
// about it. The exact words are compared because callers show them.
TEST(Stage, Complaints) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(NearComplaint(0.1f), "");
    // 2^-149 is the smallest positive float, a subnormal. Any near distance above zero is
    // accepted, however small.
    EXPECT_EQ(NearComplaint(0x1p-149f), "");
    EXPECT_EQ(NearComplaint(0), "is not greater than 0");
    EXPECT_EQ(NearComplaint(-0.0f), "is not greater than 0");
    // A NaN compares false with everything, so it is caught only if the test is written as "not
    // greater than 0". A test for "at most 0" would let it through.
    EXPECT_EQ(NearComplaint(kNaN), "is not greater than 0");
    // Far must be strictly greater than near, so 0.1 against 0.1 is refused. Infinity is accepted
    // for a perspective and refused for a box, whose depth scale divides by far - near. The
    // message quotes near in its shortest form, 0.1 and not the float's full decimal expansion.
    const struct {
        float far, near;
        bool orthographic;
        const char* complaint;
    } fars[] = {
        {100, 0.1f, false, ""},
        {kInf, 0.1f, false, ""},
        {kInf, 0.1f, true, "is infinite: an orthographic box needs a finite far"},
        {0.1f, 0.1f, false, "is not greater than the near distance 0.1"},
        {0.05f, 0.1f, true, "is not greater than the near distance 0.1"},
        {kNaN, 1, false, "is not greater than the near distance 1"},
    };
    for (const auto& f : fars) EXPECT_EQ(FarComplaint(f.far, f.near, f.orthographic), f.complaint) << f.far;
    EXPECT_EQ(HeightComplaint(4), "");
    EXPECT_EQ(HeightComplaint(0), "is not greater than 0");
    EXPECT_EQ(HeightComplaint(-1), "is not greater than 0");
    // Infinity passes the test against 0, so the height needs this second complaint of its own.
    EXPECT_EQ(HeightComplaint(kInf), "is not finite");
}

// Only the lower-case word "inf" means infinity, with blanks allowed around it. Other spellings
// are not numbers, while 1e999 is a number that does not fit and is reported as OutOfRange instead
// of turning silently into infinity.
TEST(Stage, FarReadsInf) {
    const struct {
        const char* text;
        WholeNumber number;
        float far;
    } cases[] = {
        {"inf", WholeNumber::Number, kInf},
        {" inf\t", WholeNumber::Number, kInf},
        {"100", WholeNumber::Number, 100},
        {"1e2", WholeNumber::Number, 100},
        {"INF", WholeNumber::NotANumber, 0},
        {"-inf", WholeNumber::NotANumber, 0},
        {"infinity", WholeNumber::NotANumber, 0},
        {"1e999", WholeNumber::OutOfRange, 0},
        {"", WholeNumber::Empty, 0},
    };
    for (const auto& c : cases) {
        float far = 0;
        EXPECT_EQ(ReadFar(c.text, &far), c.number) << c.text;
        // The value is compared only after a successful read; what a failed read leaves in far is
        // not fixed by this test.
        if (c.number == WholeNumber::Number) {
            EXPECT_SAME_FLOAT(far, c.far);
        }
    }
}

// The perspective takes the field as fov_y and the raster's quotient in
// extended (not the integer 1 of 800 / 600); the box is OrthographicBoxOf
// that aspect; the view is in the convention's hand.
TEST(Stage, MatricesFromTheSettings) {
    // Three conventions by two projections make six stages. The settings avoid the default near
    // and far, so a stage that ignored them would differ from the matrices computed below.
    for (const Convention convention : {Convention::OpenGL, Convention::Direct3D, Convention::Vulkan}) {
        for (const bool orthographic : {false, true}) {
            SCOPED_TRACE(std::string(ConventionName(convention)) + (orthographic ? " box" : " perspective"));
            StageSettings settings;
            settings.convention = convention;
            settings.orthographic = orthographic;
            settings.height = 4;
            settings.near = 0.5f;
            settings.far = 20;
            const Stage stage = WorkedStage(settings);
            // 4 / 3 rounded to a float is 1.3333334, written in hex so that no decimal rounding
            // comes into the comparison.
            EXPECT_SAME_FLOAT(stage.aspect, 0x1.555556p+0f);
            const viewing::Conventions c = ConventionsOf(convention, false);
            viewing::Matrix4 view, projection;
            viewing::ViewMatrix4(&kWorked, c.handedness, &view);
            // The expected matrices start from these written-out inputs instead of the stage's own
            // fields, so a wrong aspect or distance inside the stage cannot cancel out.
            const float fov = 60, aspect = 0x1.555556p+0f, near = 0.5f, far = 20;
            if (orthographic) {
                // The half width is aspect times height over 2, here 1.3333334 * 4 / 2 =
                // 2.6666667, and the half height is 4 / 2 = 2. The box is symmetric, so left and
                // bottom are the negated values.
                EXPECT_SAME_FLOAT(stage.box.right, 0x1.555556p+1f);
                EXPECT_SAME_FLOAT(stage.box.left, -0x1.555556p+1f);
                EXPECT_SAME_FLOAT(stage.box.top, 2.0f);
                EXPECT_SAME_FLOAT(stage.box.bottom, -2.0f);
                viewing::OrthographicMatrix(&stage.box.left, &stage.box.right, &stage.box.bottom, &stage.box.top, &near,
                                            &far, &c, &projection);
            } else {
                viewing::PerspectiveMatrix(&fov, &aspect, &near, &far, &c, &projection);
            }
            for (int i = 0; i < 16; ++i) {
                EXPECT_SAME_FLOAT(stage.view.m[i], view.m[i]);
                EXPECT_SAME_FLOAT(stage.projection.m[i], projection.m[i]);
            }
            EXPECT_SAME_FLOAT(stage.viewport.width, 800.0f);
            EXPECT_SAME_FLOAT(stage.viewport.height, 600.0f);
        }
    }
}

// The argument is a mask of clip bits. The names come out in the fixed order left, right, bottom,
// top, near, far, with commas between them and "and" before the last; an empty mask gives an empty
// string.
TEST(StageLines, PlaneWords) {
    EXPECT_EQ(PlaneWords(0), "");
    EXPECT_EQ(PlaneWords(viewing::kClipLeft), "left");
    EXPECT_EQ(PlaneWords(viewing::kClipRight | viewing::kClipTop), "right and top");
    EXPECT_EQ(PlaneWords(viewing::kClipLeft | viewing::kClipBottom | viewing::kClipNear), "left, bottom and near");
    EXPECT_EQ(PlaneWords(viewing::kClipAll), "left, right, bottom, top, near and far");
}

// The worked camera's origin, in the shortest forms (each names one float).
TEST(StageLines, ThePointsWay) {
    // In the default stage, x / w = -1.7428423 / 4.8989797 = -0.3557562, and the window x is (1 -
    // 0.3557562) * 400 = 257.6975. Window y runs downwards, so it is (1 + 0.3872983) * 300 =
    // 416.1895. A box has w = 1, which makes NDC equal to clip. OpenGL's depth of -0.9039 becomes
    // (1 - 0.9039) / 2 = 0.048 in the window. Behind the eye w is -1.633, so x = 0.581 is above w
    // and below -w at once, and both left and right are named.
    const struct {
        const char* name;
        StageSettings settings;
        viewing::Vector point;
        const char* lines;
    } cases[] = {
        {"the default stage",
         {},
         {0, 0, 0},
         "Clip   = (-1.7428423, -1.8973664, 4.8037834, 4.8989797)\n"
         "NDC    = (-0.3557562, -0.3872983, 0.9805682)\n"
         "Window = (257.6975, 416.18948, 0.9805682)\n"},
        {"opengl box",
         {.orthographic = true, .height = 4, .convention = Convention::OpenGL},
         {0, 0, 0},
         "Clip   = (0.5031153, -0.5477225, -0.90392435, 1)\n"
         "NDC    = (0.5031153, -0.5477225, -0.90392435)\n"
         "Window = (601.2461, 464.31674, 0.048037827)\n"},
        // Vulkan's y down and the right hand: the same pixel row, x mirrored.
        {"vulkan reversed, far at infinity",
         {.far = kInf, .convention = Convention::Vulkan, .reversed_z = true},
         {0, 0, 0},
         "Clip   = (1.7428423, 1.8973664, 0.1, 4.8989797)\n"
         "NDC    = (0.3557562, 0.3872983, 0.020412413)\n"
         "Window = (542.3025, 416.18948, 0.020412413)\n"},
        {"outside",
         {},
         {9, 0, 0},
         "Clip   = (8.714212, -4.7434163, 1.1258708, 1.2247449)\n"
         "NDC    = (7.115124, -3.872983, 0.9192696)\n"
         "Window = (3246.0498, 1461.8949, 0.9192696)\n"
         "The point is outside the right and bottom planes: it is clipped.\n"},
        // w < 0: the divide mirrors it through the centre.
        {"behind the eye",
         {},
         {4, 4, -4},
         "Clip   = (0.5809476, 0.6324554, -1.734728, -1.6329932)\n"
         "NDC    = (-0.35575628, -0.38729826, 1.0622996)\n"
         "Window = (257.69748, 416.18948, 1.0622996)\n"
         "The point is outside the left, right, bottom, top and near planes: it is clipped.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Stage stage = WorkedStage(c.settings);
        // The whole text is compared, so the first three rows also show that a point inside gets
        // no line about clipping.
        EXPECT_EQ(StagePointLines(PointThroughStage(stage, c.point)), c.lines);
    }
}

// The code reads back as the matrices' floats, column by column, and every
// literal is a float one in its language.
TEST(StageLines, MatricesAsCode) {
    const Stage stage = WorkedStage({.convention = Convention::OpenGL});
    const std::string text = Matrix4Text(stage);
    // The GLSL pattern contains " = mat4(", which keeps it from matching inside the glm
    // declaration.
    const std::size_t glm = text.find("glm::mat4 projection(\n"), glsl = text.find("mat4 projection = mat4(\n");
    ASSERT_NE(glm, std::string::npos);
    ASSERT_NE(glsl, std::string::npos);
    float columns[16];
    // The expected order is by columns, since both glm and GLSL take a matrix's constructor
    // arguments column by column.
    viewing::ColumnMajor(&stage.projection, columns);
    for (const std::size_t start : {glm, glsl}) {
        const bool is_glsl = start == glsl;
        // Moves past the line that opens the constructor, to the first line of numbers.
        std::size_t at = text.find('\n', start) + 1;
        for (int i = 0; i < 16; ++i) {
            while (text[at] == ' ' || text[at] == ',' || text[at] == '\n') ++at;
            float value = 0;
            // from_chars skips no leading blanks, so the separators are stepped over first. It
            // stops at the first character that is not part of the number, which leaves a suffix f
            // for the checks below.
            const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
            ASSERT_EQ(error, std::errc()) << text.substr(at, 20);
            const std::string literal(text.data() + at, end);
            // A bare 0 would be an integer literal, and 0f is not valid C++, so a point or an
            // exponent is required even for the zero entries.
            EXPECT_NE(literal.find_first_of(".e"), std::string::npos) << literal;
            EXPECT_SAME_FLOAT(value, columns[i]);
            at = static_cast<std::size_t>(end - text.data());
            // The glm code is C++ and must carry the f suffix; the GLSL code is expected without
            // it.
            EXPECT_EQ(text[at] == 'f', !is_glsl) << literal;
            if (text[at] == 'f') ++at;
        }
    }
    // The first entry is 1 / (t a) = 1.7320508 / 1.3333334 = 1.299038. The row text is printed by
    // rows, unlike the two code forms.
    EXPECT_NE(text.find("Perspective matrix (rows):\n  1.299038          0          0           0\n"),
              std::string::npos)
        << text;
}

TEST(StageLines, SegmentClipped) {
    const Stage stage = WorkedStage({});
    // The left plane's distance is x + w: -0.6121 at the first end and 6.9244 at the second, so
    // the segment enters at 0.6121 / 7.5365 = 0.08122, where x is -5 + 0.8122 = -4.1878. It leaves
    // through the bottom plane, where y + w goes from 6.6240 to -0.6208, at 0.91431, before the
    // right plane at 0.92301. The window ends therefore lie on the left edge, x = 0, and on the
    // bottom edge, y = 600.
    EXPECT_EQ(StageSegmentLines(SegmentThroughStage(stage, {-5, 0, 0}, {5, 0, 0})),
              "Segment = (-5, 0, 0) to (5, 0, 0)\n"
              "  first end:  clip (-7.5523167, -0.31622764, 6.8470683, 6.9402213), outside the left plane\n"
              "  second end: clip (4.0666323, -3.4785054, 2.7604985, 2.857738), outside the right and bottom "
              "planes\n"
              "Visible from (-4.187822, 0, 0) to (4.14315, 0, 0) (world)\n"
              "        from (-6.6086507, -0.573061, 6.515166, 6.6086507) to (3.0710626, -3.2075455, 3.1106563, "
              "3.2075458) (clip)\n"
              "        from (0, 326.01413, 0.98585415) to (782.97974, 600, 0.96979326) (window)\n");
    // From Look From (w = 0) away behind it.
    EXPECT_EQ(StageSegmentLines(SegmentThroughStage(stage, {3, 3, -3}, {4, 4, -4})),
              "Segment = (3, 3, -3) to (4, 4, -4)\n"
              "  first end:  clip (7.74287e-08, -5.1619136e-08, -0.1001001, 0), outside the right, bottom and near "
              "planes\n"
              "  second end: clip (0.5809476, 0.6324554, -1.734728, -1.6329932), outside the left, right, bottom, "
              "top and near planes\n"
              "No part of the segment is visible.\n");
    // An end inside keeps its bits; the world end moved is at the exit.
    const StageSegment s = SegmentThroughStage(stage, {0, 0, 0}, {9, 0, 0});
    // The visible ends are compared only once the segment is known to have a visible part.
    ASSERT_TRUE(s.visible);
    EXPECT_SAME_FLOAT(s.entry, 0.0f);
    EXPECT_LT(s.exit, 1.0f);
    EXPECT_SAME_VECTOR((viewing::Vector{s.visible_world[0].x, s.visible_world[0].y, s.visible_world[0].z}),
                       (viewing::Vector{0, 0, 0}));
    viewing::Vector4 at;
    // Recomputes the moved end from the two world ends and the exit parameter. The w of 1 shows
    // that it is still an ordinary world point, needing no divide.
    viewing::SegmentPoint(&s.world[0], &s.world[1], &s.exit, &at);
    EXPECT_SAME_FLOAT(s.visible_world[1].x, at.x);
    EXPECT_SAME_FLOAT(s.visible_world[1].w, 1.0f);
}

// Searches for whole lines, padding included, instead of comparing the full text, so other lines
// may change freely. D is 99.89999999850988 and not 99.9 because near is the float nearest 0.1,
// widened to a double before the subtraction.
TEST(StageLines, StepsNameEachEntry) {
    const std::string perspective = StageDerivationText(WorkedStage({}));
    for (const char* line : {"t     tan((fov_y / 2) pi/180), a double   0.5773502691896257\n",
                             "1/t   1 / t                               1.7320508\n",
                             "D     far - near, a double                99.89999999850988\n",
                             "P22   s far / D                           1.001001\n",
                             "P23   -(far near) / D                     -0.1001001\n"}) {
        EXPECT_NE(perspective.find(line), std::string::npos) << line << perspective;
    }
    // As far grows, the reversed depth row tends to 0 and near, so the text must give the limits
    // and not a division by an infinite D.
    const std::string infinite = StageDerivationText(WorkedStage({.far = kInf, .reversed_z = true}));
    EXPECT_NE(infinite.find("P22   0: the limit as far grows           0\n"), std::string::npos) << infinite;
    EXPECT_NE(infinite.find("P23   near: the limit                     0.1\n"), std::string::npos) << infinite;
    const std::string box = StageDerivationText(WorkedStage({.orthographic = true, .height = 4}));
    // Here a is 1.3333334 and the height 4, which gives 2.6666667. With the default distances the
    // box's P22 is 1 / 99.9 = 0.01001001.
    EXPECT_NE(box.find("right (a height) / 2; left = -right       2.6666667\n"), std::string::npos) << box;
    EXPECT_NE(box.find("P22   s / D                               0.01001001\n"), std::string::npos) << box;
}

}  // namespace
}  // namespace viewing::text
