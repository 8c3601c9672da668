/*
 * Renders values already computed by the viewing library as plain text, one labelled line per
 * step, with the view matrix as an aligned table. The formulas are fixed wording that nothing here
 * evaluates, so a change in the library's arithmetic needs the same change in the labels. StepLine
 * sets the columns for each derivation, while MatrixText measures its own. The functions share no
 * state and each returns a new string.
 */
#include "text/derivation.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "text/float_text.hpp"
#include "text/rules.hpp"

namespace viewing::text {

// Each pad runs to a column counted from the start of the line, and the max keeps resize from
// cutting a long entry. Words start at column 6 and the value at column 42, so a name needs at
// most 5 characters and its words at most 35 to leave a space after them.
std::string StepLine(std::string_view name, std::string_view words, const std::string& value) {
    constexpr std::size_t kNameWidth = 6, kWordsWidth = 36;
    std::string line(name);
    line.resize(std::max(line.size(), kNameWidth), ' ');
    line += words;
    line.resize(std::max(line.size(), kNameWidth + kWordsWidth), ' ');
    line += value + "\n";
    return line;
}

namespace {

// The axes of the steps as a matrix's rows, for SkewOf.
viewing::ViewMatrix AxesOf(const viewing::FrameSteps& s) {
    // Same layout as MatrixText reads: three rows of three, then the translation, left at zero
    // because the products between axes do not involve it.
    return {{s.u.x, s.u.y, s.u.z, s.v.x, s.v.y, s.v.z, s.n.x, s.n.y, s.n.z, 0, 0, 0}};
}

}  // namespace

// For Look From (0, 0, -5) and Look At at the origin, D is (0, 0, -5), |D| is 5, N is (0, 0, 1), d
// is 0, V is (0, 1, 0), U is (1, 0, 0) and m[11] is 5. N has two lines, before and after its
// renormalization.
std::string DerivationText(const viewing::FrameSteps& s) {
    std::string text = "The frame step by step, in the library's own floats:\n";
    text += StepLine("D", "Look From - Look At", ShortestVector(s.difference));
    text += StepLine("|D|", "length of D: sqrt(D . D)", ShortestFloat(s.length));
    text += StepLine("N", "-D / |D|: unit, toward Look At", ShortestVector(s.n_normalized));
    text += StepLine("N", "renormalized by the dot product", ShortestVector(s.n));
    text += StepLine("d", "WorldUp . N, WorldUp = (0, 1, 0)", ShortestFloat(s.up_dot_n));
    text += StepLine("V'", "WorldUp - d N: less its part on N", ShortestVector(s.v_projected));
    text += StepLine("V", "V' / |V'|", ShortestVector(s.v));
    text += StepLine("U", "V x N, normalized", ShortestVector(s.u));
    // The skew is worked out here from the finished axes; the other lines print fields of s as
    // they are.
    const FrameSkew skew = SkewOf(AxesOf(s));
    text += StepLine("U.V", "|U . V|: 0 where orthogonal", ShortestDouble(skew.uv));
    text += StepLine("V.N", "|V . N|: 0 where orthogonal", ShortestDouble(skew.vn));
    text += StepLine("U.N", "|U . N|: 0 where orthogonal", ShortestDouble(skew.un));
    text += StepLine("m[9]", "-(U . Look From): translation on U", ShortestFloat(s.translation[0]));
    text += StepLine("m[10]", "-(V . Look From): translation on V", ShortestFloat(s.translation[1]));
    text += StepLine("m[11]", "-(N . Look From): translation on N", ShortestFloat(s.translation[2]));
    return text;
}

// With an 800 x 800 raster and a field of view of 90 degrees, hw is 400 and t about 1, so kx is
// about 400. A point at x' = y' = 1, z' = 2 then has quotients near 200 and lands near sx = 600,
// sy = 200: sy is subtracted from hh because rows count downward.
std::string ProjectionDerivationText(const viewing::ProjectionSteps& s) {
    std::string text = "The point's projection step by step, in the library's own values:\n";
    text += StepLine("hw", "width / 2, in integers", std::to_string(s.hw));
    text += StepLine("hh", "height / 2, in integers", std::to_string(s.hh));
    text += StepLine("a", "width / height, in integers", ShortestFloat(s.aspect));
    text += StepLine("t", "tan(fov / 2), a double", ShortestDouble(s.t));
    text += StepLine("kx", "hw / t: pixels per unit of x'/z'", ShortestFloat(s.kx));
    text += StepLine("ky", "hh a / t: pixels per unit of y'/z'", ShortestFloat(s.ky));
    text += StepLine("x'", "U . Point + m[9]: along U", ShortestFloat(s.view.x));
    text += StepLine("y'", "V . Point + m[10]: along V", ShortestFloat(s.view.y));
    text += StepLine("z'", "N . Point + m[11]: depth along N", ShortestFloat(s.view.z));
    // These two are rounded for display only, so adding hw to the printed qx may not give exactly
    // the printed sx.
    text += StepLine("qx", "kx x' / z', shown rounded to double", ShortestDouble(s.quotient_x));
    text += StepLine("qy", "ky y' / z', shown rounded to double", ShortestDouble(s.quotient_y));
    text += StepLine("sx", "qx + hw, rounded once", ShortestFloat(s.sx));
    text += StepLine("sy", "hh - qy, rounded once", ShortestFloat(s.sy));
    return text;
}

// The orthographic branch returns early, so only the steps belonging to the chosen projection are
// read. Labels follow the conventions, but the entries themselves come from the finished matrix.
std::string StageDerivationText(const Stage& stage) {
    const viewing::Conventions& c = stage.conventions;
    const bool left = c.handedness == viewing::Handedness::Left, down = c.y == viewing::NdcY::Down;
    // Row-major, four to a row: P23 is p[2 * 4 + 3], that is p[11].
    const float* const p = stage.projection.m;
    std::string text = "The projection matrix step by step, in the library's own values:\n";
    text += StepLine("s", left ? "+1: left-handed, looking along +z" : "-1: right-handed, looking along -z",
                     left ? "1" : "-1");
    text += StepLine("a", "width / height, in extended", ShortestFloat(stage.aspect));
    if (stage.settings.orthographic) {
        const viewing::OrthographicSteps& o = stage.orthographic;
        text += StepLine("top", "height / 2; bottom = -top", ShortestFloat(stage.box.top));
        text += StepLine("right", "(a height) / 2; left = -right", ShortestFloat(stage.box.right));
        text += StepLine("W", "right - left, a double", ShortestDouble(o.width));
        text += StepLine("H", "top - bottom, a double", ShortestDouble(o.height));
        text += StepLine("D", "far - near, a double", ShortestDouble(o.depth));
        text += StepLine("P00", "2 / W", ShortestFloat(p[0]));
        text += StepLine("P03", "-(right + left) / W", ShortestFloat(p[3]));
        text += StepLine("P11", down ? "-(2 / H): y down" : "2 / H", ShortestFloat(p[5]));
        text += StepLine("P13", down ? "(top + bottom) / H: y down" : "-(top + bottom) / H", ShortestFloat(p[7]));
        // Left-handed with near 1 and far 3, D is 2. The first case gives 1 and -2, taking depths
        // 1 and 3 to -1 and 1; the second gives 0.5 and -0.5, taking them to 0 and 1; the third
        // gives -0.5 and 1.5, taking them to 1 and 0. There is no default, so a new DepthRange
        // needs a case in both switches or its P22 and P23 lines are left out.
        switch (c.depth) {
        case viewing::DepthRange::MinusOneToOne:
            text += StepLine("P22", "s 2 / D", ShortestFloat(p[10]));
            text += StepLine("P23", "-(far + near) / D", ShortestFloat(p[11]));
            break;
        case viewing::DepthRange::ZeroToOne:
            text += StepLine("P22", "s / D", ShortestFloat(p[10]));
            text += StepLine("P23", "-near / D", ShortestFloat(p[11]));
            break;
        case viewing::DepthRange::OneToZero:
            text += StepLine("P22", "-s / D", ShortestFloat(p[10]));
            text += StepLine("P23", "far / D", ShortestFloat(p[11]));
            break;
        }
        // Keeps clip.w at 1, so the later divide changes nothing.
        text += StepLine("P33", "1", ShortestFloat(p[15]));
        return text;
    }
    const viewing::PerspectiveSteps& q = stage.perspective;
    // With far infinite the finite formulas would be infinity over infinity, so the labels name
    // the limits instead.
    const bool infinite = std::isinf(stage.settings.far);
    text += StepLine("t", "tan((fov_y / 2) pi/180), a double", ShortestDouble(q.t));
    text += StepLine("1/t", "1 / t", ShortestFloat(q.reciprocal_t));
    text += StepLine("D", "far - near, a double", ShortestDouble(q.depth));
    text += StepLine("P00", "1 / (a t)", ShortestFloat(p[0]));
    text += StepLine("P11", down ? "-(1/t): y down" : "1/t", ShortestFloat(p[5]));
    // Near 1 and far 3, left-handed, in the first case: P22 is 4 / 2 = 2 and P23 is -6 / 2 = -3.
    // Depth 1 gives (2 - 3) / 1 = -1 and depth 3 gives (6 - 3) / 3 = 1, after the divide by w.
    switch (c.depth) {
    case viewing::DepthRange::MinusOneToOne:
        text += StepLine("P22", infinite ? "s: the limit as far grows" : "s (far + near) / D", ShortestFloat(p[10]));
        text += StepLine("P23", infinite ? "-2 near: the limit" : "-((2 far) near) / D", ShortestFloat(p[11]));
        break;
    case viewing::DepthRange::ZeroToOne:
        text += StepLine("P22", infinite ? "s: the limit as far grows" : "s far / D", ShortestFloat(p[10]));
        text += StepLine("P23", infinite ? "-near: the limit" : "-(far near) / D", ShortestFloat(p[11]));
        break;
    case viewing::DepthRange::OneToZero:
        text += StepLine("P22", infinite ? "0: the limit as far grows" : "-s near / D", ShortestFloat(p[10]));
        text += StepLine("P23", infinite ? "near: the limit" : "(far near) / D", ShortestFloat(p[11]));
        break;
    }
    // The sign makes w positive ahead of the camera: right-handed, a point at e.z = -5 has w = 5.
    text += StepLine("P32", "s: w is the depth along the view", ShortestFloat(p[14]));
    return text;
}

std::string StagePointDerivationText(const Stage& stage, const StagePoint& point) {
    const viewing::Conventions& c = stage.conventions;
    std::string text = "The point through the stage, in the library's own floats:\n";
    text += StepLine("e", "view rows times (Point, 1)", ShortestVector(point.view));
    text += StepLine("clip", "P e: each row one rounding",
                     ShortestFloat(point.clip.x) + ", " + ShortestFloat(point.clip.y) + ", " +
                         ShortestFloat(point.clip.z) + ", " + ShortestFloat(point.clip.w));
    text += StepLine("ndc.x", "clip.x / clip.w", ShortestFloat(point.ndc.x));
    text += StepLine("ndc.y", "clip.y / clip.w", ShortestFloat(point.ndc.y));
    text += StepLine("ndc.z", "clip.z / clip.w", ShortestFloat(point.ndc.z));
    text += StepLine("x", "(ndc.x + 1) (width 0.5)", ShortestFloat(point.window.x));
    // Both forms give the same row, since P11 already carries the flip: at height 600, ndc.y 0.5
    // with y up and -0.5 with y down both give 150.
    text += StepLine("y", c.y == viewing::NdcY::Up ? "(1 - ndc.y) (height 0.5)" : "(ndc.y + 1) (height 0.5)",
                     ShortestFloat(point.window.y));
    // Only the -1 to 1 range needs mapping onto 0 to 1; the other two are already there.
    text += StepLine("depth", c.depth == viewing::DepthRange::MinusOneToOne ? "(ndc.z + 1) 0.5" : "ndc.z",
                     ShortestFloat(point.window.z));
    return text;
}

// Works in two passes, because a column's width is known only once its three cells are formatted.
std::string MatrixText(const viewing::ViewMatrix& matrix) {
    // Row r: U, V or N, then its translation element.
    std::string cells[3][4];
    std::size_t widths[4] = {};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Translations are stored after all nine axis elements, so row V takes m[3], m[4],
            // m[5] and then m[10].
            cells[r][c] = ShortestFloat(c < 3 ? matrix.m[3 * r + c] : matrix.m[9 + r]);
            widths[c] = std::max(widths[c], cells[r][c].size());
        }
    }
    std::string text = "View matrix (rows U | m[9], V | m[10], N | m[11]):\n";
    static constexpr std::string_view kRowNames[3] = {"U", "V", "N"};
    for (int r = 0; r < 3; ++r) {
        text += kRowNames[r];
        for (int c = 0; c < 4; ++c) {
            text += c == 3 ? "  | " : "  ";
            // Pads on the left to align right. The width is the column's maximum, so the unsigned
            // subtraction cannot wrap.
            text += std::string(widths[c] - cells[r][c].size(), ' ') + cells[r][c];
        }
        text += "\n";
    }
    return text;
}

}  // namespace viewing::text
