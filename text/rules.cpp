/*
 * Checks input and frames against the program's limits and answers with a complaint, where an
 * empty string means that nothing is wrong. The field readers build on ReadField, which parses
 * with ReadWholeNumber and words the failure.
 */
#include "text/rules.hpp"

#include <algorithm>
#include <cmath>

#include "text/escape.hpp"
#include "text/float_text.hpp"
#include "text/messages.hpp"
#include "text/number_token.hpp"

namespace viewing::text {

std::string RasterComplaint(std::int32_t width, std::int32_t height) {
    if (width < 2) return "is less than 2 pixels wide: its horizontal scale would be 0";
    if (height < 2) return "is less than 2 pixels high: its vertical scale would be 0";
    // Integer division: 640 / 480 is 1, but 480 / 640 is 0. The height test above must stay first,
    // as it also rules out a division by zero.
    if (width / height == 0) return "is taller than wide: its vertical scale would be 0";
    return "";
}

namespace {

double RowDot(const viewing::ViewMatrix& m, int a, int b) {
    const float* p = m.m + 3 * a;
    const float* q = m.m + 3 * b;
    // The product of two floats is exact in double, so only the two additions round and the skew
    // measured is that of the stored floats.
    return (double(p[0]) * q[0] + double(p[1]) * q[1]) + double(p[2]) * q[2];
}

}  // namespace

double FrameSkew::Largest() const { return std::max({uv, vn, un}); }

FrameSkew SkewOf(const viewing::ViewMatrix& matrix) {
    // Rows 0, 1 and 2 of the matrix are U, V and N. The absolute value lets one threshold serve
    // for a lean in either direction.
    return {std::fabs(RowDot(matrix, 0, 1)), std::fabs(RowDot(matrix, 1, 2)), std::fabs(RowDot(matrix, 0, 2))};
}

std::string SkewMessage(const FrameSkew& skew) {
    if (!(skew.Largest() > kLargestSkew)) return "";
    return "This frame is not orthonormal to float precision: |U.V| = " + ShortestDouble(skew.uv) +
           ", |V.N| = " + ShortestDouble(skew.vn) + ", |U.N| = " + ShortestDouble(skew.un) +
           " (near the vertical, V - d N cancels)";
}

std::string PictureFovMessage(std::string_view named) {
    return std::string(named) + " is not between 0 and 180 degrees";
}

std::string FieldOfViewMessage(std::string_view shown) { return PictureFovMessage(Quoted(shown)); }

std::string ReadField(std::string_view text, float* value) {
    const WholeNumber number = ReadWholeNumber(text, value);
    if (number == WholeNumber::Number) return "";
    if (number == WholeNumber::Empty) return "a number is needed";
    return WholeNumberTextMessage(number, text);
}

std::string ReadFovField(std::string_view text, float* fov) {
    std::string complaint = ReadField(text, fov);
    // The range is tested only after a successful read, when *fov is known to be set. If the test
    // fails, *fov already holds the refused value, so callers must go by the complaint.
    if (complaint.empty() && !IsPictureFov(*fov)) {
        complaint = FieldOfViewMessage(EscapeUtf8(text, NumberToken::kShownBytes));
    }
    return complaint;
}

PointFields ReadPointFields(std::string_view x, std::string_view y, std::string_view z) {
    PointFields p;
    const std::string_view texts[3] = {x, y, z};
    float* const values[3] = {&p.value.x, &p.value.y, &p.value.z};
    for (int i = 0; i < 3; ++i) {
        // Reading goes on after a failure, so each bad coordinate gets its own complaint, while
        // ok, once false, stays false.
        p.complaints[i] = ReadField(texts[i], values[i]);
        p.ok = p.ok && p.complaints[i].empty();
    }
    return p;
}

}  // namespace viewing::text
