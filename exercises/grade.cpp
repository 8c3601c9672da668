/*
 * Reads a student's answers from text or JSON, grades them against the key and renders the
 * records. ReadAnswers picks the form and yields StudentAnswer records whose values are still
 * text; Grade turns them into numbers, matches them to the key by problem and name, and looks for
 * mistakes that would give the same wrong value. Once a problem is complete, Narrow cuts its lists
 * of mistakes down to those that explain it best, and only then is the feedback written, since it
 * is made from those lists. GradeText and GradeJsonLines render the finished records.
 */
#include "exercises/grade.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "exercises/json.hpp"
#include "exercises/statement.hpp"
#include "text/escape.hpp"
#include "text/float_text.hpp"

namespace viewing::exercises {
namespace {

// Empty text fails here, which is how a missing answer comes out as not answered. The value may
// hold a partly read number on failure, so callers must test the result before using it.
bool ReadNumber(std::string_view text, double* value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(*value);
}

// Serves both forms of input. In JSON the number arrives as its text, so 1.0 and 1e0 are refused:
// from_chars stops at the '.' or the 'e' and end is not reached.
bool ReadProblemNumber(std::string_view text, int* problem) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, *problem);
    return result.ec == std::errc() && result.ptr == end && *problem >= 1;
}

// The words are views into line and hold only as long as its characters do. '\r' counts as a
// space, so a line ending in "\r\n" does not carry the '\r' into its value.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r", at)) != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

bool ReadText(std::string_view text, std::vector<StudentAnswer>* answers, std::string* error) {
    int line_number = 0;
    while (!text.empty()) {
        ++line_number;
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        // The last line may have no newline; then end is the size of text, and the min keeps the
        // step from going past it.
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0].starts_with('#')) continue;
        StudentAnswer answer;
        // The value is not checked here: "1 U.x abc" is read, and Grade calls it not a number. A
        // '#' is a comment only at the start of a line, so "1 U.x 0.89 # note" has five words and
        // is refused.
        if (words.size() != 3 || !ReadProblemNumber(words[0], &answer.problem)) {
            *error = "line " + std::to_string(line_number) + ": expected PROBLEM NAME VALUE, as in \"1 U.x 0.89\"";
            return false;
        }
        answer.name = words[1];
        answer.text = words[2];
        answers->push_back(answer);
    }
    return true;
}

bool ReadJson(std::string_view text, std::vector<StudentAnswer>* answers, std::string* error) {
    JsonValue document;
    if (!ParseJson(text, &document, error)) return false;
    const JsonValue* list = document.Find("answers");
    if (list == nullptr || list->type != JsonValue::Type::Array) {
        *error = "expected an object with an array \"answers\"";
        return false;
    }
    for (std::size_t i = 0; i < list->items.size(); ++i) {
        const JsonValue& item = list->items[i];
        // Find gives null on an item that is no object, so an entry such as a bare 5 falls into
        // the error below.
        const JsonValue* problem = item.Find("problem");
        const JsonValue* name = item.Find("name");
        const JsonValue* value = item.Find("value");
        StudentAnswer answer;
        if (problem == nullptr || problem->type != JsonValue::Type::Number ||
            !ReadProblemNumber(problem->text, &answer.problem) || name == nullptr ||
            name->type != JsonValue::Type::String || value == nullptr ||
            (value->type != JsonValue::Type::Number && value->type != JsonValue::Type::String)) {
            *error = "answer " + std::to_string(i + 1) +
                     ": expected {\"problem\": NUMBER, \"name\": TEXT, \"value\": NUMBER}";
            return false;
        }
        answer.name = name->text;
        answer.text = value->text;
        answers->push_back(answer);
    }
    return true;
}

// The slack covers decimals that binary cannot hold. With a key of 0.125 and a tolerance of 0.005,
// the answer 0.13 differs by 0.0050000000000000044 in double, and a bare <= would call it wrong.
// The slack is a share of the tolerance, so a tolerance of 0 asks for equality.
bool Within(double a, double b, double tolerance) { return std::fabs(a - b) <= tolerance * (1 + 0x1p-20); }

