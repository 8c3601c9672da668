#pragma once
// The fixed scene that the pictures show, in world coordinates: the three
// axes from the origin, a ground grid on y = 0, and a small cross at the
// camera's Look At point. The world picture adds the camera itself to it
// (world_scene.hpp).

#include <string_view>
#include <vector>

#include "viewing/vector.hpp"

namespace viewing::scene {

// What a segment, label or marker belongs to; the pictures colour and order
// by it, a later part drawn over an earlier one.
enum class Part {
    Grid,
    Target,
    AxisX,
    AxisY,
    AxisZ,
    Frustum,     // the camera's viewing pyramid, out to Look At's depth
    ImagePlane,  // the rectangle the pyramid ends in
    Projector,   // from a point to Look From
    CameraU,
    CameraV,
    CameraN,
    LookFrom,
    LookAt,
    Point,
    Crossing,  // where the projector crosses the image rectangle's plane
    Ray,       // from Look From along the ray through a pixel
    Ground,    // where that ray meets the ground
    // The projection stage's:
    NearPlane,       // the frustum's rectangle at the near distance; the NDC cube's near face
    FarPlane,        // the same at the far distance
    Clipped,         // a point outside the frustum
    SegmentVisible,  // the part of a segment inside the frustum
    SegmentClipped,  // its parts outside
};

// Its name, the SVG's class: "grid", "target", "axis-x", "axis-y",
// "axis-z", "frustum", "image-plane", "projector", "camera-u", "camera-v",
// "camera-n", "look-from", "look-at", "point", "crossing", "ray", "ground",
// "near-plane", "far-plane", "clipped", "segment", "segment-clipped".
std::string_view PartName(Part part);

struct Segment {
    viewing::Vector a;
    viewing::Vector b;
    Part part;
};

struct Label {
    viewing::Vector at;  // the axis's far end
    char text;           // 'X', 'Y' or 'Z'; 'U', 'V' or 'N' at the camera's
    Part part;
};

// A point drawn as a dot.
struct Marker {
    viewing::Vector at;
    Part part;
};

struct Scene {
    std::vector<Segment> segments;  // grid first, the axes last: drawn over it
    std::vector<Label> labels;
    std::vector<Marker> markers;  // drawn over the segments
};

// Grid lines x = -5 ... 5 and z = -5 ... 5 in steps of 1; axes of length 2.
Scene MakeScene(const viewing::Vector& look_at);

// The same with point marked (Part::Point), where point is not null: the
// camera's pictures of a point.
Scene MakeScene(const viewing::Vector& look_at, const viewing::Vector* point);

}  // namespace viewing::scene
