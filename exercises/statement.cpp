/*
 * Turns a problem into plain text: the question put to the student, the worked derivation, and the
 * key lines that close it. The derivation calls the viewing library's step functions and prints
 * the values they return, each stage taking the output of the one before: camera to frame matrix,
 * then to projection steps, a ray, or clip, NDC and window coordinates. A problem of the no-frame
 * kind takes its own path, since it compares several cameras and has no single matrix. The float
 * formatters at the end serve the key here and the JSON writer too.
 */
#include "exercises/statement.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string_view>

#include "text/derivation.hpp"
#include "text/float_text.hpp"
#include "text/frame_message.hpp"
#include "text/result_block.hpp"
#include "viewing/projection.hpp"

namespace viewing::exercises {
namespace {

using text::ShortestFloat;
using text::ShortestVector;

std::string CameraText(const viewing::Camera& camera) {
    return "Look From " + ShortestVector(camera.LookFrom) + ", Look At " + ShortestVector(camera.LookAt);
}

std::string Raster(const Problem& p) { return std::to_string(p.width) + " x " + std::to_string(p.height); }

std::string StageText(const Problem& p) {
    // Indexed by the numeric value of DepthRange, so the order must stay that of its enumerators:
    // MinusOneToOne, ZeroToOne, OneToZero.
    static constexpr std::string_view kDepth[] = {"-1 to 1", "0 to 1", "1 to 0"};
    const viewing::Conventions c = ConventionsOf(p.conventions);
    std::string text = "In ";
    text += kConventionNames[static_cast<std::size_t>(p.conventions)];
    text += "'s conventions (";
    text += c.handedness == viewing::Handedness::Left ? "left-handed" : "right-handed";
    text += ", NDC depth " + std::string(kDepth[static_cast<int>(c.depth)]);
    text += c.y == viewing::NdcY::Up ? ", NDC y up" : ", NDC y down";
    // Ends with a full stop and a space, so that Statement can go straight on with its own
    // sentence. The aspect is given as the quotient and not as a rounded decimal.
    text += ") the perspective projection has a vertical field of view of " + ShortestFloat(p.fov) +
            " degrees, aspect " + std::to_string(p.width) + " / " + std::to_string(p.height) + ", near " +
            ShortestFloat(p.near) + " and far " + ShortestFloat(p.far) + ". ";
    return text;
}

// Has two results: the text, and *matrix, which WorkedSolution hands to the later stages. One
// ComputeFrame call fills both the matrix and the printed steps, so they agree.
std::string FrameLines(const viewing::Camera& camera, viewing::ViewMatrix* matrix) {
    viewing::FrameSteps steps;
    viewing::ComputeFrame(&camera, matrix, &steps);
    return text::DerivationText(steps) + "\n" + text::MatrixText(*matrix);
}

std::string StageLines(const Problem& p, const viewing::ViewMatrix& matrix) {
    const viewing::Conventions c = ConventionsOf(p.conventions);
    // Both sides are converted before dividing, so 320 by 200 gives 1.6 and not the integer
    // quotient 1.
    const float aspect = static_cast<float>(p.width) / static_cast<float>(p.height);
    viewing::PerspectiveSteps steps;
    viewing::ComputePerspectiveSteps(&p.fov, &aspect, &p.near, &p.far, &c, &steps);
    // TransformPoint works in place, so it is given a copy of the point. This eye is only for the
    // printed line; ClipPoint below starts again from the world point.
    viewing::Vector eye = p.point;
    viewing::TransformPoint(&matrix, &eye);
    // The frame is left-handed, so a right-handed view turns x and z around: (1, 2, 5) becomes
    // (-1, 2, -5). This matches the rows ViewMatrix4 negates, and keeps the printed e equal to
    // what the clip stage uses.
    if (c.handedness == viewing::Handedness::Right) eye = {-eye.x, eye.y, -eye.z};
    viewing::Matrix4 view;
    viewing::ViewMatrix4(&matrix, c.handedness, &view);
    viewing::Vector4 clip;
    // The order from here is fixed: the clip point feeds the divide, and the NDC point feeds the
    // window mapping.
    viewing::ClipPoint(&view, &steps.matrix, &p.point, &clip);
    viewing::Vector ndc, window;
    viewing::NdcOf(&clip, &ndc);
    const viewing::Viewport viewport{0, 0, static_cast<float>(p.width), static_cast<float>(p.height)};
    viewing::WindowOf(&ndc, &viewport, &c, &window);
    // Row-major, index 4 * row + col: P11 is m[5], P22 is m[10], P23 is m[11] and P32 is m[14].
    const float* m = steps.matrix.m;
    std::string text = "\nThe projection stage step by step:\n";
    text += text::StepLine("a", "aspect, width / height", ShortestFloat(aspect));
    text += text::StepLine("t", "tan(fov / 2), a double", text::ShortestDouble(steps.t));
    // The value before any sign change. With NDC y down the P11 line further on shows its
    // negation, so the two lines differ in sign there.
    text += text::StepLine("1/t", "P11 before any negation", ShortestFloat(steps.reciprocal_t));
    text += text::StepLine("D", "far - near", text::ShortestDouble(steps.depth));
    text += text::StepLine("P00", "1 / (a t)", ShortestFloat(m[0]));
    text += text::StepLine("P11", "1 / t, negated for NDC y down", ShortestFloat(m[5]));
    text += text::StepLine("P22", "the depth range's scale", ShortestFloat(m[10]));
    text += text::StepLine("P23", "the depth range's offset", ShortestFloat(m[11]));
    text += text::StepLine("P32", "+1 left-handed, -1 right-handed", ShortestFloat(m[14]));
    text += text::StepLine(
        "e", c.handedness == viewing::Handedness::Left ? "the view point (U, V, N)" : "the view point (-U, V, -N)",
        ShortestVector(eye));
    std::string four = "(";
    four += ShortestFloat(clip.x) + ", " + ShortestFloat(clip.y) + ", " + ShortestFloat(clip.z) + ", " +
            ShortestFloat(clip.w) + ")";
    text += text::StepLine("clip", "P (e, 1)", four);
    text += text::StepLine("ndc", "clip.xyz / clip.w", ShortestVector(ndc));
    text += text::StepLine("win", "on the viewport " + Raster(p) + ", depth", ShortestVector(window));
    return text;
}

// The scales and the ray come from two separate library calls. dx and dy are not returned by
// either, so the text gives their formulas without values.
std::string RayLines(const Problem& p, const viewing::ViewMatrix& matrix) {
    float kx, ky;
    viewing::ProjectionScales(&p.fov, p.width, p.height, &kx, &ky);
    viewing::Vector ray;
    viewing::UnprojectPoint(&matrix, p.pixel_x, p.pixel_y, &p.fov, p.width, p.height, &ray);
    std::string text = "\nThe ray step by step:\n";
    // Integer division drops the half of an odd size: a width of 5 gives hw = 2, and the printed
    // value has to show that.
    text += text::StepLine("hw", "width / 2, in integers", std::to_string(p.width / 2));
    text += text::StepLine("hh", "height / 2, in integers", std::to_string(p.height / 2));
    text += text::StepLine("kx", "hw / tan(fov / 2)", ShortestFloat(kx));
    text += text::StepLine("ky", "hh (width / height) / tan(fov / 2)", ShortestFloat(ky));
    text += "dx = (sx - hw) / kx and dy = (hh - sy) / ky, each a float, then\n";
    text += text::StepLine("ray", "dx U + dy V + N", ShortestVector(ray));
    return text;
}

// Runs the library's domain check on each camera and prints its verdict, so the solution explains
// the usable cameras as well as the one at fault. Numbers start at 1, matching the statement's
// list.
std::string NoFrameLines(const Problem& p) {
    std::string text;
    for (std::size_t i = 0; i < p.cameras.size(); ++i) {
        const viewing::FrameDomain domain = viewing::CheckFrameDomain(&p.cameras[i]);
        text += std::to_string(i + 1) + ": " + CameraText(p.cameras[i]) + ": ";
        text += domain == viewing::FrameDomain::Usable ? "a frame" : text::FrameDomainMessage(domain);
        text += "\n";
    }
    return text;
}

}  // namespace

std::string Statement(const Problem& p) {
    // Returns early because this kind has no single camera to introduce and its answers are whole
    // numbers, so the closing words about two decimals must not be added.
    if (p.kind == Kind::NoFrame) {
        std::string text = "Which of these cameras has no frame, and why?\n";
        for (std::size_t i = 0; i < p.cameras.size(); ++i) {
            text += std::to_string(i + 1) + ": " + CameraText(p.cameras[i]) + "\n";
        }
        text +=
            "Answer camera (1 to 4) and reason: 1 if its Look From equals its Look At, 2 if it looks straight "
            "up or down.";
        return text;
    }
    std::string text = "The camera stands at " + ShortestVector(p.camera.LookFrom) + " and looks at " +
                       ShortestVector(p.camera.LookAt) + " (WorldUp (0, 1, 0)). ";
    const std::string point = ShortestVector(p.point);
    // Each case leaves its sentence without a full stop; the return below finishes it. The NoFrame
    // case is never reached, as that kind has already returned, and stands here so that the switch
    // names every kind.
    switch (p.kind) {
    case Kind::Frame:
        text += "Give its frame U, V, N and the translation m9, m10, m11";
        break;
    case Kind::ViewPoint:
        text += "Give the view coordinates view.x, view.y, view.z of the point " + point;
        break;
    case Kind::Screen:
        text += "Where does the point " + point + " land on a " + Raster(p) + " raster at a field of view of " +
                ShortestFloat(p.fov) + " degrees across? Give sx and sy";
        break;
    case Kind::Ray:
        text += "Which ray leaves the raster position (" + ShortestFloat(p.pixel_x) + ", " + ShortestFloat(p.pixel_y) +
                ") of a " + Raster(p) + " raster at a field of view of " + ShortestFloat(p.fov) +
                " degrees across? Give its world direction ray.x, ray.y, ray.z (the " +
                "view direction (dx, dy, 1) taken back through the frame)";
        break;
    case Kind::Clip:
        text += StageText(p) + "Give the clip coordinates clip.x, clip.y, clip.z, clip.w of the point " + point;
        break;
    case Kind::Ndc:
        text += StageText(p) + "Give the normalized device coordinates ndc.x, ndc.y, ndc.z of the point " + point;
        break;
    case Kind::Window:
        text += StageText(p) + "Give the window position window.x, window.y and the depth of the point " + point +
                " on the viewport at (0, 0) of " + Raster(p) + " pixels";
        break;
    case Kind::NoFrame:
        break;
    }
    return text + ", each to two decimals.";
}

std::string WorkedSolution(const Problem& p) {
    std::string text;
    if (p.kind == Kind::NoFrame) {
        text = NoFrameLines(p);
    } else {
        viewing::ViewMatrix matrix;
        // Must come before the branches below, which all read the matrix it fills.
        text = FrameLines(p.camera, &matrix);
        // A view point and a screen point share one derivation, the library's projection steps.
        // Ray has its own, Frame needs nothing after the frame lines, and the remaining clip, NDC
        // and window kinds share StageLines.
        if (p.kind == Kind::ViewPoint || p.kind == Kind::Screen) {
            viewing::ProjectionSteps steps;
            viewing::ComputeProjectionSteps(&matrix, &p.point, &p.fov, p.width, p.height, &steps);
            text += "\n";
            text += text::ProjectionDerivationText(steps);
        } else if (p.kind == Kind::Ray) {
            text += RayLines(p, matrix);
        } else if (p.kind != Kind::Frame) {
            text += StageLines(p, matrix);
        }
    }
    // The key is computed by Key and not taken from the steps printed above it.
    return text + "\nKey:\n" + KeyLines(Key(p));
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // The comparison includes equality so that the piece after the last break is kept, even when
    // empty: "a\nb" gives two lines, "a\n" gives "a" and an empty line, and empty text gives one
    // empty line. The last piece sets at to size + 1, which ends the loop.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string Printed(const Answer& answer) {
    // Zero decimals marks a whole-number answer, such as a camera's number, which is printed
    // without a fraction.
    if (answer.decimals == 0) return ShortestFloat(answer.value);
    std::string text = text::FormatFixed2(static_cast<double>(answer.value));
    // FormatFixed2 pads on the left to line up columns; the spaces are cut so the number can stand
    // within a sentence or a cell.
    return text.substr(text.find_first_not_of(' '));
}

// Takes the float's bits apart, for finite values. For 0.75 the exponent field is 126 and the
// shifted fraction 0x800000, which gives 0x1.8p-1.
std::string HexFloat(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    std::string text = (bits >> 31) != 0 ? "-0x" : "0x";
    const std::uint32_t exponent = (bits >> 23) & 0xffu;
    std::uint32_t fraction = (bits & 0x7fffffu) << 1;  // 24 bits: six hexadecimal digits
    // Zero is handled apart, as its exponent field would otherwise print a power of -126. The sign
    // is already in text, so negative zero gives -0x0p+0.
    if (exponent == 0 && fraction == 0) return text + "0p+0";
    // Subnormal numbers have no implied leading 1, so they start with 0 and take the fixed power
    // -126 below.
    text += exponent == 0 ? "0" : "1";
    if (fraction != 0) {
        static constexpr char kDigits[] = "0123456789abcdef";
        text += '.';
        for (int shift = 20; fraction != 0; shift -= 4) {
            text += kDigits[(fraction >> shift) & 0xfu];
            // Clears the digit just written, so the loop stops once only zeros remain and no
            // trailing zeros are printed. At shift 0 the mask is 0, which ends the loop before
            // shift could go negative.
            fraction &= (1u << shift) - 1;
        }
    }
    // Takes off the exponent bias of 127: a field of 127 gives p+0, and 126 gives p-1.
    const int power = exponent == 0 ? -126 : static_cast<int>(exponent) - 127;
    return text + "p" + (power >= 0 ? "+" : "") + std::to_string(power);
}

std::string KeyLines(const std::vector<Answer>& key) {
    std::string text;
    for (const Answer& answer : key) {
        text += answer.name + " = " + Printed(answer);
        // A whole number is already exact as printed, so the exact and hexadecimal forms are left
        // out.
        if (answer.decimals != 0)
            text += " (exact " + ShortestFloat(answer.value) + ", " + HexFloat(answer.value) + ")";
        text += "\n";
    }
    return text;
}

}  // namespace viewing::exercises
