#pragma once
// The grader: a student's answers against a set's key, each right or wrong
// within a tolerance, a wrong one compared with what the classic mistakes
// give for the same problem.
//
// Answers are read in one of two forms. Text: one answer a line, the
// problem's number, the answer's name as the key names it and the value
// ("1 U.x 0.89"), blank lines and lines starting with '#' skipped. JSON: an
// object {"answers": [{"problem": 1, "name": "U.x", "value": 0.89}, ...]},
// the value a number or a string holding one. A text whose first character
// other than white space is '{' is read as JSON.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/key.hpp"
#include "exercises/problem.hpp"

namespace viewing::exercises {

struct StudentAnswer {
    int problem = 0;  // from 1
    std::string name;
    std::string text;  // the value as written
};

// false with *error naming the line (text) or the place (JSON) that is
// not of the form.
bool ReadAnswers(std::string_view text, std::vector<StudentAnswer>* answers, std::string* error);

struct GradeOptions {
    // Where unset, half a unit of each answer's asked decimal: 0.005 for
    // two decimals, 0.5 for a whole number.
    std::optional<double> tolerance;
};

struct Graded {
    int problem = 0;
    std::string name;
    std::string given;      // as written; empty where unanswered
    bool asked = true;      // false for an answer the key has no place for
    bool answered = false;  // a number was given
    bool right = false;
    Answer key{};
    double tolerance = 0;
    std::vector<Mistake> mistakes;  // those whose value the wrong answer is, within the tolerance
    std::string feedback;
};

// One record per answer of the key, in its order, then one per answer the
// key does not ask. An answer is right where |given - exact| is at most the
// tolerance, allowing a relative 2^-20 of it for the decimal's rounding to
// binary; a mistake is named where the given value is within the tolerance
// of what it gives and that is not within the tolerance of the key; of
// those, only the ones that give every number of the problem answered, or
// else the ones named for every wrong answer that has one named, where
// there are such.
std::vector<Graded> Grade(const ExerciseSet& set, const std::vector<StudentAnswer>& answers,
                          const GradeOptions& options);

bool AllRight(const std::vector<Graded>& graded);

// For a person: a line per answer, then how many were right.
std::string GradeText(const std::vector<Graded>& graded);

// For a program: one JSON object a line per answer.
std::string GradeJsonLines(const std::vector<Graded>& graded);

}  // namespace viewing::exercises
