#pragma once
// The fixed scene that the pictures show, in world coordinates: the three
// axes from the origin, a ground grid on y = 0, and a small cross at the
// camera's Look At point.

#include <string_view>
#include <vector>

#include "viewing/vector.hpp"

namespace viewframe {

// What a segment belongs to; the pictures colour and order by it.
enum class Part { Grid, Target, AxisX, AxisY, AxisZ };

// Its name: "grid", "target", "axis-x", "axis-y", "axis-z" (the SVG's class).
std::string_view PartName(Part part);

struct Segment {
    viewing::Vector a;
    viewing::Vector b;
    Part part;
};

struct Label {
    viewing::Vector at;  // the axis's far end
    char text;           // 'X', 'Y' or 'Z'
    Part part;
};

struct Scene {
    std::vector<Segment> segments;  // grid first, the axes last: drawn over it
    std::vector<Label> labels;
};

// Grid lines x = -5 ... 5 and z = -5 ... 5 in steps of 1; axes of length 2.
Scene MakeScene(const viewing::Vector& look_at);

}  // namespace viewframe
