/*
 * Computes the numbers of the degree tables with MPFR and formats them as the source text of their
 * header. Each number is a lambda that evaluates it in a given rounding direction and cuts it into
 * words or doubles, and Decide settles the result. TablesSource joins the entries into one string.
 */
#include "degrees/degrees_tables_mpfr.hpp"

#include <mpfr.h>

#include "arithmetic/mpfr_enclosure.hpp"

namespace viewing::degrees_tables {
namespace {

using mpfr_enclosure::Decide;
using mpfr_enclosure::FractionWords;
using mpfr_enclosure::Hex;
using mpfr_enclosure::Pieces;
using mpfr_enclosure::Words;

// Both steps increase with their positive operand, so one direction throughout gives a true bound:
// rounding down stays below pi/180, rounding up above it.
void RadiansPerDegree(mpfr_ptr v, mpfr_rnd_t direction) {
    mpfr_const_pi(v, direction);
    mpfr_div_ui(v, v, 180, direction);
}

// 34 words are 1088 bits, more than the 32 words of the 1024-bit stage.
constexpr int kWordCount = 34;    // enough for the accurate stage's widest fixed point
// The fast stage rounds 8 s to the nearest integer, so s = 45 reads index 360 and the table needs
// 45 * 8 + 1 rows.
constexpr int kTableCount = 361;  // i/8 degrees, 0 to 45

}  // namespace

std::vector<std::uint32_t> RadiansPerDegreeWords(int count) {
    return Decide([count](mpfr_ptr v, mpfr_prec_t, mpfr_rnd_t direction) {
        RadiansPerDegree(v, direction);
        return FractionWords(v, count);
    });
}

std::vector<double> RadiansPerDegreePieces(int count) {
    return Decide([count](mpfr_ptr v, mpfr_prec_t, mpfr_rnd_t direction) {
        RadiansPerDegree(v, direction);
        return Pieces(v, count);
    });
}

// The order, sine hi and lo and then cosine hi and lo, is the column order in which the fast stage
// reads kSinCosTable.
std::array<double, 4> SinCosEntry(int i) {
    std::array<double, 4> entry;
    for (int k = 0; k < 2; ++k) {
        const std::vector<double> pieces = Decide([i, k](mpfr_ptr v, mpfr_prec_t, mpfr_rnd_t direction) {
            // The unit 360 below makes a full turn 360, so the angle stays in degrees and no
            // rounded pi enters. For i = 240 the angle is 30 and the sine is exactly 0.5.
            mpfr_set_si_2exp(v, i, -3, direction);  // exact
            if (k == 0) {
                mpfr_sinu(v, v, 360, direction);
            } else {
                mpfr_cosu(v, v, 360, direction);
            }
            return Pieces(v, 2);
        });
        entry[2 * k] = pieces[0];
        entry[2 * k + 1] = pieces[1];
    }
    return entry;
}

// The literals are part of the generated header, so a change to them requires regenerating it.
std::string TablesSource() {
    std::string text =
        "#pragma once\n"
        "// The tables of the sine and cosine of degrees, computed with MPFR\n"
        "// (src/degrees/degrees_tables_mpfr.cpp) and written by generate_degrees_tables;\n"
        "// degrees_tables_test checks every entry and this text. Not to be edited:\n"
        "// regenerate with\n"
        "//   generate_degrees_tables > src/degrees/degrees_tables.hpp\n"
        "// The generator's layout, not clang-format's.\n"
        "// clang-format off\n"
        "\n"
        "#include <cstdint>\n"
        "\n"
        "namespace viewing::degrees_detail {\n"
        "\n"
        "// The bits of pi/180 after the binary point, 32 to a word, leading word\n"
        "// first (truncated).\n";
    text += Words("kRadiansPerDegreeWords", RadiansPerDegreeWords(kWordCount));
    const std::vector<double> pieces = RadiansPerDegreePieces(2);
    text +=
        "\n"
        "// pi/180 = kRadiansPerDegree1 + kRadiansPerDegree2 + O(2^-112).\n"
        "inline constexpr double kRadiansPerDegree1 = " +
        Hex(pieces[0]) +
        ";\n"
        "inline constexpr double kRadiansPerDegree2 = " +
        Hex(pieces[1]) +
        ";\n"
        "\n"
        "// sin(i/8 degrees) as hi + lo, then cos(i/8 degrees) as hi + lo, each\n"
        "// within 2^-106 of the value relative to it, for i = 0 .. " +
        std::to_string(kTableCount - 1) + ".\n" + "inline constexpr double kSinCosTable[" +
        std::to_string(kTableCount) + "][4] = {\n";
    for (int i = 0; i < kTableCount; ++i) {
        const std::array<double, 4> e = SinCosEntry(i);
        text += "    {" + Hex(e[0]) + ", " + Hex(e[1]) + ", " + Hex(e[2]) + ", " + Hex(e[3]) +
                (i + 1 < kTableCount ? "},\n" : "}\n");
    }
    return text + "};\n\n}  // namespace viewing::degrees_detail\n";
}

}  // namespace viewing::degrees_tables
