#include "text/decimal.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_util.hpp"

namespace viewing::text {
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
        {"1e39", Result::OutOfRange, 0},
        {"-1e39", Result::OutOfRange, 0},
        {"1e99999999999999999999", Result::OutOfRange, 0},
        {"1e-99999999999999999999", Result::Number, 0},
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

// The nearest float, ties to even, decides at both ends of the range: zero
// and the subnormals below, the largest float and infinity above.
TEST(DecimalParser, RangeEndsRoundToNearest) {
    // 2^-150, half the smallest subnormal; 3 * 2^-150; the midpoint between
    // the largest subnormal and the smallest normal float; the midpoint
    // between the largest float and 2^128. All four are exact decimals.
    const std::string half_min =
        "7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319094181060791015625e-"
        "46";
    const std::string three_half_min =
        "2.101947696487225606385594374934874196920392912814773657635602425834686624028790902229957282543182373046875e-"
        "45";
    const std::string normal_min_mid =
        "1."
        "17549428075736429172788299103576651332285899275899042768296311842500306496517303855853242566809058189392089843"
        "75e-38";
    const std::string max_mid = "3.40282356779733661637539395458142568448e38";
    // The text of a value a little above or below an exact one "d.ddde-x".
    const auto just_above = [](std::string exact) { return exact.insert(exact.find('e'), "0000000001"); };
    const auto just_below = [](std::string exact) {  // its last digit is nonzero
        const std::size_t e = exact.find('e');
        --exact[e - 1];
        return exact.insert(e, "9999999999");
    };
    const struct {
        std::string text;
        Result result;
        float value;
    } cases[] = {
        {"1e-50", Result::Number, 0.0f},
        {"-1e-50", Result::Number, -0.0f},
        {"1e-46", Result::Number, 0.0f},
        {std::string("-0.").append(100000, '0').append("1"), Result::Number, -0.0f},
        {just_below(half_min), Result::Number, 0.0f},
        {half_min, Result::Number, 0.0f},  // the tie goes to the even zero
        {std::string("-").append(half_min), Result::Number, -0.0f},
        {just_above(half_min), Result::Number, 0x1p-149f},
        {std::string("-").append(just_above(half_min)), Result::Number, -0x1p-149f},
        {"1e-45", Result::Number, 0x1p-149f},
        {three_half_min, Result::Number, 0x1p-148f},  // even: two smallest subnormals
        {just_below(three_half_min), Result::Number, 0x1p-149f},
        {"1e-40", Result::Number, 0x1.16c2p-133f},
        {just_below(normal_min_mid), Result::Number, 0x1.fffffcp-127f},
        {normal_min_mid, Result::Number, 0x1p-126f},
        {"3.40282346638528859811704183484516925440e38", Result::Number, 0x1.fffffep127f},
        {"3.40282356e38", Result::Number, 0x1.fffffep127f},
        {just_below(max_mid), Result::Number, 0x1.fffffep127f},
        {std::string("-").append(just_below(max_mid)), Result::Number, -0x1.fffffep127f},
        {max_mid, Result::OutOfRange, 0},  // the tie goes to the even 2^128
        {std::string("-").append(max_mid), Result::OutOfRange, 0},
        {just_above(max_mid), Result::OutOfRange, 0},
        {"3.40282357e38", Result::OutOfRange, 0},
    };
    for (const auto& c : cases) {
        float value = 12345;
        EXPECT_EQ(Parse(c.text, &value), c.result) << c.text;
        if (c.result == Result::Number) {
            EXPECT_SAME_FLOAT(value, c.value) << c.text;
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
}

}  // namespace
}  // namespace viewing::text
