#include "tangent/tangent_tables_mpfr.hpp"

#include <mpfr.h>

#include <cstdio>
#include <cstdlib>

namespace viewing::tangent_tables {
namespace {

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

mpfr_rnd_t Opposite(mpfr_rnd_t direction) { return direction == MPFR_RNDD ? MPFR_RNDU : MPFR_RNDD; }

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
    std::fprintf(stderr, "tangent tables: no precision decides an entry\n");
    std::abort();
}

void Pi(mpfr_ptr pi, mpfr_rnd_t direction) { mpfr_const_pi(pi, direction); }

// The leading 32 count fraction bits of v >= 0; v is left changed.
std::vector<std::uint32_t> FractionWords(mpfr_ptr v, int count) {
    std::vector<std::uint32_t> words;
    for (int j = 0; j < count; ++j) {
        mpfr_frac(v, v, MPFR_RNDZ);         // exact
        mpfr_mul_2ui(v, v, 32, MPFR_RNDZ);  // exact
        words.push_back(static_cast<std::uint32_t>(mpfr_get_ui(v, MPFR_RNDZ)));
    }
    return words;
}

// The first count greedy nearest-double pieces of v; v is left changed.
std::vector<double> Pieces(mpfr_ptr v, int count) {
    std::vector<double> pieces;
    for (int k = 0; k < count; ++k) {
        const double piece = mpfr_get_d(v, MPFR_RNDN);
        pieces.push_back(piece);
        mpfr_sub_d(v, v, piece, MPFR_RNDN);  // exact: piece is v's leading bits
    }
    return pieces;
}

}  // namespace

std::vector<std::uint32_t> TwoOverPiWords(int count) {
    return Decide([count](mpfr_ptr v, mpfr_prec_t precision, mpfr_rnd_t direction) {
        Real pi(precision);
        Pi(pi, Opposite(direction));
        mpfr_ui_div(v, 2, pi, direction);
        return FractionWords(v, count);
    });
}

std::vector<std::uint32_t> HalfPiFractionWords(int count) {
    return Decide([count](mpfr_ptr v, mpfr_prec_t, mpfr_rnd_t direction) {
        Pi(v, direction);
        mpfr_div_2ui(v, v, 1, direction);
        return FractionWords(v, count);
    });
}

std::vector<double> HalfPiPieces(int count) {
    return Decide([count](mpfr_ptr v, mpfr_prec_t, mpfr_rnd_t direction) {
        Pi(v, direction);
        mpfr_div_2ui(v, v, 1, direction);
        return Pieces(v, count);
    });
}

std::array<double, 2> TanEntry(int i) {
    const std::vector<double> pieces = Decide([i](mpfr_ptr v, mpfr_prec_t, mpfr_rnd_t direction) {
        mpfr_set_si_2exp(v, i, -9, direction);  // exact
        mpfr_tan(v, v, direction);
        return Pieces(v, 2);
    });
    return {pieces[0], pieces[1]};
}

namespace {

constexpr int kTwoOverPiCount = 68;
constexpr int kHalfPiFractionCount = 32;
constexpr int kTanTableCount = 403;  // i = 512 |r| rounded, |r| <= pi/4

std::string Hex(double d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%a", d);
    return buffer;
}

std::string Words(const char* name, const std::vector<std::uint32_t>& words) {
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

}  // namespace

std::string TablesSource() {
    std::string text =
        "#pragma once\n"
        "// The tangent's tables, computed with MPFR (src/tangent/tangent_tables_mpfr.cpp)\n"
        "// and written by generate_tangent_tables; tangent_tables_test checks every\n"
        "// entry and this text. Not to be edited: regenerate with\n"
        "//   generate_tangent_tables > src/tangent/tangent_tables.hpp\n"
        "\n"
        "#include <cstdint>\n"
        "\n"
        "namespace viewing::tangent_detail {\n"
        "\n"
        "// The bits of 2/pi after the binary point, 32 to a word, leading word first:\n"
        "// enough for 1024 fraction bits of x 2/pi at the largest exponent.\n";
    text += Words("kTwoOverPi", TwoOverPiWords(kTwoOverPiCount));
    text +=
        "\n"
        "// pi/2 - 1, 32 bits to a word, leading word first.\n";
    text += Words("kHalfPiFraction", HalfPiFractionWords(kHalfPiFractionCount));
    const std::vector<double> pieces = HalfPiPieces(3);
    text +=
        "\n"
        "// pi/2 = kHalfPi1 + kHalfPi2 + kHalfPi3 + O(2^-163).\n"
        "inline constexpr double kHalfPi1 = " +
        Hex(pieces[0]) +
        ";\n"
        "inline constexpr double kHalfPi2 = " +
        Hex(pieces[1]) +
        ";\n"
        "inline constexpr double kHalfPi3 = " +
        Hex(pieces[2]) +
        ";\n"
        "\n"
        "// tan(i/512) as hi + lo with |tan - hi - lo| <= 2^-106 tan, for i = 0 .. " +
        std::to_string(kTanTableCount - 1) + ".\n" + "inline constexpr double kTanTable[" +
        std::to_string(kTanTableCount) + "][2] = {\n";
    for (int i = 0; i < kTanTableCount; ++i) {
        const std::array<double, 2> entry = TanEntry(i);
        text += "    {" + Hex(entry[0]) + ", " + Hex(entry[1]) + (i + 1 < kTanTableCount ? "},\n" : "}\n");
    }
    return text + "};\n\n}  // namespace viewing::tangent_detail\n";
}

}  // namespace viewing::tangent_tables
