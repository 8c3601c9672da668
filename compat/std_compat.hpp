#pragma once
// The C++20 pieces that an older C++ library lacks (Debian's emscripten
// ships one): std::bit_cast, and to_chars/from_chars for float and double.
// The build force-includes this header only where a configure check finds
// them missing, so that every source keeps calling the standard names. The
// conversions come from the C library's, which are correctly rounded, and
// keep the standard functions' output and error rules for finite numbers,
// infinities and NaNs written; read, only decimal and hex digits (no "inf"
// or "nan", which no caller here passes).

#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#ifndef __cpp_lib_bit_cast
// The requires clause on a line of its own, which clang-format 14 does not keep.
// clang-format off
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
// clang-format on
#endif

namespace compat_detail {

// One of strtof and strtod, by type.
template <class F>
F Parse(const char* text, char** end) {
    if constexpr (is_same_v<F, float>) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

// The longest prefix of [first, last) in the syntax of fmt (general: decimal
// with an optional exponent; hex: hex digits with an optional point and "p"
// exponent, no "0x"), with a leading "-". Returns its length, 0 if none.
inline size_t Match(const char* first, const char* last, chars_format fmt) {
    const bool hex = fmt == chars_format::hex;
    const auto digit = [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')));
    };
    const char* p = first;
    if (p != last && *p == '-') ++p;
    bool any = false;
    while (p != last && digit(*p)) ++p, any = true;
    if (p != last && *p == '.') {
        ++p;
        while (p != last && digit(*p)) ++p, any = true;
    }
    if (!any) return 0;
    const char* mantissa_end = p;
    const char mark = hex ? 'p' : 'e';
    if (p != last && (*p == mark || *p == mark - 32)) {
        ++p;
        if (p != last && (*p == '+' || *p == '-')) ++p;
        const char* exponent = p;
        while (p != last && *p >= '0' && *p <= '9') ++p;
        if (p == exponent) p = mantissa_end;
    }
    return static_cast<size_t>(p - first);
}

template <class F>
from_chars_result FromChars(const char* first, const char* last, F& value, chars_format fmt) {
    const size_t length = Match(first, last, fmt);
    if (length == 0) return {first, errc::invalid_argument};
    // A terminated copy, "0x" put back for the C function.
    char stack_text[256];
    char* text = length + 4 <= sizeof stack_text ? stack_text : static_cast<char*>(std::malloc(length + 4));
    if (text == nullptr) return {first, errc::not_enough_memory};
    // The magnitude only, negated after: the C library's strtof rounds some
    // negative subnormal halfway cases differently from their magnitudes
    // (to nearest is symmetric).
    char* t = text;
    const char* s = first;
    const bool negative = *s == '-';
    if (negative) ++s;
    if (fmt == chars_format::hex) *t++ = '0', *t++ = 'x';
    std::memcpy(t, s, static_cast<size_t>(first + length - s));
    t += first + length - s;
    *t = '\0';
    const int saved = errno;
    errno = 0;
    const F magnitude = Parse<F>(text, nullptr);
    const F parsed = negative ? -magnitude : magnitude;
    // The C functions also say ERANGE for a subnormal result; from_chars only
    // for one that is infinite or zero although the digits are not.
    bool nonzero = false;
    for (const char* c = first; c != first + length && !nonzero; ++c) {
        if (*c == 'e' || *c == 'E' || *c == 'p' || *c == 'P') break;
        nonzero = (*c >= '1' && *c <= '9') ||
                  (fmt == chars_format::hex && ((*c >= 'a' && *c <= 'f') || (*c >= 'A' && *c <= 'F')));
    }
    errno = saved;
    if (text != stack_text) std::free(text);
    if (std::isinf(parsed) || (parsed == 0 && nonzero)) return {first + length, errc::result_out_of_range};
    value = parsed;
    return {first + length, errc()};
}

inline to_chars_result Copy(char* first, char* last, const char* text, int length) {
    if (length < 0 || last - first < length) return {last, errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, errc()};
}

// The shortest decimal that reads back as value, the nearest one where
// several of that length do, written as fixed or scientific, whichever is
// shorter (fixed on a tie), as the plain to_chars writes it.
template <class F>
to_chars_result ShortestChars(char* first, char* last, F value) {
    if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan", std::signbit(value) ? 4 : 3);
    if (std::isinf(value)) return Copy(first, last, value < 0 ? "-inf" : "inf", value < 0 ? 4 : 3);
    if (value == 0) return Copy(first, last, std::signbit(value) ? "-0" : "0", std::signbit(value) ? 2 : 1);
    constexpr int kMaxDigits = is_same_v<F, float> ? 9 : 17;
    char digits[32];
    int count = 0;
    int exponent = 0;  // |value| reads back from d1.d2d3... * 10^exponent
    const double wide = static_cast<double>(value < 0 ? -value : value);
    for (int n = 1; n <= kMaxDigits && count == 0; ++n) {
        char text[48];
        std::snprintf(text, sizeof text, "%.*e", n - 1, wide);
        // "d.ddde+XX": the digits and the exponent.
        char d[32];
        int k = 0;
        const char* c = text;
        for (; *c != 'e'; ++c) {
            if (*c != '.') d[k++] = *c;
        }
        const int e = std::atoi(c + 1);
        // The correctly rounded n digits, or, next to a power of two where the
        // interval below is narrower, the n digits one unit above.
        for (int step = 0; step < 2 && count == 0; ++step) {
            char candidate[32];
            std::memcpy(candidate, d, static_cast<size_t>(k));
            int ce = e;
            if (step == 1) {
                int i = k - 1;
                while (i >= 0 && candidate[i] == '9') candidate[i--] = '0';
                if (i < 0) {
                    candidate[0] = '1';
                    ++ce;
                } else {
                    ++candidate[i];
                }
            }
            char back[48];
            std::snprintf(back, sizeof back, "%c.%.*se%d", candidate[0], k - 1, candidate + 1, ce);
            if (Parse<F>(back, nullptr) == (value < 0 ? -value : value)) {
                std::memcpy(digits, candidate, static_cast<size_t>(k));
                count = k;
                exponent = ce;
            }
        }
    }
    // Trailing zeros are not shortest digits.
    while (count > 1 && digits[count - 1] == '0') --count;

    char out[64];
    int n = 0;
    if (value < 0) out[n++] = '-';
    const int sign = n;
    // Scientific: d[.ddd]e±XX.
    char sci[64];
    int s = 0;
    sci[s++] = digits[0];
    if (count > 1) {
        sci[s++] = '.';
        for (int i = 1; i < count; ++i) sci[s++] = digits[i];
    }
    s += std::snprintf(sci + s, sizeof sci - static_cast<size_t>(s), "e%c%02d", exponent < 0 ? '-' : '+',
                       exponent < 0 ? -exponent : exponent);
    // Fixed: the digits with the point moved, zeros as needed.
    char fixed[400];
    int f = 0;
    if (exponent < 0) {
        fixed[f++] = '0';
        fixed[f++] = '.';
        for (int i = -1; i > exponent; --i) fixed[f++] = '0';
        for (int i = 0; i < count; ++i) fixed[f++] = digits[i];
    } else if (count <= exponent + 1) {
        // Without a fraction the fixed form is the exact integer, not the
        // shortest digits padded with zeros.
        f = std::snprintf(fixed, sizeof fixed, "%.0f", wide);
    } else {
        for (int i = 0; i < count; ++i) {
            fixed[f++] = digits[i];
            if (i == exponent) fixed[f++] = '.';
        }
    }
    const char* chosen = f <= s ? fixed : sci;
    const int chosen_length = f <= s ? f : s;
    std::memcpy(out + sign, chosen, static_cast<size_t>(chosen_length));
    n += chosen_length;
    return Copy(first, last, out, n);
}

template <class F>
to_chars_result FixedChars(char* first, char* last, F value, int precision) {
    const int length = std::snprintf(nullptr, 0, "%.*f", precision, static_cast<double>(value));
    if (length < 0 || last - first < length) return {last, errc::value_too_large};
    // snprintf writes a terminating zero past the text.
    char stack_text[512];
    char* text = static_cast<size_t>(length) < sizeof stack_text
                     ? stack_text
                     : static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
    if (text == nullptr) return {last, errc::value_too_large};
    std::snprintf(text, static_cast<size_t>(length) + 1, "%.*f", precision, static_cast<double>(value));
    const to_chars_result result = Copy(first, last, text, length);
    if (text != stack_text) std::free(text);
    return result;
}

}  // namespace compat_detail

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format fmt = chars_format::general) {
    return compat_detail::FromChars(first, last, value, fmt);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format fmt = chars_format::general) {
    return compat_detail::FromChars(first, last, value, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float value) {
    return compat_detail::ShortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return compat_detail::ShortestChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format fmt, int precision) {
    if (fmt != chars_format::fixed) return {last, errc::invalid_argument};
    return compat_detail::FixedChars(first, last, value, precision);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format fmt, int precision) {
    if (fmt != chars_format::fixed) return {last, errc::invalid_argument};
    return compat_detail::FixedChars(first, last, value, precision);
}

}  // namespace std
