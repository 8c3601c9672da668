#pragma once
// The texts the program writes, as a user sees them.

#include <string>

namespace viewing::test {

inline const std::string kRule(72, '*');
inline const std::string kBanner = kRule + "\n\n" +
                                   "viewframe: the viewing frame of a camera                       Release 1\n"
                                   "Release date: 31 December 2026\n" +
                                   kRule + "\n\n";
inline const std::string kLookFromPrompt = "Enter camera Look From (eg. 3 3 -3): ";
inline const std::string kLookAtPrompt = "Enter camera Look At (eg. 1 1 1):    ";

// The result block after the two prompts of the worked example 3 3 -3, 1 1 1.
inline const std::string kWorkedResult =
    "\n\n\nHere's the output...\n\n"
    "Camera LookFrom = ( 3.00,  3.00, -3.00)\n"
    "Camera LookAt   = ( 1.00,  1.00,  1.00)\n"
    "\n"
    "U = ( 0.89,  0.00,  0.45)\n"
    "V = (-0.18,  0.91,  0.37)\n"
    "N = (-0.41, -0.41,  0.82)\n";

// The worked example through a pipe: no echo, so the prompts stand together.
inline const std::string kWorkedTranscript = kBanner + kLookFromPrompt + kLookAtPrompt + kWorkedResult;

}  // namespace viewing::test
