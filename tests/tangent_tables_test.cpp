// The tangent's tables against MPFR: every entry recomputed and compared by
// its bits, and the committed header against the text the generator writes,
// so that regenerating it changes nothing.

#include "tangent/tangent_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <ios>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tangent/tangent_tables_mpfr.hpp"
#include "test_util.hpp"

namespace viewing {
namespace {

using test::Bits;
using test::Hex;

// N is deduced from the array reference, so a table passed here keeps its length. The size check
// must come first: it returns from this helper before want[j] could run past a shorter vector,
// though the calling test goes on.
template <std::size_t N>
void ExpectWords(const std::uint32_t (&table)[N], const std::vector<std::uint32_t>& want) {
    ASSERT_EQ(want.size(), N);
    for (std::size_t j = 0; j < N; ++j) {
        EXPECT_EQ(table[j], want[j]) << "word " << j << " should be 0x" << std::hex << want[j];
    }
}

TEST(TangentTables, BitsOfTwoOverPi) {
    // The generator is asked for as many words as the table holds, so the table's own length sets
    // the precision compared.
    ExpectWords(tangent_detail::kTwoOverPi, tangent_tables::TwoOverPiWords(std::size(tangent_detail::kTwoOverPi)));
}

TEST(TangentTables, BitsOfHalfPi) {
    ExpectWords(tangent_detail::kHalfPiFraction,
                tangent_tables::HalfPiFractionWords(std::size(tangent_detail::kHalfPiFraction)));
}

TEST(TangentTables, PiecesOfHalfPi) {
    const std::vector<double> want = tangent_tables::HalfPiPieces(3);
    EXPECT_EQ(Bits(tangent_detail::kHalfPi1), Bits(want[0])) << Hex(want[0]);
    EXPECT_EQ(Bits(tangent_detail::kHalfPi2), Bits(want[1])) << Hex(want[1]);
    EXPECT_EQ(Bits(tangent_detail::kHalfPi3), Bits(want[2])) << Hex(want[2]);
}

// Index i stands for the argument i/512, so entry 1 belongs to 0.001953125. Each value is a pair,
// high part first, and both halves must match.
TEST(TangentTables, EveryTangent) {
    for (int i = 0; i < static_cast<int>(std::size(tangent_detail::kTanTable)); ++i) {
        const std::array<double, 2> want = tangent_tables::TanEntry(i);
        EXPECT_EQ(Bits(tangent_detail::kTanTable[i][0]), Bits(want[0])) << "tan(" << i << "/512) hi " << Hex(want[0]);
        EXPECT_EQ(Bits(tangent_detail::kTanTable[i][1]), Bits(want[1])) << "tan(" << i << "/512) lo " << Hex(want[1]);
    }
}

TEST(TangentTables, HeaderIsWhatTheGeneratorWrites) {
    // Binary mode keeps line endings untranslated, so the comparison is byte for byte.
    std::ifstream file(VIEWING_TANGENT_TABLES_PATH, std::ios::binary);
    ASSERT_TRUE(file) << VIEWING_TANGENT_TABLES_PATH;
    std::ostringstream committed;
    committed << file.rdbuf();
    // Comparing inside EXPECT_TRUE keeps a failure to the short message below; EXPECT_EQ would
    // print both texts.
    EXPECT_TRUE(committed.str() == tangent_tables::TablesSource())
        << VIEWING_TANGENT_TABLES_PATH << " differs from what generate_tangent_tables writes";
}

}  // namespace
}  // namespace viewing
