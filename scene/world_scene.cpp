#include "scene/world_scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "scene/scene_view.hpp"
#include "scene/svg_picture.hpp"
#include "text/float_text.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"

namespace viewing::scene {
namespace {

using viewing::Vector;

// A single operation on floats, rounded to a float: the model's extended
// result rounds to the same float.
float Sum(float a, float b) { return static_cast<float>(a + b); }
float Difference(float a, float b) { return static_cast<float>(a - b); }
float Product(float a, float b) { return static_cast<float>(a * b); }

Vector Plus(const Vector& a, const Vector& b) { return {Sum(a.x, b.x), Sum(a.y, b.y), Sum(a.z, b.z)}; }
Vector Minus(const Vector& a, const Vector& b) {
    return {Difference(a.x, b.x), Difference(a.y, b.y), Difference(a.z, b.z)};
}

Vector Row(const viewing::ViewMatrix& matrix, int row) {
    return {matrix.m[3 * row], matrix.m[3 * row + 1], matrix.m[3 * row + 2]};
}

// The camera's shape in the world.
struct CameraShape {
    std::array<Vector, 3> tips;  // Look From + U, + V, + N
    std::array<Vector, 4> ends;  // the frustum's, the window's corners clockwise from its top left
    float depth;                 // Look At's view depth
};

CameraShape ShapeOf(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float fov) {
    CameraShape shape;
    for (int row = 0; row < 3; ++row) shape.tips[row] = Plus(camera.LookFrom, Row(matrix, row));
    Vector at = camera.LookAt;
    viewing::TransformPoint(&matrix, &at);
    shape.depth = at.z;
    const Window w = PictureWindow(kSvgWidth, kSvgHeight);
    const auto left = static_cast<float>(w.left), right = static_cast<float>(w.left + w.width);
    const auto top = static_cast<float>(w.top), bottom = static_cast<float>(w.top + w.height);
    const float sx[4] = {left, right, right, left}, sy[4] = {top, top, bottom, bottom};
    std::array<Vector, 4> rays;
    viewing::UnprojectPoints(&matrix, sx, sy, 4, &fov, kSvgWidth, kSvgWidth, rays.data());
    for (int i = 0; i < 4; ++i) shape.ends[i] = AlongRay(camera.LookFrom, shape.depth, rays[i]);
    return shape;
}

// The midpoint of Look From and Look At.
Vector TargetOf(const viewing::Camera& camera) {
    const Vector sum = Plus(camera.LookFrom, camera.LookAt);
    return {Product(sum.x, 0.5f), Product(sum.y, 0.5f), Product(sum.z, 0.5f)};
}

Vector DefaultObserver(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, const CameraShape& shape,
                       const Vector& target) {
    float radius = 0;
    const auto reach = [&](const Vector& p) {
        Vector d = Minus(p, target);
        float length;
        viewing::VectorLength(&d, &length);
        radius = std::max(radius, length);
    };
    reach(camera.LookFrom);
    reach(camera.LookAt);
    for (const Vector& p : shape.tips) reach(p);
    for (const Vector& p : shape.ends) reach(p);
    const Vector u = Row(matrix, 0), n = Row(matrix, 2);
    Vector away{Difference(u.x, Product(2, n.x)), Difference(Sum(u.y, 1), Product(2, n.y)),
                Difference(u.z, Product(2, n.z))};
    viewing::Normalize(&away);
    return AlongRay(target, Product(3, radius), away);
}

}  // namespace

Vector AlongRay(const Vector& from, float t, const Vector& ray) {
    return {Sum(from.x, Product(t, ray.x)), Sum(from.y, Product(t, ray.y)), Sum(from.z, Product(t, ray.z))};
}

GroundMeeting MeetGround(const Vector& from, const Vector& ray) {
    const float t = -from.y / ray.y;
    // Not t <= 0: a NaN meets it nowhere either.
    if (!(t > 0)) return {};
    Vector at = AlongRay(from, t, ray);
    at.y = 0;
    if (!std::isfinite(t) || !std::isfinite(at.x) || !std::isfinite(at.z)) {
        return {.kind = GroundMeeting::Kind::BeyondRange};
    }
    return {.kind = GroundMeeting::Kind::Meets, .t = t, .at = at};
}

std::string GroundMeetingText(const GroundMeeting& ground) {
    switch (ground.kind) {
    case GroundMeeting::Kind::Meets:
        return "The ray meets the ground (y = 0) at " + text::ShortestVector(ground.at) +
               ", t = " + text::ShortestFloat(ground.t);
    case GroundMeeting::Kind::BeyondRange:
        return "The ray meets the ground (y = 0) beyond the float range";
    case GroundMeeting::Kind::Misses:
        break;
    }
    return "The ray does not meet the ground (y = 0)";
}

WorldScene MakeWorldScene(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float fov,
                          const Vector* point, const Vector* observer) {
    WorldScene world;
    const CameraShape shape = ShapeOf(camera, matrix, fov);
    const Vector target = TargetOf(camera);
    if (observer == nullptr) {
        // A wider frustum is not followed: it spreads without bound as the
        // fov nears 180, and would leave the camera a speck.
        const CameraShape reach = fov > kObserverReachFov ? ShapeOf(camera, matrix, kObserverReachFov) : shape;
        world.observer = {DefaultObserver(camera, matrix, reach, target), target};
    } else {
        world.observer = {*observer, target};
    }
    world.domain = viewing::ComputeFrame(&world.observer, &world.observer_frame, nullptr);

    Scene& scene = world.scene;
    scene = MakeScene(camera.LookAt);
    const Vector& from = camera.LookFrom;
    for (const Vector& end : shape.ends) scene.segments.push_back({from, end, Part::Frustum});
    for (int i = 0; i < 4; ++i) scene.segments.push_back({shape.ends[i], shape.ends[(i + 1) % 4], Part::ImagePlane});
    if (point != nullptr) scene.segments.push_back({*point, from, Part::Projector});
    constexpr Part kRows[3] = {Part::CameraU, Part::CameraV, Part::CameraN};
    constexpr char kNames[3] = {'U', 'V', 'N'};
    for (int row = 0; row < 3; ++row) {
        scene.segments.push_back({from, shape.tips[row], kRows[row]});
        scene.labels.push_back({shape.tips[row], kNames[row], kRows[row]});
    }
    scene.markers.push_back({camera.LookAt, Part::LookAt});
    scene.markers.push_back({from, Part::LookFrom});
    if (point != nullptr) {
        scene.markers.push_back({*point, Part::Point});
        // Between the point and Look From only where the point lies at or
        // beyond the plane; then its pixel is finite.
        Vector view = *point;
        viewing::TransformPoint(&matrix, &view);
        if (view.z >= shape.depth) {
            Vector p = *point, ray;
            float sx, sy;
            viewing::ProjectPoint(&matrix, &p, &sx, &sy, &fov, kSvgWidth, kSvgWidth);
            viewing::UnprojectPoint(&matrix, sx, sy, &fov, kSvgWidth, kSvgWidth, &ray);
            scene.markers.push_back({AlongRay(from, shape.depth, ray), Part::Crossing});
        }
    }
    return world;
}

GroundMeeting AddPixelRay(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, const Vector& ray,
                          WorldScene* world) {
    const GroundMeeting ground = MeetGround(camera.LookFrom, ray);
    Scene& scene = world->scene;
    if (ground.kind == GroundMeeting::Kind::Meets) {
        scene.segments.push_back({camera.LookFrom, ground.at, Part::Ray});
        scene.markers.push_back({ground.at, Part::Ground});
    } else {
        Vector at = camera.LookAt;
        viewing::TransformPoint(&matrix, &at);
        scene.segments.push_back({camera.LookFrom, AlongRay(camera.LookFrom, Product(2, at.z), ray), Part::Ray});
    }
    return ground;
}

}  // namespace viewing::scene
