/*
 * Turns XML text into a flat list of elements through expat's callbacks, and strings into floats.
 * The callbacks share one Document, passed as user data, whose stack of open elements tells where
 * character data belongs.
 */
#include "xml_reading.hpp"

#include <gtest/gtest.h>

#include <expat.h>
#include <charconv>
#include <sstream>
#include <utility>

namespace viewing::test {
namespace {

struct Document {
    std::vector<Element> elements;
    std::vector<std::size_t> open;  // the elements not yet closed
};

}  // namespace

bool ParseXml(const std::string& text, std::vector<Element>* elements) {
    Document document;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetUserData(parser, &document);
    XML_SetElementHandler(
        parser,
        [](void* data, const XML_Char* name, const XML_Char** attributes) {
            auto* d = static_cast<Document*>(data);
            Element e{name, {}, {}};
            for (int i = 0; attributes[i] != nullptr; i += 2) e.attributes[attributes[i]] = attributes[i + 1];
            // Taken before the push, the size is the new element's index. An index stays good when
            // the vector reallocates; a pointer would not.
            d->open.push_back(d->elements.size());
            d->elements.push_back(e);
        },
        [](void* data, const XML_Char*) { static_cast<Document*>(data)->open.pop_back(); });
    XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* chars, int size) {
        auto* d = static_cast<Document*>(data);
        // Appends to the innermost open element, since expat may deliver its text in pieces: "x",
        // a child, then "y" leaves "xy".
        d->elements[d->open.back()].text.append(chars, static_cast<std::size_t>(size));
    });
    // The final 1 marks the last chunk, so an element left open is an error.
    const bool ok = XML_Parse(parser, text.data(), static_cast<int>(text.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    *elements = std::move(document.elements);
    return ok;
}

float ReadFloat(const std::string& text) {
    float value = -1;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_EQ(result.ptr, text.data() + text.size()) << text;
    return value;
}

std::vector<float> ReadFloats(const std::string& text) {
    std::vector<float> values;
    std::istringstream words(text);
    for (std::string word; words >> word;) values.push_back(ReadFloat(word));
    return values;
}

}  // namespace viewing::test
