#include "text/escape.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace viewing::text {
namespace {

using namespace std::string_view_literals;

TEST(EscapeUtf8, CharactersAsThemselvesTheRestAsBytes) {
    const struct {
        std::string_view text;
        std::string_view shown;
    } cases[] = {
        {"3x", "3x"},
        {"\xe2\x88\x92\x33", "\xe2\x88\x92\x33"},                  // U+2212 MINUS SIGN
        {"\xc2\xb0\xf0\x9f\x93\xb7", "\xc2\xb0\xf0\x9f\x93\xb7"},  // two and four bytes
        {"\"\\", "\\\"\\\\"},
        {"a\nb\tc\x7f", "a\\nb\\tc\\x7f"},
        {"3\0junk"sv, "3\\x00junk"},
        {"\xc2\x85", "\\xc2\\x85"},                                      // C1 control NEL
        {"\xe2\x80\xae\x33", "\\xe2\\x80\\xae3"},                        // right-to-left override
        {"\xe2\x81\xa6\xe2\x80\xa8", "\\xe2\\x81\\xa6\\xe2\\x80\\xa8"},  // isolate, line separator
        // Not well-formed: a lone continuation byte, a cut sequence, an
        // overlong form, a surrogate, beyond U+10FFFF, bytes no character has.
        {"\x80\x33", "\\x803"},
        {"\xe2\x88\x33", "\\xe2\\x883"},
        {"\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"\xfe\xff", "\\xfe\\xff"},
        {"\xe2\x88", "\\xe2\\x88"},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeUtf8(c.text), c.shown) << EscapeBytes(c.text.data(), c.text.size());
}

TEST(EscapeUtf8, LimitCutsBetweenCharacters) {
    const std::string minus = "\xe2\x88\x92";
    std::string minuses;
    for (int i = 0; i < 20; ++i) minuses += minus;
    const struct {
        std::string text;
        std::size_t limit;
        std::string shown;
    } cases[] = {
        {"12345", 5, "12345"},
        {"123456", 5, "12345..."},
        {"", 0, ""},
        {"1", 0, "..."},
        // 13 minus signs are 39 bytes; the 14th would end at byte 42.
        {minuses, 40,
         [&] {
             std::string s;
             for (int i = 0; i < 13; ++i) s += minus;
             return s + "...";
         }()},
        // An escaped byte counts as the one byte it is.
        {"\x01\x02\x03", 2, "\\x01\\x02..."},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeUtf8(c.text, c.limit), c.shown) << c.text << " limit " << c.limit;
}

TEST(EscapeXml, TheFiveEntities) { EXPECT_EQ(EscapeXml("a<b>&\"c'"), "a&lt;b&gt;&amp;&quot;c&apos;"); }

TEST(EscapeLatex, TheSpecialCharactersTypesetAsThemselves) {
    EXPECT_EQ(EscapeLatex("a#b$c%d&e_f{g}h"), "a\\#b\\$c\\%d\\&e\\_f\\{g\\}h");
    EXPECT_EQ(EscapeLatex("\\^~ (1, 2)"), "\\textbackslash{}\\textasciicircum{}\\textasciitilde{} (1, 2)");
}

TEST(JsonString, QuotedWithTheControlsEscaped) {
    const struct {
        std::string_view text;
        std::string_view json;
    } cases[] = {
        {"", "\"\""},
        {"Ray    = (1, 2, 3)", "\"Ray    = (1, 2, 3)\""},
        {"\"\\", "\"\\\"\\\\\""},
        {"a\nb", "\"a\\nb\""},
        {"\t\r\x1f", "\"\\u0009\\u000d\\u001f\""},
        {"3\0x"sv, "\"3\\u0000x\""},
        {"\x7f\xe2\x88\x92\xff", "\"\x7f\xe2\x88\x92\xff\""},  // DEL and every byte from 0x80 as it is
    };
    for (const auto& c : cases) EXPECT_EQ(JsonString(c.text), c.json) << EscapeBytes(c.text.data(), c.text.size());
}

}  // namespace
}  // namespace viewing::text
