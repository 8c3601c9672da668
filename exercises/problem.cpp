/*
 * Draws exercise problems from a seeded generator, trying small whole-number candidates until one
 * meets the condition of its kind. GenerateSet passes a single generator through all the problems,
 * so adding, removing or reordering a draw can change the problems after it. Draw settles the
 * camera and its matrix first, then the raster, field of view and conventions where the kind has
 * them, and the point last, because the test that accepts a point reads the others.
 */
#include "exercises/problem.hpp"

#include "exercises/random.hpp"
#include "text/point_lines.hpp"
#include "viewing/projection.hpp"

namespace viewing::exercises {
namespace {

struct Raster {
    std::int32_t width, height;
};
// The screen's rasters (integer quotients 1 and 2, as the projection's
// vertical scale takes them), and the stage's, whose aspects are exact floats.
constexpr Raster kScreenRasters[] = {{800, 600}, {640, 480}, {400, 400}, {800, 400}};
constexpr Raster kStageRasters[] = {{400, 400}, {800, 400}, {600, 300}, {500, 400}};
constexpr float kFields[] = {60, 90};
// The largest near is below the smallest far, so the two can be drawn independently and still make
// a valid pair.
constexpr float kNears[] = {1, 2};
constexpr float kFars[] = {10, 20, 100};

// The length comes from the array's type, so a table can grow without a change here, though that
// alters what existing seeds give.
template <typename T, std::size_t n>
const T& Pick(SplitMix64& random, const T (&choices)[n]) {
    return choices[random.Below(static_cast<std::uint32_t>(n))];
}

viewing::Vector Integers(SplitMix64& random, std::int32_t lo, std::int32_t hi) {
    // Separate statements fix the order x, y, z of the draws; as arguments of a function call
    // their order would be up to the compiler.
    const auto x = static_cast<float>(random.Between(lo, hi));
    const auto y = static_cast<float>(random.Between(lo, hi));
    const auto z = static_cast<float>(random.Between(lo, hi));
    return {x, y, z};
}

// A camera with a frame: a vertical or coincident pair is drawn again.
viewing::Camera UsableCamera(SplitMix64& random) {
    for (;;) {
        const viewing::Camera camera{Integers(random, -5, 5), Integers(random, -3, 3)};
        if (viewing::YieldsFrame(&camera)) return camera;
    }
}

// Look At moved by whole steps (not by none), drawn again until accepted.
template <typename Accept>
viewing::Vector PointNear(SplitMix64& random, const viewing::Camera& camera, Accept accept) {
    // There is no limit on tries, so the test must accept at least one point within these steps of
    // Look At.
    for (;;) {
        const viewing::Vector offset = Integers(random, -2, 2);
        // Look At itself lies on the viewing axis, where view x and y are 0, which would make a
        // trivial answer.
        if (offset.x == 0 && offset.y == 0 && offset.z == 0) continue;
        const viewing::Vector point{camera.LookAt.x + offset.x, camera.LookAt.y + offset.y, camera.LookAt.z + offset.z};
        if (accept(point)) return point;
    }
}

void DrawScreen(SplitMix64& random, Problem* p) {
    const Raster raster = Pick(random, kScreenRasters);
    p->width = raster.width;
    p->height = raster.height;
    p->fov = Pick(random, kFields);
}

void DrawStage(SplitMix64& random, Problem* p) {
    const Raster raster = Pick(random, kStageRasters);
    p->width = raster.width;
    p->height = raster.height;
    p->fov = Pick(random, kFields);
    p->near = Pick(random, kNears);
    p->far = Pick(random, kFars);
    p->conventions = static_cast<int>(random.Below(3));
}

void DrawNoFrame(SplitMix64& random, Problem* p) {
    const std::uint32_t odd = random.Below(4);
    for (std::uint32_t i = 0; i < 4; ++i) {
        viewing::Camera camera = UsableCamera(random);
        // The odd camera starts out usable like the others and is then spoiled, either by making
        // its two points equal or by placing one straight above or below the other.
        if (i == odd) {
            if (random.Below(2) == 0) {
                camera.LookAt = camera.LookFrom;
            } else {
                const auto rise = static_cast<float>(random.Between(1, 4)) * (random.Below(2) == 0 ? 1.0f : -1.0f);
                // Only y differs, so the direction is parallel to WorldUp: Look From (2, 1, -3)
                // with a rise of -3 gives Look At (2, -2, -3), straight down.
                camera.LookAt = {camera.LookFrom.x, camera.LookFrom.y + rise, camera.LookFrom.z};
            }
        }
        p->cameras[i] = camera;
    }
}

Problem Draw(SplitMix64& random, Kind kind) {
    Problem p;
    p.kind = kind;
    if (kind == Kind::NoFrame) {
        DrawNoFrame(random, &p);
        return p;
    }
    p.camera = UsableCamera(random);
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&p.camera, &matrix);
    switch (kind) {
    case Kind::Frame:
        break;
    case Kind::ViewPoint:
        // The lambda takes its point by value because TransformPoint overwrites it with view
        // coordinates; PointNear still returns the world point. A positive z lies in front of the
        // camera.
        p.point = PointNear(random, p.camera, [&](viewing::Vector point) {
            viewing::TransformPoint(&matrix, &point);
            return point.z > 0;
        });
        break;
    case Kind::Screen:
        DrawScreen(random, &p);
        p.point = PointNear(random, p.camera, [&](viewing::Vector point) {
            float sx, sy;
            viewing::ProjectPoint(&matrix, &point, &sx, &sy, &p.fov, p.width, p.height);
            return text::PlaceOf(point, sx, sy, p.width, p.height) == text::PointPlace::OnRaster;
        });
        break;
    case Kind::Ray:
        DrawScreen(random, &p);
        // Pixels are whole numbers below the raster's size: a width of 800 gives columns up to
        // 799.
        p.pixel_x = static_cast<float>(random.Below(static_cast<std::uint32_t>(p.width)));
        p.pixel_y = static_cast<float>(random.Below(static_cast<std::uint32_t>(p.height)));
        break;
    // Clip, Ndc and Window share this case. NoFrame has returned above, but a newly added kind
    // would land here unless given its own case.
    default: {  // the projection stage's: the point inside the frustum
        DrawStage(random, &p);
        const viewing::Conventions conventions = ConventionsOf(p.conventions);
        // Converting before dividing keeps the fraction: 500 by 400 is 1.25, where integers would
        // give 1.
        const float aspect = static_cast<float>(p.width) / static_cast<float>(p.height);
        viewing::Matrix4 view, projection;
        viewing::ViewMatrix4(&matrix, conventions.handedness, &view);
        viewing::PerspectiveMatrix(&p.fov, &aspect, &p.near, &p.far, &conventions, &projection);
        p.point = PointNear(random, p.camera, [&](viewing::Vector point) {
            viewing::Vector4 clip;
            viewing::ClipPoint(&view, &projection, &point, &clip);
            // A code of 0 means the point is outside none of the clip planes. The depth convention
            // matters because OpenGL's near plane is at z = -w, Direct3D's and Vulkan's at z = 0.
            return viewing::ClipCode(&clip, conventions.depth) == 0;
        });
        break;
    }
    }
    return p;
}

}  // namespace

