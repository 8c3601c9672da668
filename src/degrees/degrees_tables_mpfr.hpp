#pragma once
// The tables of the sine and cosine of degrees computed with MPFR: what each
// entry is, written once for the program that writes
// src/degrees/degrees_tables.hpp and the test that checks it. Each entry is
// decided on an enclosure of the real number, so it is exact, not merely
// close.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace viewing::degrees_tables {

// The leading 32 count fraction bits of pi/180, 32 to a word, leading word
// first (truncated).
std::vector<std::uint32_t> RadiansPerDegreeWords(int count);

// The first count pieces of pi/180 split greedily into doubles: each the
// nearest double (ties to even) to what the ones before leave.
std::vector<double> RadiansPerDegreePieces(int count);

// sin(i/8 degrees) as hi and lo split the same way, then cos(i/8 degrees).
std::array<double, 4> SinCosEntry(int i);

// The whole text of src/degrees/degrees_tables.hpp.
std::string TablesSource();

}  // namespace viewing::degrees_tables
