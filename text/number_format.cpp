#include "text/number_format.hpp"

#include <charconv>
#include <string_view>

namespace viewing::text {

std::string FormatFixed2(double value) {
    // to_chars is exact and ignores the locale; a double needs at most 309
    // integer digits.
    char buffer[400];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2).ptr;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    if (text.starts_with('-') && text.find_first_not_of("-0.") == std::string_view::npos) {
        text.remove_prefix(1);
    }
    std::string out;
    if (text.size() < 5) out.assign(5 - text.size(), ' ');
    out += text;
    return out;
}

}  // namespace viewing::text
