#pragma once
// What follows the result block when the command line asks for it: the
// derivation, the whole matrix, the picture in the terminal, the SVG file.
// Everything about the terminal comes in through the options.

#include <string>

#include "console/stream.hpp"
#include "scene/terminal_picture.hpp"
#include "viewing/view_matrix.hpp"

namespace viewframe {

struct Extras {
    bool explain = false;
    bool matrix = false;
    bool view = false;
    TerminalStyle style;
    int columns = 80;  // the terminal's size
    int lines = 24;
    std::string svg_path;  // empty: no SVG
    float fov = 60.0f;

    bool any() const { return explain || matrix || view || !svg_path.empty(); }
};

// Writes the extras for camera, which must yield a frame, below lines_above
// lines of text. Returns 0, or 1 after a message on err when out or the SVG
// file cannot be written.
int WriteExtras(const viewing::Camera& camera, const Extras& extras, int lines_above, viewframe::ByteSink& out,
                viewframe::ByteSink& err);

}  // namespace viewframe
