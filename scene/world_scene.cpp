/*
 * Builds the segments, labels and markers that show one camera standing in its scene, and places a
 * second camera, the observer, to look at them. Both MakeWorldScene overloads go through
 * CameraWorld, which works out the camera's shape, places the observer, starts from MakeScene's
 * scene and calls back for the frustum before it adds the axes and the two camera markers. One
 * overload's callback draws the pictures' frustum and image rectangle, the other's the stage's
 * near and far planes. AddPixelRay extends a world already made. Sums, differences and products of
 * coordinates are rounded to float one operation at a time.
 */
#include "scene/world_scene.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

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

// The matrix is stored row by row, nine floats: row 2, N, is m[6], m[7], m[8].
Vector Row(const viewing::ViewMatrix& matrix, int row) {
    return {matrix.m[3 * row], matrix.m[3 * row + 1], matrix.m[3 * row + 2]};
}

// The camera's shape in the world.
struct CameraShape {
    std::array<Vector, 3> tips;  // Look From + U, + V, + N
    std::array<Vector, 4> ends;  // the frustum's, the window's corners clockwise from its top left
    float depth;                 // Look At's view depth
};

// Look At's view depth has to be known before the ends are formed, since each corner ray is
// followed to t = depth. That t counts view depth, not length, so the four ends lie in one plane
// facing the camera although the corner rays are longer than the central one.
CameraShape ShapeOf(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float fov) {
    CameraShape shape;
    for (int row = 0; row < 3; ++row) shape.tips[row] = Plus(camera.LookFrom, Row(matrix, row));
    // TransformPoint overwrites its argument with the view coordinates, hence the copy.
    Vector at = camera.LookAt;
    viewing::TransformPoint(&matrix, &at);
    shape.depth = at.z;
    const Window w = PictureWindow(kSvgWidth, kSvgHeight);
    const auto left = static_cast<float>(w.left), right = static_cast<float>(w.left + w.width);
    const auto top = static_cast<float>(w.top), bottom = static_cast<float>(w.top + w.height);
    const float sx[4] = {left, right, right, left}, sy[4] = {top, top, bottom, bottom};
    std::array<Vector, 4> rays;
    // Both raster sides are kSvgWidth although the window is only kSvgHeight tall: the corners are
    // positions on the square raster, and the fov is measured against that square.
    viewing::UnprojectPoints(&matrix, sx, sy, 4, &fov, kSvgWidth, kSvgWidth, rays.data());
    for (int i = 0; i < 4; ++i) shape.ends[i] = AlongRay(camera.LookFrom, shape.depth, rays[i]);
    return shape;
}

// Look From + u U + v V + d N: ((from + u U) + v V) + d N a component at a
// time, each product and each sum rounded to float.
Vector FromView(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float u, float v, float d) {
    const Vector x = Row(matrix, 0), y = Row(matrix, 1), z = Row(matrix, 2);
    const auto one = [&](float from, float a, float b, float c) {
        return Sum(Sum(Sum(from, Product(u, a)), Product(v, b)), Product(d, c));
    };
    // Each call takes the same component from all three rows, which multiplies by the transpose of
    // the matrix. For perpendicular unit rows that undoes the rotation into view coordinates.
    return {one(camera.LookFrom.x, x.x, y.x, z.x), one(camera.LookFrom.y, x.y, y.y, z.y),
            one(camera.LookFrom.z, x.z, y.z, z.z)};
}

// The same value as CameraShape::depth, for the callers that hold no shape.
float LookAtDepth(const viewing::Camera& camera, const viewing::ViewMatrix& matrix) {
    Vector at = camera.LookAt;
    viewing::TransformPoint(&matrix, &at);
    return at.z;
}

// The rectangle at view depth d, from the NDC corner (-1, 1) on.
std::array<Vector, 4> RectangleAt(const viewing::text::Stage& stage, const viewing::Camera& camera, float d) {
    const float* const p = stage.projection.m;
    const float s = stage.conventions.handedness == viewing::Handedness::Left ? 1.0f : -1.0f;
    const float y_sign = p[5] < 0 ? -1.0f : 1.0f;
    const bool box = stage.settings.orthographic;
    // A box is equally wide at every depth, so d sets only its distance; a perspective rectangle
    // grows with d. With a left hand, P00 = 2, P11 = -2 and d = 10, both halves are 5 and the
    // first corner, NDC (-1, 1), has u = -5 and v = -5: the negative P11 turns y over, and fabs
    // keeps the half height positive.
    const float half_u = box ? stage.box.right : static_cast<float>(d / p[0]);
    const float half_v = box ? stage.box.top : static_cast<float>(d / std::fabs(p[5]));
    constexpr float kNdcX[4] = {-1, 1, 1, -1}, kNdcY[4] = {1, 1, -1, -1};
    std::array<Vector, 4> corners;
    for (int i = 0; i < 4; ++i) {
        corners[i] =
            FromView(camera, stage.frame, Product(s * kNdcX[i], half_u), Product(y_sign * kNdcY[i], half_v), d);
    }
    return corners;
}

