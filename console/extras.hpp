#pragma once
// What follows the result block when the command line asks for it: the
// derivation (with the point's projection), the whole matrix, the ray
// through a pixel, the point's way to its pixel, the picture in the
// terminal, the world picture in the terminal, the SVG file, the world SVG
// file, in that order.

#include "console/camera_frame.hpp"
#include "console/options.hpp"
#include "console/stream.hpp"
#include "console/terminal.hpp"

namespace viewframe {

// The largest picture in the terminal, in character cells: a larger
// terminal gets a picture of this size, which bounds the memory it takes
// and the text it writes.
constexpr int kMaxPictureColumns = 1000;
constexpr int kMaxPictureRows = 1000;

// The class of the frame of the world picture's observer for frame, which
// must be Usable; Usable where options ask for no world picture.
viewing::FrameDomain ObserverDomain(const CameraFrame& frame, const Options& options);

// Writes the extras options asks for, for frame, which must be Usable (and
// hold its steps where options explain) and give a Usable ObserverDomain, below
// rows_above rows of text on the terminal (ScreenRows). Returns 0, or 1
// after a message on err when out or an SVG file cannot be written.
int WriteExtras(const CameraFrame& frame, const Options& options, const TerminalFacts& terminal, int rows_above,
                ByteSink& out, ByteSink& err);

}  // namespace viewframe
