#pragma once
// The camera given on the command line: the five result lines and whatever
// the options add, without clearing, banner or prompts.

#include "console/options.hpp"
#include "console/stream.hpp"
#include "console/terminal.hpp"

namespace viewframe {

// For options.camera. Returns 0, 1 when out or the SVG file cannot be
// written, or 2 (after a message on err) for a camera that gives no frame.
int RunCommandLineCamera(const Options& options, const TerminalFacts& terminal, ByteSink& out, ByteSink& err);

}  // namespace viewframe
