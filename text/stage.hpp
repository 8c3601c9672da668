#pragma once
// The projection stage as the program, the page and the Python package set
// it up for a camera: its settings (near, far, perspective or an
// orthographic box, the convention, reversed depth), the rules they are
// judged by and what is said of a value refused, and the stage computed from
// them by the library: the matrices, a point's clip, NDC and window
// coordinates, a segment clipped.
//
// The perspective takes the pictures' field of view as its vertical opening
// and the raster's RasterAspect; an orthographic box of height H is
// OrthographicBoxOf that aspect and H. The viewport is the raster, at 0, 0.

#include <cstdint>
#include <string>
#include <string_view>

#include "text/number_token.hpp"
#include "viewing/clip.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::text {

inline constexpr float kDefaultNear = 0.1f;
inline constexpr float kDefaultFar = 100.0f;

// The three interfaces' conventions (kOpenGL, kDirect3D, kVulkan); the
// default is the library's own hand, depth 0 to 1 and y up, Direct3D's.
enum class Convention { OpenGL, Direct3D, Vulkan };
inline constexpr Convention kDefaultConvention = Convention::Direct3D;

// "opengl", "direct3d", "vulkan".
std::string_view ConventionName(Convention convention);
// The name as ConventionName gives it, exactly; false for another text.
bool ReadConvention(std::string_view name, Convention* convention);
// Why shown (quoted, as given) is no convention.
std::string ConventionComplaint(std::string_view shown);

// The convention's choices; reversed depth puts 1 at near and 0 at far
// (DepthRange::OneToZero) whatever the convention's own range.
viewing::Conventions ConventionsOf(Convention convention, bool reversed_z);

// "left-handed, depth 0 to 1, y up", and so on.
std::string ConventionWords(const viewing::Conventions& conventions);

// The far distance of a text: "inf" (white space around it allowed) is
// +infinity, the perspective's limit; anything else is read as
// ReadWholeNumber reads it.
WholeNumber ReadFar(std::string_view text, float* far);

struct StageSettings {
    float near = kDefaultNear;
    float far = kDefaultFar;  // may be +infinity for a perspective
    bool orthographic = false;
    float height = 0;  // the orthographic box's
    Convention convention = kDefaultConvention;
    bool reversed_z = false;
};

// Why a value is refused, empty where it is usable; each is said after the
// value as given ("--near: \"0\" is not greater than 0"). far is judged
// against near, and an orthographic box needs a finite far (its depth
// would take every point to one depth).
std::string NearComplaint(float near);
std::string FarComplaint(float far, float near, bool orthographic);
std::string HeightComplaint(float height);

struct Stage {
    StageSettings settings;
    viewing::Conventions conventions{};
    viewing::Viewport viewport{};
    float fov_y = 0;
    float aspect = 0;                           // RasterAspect of the raster
    viewing::OrthographicBox box{};             // where orthographic
    viewing::PerspectiveSteps perspective{};    // where not orthographic
    viewing::OrthographicSteps orthographic{};  // where orthographic
    viewing::ViewMatrix frame{};                // the camera's
    viewing::Matrix4 view{};                    // ViewMatrix4 of frame, in the convention's hand
    viewing::Matrix4 projection{};
};

// The stage of a camera whose frame is matrix, on a width x height raster
// at fov_y degrees; the settings must be usable.
Stage MakeStage(const StageSettings& settings, const viewing::ViewMatrix& matrix, float fov_y, std::int32_t width,
                std::int32_t height);

// A world point through the stage: its view point (the view matrix's first
// three rows: TransformPoint's bits, x and z negated for the right hand),
// clip point (ClipPoint), NDC (NdcOf), window point (WindowOf) and ClipCode.
struct StagePoint {
    viewing::Vector world{};
    viewing::Vector view{};
    viewing::Vector4 clip{};
    viewing::Vector ndc{};
    viewing::Vector window{};
    unsigned code = 0;
};
StagePoint PointThroughStage(const Stage& stage, const viewing::Vector& point);

// A world segment through the stage: its ends' clip points and codes, and
// the visible part (ClipSegmentRange, then SegmentPoint on the clip ends and
// on the world ends with w = 1), with its ends' window points.
struct StageSegment {
    viewing::Vector4 world[2]{};  // w = 1
    viewing::Vector4 clip[2]{};
    unsigned code[2] = {0, 0};
    bool visible = false;
    float entry = 0, exit = 1;
    viewing::Vector4 visible_world[2]{};  // where visible
    viewing::Vector4 visible_clip[2]{};
    viewing::Vector visible_window[2]{};
};
StageSegment SegmentThroughStage(const Stage& stage, const viewing::Vector& a, const viewing::Vector& b);

}  // namespace viewing::text
