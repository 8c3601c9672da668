#pragma once
// The viewframe dialogue: banner, the two prompts, the camera's frame. It is
// a function of its streams alone, so that a test or a fuzzer can drive it
// in memory; the program only wires it to the process.

#include "console/options.hpp"
#include "console/stream.hpp"
#include "console/terminal.hpp"

namespace viewframe {

struct DialogueOptions {
    bool clear_screen = false;  // start with ANSI cursor home, erase display
    // The input is typed at a terminal that echoes it, and err (and out)
    // write to that terminal too: a message then starts on a new line where
    // the cursor stands after a prompt or a partly typed line.
    bool err_on_input_terminal = false;
    bool out_on_input_terminal = false;
    // What the command line asks to follow the result block (the derivation,
    // the matrix, the pictures), and the terminal they are drawn for.
    Request request = {};
    TerminalFacts terminal = {};
};

// Runs one dialogue and returns the process's exit status: 0 after the full
// result block and what the request adds; 1 when input ends early or a
// stream or an SVG file fails, err itself included, each failure reported on
// err as far as err can still take it. Input that cannot be used is reported
// on err and asked for again: a token that is not a number or whose nearest
// float is infinite with its group, a Look At without a frame alone, and
// both points when the frame overflows the float range.
int RunDialogue(ByteSource& in, ByteSink& out, ByteSink& err, const DialogueOptions& options);

}  // namespace viewframe
