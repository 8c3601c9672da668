#pragma once
// The viewframe dialogue: banner, the two prompts, the camera's frame. It is
// a function of its streams alone, so that a test or a fuzzer can drive it
// in memory; the program only wires it to the process.

#include "console/stream.hpp"

namespace viewing {

struct DialogueOptions {
    bool clear_screen = false;  // start with ANSI cursor home, erase display
};

// Runs one dialogue and returns the process's exit status: 0 after the full
// result block, 1 when input ends early or a stream fails (with a message on
// err). Input that cannot be used (not a number, out of the float range, a
// Look At without a frame) is reported on err and asked for again.
int RunDialogue(ByteSource& in, ByteSink& out, ByteSink& err, const DialogueOptions& options);

}  // namespace viewing