// The order of the tests matters: an answer the key does not ask for has the default fields, and
// an unanswered one has an empty list of mistakes, so each must be caught before the later lines.
std::string Feedback(const Graded& g) {
    if (!g.asked) return "the key asks for no such answer";
    if (!g.answered) return g.given.empty() ? "no answer" : "not a number";
    if (g.right) return "right";
    if (g.mistakes.empty()) return "wrong, and not what any of the classic mistakes gives";
    std::string text;
    for (const Mistake m : g.mistakes) text += (text.empty() ? "" : ", or ") + std::string(MistakeFeedback(m));
    return text;
}

// Keeps in each answer's list only the mistakes that explain the problem
// best: those that give every number answered (right ones too), or else
// those named for every wrong answer that has one named; where none does
// either, the student made more than one, and each list stays as it is.
void Narrow(std::vector<Graded>* graded, std::size_t first, const std::vector<bool>& fits_all) {
    std::vector<Mistake> common;
    for (std::size_t m = 0; m < kMistakes.size(); ++m) {
        if (fits_all[m]) common.push_back(kMistakes[m]);
    }
    if (common.empty()) {
        // Starts from every mistake and strikes those missing from some list that is not empty.
        // Lists of {n-reversed, from-at-swapped} and {from-at-swapped} leave only from-at-swapped.
        // If no answer has a mistake named, nothing is struck and the erasing below changes
        // nothing.
        common.assign(kMistakes.begin(), kMistakes.end());
        for (std::size_t i = first; i < graded->size(); ++i) {
            const std::vector<Mistake>& named = (*graded)[i].mistakes;
            if (named.empty()) continue;
            std::erase_if(common, [&](Mistake m) { return std::find(named.begin(), named.end(), m) == named.end(); });
        }
    }
    if (common.empty()) return;
    for (std::size_t i = first; i < graded->size(); ++i) {
        std::erase_if((*graded)[i].mistakes,
                      [&](Mistake m) { return std::find(common.begin(), common.end(), m) == common.end(); });
    }
}

}  // namespace

bool ReadAnswers(std::string_view text, std::vector<StudentAnswer>* answers, std::string* error) {
    // Only looks for the first character; the text is passed on with its leading white space so
    // that line numbers in errors count from the real start.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    answers->clear();
    if (first != std::string_view::npos && text[first] == '{') return ReadJson(text, answers, error);
    return ReadText(text, answers, error);
}

