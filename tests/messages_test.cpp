#include "text/messages.hpp"

#include <gtest/gtest.h>

#include <string>

#include "text/rules.hpp"

namespace viewing::text {
namespace {

// The console names the bytes of a text, a page its characters; a long text
// by its first bytes, as the dialogue names a long token.
TEST(WholeNumberTextMessage, NamesTheTextAsItsCharacters) {
    const std::string minus = "\xe2\x88\x92\x33";  // U+2212 MINUS SIGN, 3
    EXPECT_EQ(WholeNumberMessage(WholeNumber::NotANumber, minus), "\"\\xe2\\x88\\x923\" is not a number");
    EXPECT_EQ(WholeNumberTextMessage(WholeNumber::NotANumber, minus), "\"" + minus + "\" is not a number");
    const std::string digits(1'500'000, '1');
    NumberToken token;
    for (const char c : digits) token.Feed(c);
    EXPECT_EQ(WholeNumberTextMessage(WholeNumber::OutOfRange, digits), OutOfRangeMessage(token.Shown()));
    EXPECT_EQ(WholeNumberTextMessage(WholeNumber::NotANumber, digits + "x"), NotANumberMessage(token.Shown()));
}

TEST(FieldOfViewMessage, Text) { EXPECT_EQ(FieldOfViewMessage("200"), "\"200\" is not between 0 and 180 degrees"); }

}  // namespace
}  // namespace viewing::text
