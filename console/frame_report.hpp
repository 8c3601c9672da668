#pragma once
// What the program writes for a camera with a frame, the dialogue's and the
// command line's alike: the five result lines and whatever the options add.

#include <string_view>

#include "console/camera_frame.hpp"
#include "console/options.hpp"
#include "console/stream.hpp"
#include "console/terminal.hpp"

namespace viewframe {

// Writes lead and the result lines of frame, which must be Usable, then the
// extras, the text below rows_above rows on the screen (ScreenRows). Returns 0, or 1
// when out or the SVG file cannot be written (after a message on err) or
// when err has already failed to take a message (error() set).
int WriteFrameReport(const CameraFrame& frame, std::string_view lead, const Options& options,
                     const TerminalFacts& terminal, int rows_above, ByteSink& out, ByteSink& err);

}  // namespace viewframe
