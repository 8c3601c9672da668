#pragma once
// An exercise set as JSON: the options it was drawn with, and for each
// problem what it gives (only the fields of its kind), its statement, its
// key (each answer printed, exact and in hexadecimal) and its worked
// solution. The grader reads a set back from it, so a key is whole in
// itself, a problem written by hand as well as a drawn one.

#include <string>
#include <string_view>

#include "exercises/problem.hpp"

namespace viewing::exercises {

std::string SetJson(const ExerciseSet& set);

// The problems of a set written by SetJson, by their givens; false with
// *error saying why where the text is not such a set, or where an answer
// written in it is not the one its problem gives.
bool ReadSetJson(std::string_view text, ExerciseSet* set, std::string* error);

}  // namespace viewing::exercises
