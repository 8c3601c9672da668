#include "text/result_block.hpp"

#include <string_view>

#include "text/number_format.hpp"

namespace viewing::text {
namespace {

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
