#pragma once
// What a problem says to the student, and its worked solution from the
// library's step records, as plain text that each writer escapes for its
// target.

#include <string>

#include "exercises/key.hpp"
#include "exercises/problem.hpp"

namespace viewing::exercises {

// The task, in sentences; the answers are named as the key names them.
std::string Statement(const Problem& problem);

// The derivation as --explain prints it (the frame step by step, and the
// point's or the stage's steps after it), then the key.
std::string WorkedSolution(const Problem& problem);

// text cut at its line breaks, for the writers that set each line apart.
std::vector<std::string> Lines(const std::string& text);

// The answer as the console prints it: two decimals (the result block's
// format, without its padding), or a whole number.
std::string Printed(const Answer& answer);

// The exact float in hexadecimal ("0x1.c9f25cp-1", "-0x1p+0", "0x0p+0").
std::string HexFloat(float value);

// "U.x = 0.89 (exact 0.8944272, 0x1.c9f25cp-1)", one line per answer.
std::string KeyLines(const std::vector<Answer>& key);

}  // namespace viewing::exercises
