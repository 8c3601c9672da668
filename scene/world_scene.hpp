#pragma once
// The camera in its world: the scene with the camera standing in it, for a
// second camera, the observer, to look at.
//
// The camera is drawn as
// - its Look From and Look At, marked;
// - U, V and N as arrows of length 1 from Look From, labelled: the rows of
//   its matrix, each tip Look From + row;
// - its frustum: four edges from Look From along the rays (UnprojectPoint)
//   of the corners of the window its pictures show (PictureWindow of
//   kSvgWidth x kSvgHeight on the square raster kSvgWidth x kSvgWidth),
//   out to the view depth of Look At, so that what lies inside is what its
//   pictures show;
// - the image rectangle: the four edges joining the frustum's ends;
// and, with a point, the point marked, its projector (from the point to Look
// From) and, where the projector crosses the image rectangle's plane between
// the point and Look From, that crossing marked: the point's pixel's ray
// out to Look At's depth.
//
// A point on a ray, from + t * ray, is formed a component at a time, the
// product stored as a float before the sum.
//
// The observer looks at the midpoint of Look From and Look At. By default
// it stands back, to the right of and above the camera: from that midpoint,
// in the direction U - 2N + (0, 1, 0), normalized, at three times the
// distance R from the midpoint to the farthest of Look From, Look At, the
// arrows' tips and the frustum's ends. Every one of those lies within R of
// where it looks, and seen from 3R a sphere of radius R takes a half-angle
// of asin(1/3), 19.5 degrees, inside the 23.4 degrees of the narrower,
// vertical half of the world picture (kObserverFov across 800 x 600). For a
// fov past kObserverReachFov the frustum's ends count as at that fov: the
// frustum then leaves the picture, and the camera, Look At and the labels
// stay as far apart as there.

#include <array>
#include <string>
#include <vector>

#include "scene/scene.hpp"
#include "text/stage.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::scene {

// The observer's horizontal field of view, whatever the camera's.
inline constexpr float kObserverFov = 60.0f;

// The widest fov whose frustum the default observer shows whole.
inline constexpr float kObserverReachFov = 90.0f;

struct WorldScene {
    viewing::Camera observer{};            // where it stands (LookFrom) and what it looks at
    viewing::FrameDomain domain{};         // the class of the observer's frame
    viewing::ViewMatrix observer_frame{};  // a frame only where domain is Usable
    Scene scene;                           // MakeScene's, then the camera's segments, labels and markers
    std::vector<std::string> notes;        // said below the picture, above the observer's line
};

// The corners of the stage's frustum in the world, each rectangle's from
// the NDC corner (-1, 1) on: (1, 1), (1, -1), (-1, -1). A corner at view
// depth d is Look From + u U + v V + d N with u and v the view coordinates
// the projection takes to that NDC corner: for a perspective
// u = s ndc.x (d / P00), v = sign(P11) ndc.y (d / |P11|), for a box
// u = s ndc.x right, v = sign(P11) ndc.y top (s of the hand); each quotient
// and each product rounded to float, the sums in the order written. A far
// plane at infinity has no far corners.
struct StageCorners {
    std::array<viewing::Vector, 4> near{};
    std::array<viewing::Vector, 4> far{};
    bool far_finite = true;
};
StageCorners CornersOf(const viewing::text::Stage& stage, const viewing::Camera& camera);

// The depth a frustum with its far plane at infinity is drawn out to:
// beyond Look At and the near plane, so that it leaves the picture.
inline constexpr float kInfiniteReach = 4.0f;  // times the larger of Look At's depth and near

// from + t * ray, as above.
viewing::Vector AlongRay(const viewing::Vector& from, float t, const viewing::Vector& ray);

// Where from + t * ray, t > 0, meets the ground y = 0: t = -from.y / ray.y
// rounded to a float, then AlongRay, its y the ground's 0.
struct GroundMeeting {
    enum class Kind {
        Meets,
        Misses,       // t is not positive, or a NaN: the eye in the ground, the ray along it
        BeyondRange,  // t or the point is beyond the float range
    };
    Kind kind = Kind::Misses;
    float t = 0;           // where it Meets
    viewing::Vector at{};  // where it Meets
};
GroundMeeting MeetGround(const viewing::Vector& from, const viewing::Vector& ray);

// "The ray meets the ground (y = 0) at (x, y, z), t = t", each number in the
// shortest form that reads back as the same float, or that it meets it
// beyond the float range, or not at all.
std::string GroundMeetingText(const GroundMeeting& ground);

// The world of camera, whose usable frame is matrix, drawn for its pictures'
// fov. point and observer may be null: no point; the observer by the rule
// above.
WorldScene MakeWorldScene(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float fov,
                          const viewing::Vector* point, const viewing::Vector* observer);

// The same with the projection stage: its frustum cut by the near and far
// planes (Part::Frustum between them, Part::NearPlane and Part::FarPlane
// rectangles; out to kInfiniteReach with a note where far is infinite) in
// place of the pictures' frustum and image rectangle, the point marked
// Part::Clipped where it is outside, its projector to Look From (to its foot
// on the near plane, along N, for a box), and the segment where one is given:
// its visible part (Part::SegmentVisible) and its clipped parts
// (Part::SegmentClipped). The observer is placed as without the stage.
WorldScene MakeWorldScene(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, float fov,
                          const viewing::Vector* point, const viewing::Vector* observer,
                          const viewing::text::Stage& stage, const viewing::text::StageSegment* segment);

// Draws into world the ray (UnprojectPoint's) through a pixel of camera,
// whose frame is matrix: a segment from Look From (Part::Ray) to where it
// meets the ground, marked (Part::Ground), or, where it meets it nowhere
// within the floats, out to twice Look At's view depth, past the image
// rectangle. Returns where it meets the ground.
GroundMeeting AddPixelRay(const viewing::Camera& camera, const viewing::ViewMatrix& matrix, const viewing::Vector& ray,
                          WorldScene* world);

}  // namespace viewing::scene
