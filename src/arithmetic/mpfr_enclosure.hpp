#pragma once
// What the table generators of the correctly rounded functions share: a value
// decided on an enclosure of the real number, its lower and upper bounds at a
// working precision that grows until both give the same entries, so that
// each entry is exact, not merely close; and the spelling of the entries in
// the generated headers. Only for the generators and their tests, which link
// MPFR; the library never does.

#include <mpfr.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace viewing::mpfr_enclosure {

class Real {
public:
    explicit Real(mpfr_prec_t precision) { mpfr_init2(value_, precision); }
    ~Real() { mpfr_clear(value_); }
    Real(const Real&) = delete;
    Real& operator=(const Real&) = delete;
    operator mpfr_ptr() { return value_; }

private:
    mpfr_t value_;
};

inline mpfr_rnd_t Opposite(mpfr_rnd_t direction) { return direction == MPFR_RNDD ? MPFR_RNDU : MPFR_RNDD; }

// entries(bound, precision, direction) sets bound to the lower (MPFR_RNDD) or
// upper (MPFR_RNDU) bound of the real number and returns the entries it
// gives. Where both bounds give the same entries, so does every number
// between them (each entry is monotonic), the real one included.
template <class Entries>
auto Decide(Entries entries) {
    for (mpfr_prec_t precision = 256; precision <= (1 << 20); precision *= 2) {
        Real lower(precision);
        Real upper(precision);
        const auto low = entries(lower, precision, MPFR_RNDD);
        if (low == entries(upper, precision, MPFR_RNDU)) return low;
    }
    std::fprintf(stderr, "tables: no precision decides an entry\n");
    std::abort();
}

// The leading 32 count fraction bits of v >= 0; v is left changed.
inline std::vector<std::uint32_t> FractionWords(mpfr_ptr v, int count) {
    std::vector<std::uint32_t> words;
    for (int j = 0; j < count; ++j) {
        mpfr_frac(v, v, MPFR_RNDZ);         // exact
        mpfr_mul_2ui(v, v, 32, MPFR_RNDZ);  // exact
        words.push_back(static_cast<std::uint32_t>(mpfr_get_ui(v, MPFR_RNDZ)));
    }
    return words;
}

// The first count greedy nearest-double pieces of v; v is left changed.
inline std::vector<double> Pieces(mpfr_ptr v, int count) {
    std::vector<double> pieces;
    for (int k = 0; k < count; ++k) {
        const double piece = mpfr_get_d(v, MPFR_RNDN);
        pieces.push_back(piece);
        mpfr_sub_d(v, v, piece, MPFR_RNDN);  // exact: piece is v's leading bits
    }
    return pieces;
}

// "%a": every bit, and read back as the same double by a C++ compiler.
inline std::string Hex(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%a", d);
    return buffer;
}

// A table of words as a constexpr array named name, six to a line.
inline std::string Words(const char* name, const std::vector<std::uint32_t>& words) {
    char declaration[96];
    std::snprintf(declaration, sizeof declaration, "inline constexpr std::uint32_t %s[%zu] = {", name, words.size());
    std::string text = declaration;
    for (std::size_t j = 0; j < words.size(); ++j) {
        char word[16];
        std::snprintf(word, sizeof word, "0x%08X", static_cast<unsigned>(words[j]));
        text += j == 0 ? "\n    " : j % 6 == 0 ? ",\n    " : ", ";
        text += word;
    }
    return text + "\n};\n";
}

}  // namespace viewing::mpfr_enclosure