std::vector<Graded> Grade(const ExerciseSet& set, const std::vector<StudentAnswer>& answers,
                          const GradeOptions& options) {
    std::vector<Graded> graded;
    // Marks the answers already matched, across all problems. The first answer with a given
    // problem and name is taken; a repeat stays unmarked and is listed at the end with those the
    // key does not ask for.
    std::vector<bool> used(answers.size(), false);
    for (std::size_t p = 0; p < set.problems.size(); ++p) {
        const Problem& problem = set.problems[p];
        const std::vector<Answer> key = Key(problem);
        // One entry per mistake, in the order of kMistakes, empty where the mistake cannot apply
        // to this kind. Each list of values runs in the key's order, so index i means the same
        // answer in both.
        std::vector<std::optional<std::vector<float>>> mistaken;
        for (const Mistake m : kMistakes) mistaken.push_back(KeyWithMistake(problem, m));
        std::vector<bool> fits_all(kMistakes.size(), false);
        bool any_wrong = false;
        for (std::size_t m = 0; m < kMistakes.size(); ++m) fits_all[m] = mistaken[m].has_value();
        for (std::size_t i = 0; i < key.size(); ++i) {
            Graded g;
            g.problem = static_cast<int>(p + 1);
            g.name = key[i].name;
            g.key = key[i];
            g.tolerance = options.tolerance.value_or(0.5 * std::pow(10.0, -key[i].decimals));
            for (std::size_t a = 0; a < answers.size(); ++a) {
                if (!used[a] && answers[a].problem == g.problem && answers[a].name == g.name) {
                    used[a] = true;
                    g.given = answers[a].text;
                    break;
                }
            }
            double value = 0;
            g.answered = ReadNumber(g.given, &value);
            const double exact = key[i].value;
            g.right = g.answered && Within(value, exact, g.tolerance);
            any_wrong = any_wrong || (g.answered && !g.right);
            for (std::size_t m = 0; m < kMistakes.size(); ++m) {
                // fits_all starts false where mistaken[m] is empty, so the && also keeps that
                // entry from being dereferenced. An unanswered item counts neither for nor against
                // a mistake.
                fits_all[m] = fits_all[m] && (!g.answered || Within(value, (*mistaken[m])[i], g.tolerance));
            }
            if (g.answered && !g.right) {
                for (std::size_t m = 0; m < kMistakes.size(); ++m) {
                    if (!mistaken[m]) continue;
                    const double wrong = (*mistaken[m])[i];
                    // A mistake whose value lies within tolerance of the key tells nothing about
                    // this answer. With a key of 0.5, a mistake giving 0.504 and a tolerance of
                    // 0.005, the answer 0.508 is near the mistake, but the mistake is not named.
                    if (Within(value, wrong, g.tolerance) && !Within(wrong, exact, g.tolerance)) {
                        g.mistakes.push_back(kMistakes[m]);
                    }
                }
            }
            graded.push_back(g);
        }
        // The records of this problem are the last key.size() ones in graded, and Narrow must
        // touch no earlier problem.
        if (any_wrong) Narrow(&graded, graded.size() - key.size(), fits_all);
    }
    for (Graded& g : graded) g.feedback = Feedback(g);
    for (std::size_t a = 0; a < answers.size(); ++a) {
        if (used[a]) continue;
        Graded g;
        g.problem = answers[a].problem;
        g.name = answers[a].name;
        g.given = answers[a].text;
        g.asked = false;
        g.feedback = Feedback(g);
        graded.push_back(g);
    }
    return graded;
}

// An answer the key does not ask for has right false, so it makes this false as well. An empty
// list counts as all right.
bool AllRight(const std::vector<Graded>& graded) {
    for (const Graded& g : graded) {
        if (!g.right) return false;
    }
    return true;
}

std::string GradeText(const std::vector<Graded>& graded) {
    std::string text;
    int right = 0, asked = 0;
    for (const Graded& g : graded) {
        right += g.right;
        asked += g.asked;
        text += "Problem " + std::to_string(g.problem) + " " + g.name + ": ";
        // The student's text is escaped before it is shown. The local string named text does not
        // hide the namespace, because a name before :: is looked up only among namespaces and
        // types.
        text += g.given.empty() ? "-" : text::EscapeBytes(g.given.data(), g.given.size());
        if (g.asked) {
            text += g.right ? "  right" : "  wrong";
            text += " (key " + Printed(g.key) + ", exact " + text::ShortestFloat(g.key.value) + ")";
        }
        if (!g.right) text += ": " + g.feedback;
        text += "\n";
    }
    return text + std::to_string(right) + " of " + std::to_string(asked) + " answers right\n";
}

std::string GradeJsonLines(const std::vector<Graded>& graded) {
    std::string text;
    for (const Graded& g : graded) {
        text += "{\"problem\": " + std::to_string(g.problem) + ", \"name\": " + text::JsonString(g.name) +
                ", \"answer\": " + (g.given.empty() ? std::string("null") : text::JsonString(g.given)) +
                ", \"right\": " + (g.right ? "true" : "false");
        // The key fields are left out for an answer not asked for, whose key is only the default
        // one.
        if (g.asked) {
            text += ", \"key\": " + text::JsonString(Printed(g.key)) +
                    ", \"exact\": " + text::JsonString(text::ShortestFloat(g.key.value)) +
                    ", \"hex\": " + text::JsonString(HexFloat(g.key.value)) +
                    ", \"tolerance\": " + text::ShortestDouble(g.tolerance);
        }
        text += ", \"mistakes\": [";
        for (std::size_t m = 0; m < g.mistakes.size(); ++m) {
            text += (m == 0 ? "" : ", ") + text::JsonString(MistakeName(g.mistakes[m]));
        }
        text += "], \"feedback\": " + text::JsonString(g.feedback) + "}\n";
    }
    return text;
}

}  // namespace viewing::exercises
