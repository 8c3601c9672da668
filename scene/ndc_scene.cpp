/*
 * Builds the NDC cube and what lies in it as an ordinary WorldScene, so that it can be drawn like
 * the world. World segments are clipped in clip space and then divided, the cube's edges are added
 * directly in NDC, and labels and markers go through the stage one at a time. The depth range is
 * settled first, because the cube, its centre and the default observer all depend on it. Beside
 * the scene run two lists of world points, which must keep the same order and length as its
 * segments and markers.
 */
#include "scene/ndc_scene.hpp"

#include <cmath>
#include <limits>

#include "text/float_text.hpp"

namespace viewing::scene {
namespace {

using viewing::Vector;

// The NDC of the clipped segment a b, or false where none of it is inside.
bool ClippedNdc(const viewing::text::Stage& stage, const Vector& a, const Vector& b, Vector* na, Vector* nb) {
    viewing::Vector4 ca, cb;
    viewing::ClipPoint(&stage.view, &stage.projection, &a, &ca);
    viewing::ClipPoint(&stage.view, &stage.projection, &b, &cb);
    // Clips in place, and must do so before the division: a segment that passes the plane w = 0
    // has ends with w of opposite signs, and joining their quotients would draw a line that is not
    // its image.
    if (!viewing::ClipSegment(&ca, &cb, stage.conventions.depth, &ca, &cb)) return false;
    viewing::NdcOf(&ca, na);
    viewing::NdcOf(&cb, nb);
    return true;
}

Vector Xyz(const viewing::Vector4& v) { return {v.x, v.y, v.z}; }

Vector NdcOfClip(const viewing::Vector4& clip) {
    Vector ndc;
    viewing::NdcOf(&clip, &ndc);
    return ndc;
}

}  // namespace

NdcScene MakeNdcScene(const viewing::text::Stage& stage, const viewing::Camera& camera, const Vector* point,
                      const viewing::text::StageSegment* segment, const Vector* observer) {
    NdcScene ndc;
    ndc.conventions = stage.conventions;
    ndc.orthographic = stage.settings.orthographic;
    // With reversed depth near_z is greater than far_z, so the code below must not take the near
    // face for the lower one.
    switch (stage.conventions.depth) {
    case viewing::DepthRange::MinusOneToOne:
        ndc.near_z = -1, ndc.far_z = 1;
        break;
    case viewing::DepthRange::ZeroToOne:
        ndc.near_z = 0, ndc.far_z = 1;
        break;
    case viewing::DepthRange::OneToZero:
        ndc.near_z = 1, ndc.far_z = 0;
        break;
    }
    Scene& scene = ndc.world.scene;
    // Every segment goes in through here, so segment_world[i] always belongs to scene.segments[i].
    // Pushing to one list alone would give later segments the wrong world points.
    const auto add = [&](const Vector& a, const Vector& b, Part part, const Vector& wa, const Vector& wb) {
        scene.segments.push_back({a, b, part});
        ndc.segment_world.push_back({wa, wb});
    };

    // The scene, clipped: the grid first, the axes last, as in the world.
    const Scene world = MakeScene(camera.LookAt);
    for (const Segment& s : world.segments) {
        Vector a, b;
        if (ClippedNdc(stage, s.a, s.b, &a, &b)) add(a, b, s.part, s.a, s.b);
    }

    // The cube, its corners from the NDC corner (-1, 1) on, as CornersOf.
    const StageCorners corners = CornersOf(stage, camera);
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr float kX[4] = {-1, 1, 1, -1}, kY[4] = {1, 1, -1, -1};
    std::array<Vector, 4> near_face, far_face, far_world;
    for (int i = 0; i < 4; ++i) {
        near_face[i] = {kX[i], kY[i], ndc.near_z};
        far_face[i] = {kX[i], kY[i], ndc.far_z};
        // Only the world corner becomes infinite; the far face itself is still drawn at the finite
        // far_z.
        far_world[i] = corners.far_finite ? corners.far[i] : Vector{kInf, kInf, kInf};
    }
    for (int i = 0; i < 4; ++i) add(near_face[i], far_face[i], Part::Frustum, corners.near[i], far_world[i]);
    for (int i = 0; i < 4; ++i) {
        // The remainder closes the rectangle: after corner 3 comes corner 0.
        const int j = (i + 1) % 4;
        add(near_face[i], near_face[j], Part::NearPlane, corners.near[i], corners.near[j]);
    }
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        add(far_face[i], far_face[j], Part::FarPlane, far_world[i], far_world[j]);
    }

