#include "console/decimal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_util.hpp"

namespace viewing {
namespace {

using Result = DecimalParser::Result;

Result Parse(const std::string& text, float* value) {
    DecimalParser parser;
    for (char c : text) parser.Feed(c);
    return parser.Finish(value);
}

TEST(DecimalParser, Syntax) {
    const struct {
        const char* text;
        Result result;
        float value;
    } cases[] = {
        {"3", Result::Number, 3},
        {"-3", Result::Number, -3},
        {"+2.5", Result::Number, 2.5f},
        {"5.", Result::Number, 5},
        {".5", Result::Number, 0.5f},
        {"-0", Result::Number, -0.0f},
        {"00012.50", Result::Number, 12.5f},
        {"1e3", Result::Number, 1000},
        {"1E-3", Result::Number, 0.001f},
        {"2.e+2", Result::Number, 200},
        {"0e99999999999999999999", Result::Number, 0},
        {"0.1", Result::Number, 0.1f},  // straight to float, not via double
        {"1e-45", Result::Number, 0x1p-149f},
        {"3.40282356e38", Result::Number, 0x1.fffffep127f},
        {"1e39", Result::OutOfRange, 0},
        {"-1e39", Result::OutOfRange, 0},
        {"3.40282357e38", Result::OutOfRange, 0},  // rounds to infinity
        {"1e-46", Result::OutOfRange, 0},          // rounds to zero
        {"1e99999999999999999999", Result::OutOfRange, 0},
        {"", Result::NotANumber, 0},
        {".", Result::NotANumber, 0},
        {"+", Result::NotANumber, 0},
        {"-.", Result::NotANumber, 0},
        {"e5", Result::NotANumber, 0},
        {".e5", Result::NotANumber, 0},
        {"1e", Result::NotANumber, 0},
        {"1e+", Result::NotANumber, 0},
        {"1.2.3", Result::NotANumber, 0},
        {"1,2,3", Result::NotANumber, 0},
        {"--1", Result::NotANumber, 0},
        {"abc", Result::NotANumber, 0},
        {"0x10", Result::NotANumber, 0},
        {"nan", Result::NotANumber, 0},
        {"inf", Result::NotANumber, 0},
        {"1f", Result::NotANumber, 0},
    };
    for (const auto& c : cases) {
        float value = 12345;
        EXPECT_EQ(Parse(c.text, &value), c.result) << '"' << c.text << '"';
        if (c.result == Result::Number) {
            EXPECT_SAME_FLOAT(value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(DecimalParser, LongNumbersRoundExactly) {
    // 1 + 2^-24 is the midpoint between 1 and the next float: it goes to the
    // even 1, and any nonzero digit after it, however far, tips it up.
    const std::string midpoint = "1.000000059604644775390625";
    const struct {
        std::string text;
        float value;
    } cases[] = {
        {midpoint, 1.0f},
        {midpoint + std::string(500, '0'), 1.0f},
        {midpoint + std::string(500, '0') + "1", 0x1.000002p0f},
        {std::string("-").append(midpoint).append(500, '0').append("1"), -0x1.000002p0f},
        {"1." + std::string(100000, '0') + "1", 1.0f},
        {std::string("1").append(300, '0').append("e-300"), 1.0f},
        {"0." + std::string(300, '0') + "1e300", 0.1f},
        {std::string(1000, '0') + "7", 7.0f},
        {std::string(100, '9'), INFINITY},
    };
    for (const auto& c : cases) {
        float value = 0;
        const Result r = Parse(c.text, &value);
        if (c.value == INFINITY) {
            EXPECT_EQ(r, Result::OutOfRange);
        } else {
            EXPECT_EQ(r, Result::Number) << c.text.substr(0, 40);
            EXPECT_SAME_FLOAT(value, c.value) << c.text.substr(0, 40);
        }
    }
    float value = 0;
    EXPECT_EQ(Parse("0." + std::string(100000, '0') + "1", &value), Result::OutOfRange);
}

}  // namespace
}  // namespace viewing
