/*
 * Turns a computed stage, point or segment into the lines that are shown, and the matrices into
 * code to paste. Nothing is projected or clipped here: the functions read the results held in
 * Stage, StagePoint and StageSegment, and build their text from a few shared helpers for vectors,
 * plane names, rows and literals. Numbers go through the shortest-form functions, so what is
 * printed reads back as the same float.
 */
#include "text/stage_lines.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "text/float_text.hpp"

namespace viewing::text {
namespace {

std::string Shortest4(const viewing::Vector4& v) {
    std::string text = "(";
    text.append(ShortestFloat(v.x)).append(", ").append(ShortestFloat(v.y)).append(", ");
    text.append(ShortestFloat(v.z)).append(", ").append(ShortestFloat(v.w)).append(")");
    return text;
}

// Drops w without dividing by it, which is right for the world points it is used on, as they have
// w = 1.
viewing::Vector Xyz(const viewing::Vector4& v) { return {v.x, v.y, v.z}; }

// "the left plane", "the right and top planes".
std::string PlanesPhrase(unsigned code) {
    // Clearing the lowest set bit leaves 0 when only one plane is named: 4 & 3 is 0, while 6 & 5
    // is 4. A code of 0 would pass as one plane too, so callers test for it first.
    const bool one = (code & (code - 1)) == 0;
    return "the " + PlaneWords(code) + (one ? " plane" : " planes");
}

// A float as a literal that reads back as the same float in C++ (suffix f)
// and GLSL (a decimal point or an exponent): "0.5f", "2.0"; an infinity as
// an expression of one.
std::string Literal(float value, bool glsl) {
    // Infinity needs its own branch because GLSL has no literal for it; C++ gets the INFINITY
    // macro of <cmath>.
    if (std::isinf(value)) {
        if (glsl) return value > 0 ? "(1.0 / 0.0)" : "(-1.0 / 0.0)";
        return value > 0 ? "INFINITY" : "-INFINITY";
    }
    std::string text = ShortestFloat(value);
    // The shortest form of 2 may be plain "2", and "2f" is not valid C++; with ".0" added it
    // becomes "2.0f". A text with an exponent is left alone.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return glsl ? text : text + "f";
}

std::string Rows(std::string_view name, const viewing::Matrix4& m) {
    std::string cells[16];
    std::size_t widths[4] = {};
    for (int i = 0; i < 16; ++i) {
        cells[i] = ShortestFloat(m.m[i]);
        // The entries lie row by row, so i % 4 is the column. All the widths must be known before
        // the first row is written: beside "-0.5", a "1" gets three spaces of padding.
        widths[i % 4] = std::max(widths[i % 4], cells[i].size());
    }
    std::string text = std::string(name) + " (rows):\n";
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            text += "  " + std::string(widths[c] - cells[4 * r + c].size(), ' ') + cells[4 * r + c];
        }
        text += "\n";
    }
    return text;
}

// One matrix as code: glm::mat4 name(...) or mat4 name = mat4(...), a
// column to a line.
std::string Code(std::string_view name, const viewing::Matrix4& m, bool glsl) {
    float columns[16];
    // Both glm::mat4 and GLSL's mat4 take their entries column by column, so each printed line is
    // a column, and the code looks transposed beside the output of Rows.
    viewing::ColumnMajor(&m, columns);
    std::string text = glsl ? "mat4 " + std::string(name) + " = mat4(\n" : "glm::mat4 " + std::string(name) + "(\n";
    for (int c = 0; c < 4; ++c) {
        text += "    ";
        for (int r = 0; r < 4; ++r) {
            text += Literal(columns[4 * c + r], glsl);
            // Entry 15 is the last and takes no comma; the fourth entry of the other columns takes
            // one without a trailing space.
            if (4 * c + r < 15) text += r < 3 ? ", " : ",";
        }
        text += "\n";
    }
    return text + ");\n";
}

}  // namespace

std::string PlaneWords(unsigned code) {
    static constexpr std::string_view kNames[6] = {"left", "right", "bottom", "top", "near", "far"};
    std::string words;
    int count = 0, total = 0;
    // The total is needed before any word is written, to know which one is joined by "and". Code
    // 11 has bits 0, 1 and 3: the second word gets a comma and the third "and", giving "left,
    // right and top".
    for (int k = 0; k < 6; ++k) total += (code >> k) & 1u;
    for (int k = 0; k < 6; ++k) {
        if (((code >> k) & 1u) == 0) continue;
        ++count;
        if (count > 1) words += count == total ? " and " : ", ";
        words += kNames[k];
    }
    return words;
}

std::string StagePointLines(const StagePoint& point) {
    std::string text = "Clip   = " + Shortest4(point.clip) + "\n";
    text += "NDC    = " + ShortestVector(point.ndc) + "\n";
    text += "Window = " + ShortestVector(point.window) + "\n";
    if (point.code != 0) text += "The point is outside " + PlanesPhrase(point.code) + ": it is clipped.\n";
    return text;
}

std::string StageLine(const Stage& stage) {
    const StageSettings& s = stage.settings;
    std::string text = "Stage  = ";
    text += s.orthographic ? "orthographic, height " + ShortestFloat(s.height)
                           : "perspective, fov_y " + ShortestFloat(stage.fov_y);
    // The name comes from the settings but the words from the stage's resolved conventions, so
    // reversed depth shows: "direct3d (left-handed, depth 1 to 0 (reversed), y up)".
    text += ", aspect " + ShortestFloat(stage.aspect) + ", near " + ShortestFloat(s.near) + ", far " +
            ShortestFloat(s.far) + ", " + std::string(ConventionName(s.convention)) + " (" +
            ConventionWords(stage.conventions) + ")\n";
    return text;
}

std::string Matrix4Text(const Stage& stage) {
    std::string text = Rows("View matrix 4x4", stage.view);
    text += Rows(stage.settings.orthographic ? "Orthographic matrix" : "Perspective matrix", stage.projection);
    text += "As GLM (column-major):\n";
    text += Code("view", stage.view, false) + Code("projection", stage.projection, false);
    // Ends with Matrix4Glsl itself, which keeps the two texts identical.
    return text + "As GLSL:\n" + Matrix4Glsl(stage);
}

std::string Matrix4Glsl(const Stage& stage) {
    return Code("view", stage.view, true) + Code("projection", stage.projection, true);
}

std::string StageSegmentLines(const StageSegment& s) {
    std::string text = "Segment = " + ShortestVector(Xyz(s.world[0])) + " to " + ShortestVector(Xyz(s.world[1])) + "\n";
    for (int i = 0; i < 2; ++i) {
        text += i == 0 ? "  first end:  " : "  second end: ";
        text += "clip " + Shortest4(s.clip[i]) + ", ";
        // Each end is judged alone: both may be outside, of different planes, while the middle of
        // the segment is still visible.
        text += s.code[i] == 0 ? "inside\n" : "outside " + PlanesPhrase(s.code[i]) + "\n";
    }
    // Has to return before the lines below, since the visible ends are filled only for a visible
    // segment.
    if (!s.visible) return text + "No part of the segment is visible.\n";
    text += "Visible from " + ShortestVector(Xyz(s.visible_world[0])) + " to " +
            ShortestVector(Xyz(s.visible_world[1])) + " (world)\n";
    text += "        from " + Shortest4(s.visible_clip[0]) + " to " + Shortest4(s.visible_clip[1]) + " (clip)\n";
    text += "        from " + ShortestVector(s.visible_window[0]) + " to " + ShortestVector(s.visible_window[1]) +
            " (window)\n";
    return text;
}

}  // namespace viewing::text