    if (segment != nullptr) {
        const Vector wa = Xyz(segment->world[0]), wb = Xyz(segment->world[1]);
        // A segment wholly outside the frustum adds nothing, and the parts cut off a visible one
        // are not drawn here.
        if (segment->visible) {
            add(NdcOfClip(segment->visible_clip[0]), NdcOfClip(segment->visible_clip[1]), Part::SegmentVisible, wa, wb);
        }
    }

    // The labels and markers inside the frustum.
    for (const Label& l : world.labels) {
        const viewing::text::StagePoint p = viewing::text::PointThroughStage(stage, l.at);
        if (p.code == 0) scene.labels.push_back({p.ndc, l.text, l.part});
    }
    const auto mark = [&](const Vector& at, Part part) {
        const viewing::text::StagePoint p = viewing::text::PointThroughStage(stage, at);
        if (p.code == 0) {
            scene.markers.push_back({p.ndc, part});
        } else if (part == Part::Point && p.clip.w > 0) {
            // Look At is dropped when outside, but the caller's point is kept if w is positive,
            // and then lies outside the cube. With w = 0 the division has no finite result, and a
            // negative w would flip the signs of x and y.
            scene.markers.push_back({p.ndc, Part::Clipped});
        } else {
            // Leaves before marker_world is touched, so that a dropped marker does not shift the
            // world points of those after it.
            return;
        }
        ndc.marker_world.push_back(at);
    };
    mark(camera.LookAt, Part::LookAt);
    if (point != nullptr) mark(*point, Part::Point);

    // The observer, around the cube's centre.
    const Vector centre{0, 0, static_cast<float>((ndc.near_z + ndc.far_z) * 0.5f)};
    WorldScene& w = ndc.world;
    if (observer == nullptr) {
        Vector away{1, 1, -2};
        // Must have length 1 before AlongRay, or three times the radius would not be the distance.
        viewing::Normalize(&away);
        // The offset from the centre to a far corner. For depth 0 to 1 the centre is at z = 0.5,
        // the offset is (1, 1, 0.5), its length 1.5, and the observer stands 4.5 away; reversed
        // depth only changes the sign of z, not the length.
        Vector corner{1.0f, 1.0f, static_cast<float>(ndc.far_z - centre.z)};
        float radius;
        viewing::VectorLength(&corner, &radius);
        w.observer = {AlongRay(centre, static_cast<float>(3.0f * radius), away), centre};
    } else {
        w.observer = {*observer, centre};
    }
    // The outcome is stored and not acted on here, so a caller must look at domain before drawing
    // the SVG.
    w.domain = viewing::ComputeFrame(&w.observer, &w.observer_frame, nullptr);
    if (!std::isinf(stage.settings.far)) return ndc;
    w.notes.push_back("the far plane is at infinity: the far face is what lies infinitely far");
    return ndc;
}

// The depths come from ndc and the words from stage, so ndc must have been made from that same
// stage.
std::string NdcFacesLine(const NdcScene& ndc, const viewing::text::Stage& stage) {
    std::string line = "NDC cube: near face z = " + viewing::text::ShortestFloat(ndc.near_z) +
                       ", far face z = " + viewing::text::ShortestFloat(ndc.far_z) + " (" +
                       std::string(viewing::text::ConventionName(stage.settings.convention)) + ": " +
                       viewing::text::ConventionWords(stage.conventions) + ")";
    if (stage.conventions.y == viewing::NdcY::Down) line += "; NDC y points down: the scene shows upside down";
    return line;
}

}  // namespace viewing::scene
