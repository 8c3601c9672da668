#pragma once
// The camera given on the command line: the five result lines and whatever
// the options add, without clearing, banner or prompts.

#include "console/extras.hpp"
#include "console/stream.hpp"
#include "viewing/view_matrix.hpp"

namespace viewframe {

// Returns 0, 1 when out or the SVG file cannot be written, or 2 (after a
// message on err) for a camera that gives no frame.
int RunCommandLineCamera(const viewing::Camera& camera, const Extras& extras, viewframe::ByteSink& out,
                         viewframe::ByteSink& err);

}  // namespace viewframe
