#pragma once
// Fixture files of tests/data: expected outputs kept as files, so that a
// reader sees the picture or the text the test compares against.

#include <fstream>
#include <sstream>
#include <string>

namespace viewing::test {

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(std::string(VIEWFRAME_FIXTURES) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace viewing::test
