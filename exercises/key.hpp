#pragma once
// A problem's key, and what the classic mistakes make of it: each computed
// by the library's own functions, the mistaken ones with the mistake made.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exercises/problem.hpp"

namespace viewing::exercises {

struct Answer {
    std::string name;  // "U.x", "sx", "camera", ...: what the student answers with
    float value;       // the library's exact float
    int decimals;      // asked to this many decimals: 2, or 0 for a whole number
};

// The answers in the order the problem asks them.
std::vector<Answer> Key(const Problem& problem);

enum class Mistake {
    NReversed,           // N from Look At to Look From
    DNotNormalized,      // N = Look At - Look From as it stands
    UIsNCrossV,          // U = N x V
    UpNotProjected,      // V = WorldUp, its part on N left in
    TranslationSign,     // the translation +(U . Look From), ...
    DegreesAsRadians,    // the field of view's degrees taken as radians
    FromAtSwapped,       // Look From and Look At exchanged
    WidthHeightSwapped,  // the raster's (or viewport's) width and height exchanged
};
inline constexpr std::array<Mistake, 8> kMistakes = {
    Mistake::NReversed,       Mistake::DNotNormalized,   Mistake::UIsNCrossV,    Mistake::UpNotProjected,
    Mistake::TranslationSign, Mistake::DegreesAsRadians, Mistake::FromAtSwapped, Mistake::WidthHeightSwapped};

// "n-reversed", "d-not-normalized", "u-is-n-cross-v", "up-not-projected",
// "translation-sign", "degrees-as-radians", "from-at-swapped",
// "width-height-swapped".
std::string_view MistakeName(Mistake mistake);

// What the student did, as the grader tells them ("your N points from Look
// At back to Look From").
std::string_view MistakeFeedback(Mistake mistake);

// The values the key's answers take with mistake made, in the key's order;
// none where the problem asks nothing the mistake changes (a field of view
// in a frame problem, any mistake in NoFrame's).
std::optional<std::vector<float>> KeyWithMistake(const Problem& problem, Mistake mistake);

}  // namespace viewing::exercises
