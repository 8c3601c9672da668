#pragma once
// The tangent's tables computed with MPFR: what each entry is, written once
// for the program that writes src/tangent/tangent_tables.hpp and the test that
// checks it. Each value is decided on an enclosure of the real number (its
// lower and upper bounds at a working precision that grows until both give
// the same entries), so it is exact, not merely close.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace viewing::tangent_tables {

// The leading 32 count bits of the fraction of 2/pi, 32 to a word, leading
// word first (truncated).
std::vector<std::uint32_t> TwoOverPiWords(int count);

// The same for pi/2 - 1.
std::vector<std::uint32_t> HalfPiFractionWords(int count);

// The first count pieces of pi/2 split greedily into doubles: each the
// nearest double (ties to even) to what the ones before leave.
std::vector<double> HalfPiPieces(int count);

// tan(i/512) split the same way into hi and lo.
std::array<double, 2> TanEntry(int i);

// The whole text of src/tangent/tangent_tables.hpp.
std::string TablesSource();

}  // namespace viewing::tangent_tables
