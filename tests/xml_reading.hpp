#pragma once
// An SVG document read back by expat, for the tests of the pictures.

#include <map>
#include <string>
#include <vector>

namespace viewing::test {

struct Element {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::string text;
};

// Parses text: false unless it is well-formed XML. The elements in document
// order, each with its own character data.
bool ParseXml(const std::string& text, std::vector<Element>* elements);

// The whole text as a float, by from_chars (a failed read is a test failure).
float ReadFloat(const std::string& text);

// The whitespace-separated floats of text, each read by ReadFloat.
std::vector<float> ReadFloats(const std::string& text);

}  // namespace viewing::test
