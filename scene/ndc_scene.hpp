#pragma once
// What the projection makes of the world: the cube of normalized device
// coordinates (x and y from -1 to 1, z from the near face's depth to the far
// face's) with the scene inside it, for an observer to look at as it looks
// at the camera's world.
//
// The scene's points are NDC points: each segment of the scene (MakeScene:
// the axes, the grid, the cross at Look At) and the stage's segment clipped
// in clip space (ClipSegment) and then divided (NdcOf); Look At, the point
// and the axes' labels at their NDC where they are inside the frustum (the
// point outside marked Part::Clipped, where it is in front of the eye). The
// cube's edges: the near face (Part::NearPlane), the far face
// (Part::FarPlane) and the four edges between them (Part::Frustum), each
// with the world corners it comes from (CornersOf). NDC y is drawn as the
// convention has it: Vulkan's points down, so its cube shows the scene
// upside down.
//
// The observer looks at the cube's centre. By default it stands on the
// side of the lower depth (z below the cube), to the right and above, in
// the direction (1, 1, -2), normalized, at three times the distance from the
// centre to a corner: a left-handed view like the camera's, x to the right
// and y up.

#include <array>
#include <string>
#include <vector>

#include "scene/world_scene.hpp"
#include "text/stage.hpp"

namespace viewing::scene {

struct NdcScene {
    WorldScene world;  // the NDC scene and its observer
    // For each segment of world.scene, its world ends before clipping (a
    // cube edge's: its world corners, inf where the far plane is at
    // infinity); for each marker its world point.
    std::vector<std::array<viewing::Vector, 2>> segment_world;
    std::vector<viewing::Vector> marker_world;
    float near_z = 0, far_z = 1;  // the NDC depths of the near and far faces
    viewing::Conventions conventions{};
    bool orthographic = false;
};

// The NDC scene of camera, whose frame is the stage's; point, segment and
// observer may be null.
NdcScene MakeNdcScene(const viewing::text::Stage& stage, const viewing::Camera& camera, const viewing::Vector* point,
                      const viewing::text::StageSegment* segment, const viewing::Vector* observer);

// "near face z = 0, far face z = 1 (direct3d: left-handed, depth 0 to 1,
// y up)"; Vulkan's adds "; NDC y points down".
std::string NdcFacesLine(const NdcScene& ndc, const viewing::text::Stage& stage);

}  // namespace viewing::scene
