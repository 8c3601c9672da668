/*
 * Converts through std::to_chars with neither format nor precision, which is what selects the
 * shortest round-trip form.
 */
#include "text/float_text.hpp"

#include <charconv>

namespace viewing::text {

std::string ShortestFloat(float value) {
    char buffer[64];
    // to_chars writes no terminating null, so the returned end pointer alone marks where the text
    // stops.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string ShortestDouble(double value) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string ShortestVector(const viewing::Vector& v) {
    std::string text = "(";
    text += ShortestFloat(v.x) + ", " + ShortestFloat(v.y) + ", " + ShortestFloat(v.z) + ")";
    return text;
}

}  // namespace viewing::text
