#pragma once
// An exercise set written for where the course lives: each format as the
// files it is made of, their paths relative to the folder they go into.
//   json          set.json: everything, for any other system (set_json.hpp)
//   markdown      sheet.md, solutions.md and pictures/problem-N.svg
//   latex         sheet.tex and solutions.tex, pictures in TikZ (pdflatex)
//   moodle        moodle.xml: one cloze question per problem, each answer
//                 numerical with its tolerance, the solution as general feedback
//   prairielearn  a question folder per kind: info.json, question.html with
//                 number inputs, server.py holding the kind's variants

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/problem.hpp"

namespace viewing::exercises {

enum class Format { Json, Markdown, Latex, Moodle, PrairieLearn };

std::string_view FormatName(Format format);
std::optional<Format> FormatNamed(std::string_view name);

struct File {
    std::string path;
    std::string content;
};

std::vector<File> WriteSet(const ExerciseSet& set, Format format);

std::vector<File> MarkdownFiles(const ExerciseSet& set);
std::vector<File> LatexFiles(const ExerciseSet& set);
std::vector<File> MoodleFiles(const ExerciseSet& set);
std::vector<File> PrairieLearnFiles(const ExerciseSet& set);

// "the frame", "a view point", ...: a problem's heading.
std::string_view KindTitle(Kind kind);

}  // namespace viewing::exercises
