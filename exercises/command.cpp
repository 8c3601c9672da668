/*
 * Turns the words of a command line into a Command and carries it out: ParseCommand checks the
 * words, then RunCommand generates and writes a set or reads and grades answers. Both hand their
 * messages back as strings, so the caller decides where they are shown. RunCommand relies on the
 * last check in ParseCommand, that a format of several files comes with a folder. A file that
 * cannot be read, parsed or written ends in Fail with status 2, which leaves status 1 to mean that
 * grading worked but not everything was right.
 */
#include "exercises/command.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "exercises/set_json.hpp"

namespace viewing::exercises {
namespace {

// Accepts text only if from_chars used up every character of it, so "12x", " 12" and "+12" are
// refused, as is a number out of T's range. The value may have been changed even where this
// returns false: "12x" stores 12 first.
template <typename T>
bool Whole(const std::string& text, T* value) {
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, *value);
    return !text.empty() && result.ec == std::errc() && result.ptr == end;
}

bool ReadKinds(const std::string& text, std::vector<Kind>* kinds, std::string* error) {
    kinds->clear();
    std::size_t at = 0;
    // The test is <= so that the piece after the last comma is looked up too, even an empty one.
    // For "ray,clip" at goes 0, 4, 9, and 9 is past the size of 8.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find(',', at), text.size());
        const std::string name = text.substr(at, end - at);
        const std::optional<Kind> kind = KindNamed(name);
        if (!kind) {
            *error = "no kind of problem \"" + name +
                     "\": the kinds are frame, view, screen, ray, clip, ndc, window, no-frame";
            return false;
        }
        kinds->push_back(*kind);
        at = end + 1;
    }
    return true;
}

bool ReadInput(const std::string& path, std::string* text) {
    if (path == "-") {
        *text = std::string(std::istreambuf_iterator<char>(std::cin), {});
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    *text = std::string(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

bool WriteFiles(const std::vector<File>& files, const std::string& folder, std::string* error) {
    for (const File& file : files) {
        const std::filesystem::path path = std::filesystem::path(folder) / file.path;
        std::error_code code;
        // The error code is not looked at: if the folder is missing the file does not open, and
        // the test of out below reports it.
        std::filesystem::create_directories(path.parent_path(), code);
        std::ofstream out(path, std::ios::binary);
        out << file.content;
        // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows
        // in the test below. Files written before a failure stay where they are.
        out.close();
        if (!out) {
            *error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

Outcome Fail(int status, const std::string& program, const std::string& message) {
    return {status, "", program + ": " + message + "\n"};
}

}  // namespace

std::optional<Command> ParseCommand(const std::vector<std::string>& words, std::string* error) {
    Command c;
    bool any = false;
    std::optional<Format> format;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // Takes the word after the option and moves i onto it, so the loop does not read it as an
        // option itself. Whatever stands there is the value, even a word starting with "--".
        auto value = [&](std::string* out) {
            if (i + 1 >= words.size()) {
                *error = word + " needs a value";
                return false;
            }
            *out = words[++i];
            return true;
        };
        std::string text;
        if (word == "--exercises") {
            if (!value(&text)) return std::nullopt;
            if (!Whole(text, &c.set.count) || c.set.count < 1 || c.set.count > 1000) {
                *error = "--exercises takes a count from 1 to 1000, not \"" + text + "\"";
                return std::nullopt;
            }
            c.action = Command::Action::Write;
            any = true;
        } else if (word == "--seed") {
            if (!value(&text)) return std::nullopt;
            if (!Whole(text, &c.set.seed)) {
                *error = "--seed takes a whole number from 0 to 18446744073709551615, not \"" + text + "\"";
                return std::nullopt;
            }
        } else if (word == "--kinds") {
            if (!value(&text) || !ReadKinds(text, &c.set.kinds, error)) return std::nullopt;
        } else if (word == "--format") {
            if (!value(&text)) return std::nullopt;
            format = FormatNamed(text);
            if (!format) {
                *error = "no format \"" + text + "\": the formats are json, markdown, latex, moodle, prairielearn";
                return std::nullopt;
            }
            c.format = *format;
        } else if (word == "--output") {
            if (!value(&c.output)) return std::nullopt;
        } else if (word == "--grade") {
            if (i + 2 >= words.size()) {
                *error = "--grade needs a key and the answers: --grade KEY ANSWERS";
                return std::nullopt;
            }
            c.key_path = words[++i];
            c.answers_path = words[++i];
            c.action = Command::Action::Grade;
            any = true;
        } else if (word == "--json") {
            c.json = true;
        } else if (word == "--tolerance") {
            double tolerance = 0;
            if (!value(&text)) return std::nullopt;
            // from_chars reads "nan" and "inf" as numbers. NaN compares false with everything, so
            // the negated >= catches it, and isfinite catches infinity.
            if (!Whole(text, &tolerance) || !(tolerance >= 0) || !std::isfinite(tolerance)) {
                *error = "--tolerance takes a number at least 0, not \"" + text + "\"";
                return std::nullopt;
            }
            c.grade.tolerance = tolerance;
        } else {
            *error = "unknown option \"" + word + "\"";
            return std::nullopt;
        }
    }
    if (!any) {
        *error = "give --exercises COUNT to write a set, or --grade KEY ANSWERS to grade one";
        return std::nullopt;
    }
    // Checked after the loop because --format and --output may come in either order. Grading
    // ignores the format, so only writing is held to it.
    const bool many_files =
        c.format == Format::Markdown || c.format == Format::Latex || c.format == Format::PrairieLearn;
    if (c.action == Command::Action::Write && many_files && c.output.empty()) {
        *error = "--format " + std::string(FormatName(c.format)) + " writes several files: give --output FOLDER";
        return std::nullopt;
    }
    return c;
}

Outcome RunCommand(const Command& c, const std::string& program) {
    if (c.action == Command::Action::Write) {
        const std::vector<File> files = WriteSet(GenerateSet(c.set), c.format);
        // Without a folder the format is one of a single file, so the first file is the whole set.
        if (c.output.empty()) return {0, files.front().content, ""};
        std::string error;
        if (!WriteFiles(files, c.output, &error)) return Fail(2, program, error);
        return {0, "", ""};
    }
    std::string key_text, answers_text, error;
    if (!ReadInput(c.key_path, &key_text)) return Fail(2, program, "cannot read the key " + c.key_path);
    if (!ReadInput(c.answers_path, &answers_text)) {
        return Fail(2, program, "cannot read the answers " + c.answers_path);
    }
    ExerciseSet set;
    if (!ReadSetJson(key_text, &set, &error)) return Fail(2, program, c.key_path + ": " + error);
    std::vector<StudentAnswer> answers;
    if (!ReadAnswers(answers_text, &answers, &error)) return Fail(2, program, c.answers_path + ": " + error);
    const std::vector<Graded> graded = Grade(set, answers, c.grade);
    // A wrong answer is a result and not an error: the report goes to out in full and err stays
    // empty.
    return {AllRight(graded) ? 0 : 1, c.json ? GradeJsonLines(graded) : GradeText(graded), ""};
}

}  // namespace viewing::exercises