// The midpoint of Look From and Look At.
Vector TargetOf(const viewing::Camera& camera) {
    const Vector sum = Plus(camera.LookFrom, camera.LookAt);
    return {Product(sum.x, 0.5f), Product(sum.y, 0.5f), Product(sum.z, 0.5f)};
}

// Measures the farthest of nine points from target, then steps back three times that distance.
// shape may be a narrower frustum than the one drawn; the caller chooses it.
Vector DefaultObserver(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, const CameraShape& shape,
                       const Vector& target) {
    float radius = 0;
    const auto reach = [&](const Vector& p) {
        Vector d = Minus(p, target);
        float length;
        viewing::VectorLength(&d, &length);
        // With radius as the first argument, a NaN length compares false and leaves radius as it
        // was.
        radius = std::max(radius, length);
    };
    reach(camera.LookFrom);
    reach(camera.LookAt);
    for (const Vector& p : shape.tips) reach(p);
    for (const Vector& p : shape.ends) reach(p);
    const Vector u = Row(matrix, 0), n = Row(matrix, 2);
    // With U = (1, 0, 0) and N = (0, 0, 1) this is (1, 1, -2): to the right, above and behind. For
    // perpendicular unit rows U - 2N has length sqrt(5), about 2.24, so the added unit of y cannot
    // cancel it and Normalize has a direction to work on.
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
    // From y = 2 a ray with y = -0.5 gives t = 4, and one with y = 0.5 gives t = -4, a miss. An
    // eye at y = 0 with a level ray gives 0 / 0, a NaN.
    const float t = -from.y / ray.y;
    // Not t <= 0: a NaN meets it nowhere either.
    if (!(t > 0)) return {};
    Vector at = AlongRay(from, t, ray);
    // The rounded t can leave a small remainder in y, so the ground's exact height is stored
    // instead. The range test below can then leave y out.
    at.y = 0;
    // A finite t can still carry x or z past the float range, and an infinite t times a zero
    // component is a NaN, so all three are tested.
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

StageCorners CornersOf(const viewing::text::Stage& stage, const viewing::Camera& camera) {
    StageCorners corners;
    corners.near = RectangleAt(stage, camera, stage.settings.near);
    corners.far_finite = !std::isinf(stage.settings.far);
    // An infinite depth would give infinite or NaN corners, so far is left at zeros. Callers must
    // look at far_finite before using it.
    if (corners.far_finite) corners.far = RectangleAt(stage, camera, stage.settings.far);
    return corners;
}

namespace {

// The world of the camera without its frustum: the observer, the scene, the
// camera's axes and its two points; the frustum and the point are added
// between the scene and the axes, as add_frustum draws them.
template <typename AddFrustum>
WorldScene CameraWorld(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float fov,
                       const Vector* observer, AddFrustum add_frustum) {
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
    // This assignment replaces the whole scene, so it has to come before add_frustum and the
    // pushes below, whose additions it would otherwise discard.
    scene = MakeScene(camera.LookAt);
    const Vector& from = camera.LookFrom;
    // The callback gets the shape at the camera's own fov, even where the observer was placed by
    // the narrower one.
    add_frustum(shape, &world);
    constexpr Part kRows[3] = {Part::CameraU, Part::CameraV, Part::CameraN};
    constexpr char kNames[3] = {'U', 'V', 'N'};
    for (int row = 0; row < 3; ++row) {
        scene.segments.push_back({from, shape.tips[row], kRows[row]});
        scene.labels.push_back({shape.tips[row], kNames[row], kRows[row]});
    }
    scene.markers.push_back({camera.LookAt, Part::LookAt});
    scene.markers.push_back({from, Part::LookFrom});
    return world;
}

}  // namespace

WorldScene MakeWorldScene(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float fov,
                          const Vector* point, const Vector* observer) {
    const Vector& from = camera.LookFrom;
    WorldScene world = CameraWorld(camera, matrix, fov, observer, [&](const CameraShape& shape, WorldScene* w) {
        std::vector<Segment>& segments = w->scene.segments;
        for (const Vector& end : shape.ends) segments.push_back({from, end, Part::Frustum});
        // The modulo closes the rectangle by joining corner 3 to corner 0.
        for (int i = 0; i < 4; ++i) segments.push_back({shape.ends[i], shape.ends[(i + 1) % 4], Part::ImagePlane});
        if (point != nullptr) segments.push_back({*point, from, Part::Projector});
    });
    Scene& scene = world.scene;
    const float depth = LookAtDepth(camera, matrix);
    if (point != nullptr) {
        scene.markers.push_back({*point, Part::Point});
        // Between the point and Look From only where the point lies at or
        // beyond the plane; then its pixel is finite.
        Vector view = *point;
        viewing::TransformPoint(&matrix, &view);
        // With depth 10, a point at view (4, 2, 20) gets its crossing near view (2, 1, 10), while
        // one at view depth 4 gets none.
        if (view.z >= depth) {
            Vector p = *point, ray;
            float sx, sy;
            // Going to the pixel and back puts the crossing on the ray of the point's pixel. Both
            // calls must be given the same fov and raster, or the ray would belong to another
            // pixel.
            viewing::ProjectPoint(&matrix, &p, &sx, &sy, &fov, kSvgWidth, kSvgWidth);
            viewing::UnprojectPoint(&matrix, sx, sy, &fov, kSvgWidth, kSvgWidth, &ray);
            scene.markers.push_back({AlongRay(from, depth, ray), Part::Crossing});
        }
    }
    return world;
}

WorldScene MakeWorldScene(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float fov,
                          const Vector* point, const Vector* observer, const viewing::text::Stage& stage,
                          const viewing::text::StageSegment* segment) {
    const Vector& from = camera.LookFrom;
    const StageCorners corners = CornersOf(stage, camera);
    WorldScene world = CameraWorld(camera, matrix, fov, observer, [&](const CameraShape&, WorldScene* w) {
        std::vector<Segment>& segments = w->scene.segments;
        std::array<Vector, 4> far = corners.far;
        if (!corners.far_finite) {
            // Look At at depth 10 with near 0.1 gives 40; with near 25 it gives 100. Taking the
            // larger keeps the drawn end beyond the near rectangle even when Look At lies in front
            // of it.
            const float reach = Product(kInfiniteReach, std::max(LookAtDepth(camera, matrix), stage.settings.near));
            far = RectangleAt(stage, camera, reach);
            w->notes.push_back("the far plane is at infinity: the frustum goes on past the picture");
        }
        for (int i = 0; i < 4; ++i) segments.push_back({corners.near[i], far[i], Part::Frustum});
        for (int i = 0; i < 4; ++i) segments.push_back({corners.near[i], corners.near[(i + 1) % 4], Part::NearPlane});
        // An infinite frustum gets its four edges but no closing rectangle, since the ends at
        // reach are not a plane of the stage.
        if (corners.far_finite) {
            for (int i = 0; i < 4; ++i) segments.push_back({far[i], far[(i + 1) % 4], Part::FarPlane});
        }
        if (point != nullptr) {
            Vector view = *point;
            viewing::TransformPoint(&matrix, &view);
            // A box projects along N, so the foot keeps the point's u and v and changes only its
            // depth: view (3, 2, 50) with near 1 goes to view (3, 2, 1).
            const Vector to =
                stage.settings.orthographic ? FromView(camera, matrix, view.x, view.y, stage.settings.near) : from;
            segments.push_back({*point, to, Part::Projector});
        }
        if (segment != nullptr) {
            const auto xyz = [](const viewing::Vector4& v) { return Vector{v.x, v.y, v.z}; };
            if (!segment->visible) {
                segments.push_back({xyz(segment->world[0]), xyz(segment->world[1]), Part::SegmentClipped});
            } else {
                // entry and exit are fractions along the segment from world[0] to world[1]. With
                // entry 0.25 and exit 1, one clipped piece runs up to visible_world[0] and the
                // rest is visible. The strict comparisons leave out clipped pieces of no length.
                if (segment->entry > 0.0f) {
                    segments.push_back({xyz(segment->world[0]), xyz(segment->visible_world[0]), Part::SegmentClipped});
                }
                if (segment->exit < 1.0f) {
                    segments.push_back({xyz(segment->visible_world[1]), xyz(segment->world[1]), Part::SegmentClipped});
                }
                segments.push_back(
                    {xyz(segment->visible_world[0]), xyz(segment->visible_world[1]), Part::SegmentVisible});
            }
        }
    });
    if (point != nullptr) {
        // A code of 0 means the point is outside none of the stage's planes.
        const bool inside = viewing::text::PointThroughStage(stage, *point).code == 0;
        world.scene.markers.push_back({*point, inside ? Part::Point : Part::Clipped});
    }
    return world;
}

// camera and matrix must be the ones world was made from, or the ray would start away from the
// drawn camera. world must not be null; it is only appended to, so several rays can be added in
// turn.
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
