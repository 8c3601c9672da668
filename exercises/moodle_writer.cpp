// The set as a Moodle XML quiz: a category named for the set, then one
// cloze question per problem whose answers are numerical, each the exact
// float with its tolerance, and the worked solution as general feedback.
#include "exercises/key.hpp"
#include "exercises/statement.hpp"
#include "exercises/writer.hpp"
#include "text/escape.hpp"
#include "text/float_text.hpp"

#include <charconv>
#include <cmath>

namespace viewing::exercises {
namespace {

// The exact float as a cloze answer reads it: its shortest form, or fixed
// with nine decimals where that form has an exponent.
std::string ClozeNumber(float value) {
    std::string text = text::ShortestFloat(value);
    if (text.find('e') == std::string::npos) return text;
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 9).ptr;
    return std::string(buffer, end);
}

std::string Html(const std::string& text) {
    std::string html;
    for (const std::string& line : Lines(text)) html += "<p>" + text::EscapeXml(line) + "</p>";
    return html;
}

}  // namespace

std::vector<File> MoodleFiles(const ExerciseSet& set) {
    const std::string seed = std::to_string(set.options.seed);
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    xml += "<question type=\"category\">\n<category><text>$course$/viewframe exercises/set " + seed +
           "</text></category>\n</question>\n";
    for (std::size_t i = 0; i < set.problems.size(); ++i) {
        const Problem& p = set.problems[i];
        std::string html = Html(Statement(p)) + "<p>";
        for (const Answer& a : Key(p)) {
            const double tolerance = 0.5 * std::pow(10.0, -a.decimals);
            html += text::EscapeXml(a.name) + " = {1:NUMERICAL:=" + ClozeNumber(a.value) + ":" +
                    text::ShortestDouble(tolerance) + "} ";
        }
        html += "</p>";
        xml += "<question type=\"cloze\">\n<name><text>" +
               text::EscapeXml("Set " + seed + ", problem " + std::to_string(i + 1) + ": " +
                               std::string(KindTitle(p.kind))) +
               "</text></name>\n";
        xml += "<questiontext format=\"html\"><text>" + text::EscapeXml(html) + "</text></questiontext>\n";
        xml += "<generalfeedback format=\"html\"><text>" +
               text::EscapeXml("<pre>" + text::EscapeXml(WorkedSolution(p)) + "</pre>") + "</text></generalfeedback>\n";
        xml += "<penalty>0.3333333</penalty>\n<hidden>0</hidden>\n</question>\n";
    }
    return {{"moodle.xml", xml + "</quiz>\n"}};
}

}  // namespace viewing::exercises
