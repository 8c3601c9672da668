#pragma once
// The problems of an exercise set: what each kind gives and asks, and the
// set a seed gives.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "viewing/clip.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::exercises {

enum class Kind {
    Frame,      // U, V, N and the translation from Look From and Look At
    ViewPoint,  // a world point's view coordinates
    Screen,     // its position on a raster at a field of view
    Ray,        // the ray through a pixel
    Clip,       // a point's clip coordinates under a perspective matrix
    Ndc,        // its normalized device coordinates
    Window,     // its window position and depth
    NoFrame,    // which of four cameras has no frame, and why
};
inline constexpr std::array<Kind, 8> kAllKinds = {Kind::Frame, Kind::ViewPoint, Kind::Screen, Kind::Ray,
                                                  Kind::Clip,  Kind::Ndc,       Kind::Window, Kind::NoFrame};

// "frame", "view", "screen", "ray", "clip", "ndc", "window", "no-frame".
std::string_view KindName(Kind kind);
std::optional<Kind> KindNamed(std::string_view name);

// The conventions a projection-stage problem names: "OpenGL", "Direct3D"
// or "Vulkan" (index 0, 1, 2).
inline constexpr std::array<const char*, 3> kConventionNames = {"OpenGL", "Direct3D", "Vulkan"};
viewing::Conventions ConventionsOf(int index);

// The reasons a camera has no frame, as a number a student answers with.
inline constexpr int kSamePointReason = 1;  // Look From equals Look At
inline constexpr int kVerticalReason = 2;   // it looks straight up or down

struct Problem {
    Kind kind = Kind::Frame;
    viewing::Camera camera{};
    viewing::Vector point{};  // ViewPoint, Screen and the projection stage's
    float fov = 90;           // degrees: horizontal for Screen and Ray, vertical for the stage
    std::int32_t width = 800;
    std::int32_t height = 600;
    float pixel_x = 0, pixel_y = 0;            // Ray
    float near = 1, far = 10;                  // the stage's
    int conventions = 0;                       // the stage's, an index into kConventionNames
    std::array<viewing::Camera, 4> cameras{};  // NoFrame: exactly one has no frame
};

struct SetOptions {
    std::uint64_t seed = 1;
    int count = 8;
    std::vector<Kind> kinds{kAllKinds.begin(), kAllKinds.end()};  // taken in turn
};

struct ExerciseSet {
    SetOptions options;
    std::vector<Problem> problems;
};

// The same options give the same problems everywhere: every number is drawn
// from SplitMix64 seeded with options.seed, small integers a student can
// work with by hand, every camera but NoFrame's odd one with a frame, every
// point in front of the camera and in view.
ExerciseSet GenerateSet(const SetOptions& options);

}  // namespace viewing::exercises
