/*
 * Lays out the fixed scene as lists of world-space segments and labels, and gives each Part its
 * class name. The one-argument MakeScene does the building; the other calls it and adds at most
 * one marker. Order in the segment list matters, since later entries are drawn over earlier ones.
 */
#include "scene/scene.hpp"

namespace viewing::scene {
namespace {

// Tied to the loop bounds -5 and 5 in MakeScene: change one without the other and the lines no
// longer end on the grid's border.
constexpr float kGridHalf = 5.0f;
constexpr float kAxisLength = 2.0f;
constexpr float kCrossHalf = 0.25f;

}  // namespace

// Has no default case, so compilers that warn about unhandled enumerators can point out a Part
// added without a name.
std::string_view PartName(Part part) {
    switch (part) {
    case Part::Grid:
        return "grid";
    case Part::Target:
        return "target";
    case Part::AxisX:
        return "axis-x";
    case Part::AxisY:
        return "axis-y";
    case Part::AxisZ:
        return "axis-z";
    case Part::Frustum:
        return "frustum";
    case Part::ImagePlane:
        return "image-plane";
    case Part::Projector:
        return "projector";
    case Part::CameraU:
        return "camera-u";
    case Part::CameraV:
        return "camera-v";
    case Part::CameraN:
        return "camera-n";
    case Part::LookFrom:
        return "look-from";
    case Part::LookAt:
        return "look-at";
    case Part::Point:
        return "point";
    case Part::Crossing:
        return "crossing";
    case Part::Ray:
        return "ray";
    case Part::Ground:
        return "ground";
    case Part::NearPlane:
        return "near-plane";
    case Part::FarPlane:
        return "far-plane";
    case Part::Clipped:
        return "clipped";
    case Part::SegmentVisible:
        return "segment";
    case Part::SegmentClipped:
        return "segment-clipped";
    }
    // Reached only by a value that is none of the enumerators; without it the function would end
    // without returning.
    return "grid";
}

Scene MakeScene(const viewing::Vector& look_at) {
    Scene scene;
    // Each pass adds one line along z and one along x, so the 11 passes give 22 lines.
    for (int i = -5; i <= 5; ++i) {
        const float c = static_cast<float>(i);
        scene.segments.push_back({{c, 0, -kGridHalf}, {c, 0, kGridHalf}, Part::Grid});
        scene.segments.push_back({{-kGridHalf, 0, c}, {kGridHalf, 0, c}, Part::Grid});
    }
    const viewing::Vector p = look_at;
    // Each arm reaches 0.25 to both sides: for a Look At with x = 1 this one runs from 0.75 to
    // 1.25.
    scene.segments.push_back({{p.x - kCrossHalf, p.y, p.z}, {p.x + kCrossHalf, p.y, p.z}, Part::Target});
    scene.segments.push_back({{p.x, p.y - kCrossHalf, p.z}, {p.x, p.y + kCrossHalf, p.z}, Part::Target});
    scene.segments.push_back({{p.x, p.y, p.z - kCrossHalf}, {p.x, p.y, p.z + kCrossHalf}, Part::Target});
    // The X and Z axes lie exactly on the grid lines z = 0 and x = 0, so they must come after the
    // grid or be covered by it.
    scene.segments.push_back({{0, 0, 0}, {kAxisLength, 0, 0}, Part::AxisX});
    scene.segments.push_back({{0, 0, 0}, {0, kAxisLength, 0}, Part::AxisY});
    scene.segments.push_back({{0, 0, 0}, {0, 0, kAxisLength}, Part::AxisZ});
    scene.labels = {{{kAxisLength, 0, 0}, 'X', Part::AxisX},
                    {{0, kAxisLength, 0}, 'Y', Part::AxisY},
                    {{0, 0, kAxisLength}, 'Z', Part::AxisZ}};
    return scene;
}

Scene MakeScene(const viewing::Vector& look_at, const viewing::Vector* point) {
    Scene scene = MakeScene(look_at);
    if (point != nullptr) scene.markers.push_back({*point, Part::Point});
    return scene;
}

}  // namespace viewing::scene
