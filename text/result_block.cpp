/*
 * Lays out the camera's points and the matrix's axes as labelled triples, each number going
 * through FormatFixed2.
 */
#include "text/result_block.hpp"

#include <charconv>
#include <string_view>

namespace viewing::text {
namespace {

// xyz must point to three consecutive floats. Widening them to double is exact, so the only
// rounding is the one to two decimals.
std::string Triple(std::string_view label, const float* xyz) {
    std::string line(label);
    line += '(';
    for (int i = 0; i < 3; ++i) {
        if (i > 0) line += ", ";
        line += FormatFixed2(static_cast<double>(xyz[i]));
    }
    line += ")\n";
    return line;
}

}  // namespace

std::string FormatFixed2(double value) {
    // to_chars is exact and ignores the locale; a double needs at most 309
    // integer digits.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    // The test looks at the rounded text, not the value: -0.004 has become "-0.00" and loses its
    // sign, while "-0.01" contains a 1 and keeps it.
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) {
        text.remove_prefix(1);
    }
    std::string out;
    // The size check keeps the unsigned subtraction from wrapping. Padding comes after the sign is
    // removed, so "0.00" still gets its leading space.
    if (text.size() < 5) out.assign(5 - text.size(), ' ');
    out += text;
    return out;
}

std::string ResultLines(const viewing::Camera& camera, const viewing::ViewMatrix& matrix) {
    std::string lines;
    lines += Triple("Camera LookFrom = ", &camera.LookFrom.x);
    lines += Triple("Camera LookAt   = ", &camera.LookAt.x);
    lines += '\n';
    lines += Triple("U = ", &matrix.m[0]);
    lines += Triple("V = ", &matrix.m[3]);
    lines += Triple("N = ", &matrix.m[6]);
    return lines;
}

}  // namespace viewing::text
