// A PrairieLearn question folder for each kind in the set: the kind's
// problems are its variants, server.py picks one from the course's variant
// seed and sets its statement and correct answers, question.html asks each
// answer with a number input whose tolerance is the grader's.
#include <charconv>
#include <cmath>

#include "exercises/key.hpp"
#include "exercises/random.hpp"
#include "exercises/statement.hpp"
#include "exercises/writer.hpp"
#include "text/escape.hpp"
#include "text/float_text.hpp"

namespace viewing::exercises {
namespace {

// An answer's name as an input's: "U.x" as "U_x".
std::string InputName(std::string name) {
    // The input's name in question.html and the key in server.py's correct answers must match for
    // grading, so both go through this function.
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

// A version 4 UUID drawn from the set's seed and the kind, so that the same
// set gives the same question its same identity.
std::string Uuid(std::uint64_t seed, Kind kind) {
    SplitMix64 random(seed ^ (0x100u + static_cast<std::uint64_t>(kind)));
    std::uint64_t high = random.Next(), low = random.Next();
    // The version is bits 12 to 15 of the high word, which print as the 13th digit. The variant is
    // the top two bits of the low word, so the 17th digit is 8, 9, a or b.
    high = (high & ~0xf000ull) | 0x4000ull;            // version 4
    low = (low & ~(0xc0ull << 56)) | (0x80ull << 56);  // the RFC 4122 variant
    char text[37];
    static constexpr char kHex[] = "0123456789abcdef";
    int at = 0;
    for (int i = 0; i < 32; ++i) {
        // Hyphens before digits 8, 12, 16 and 20 give the groups 8-4-4-4-12: 32 digits and 4
        // hyphens, the 36 characters returned. Digits are read from the top of each word down, so
        // i = 0 shifts by 60 and i = 15 by 0.
        if (i == 8 || i == 12 || i == 16 || i == 20) text[at++] = '-';
        const std::uint64_t word = i < 16 ? high : low;
        text[at++] = kHex[(word >> (60 - 4 * (i % 16))) & 0xf];
    }
    return std::string(text, 36);
}

// JsonString brings its own quotes. The UUID is quoted by hand, as hex digits and hyphens need no
// escaping.
std::string InfoJson(const ExerciseSet& set, Kind kind) {
    return "{\n  \"uuid\": \"" + Uuid(set.options.seed, kind) +
           "\",\n  \"title\": " + text::JsonString("viewframe: " + std::string(KindTitle(kind))) +
           ",\n  \"topic\": \"3D viewing\",\n  \"tags\": [\"viewframe\", " + text::JsonString(KindName(kind)) +
           "],\n  \"type\": \"v3\"\n}\n";
}

// One page serves all variants of a kind, with its inputs taken from the first. This relies on
// problems of one kind asking the same names to the same decimals.
std::string QuestionHtml(const Problem& first) {
    std::string html = "<pl-question-panel>\n<p>{{params.statement}}</p>\n</pl-question-panel>\n";
    for (const Answer& a : Key(first)) {
        // Half a unit of the last decimal asked: 0.005 for two decimals, 0.5 for a whole number.
        // With rtol at 0 only this absolute tolerance counts.
        const double tolerance = 0.5 * std::pow(10.0, -a.decimals);
        html += "<pl-number-input answers-name=\"" + InputName(a.name) + "\" label=\"" + text::EscapeXml(a.name) +
                " =\" comparison=\"relabs\" rtol=\"0\" atol=\"" + text::ShortestDouble(tolerance) +
                "\"></pl-number-input>\n";
    }
    return html + "<pl-answer-panel>\n<pre>{{params.solution}}</pre>\n</pl-answer-panel>\n";
}

std::string ServerPy(const ExerciseSet& set, const std::vector<const Problem*>& variants) {
    std::string py = "# The variants of one kind of problem from the exercise set " + std::to_string(set.options.seed) +
                     ", each\n# with its statement, its worked solution and its key: the library's exact\n"
                     "# floats, written in the shortest form that reads back as the same float.\n";
    py += "VARIANTS = [\n";
    for (const Problem* p : variants) {
        // The JSON strings are pasted in as Python literals, where quotes and escapes such as \n
        // read the same.
        py += "    {\n        \"statement\": " + text::JsonString(Statement(*p)) +
              ",\n        \"solution\": " + text::JsonString(WorkedSolution(*p)) + ",\n        \"answers\": {";
        const std::vector<Answer> key = Key(*p);
        for (std::size_t i = 0; i < key.size(); ++i) {
            py += (i == 0 ? "" : ", ") + text::JsonString(InputName(key[i].name)) + ": " +
                  text::ShortestFloat(key[i].value);
        }
        py += "},\n    },\n";
    }
    py += "]\n\n\n";
    // The remainder keeps the index in range: with 3 variants, seed 7 takes variant 1. The list
    // must not be empty, which PrairieLearnFiles ensures by skipping kinds without problems.
    py +=
        "def generate(data):\n"
        "    \"\"\"One variant, the same for the same variant seed.\"\"\"\n"
        "    variant = VARIANTS[int(data[\"variant_seed\"]) % len(VARIANTS)]\n"
        "    data[\"params\"][\"statement\"] = variant[\"statement\"]\n"
        "    data[\"params\"][\"solution\"] = variant[\"solution\"]\n"
        "    for name, value in variant[\"answers\"].items():\n"
        "        data[\"correct_answers\"][name] = value\n";
    return py;
}

}  // namespace

std::vector<File> PrairieLearnFiles(const ExerciseSet& set) {
    std::vector<File> files;
    // Going by kind rather than by problem gives one folder per kind, in a fixed order, however
    // often the set repeats it. The pointers stay valid because the set outlives them and is not
    // changed here.
    for (const Kind kind : kAllKinds) {
        std::vector<const Problem*> variants;
        for (const Problem& p : set.problems) {
            if (p.kind == kind) variants.push_back(&p);
        }
        if (variants.empty()) continue;
        const std::string folder = "viewframe-" + std::string(KindName(kind)) + "/";
        files.push_back({folder + "info.json", InfoJson(set, kind)});
        files.push_back({folder + "question.html", QuestionHtml(*variants.front())});
        files.push_back({folder + "server.py", ServerPy(set, variants)});
    }
    return files;
}

}  // namespace viewing::exercises