std::string_view KindName(Kind kind) {
    static constexpr std::string_view kNames[] = {"frame", "view", "screen", "ray",
                                                  "clip",  "ndc",  "window", "no-frame"};
    // Indexed by the enum's value, so the names must keep the order of Kind.
    return kNames[static_cast<int>(kind)];
}

// Searching through KindName keeps both directions in step. The match is exact, case included.
std::optional<Kind> KindNamed(std::string_view name) {
    for (const Kind kind : kAllKinds) {
        if (KindName(kind) == name) return kind;
    }
    return std::nullopt;
}

// The index is not checked: it must be 0 to 2, in the order of kConventionNames.
viewing::Conventions ConventionsOf(int index) {
    static constexpr viewing::Conventions kTable[] = {viewing::kOpenGL, viewing::kDirect3D, viewing::kVulkan};
    return kTable[index];
}

ExerciseSet GenerateSet(const SetOptions& options) {
    ExerciseSet set{options, {}};
    SplitMix64 random(options.seed);
    for (int i = 0; i < options.count; ++i) {
        // Kinds repeat in turn: with 3 kinds, problem i = 4 takes kind 1. The list must not be
        // empty when count is positive, or the remainder divides by zero. Raising count with the
        // same seed and kinds keeps the earlier problems and adds to them.
        set.problems.push_back(Draw(random, options.kinds[static_cast<std::size_t>(i) % options.kinds.size()]));
    }
    return set;
}

}  // namespace viewing::exercises
