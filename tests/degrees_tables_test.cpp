// The tables of the sine and cosine of degrees against MPFR: every entry
// recomputed and compared by its bits, and the committed header against the
// text the generator writes, so that regenerating it changes nothing.

#include "degrees/degrees_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <ios>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "degrees/degrees_tables_mpfr.hpp"
#include "test_util.hpp"

namespace viewing {
namespace {

using test::Bits;
using test::Hex;

TEST(DegreesTables, BitsOfRadiansPerDegree) {
    const std::vector<std::uint32_t> want =
        degrees_tables::RadiansPerDegreeWords(std::size(degrees_detail::kRadiansPerDegreeWords));
    ASSERT_EQ(want.size(), std::size(degrees_detail::kRadiansPerDegreeWords));
    for (std::size_t j = 0; j < want.size(); ++j) {
        EXPECT_EQ(degrees_detail::kRadiansPerDegreeWords[j], want[j]) << "word " << j;
    }
}

TEST(DegreesTables, PiecesOfRadiansPerDegree) {
    const std::vector<double> want = degrees_tables::RadiansPerDegreePieces(2);
    EXPECT_EQ(Bits(degrees_detail::kRadiansPerDegree1), Bits(want[0])) << Hex(want[0]);
    EXPECT_EQ(Bits(degrees_detail::kRadiansPerDegree2), Bits(want[1])) << Hex(want[1]);
}

TEST(DegreesTables, EverySineAndCosine) {
    for (int i = 0; i < static_cast<int>(std::size(degrees_detail::kSinCosTable)); ++i) {
        const std::array<double, 4> want = degrees_tables::SinCosEntry(i);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Bits(degrees_detail::kSinCosTable[i][k]), Bits(want[k]))
                << "entry " << i << " (" << i << "/8 degrees), word " << k << ": " << Hex(want[k]);
        }
    }
}

TEST(DegreesTables, ExactEntries) {
    // sin 30 = 1/2 and the ends of the table: what MPFR's enclosure must
    // leave without a low part.
    EXPECT_EQ(Bits(degrees_detail::kSinCosTable[240][0]), Bits(0.5));
    EXPECT_EQ(Bits(degrees_detail::kSinCosTable[240][1]), Bits(0.0));
    EXPECT_EQ(Bits(degrees_detail::kSinCosTable[0][0]), Bits(0.0));
    EXPECT_EQ(Bits(degrees_detail::kSinCosTable[0][2]), Bits(1.0));
    EXPECT_EQ(Bits(degrees_detail::kSinCosTable[360][0]), Bits(degrees_detail::kSinCosTable[360][2]));
}

TEST(DegreesTables, HeaderIsWhatTheGeneratorWrites) {
    std::ifstream file(VIEWING_DEGREES_TABLES_PATH, std::ios::binary);
    ASSERT_TRUE(file) << VIEWING_DEGREES_TABLES_PATH;
    std::ostringstream committed;
    committed << file.rdbuf();
    EXPECT_TRUE(committed.str() == degrees_tables::TablesSource())
        << VIEWING_DEGREES_TABLES_PATH << " differs from what generate_degrees_tables writes";
}

}  // namespace
}  // namespace viewing
