#include "text/result_block.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace viewing::text {
namespace {

TEST(FormatFixed2, WidthRoundingAndSign) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3, " 3.00"},
        {12.5, "12.50"},
        {100, "100.00"},  // the field widens
        {-10, "-10.00"},
        {0.125, " 0.12"},  // exact halves go to the even digit
        {0.375, " 0.38"},
        {-0.0, " 0.00"},  // never "-0.00"
        {-0.004, " 0.00"},
        {-4.07e-9, " 0.00"},
        {-0.005, "-0.01"},  // the double just below -0.005 rounds away
        {0.895, " 0.90"},   // the double nearest 0.895 lies above it
        {1e18, "1000000000000000000.00"},
        {static_cast<double>(std::numeric_limits<float>::max()), "340282346638528859811704183484516925440.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed2(c.value), c.text) << c.value;
}

}  // namespace
}  // namespace viewing::text
