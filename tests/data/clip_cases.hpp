#pragma once
// The stored cases of the projection stage (viewing/clip.hpp), appended by
// generate_cases after the earlier sections: a section of its own, with its
// own random sequence, so that the lines before it stay as they were.

#include <cstdio>

namespace viewing::clip_cases {

// Writes the section to file, and its counts to standard error.
void Write(std::FILE* file);

}  // namespace viewing::clip_cases
