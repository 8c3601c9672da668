#pragma once
// The stage's texts as the program and the page print them: a point's clip,
// NDC and window lines, the planes it is outside of, the 4x4 matrices as rows
// and as code to paste, a segment clipped. Every number in the shortest form
// that reads back as the same float.

#include <string>

#include "text/stage.hpp"

namespace viewing::text {

// "left", "right and top", "left, bottom and near": the planes of a
// ClipCode, in the order left, right, bottom, top, near, far; empty for 0.
std::string PlaneWords(unsigned code);

// "Clip   = (x, y, z, w)", "NDC    = (x, y, z)", "Window = (x, y, depth)",
// then, for a point outside the frustum, "The point is outside the ...
// plane(s): it is clipped."; every line ends in a line break.
std::string StagePointLines(const StagePoint& point);

// The stage's line: "Stage  = perspective, fov_y 60, aspect 1.3333334,
// near 0.1, far 100, direct3d (left-handed, depth 0 to 1, y up)".
std::string StageLine(const Stage& stage);

// The view and projection matrices as rows, then as a glm::mat4 in
// column-major order and as GLSL mat4(...) constructors, each entry a
// float literal of its bits.
std::string Matrix4Text(const Stage& stage);

// The two matrices as GLSL alone: the last part of Matrix4Text, to paste.
std::string Matrix4Glsl(const Stage& stage);

// "Segment = (x1, y1, z1) to (x2, y2, z2)", each end's planes, then the
// visible part in world, clip and window coordinates, or that none of it
// is visible.
std::string StageSegmentLines(const StageSegment& segment);

}  // namespace viewing::text
