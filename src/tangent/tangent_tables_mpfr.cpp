/*
 * Computes the tangent's constants with MPFR and prints them as a C++ header. Each value function
 * hands Decide a callback that fills v with a bound rounded in the given direction and cuts it
 * into words or doubles. TablesSource calls these functions in turn and joins their output into
 * one string, so the layout and the numbers come from the same place.
 */
#include "tangent/tangent_tables_mpfr.hpp"

#include <mpfr.h>

#include "arithmetic/mpfr_enclosure.hpp"

namespace viewing::tangent_tables {
namespace {

using mpfr_enclosure::Decide;
using mpfr_enclosure::FractionWords;
using mpfr_enclosure::Hex;
using mpfr_enclosure::Opposite;
using mpfr_enclosure::Pieces;
using mpfr_enclosure::Real;
using mpfr_enclosure::Words;

void Pi(mpfr_ptr pi, mpfr_rnd_t direction) { mpfr_const_pi(pi, direction); }

}  // namespace

std::vector<std::uint32_t> TwoOverPiWords(int count) {
    return Decide([count](mpfr_ptr v, mpfr_prec_t precision, mpfr_rnd_t direction) {
        Real pi(precision);
        // Dividing by a larger pi gives a smaller quotient, so a lower bound on 2/pi needs an
        // upper bound on pi, and the reverse.
        Pi(pi, Opposite(direction));
        mpfr_ui_div(v, 2, pi, direction);
        return FractionWords(v, count);
    });
}

std::vector<std::uint32_t> HalfPiFractionWords(int count) {
    return Decide([count](mpfr_ptr v, mpfr_prec_t, mpfr_rnd_t direction) {
        Pi(v, direction);
        // Halving only changes the exponent, so v stays a bound on the same side. The integer part
        // 1 of pi/2 = 1.5707... is not among the fraction words.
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
        // The argument i/512 is exact and this is the only rounding, so the two directions enclose
        // the tangent.
        mpfr_tan(v, v, direction);
        return Pieces(v, 2);
    });
    return {pieces[0], pieces[1]};
}

namespace {

// 68 words hold 2176 bits. Every finite double is below 2^1024, so cutting 2/pi there changes x
// 2/pi by less than 2^-1152.
constexpr int kTwoOverPiCount = 68;
constexpr int kHalfPiFractionCount = 32;
// 512 pi/4 is about 402.12, so the largest index is 402 and, with i = 0, there are 403 entries.
constexpr int kTanTableCount = 403;  // i = 512 |r| rounded, |r| <= pi/4

}  // namespace

std::string TablesSource() {
    std::string text =
        "#pragma once\n"
        "// The tangent's tables, computed with MPFR (src/tangent/tangent_tables_mpfr.cpp)\n"
        "// and written by generate_tangent_tables; tangent_tables_test checks every\n"
        "// entry and this text. Not to be edited: regenerate with\n"
        "//   generate_tangent_tables > src/tangent/tangent_tables.hpp\n"
        "// The generator's layout, not clang-format's.\n"
        "// clang-format off\n"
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
