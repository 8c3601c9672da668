// Each written format read back as its system reads it: Moodle's XML and
// the SVG pictures by expat, PrairieLearn's info.json and question.html.
// (pdflatex compiles the LaTeX in exercises_latex_test.sh; Python runs
// server.py in python/test_exercises.py.)
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "exercises/json.hpp"
#include "exercises/key.hpp"
#include "exercises/statement.hpp"
#include "exercises/writer.hpp"
#include "text/escape.hpp"
#include "text/float_text.hpp"
#include "xml_reading.hpp"

namespace viewing::exercises {
namespace {

using test::Element;

// Built on the first call and shared by the tests, which compare each written file with keys
// computed from this same set. It has to hold every kind, since the PrairieLearn test looks for
// one of each.
const ExerciseSet& Set() {
    static const ExerciseSet set = GenerateSet({1, 8, {kAllKinds.begin(), kAllKinds.end()}});
    return set;
}

// Keyed by path, so a test asks for a file with at(), which throws when the writer left it out.
// WriteSet's result lives as long as the loop, so the contents can be moved out of it.
std::map<std::string, std::string> Files(Format format) {
    std::map<std::string, std::string> files;
    for (File& f : WriteSet(Set(), format)) files[f.path] = std::move(f.content);
    return files;
}

// The whole text has to be a number, not just its start. On a failed parse value stays NAN, which
// equals nothing, so the caller's comparison fails too.
float ReadExact(const std::string& text) {
    float value = NAN;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(result.ec == std::errc() && result.ptr == text.data() + text.size()) << text;
    return value;
}

// Every cloze answer the exact float with its tolerance, the solution the
// general feedback.
TEST(MoodleXml, ClozeAnswersExactWithTheirTolerance) {
    std::vector<Element> elements;
    ASSERT_TRUE(test::ParseXml(Files(Format::Moodle).at("moodle.xml"), &elements));
    std::vector<std::string> questions, feedback;
    // The elements lie in one list in document order, and the text of a question or feedback is
    // held by the element right after it. Testing i + 1 keeps that next element in range, with an
    // empty list too.
    for (std::size_t i = 0; i + 1 < elements.size(); ++i) {
        if (elements[i].name == "questiontext") questions.push_back(elements[i + 1].text);
        if (elements[i].name == "generalfeedback") feedback.push_back(elements[i + 1].text);
    }
    ASSERT_EQ(questions.size(), Set().problems.size());
    ASSERT_EQ(feedback.size(), Set().problems.size());
    for (std::size_t p = 0; p < questions.size(); ++p) {
        SCOPED_TRACE("problem " + std::to_string(p + 1));
        const Problem& problem = Set().problems[p];
        // The search goes on from the last answer found, so the answers have to stand in the order
        // of the key.
        std::size_t at = 0;
        for (const Answer& a : Key(problem)) {
            const std::string opening = text::EscapeXml(a.name) + " = {1:NUMERICAL:=";
            at = questions[p].find(opening, at);
            ASSERT_NE(at, std::string::npos) << a.name;
            at += opening.size();
            // An answer reads {1:NUMERICAL:=VALUE:TOLERANCE}, and at is on the first character of
            // VALUE: the next colon ends the value and the brace ends the tolerance.
            const std::size_t colon = questions[p].find(':', at), close = questions[p].find('}', at);
            const float value = ReadExact(questions[p].substr(at, colon - at));
            // Exact where the shortest form has no exponent, which a cloze
            // answer cannot hold: nine decimals then.
            if (text::ShortestFloat(a.value).find('e') == std::string::npos) {
                EXPECT_EQ(value, a.value) << a.name;
            } else {
                EXPECT_LE(std::fabs(value - a.value), 5e-10f) << a.name;
            }
            // The tolerance is half a unit of the last place asked for: 0.005 for two decimals,
            // 0.5 for whole numbers such as a camera's.
            EXPECT_EQ(questions[p].substr(colon + 1, close - colon - 1), a.decimals == 2 ? "0.005" : "0.5");
        }
        // The parser has already undone the escaping of the XML file, so what is left here is the
        // escaping of the HTML inside it.
        EXPECT_EQ(feedback[p], "<pre>" + text::EscapeXml(WorkedSolution(problem)) + "</pre>");
    }
}

TEST(MarkdownPictures, EverySvgWellFormed) {
    const std::map<std::string, std::string> files = Files(Format::Markdown);
    int pictures = 0;
    for (const auto& [path, content] : files) {
        if (!path.ends_with(".svg")) continue;
        std::vector<Element> elements;
        EXPECT_TRUE(test::ParseXml(content, &elements)) << path;
        EXPECT_EQ(elements.at(0).name, "svg") << path;
        EXPECT_NE(files.at("solutions.md").find("](" + path + ")"), std::string::npos) << path;
        ++pictures;
    }
    EXPECT_GT(pictures, 0);
}

// info.json as JSON with a version 4 UUID; question.html (read as XML) with
// one number input per answer of the key, at the grader's tolerance.
TEST(PrairieLearnFolder, InfoAndInputs) {
    const std::map<std::string, std::string> files = Files(Format::PrairieLearn);
    for (const Kind kind : kAllKinds) {
        const std::string folder = "viewframe-" + std::string(KindName(kind)) + "/";
        SCOPED_TRACE(folder);
        JsonValue info;
        std::string error;
        ASSERT_TRUE(ParseJson(files.at(folder + "info.json"), &info, &error)) << error;
        const std::string uuid = info.Find("uuid")->text;
        ASSERT_EQ(uuid.size(), 36u);
        // Counting the hyphens, index 14 of a UUID is the version digit and index 19 the variant,
        // which is 8, 9, a or b.
        EXPECT_EQ(uuid[14], '4');
        EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos);
        EXPECT_EQ(info.Find("type")->text, "v3");

        std::vector<Element> elements;
        // XML allows only one root element, so the fragment is wrapped in one.
        ASSERT_TRUE(test::ParseXml("<root>" + files.at(folder + "question.html") + "</root>", &elements));
        std::vector<std::string> inputs;
        for (Element& e : elements) {
            if (e.name != "pl-number-input") continue;
            inputs.push_back(e.attributes["answers-name"]);
            EXPECT_EQ(e.attributes["comparison"], "relabs");
            EXPECT_EQ(e.attributes["atol"], kind == Kind::NoFrame ? "0.5" : "0.005");
        }
        const Problem* first = nullptr;
        for (const Problem& p : Set().problems) {
            if (p.kind == kind && first == nullptr) first = &p;
        }
        ASSERT_NE(first, nullptr);
        std::vector<std::string> names;
        for (Answer& a : Key(*first)) {
            // The inputs are named with an underscore for the dot, U_x for U.x; the change is made
            // on the vector Key returns for this loop.
            for (char& c : a.name) c = c == '.' ? '_' : c;
            names.push_back(a.name);
        }
        EXPECT_EQ(inputs, names);
    }
}

}  // namespace
}  // namespace viewing::exercises
