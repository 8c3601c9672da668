/*
 * Builds a projection stage from its settings and takes world points and segments through it to
 * clip, NDC and window coordinates. MakeStage settles the convention first, because the hand of
 * the view matrix and the depth range of the projection both come from it; the functions after it
 * read the finished Stage and leave it unchanged. The complaint functions judge single values and
 * MakeStage calls none of them, so a caller has to ask them beforehand.
 */
#include "text/stage.hpp"

#include <cmath>
#include <limits>

#include "text/escape.hpp"
#include "text/float_text.hpp"
#include "viewing/projection.hpp"

namespace viewing::text {
namespace {

// The one place that ties an enumerator to its name and choices; lookups in both directions scan
// it. An enumerator without a row would get an empty name and Direct3D's choices. The list of
// names in ConventionComplaint is written out separately and has to be kept in step.
constexpr struct {
    Convention convention;
    std::string_view name;
    viewing::Conventions conventions;
} kConventions[] = {
    {Convention::OpenGL, "opengl", viewing::kOpenGL},
    {Convention::Direct3D, "direct3d", viewing::kDirect3D},
    {Convention::Vulkan, "vulkan", viewing::kVulkan},
};

viewing::Vector4 Homogeneous(const viewing::Vector& p) { return {p.x, p.y, p.z, 1.0f}; }

// Starts from a clip point because the ends of a clipped segment come out of ClipSegment in clip
// coordinates.
viewing::Vector WindowOfClip(const Stage& stage, const viewing::Vector4& clip) {
    viewing::Vector ndc, window;
    viewing::NdcOf(&clip, &ndc);
    viewing::WindowOf(&ndc, &stage.viewport, &stage.conventions, &window);
    return window;
}

}  // namespace

std::string_view ConventionName(Convention convention) {
    for (const auto& c : kConventions) {
        if (c.convention == convention) return c.name;
    }
    return "";
}

// The match is exact, so "OpenGL" is refused; on false *convention keeps its old value.
bool ReadConvention(std::string_view name, Convention* convention) {
    for (const auto& c : kConventions) {
        if (c.name == name) {
            *convention = c.convention;
            return true;
        }
    }
    return false;
}

std::string ConventionComplaint(std::string_view shown) {
    return QuotedBytes(shown) + " is not a convention (opengl, direct3d or vulkan)";
}

viewing::Conventions ConventionsOf(Convention convention, bool reversed_z) {
    viewing::Conventions conventions = viewing::kDirect3D;
    for (const auto& c : kConventions) {
        if (c.convention == convention) conventions = c.conventions;
    }
    // Applied after the table lookup so that it overrides the convention's own range; the hand and
    // the direction of y stay as they were.
    if (reversed_z) conventions.depth = viewing::DepthRange::OneToZero;
    return conventions;
}

std::string ConventionWords(const viewing::Conventions& c) {
    std::string words = c.handedness == viewing::Handedness::Left ? "left-handed" : "right-handed";
    switch (c.depth) {
    case viewing::DepthRange::MinusOneToOne:
        words += ", depth -1 to 1";
        break;
    case viewing::DepthRange::ZeroToOne:
        words += ", depth 0 to 1";
        break;
    case viewing::DepthRange::OneToZero:
        words += ", depth 1 to 0 (reversed)";
        break;
    }
    return words + (c.y == viewing::NdcY::Up ? ", y up" : ", y down");
}

WholeNumber ReadFar(std::string_view text, float* far) {
    std::string_view word = text;
    while (!word.empty() && IsNumberSpace(static_cast<unsigned char>(word.front()))) word.remove_prefix(1);
    while (!word.empty() && IsNumberSpace(static_cast<unsigned char>(word.back()))) word.remove_suffix(1);
    // The trimmed word serves this comparison alone. Any other text goes to ReadWholeNumber
    // untrimmed, so its verdict is on the text as given.
    if (word == "inf") {
        *far = std::numeric_limits<float>::infinity();
        return WholeNumber::Number;
    }
    return ReadWholeNumber(text, far);
}

// A NaN compares false and is refused. An infinite near passes here, but FarComplaint then refuses
// every far, as none is greater than it.
std::string NearComplaint(float near) { return near > 0 ? "" : "is not greater than 0"; }

std::string FarComplaint(float far, float near, bool orthographic) {
    // Not far <= near: a NaN is refused too.
    if (!(far > near)) return "is not greater than the near distance " + ShortestFloat(near);
    // far is already known to be greater than near, so the infinity met here is the positive one.
    if (orthographic && std::isinf(far)) return "is infinite: an orthographic box needs a finite far";
    return "";
}

std::string HeightComplaint(float height) {
    // Written as a negation so that NaN is refused here, which leaves +infinity as the only value
    // for the next test.
    if (!(height > 0)) return "is not greater than 0";
    if (std::isinf(height)) return "is not finite";
    return "";
}

Stage MakeStage(const StageSettings& settings, const viewing::ViewMatrix& matrix, float fov_y, std::int32_t width,
                std::int32_t height) {
    Stage stage;
    stage.settings = settings;
    stage.conventions = ConventionsOf(settings.convention, settings.reversed_z);
    stage.viewport = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    stage.fov_y = fov_y;
    stage.frame = matrix;
    viewing::RasterAspect(width, height, &stage.aspect);
    viewing::ViewMatrix4(&matrix, stage.conventions.handedness, &stage.view);
    // Only the chosen branch fills its steps; those of the other kind stay zero. Copying the
    // matrix into projection lets the point and segment functions work without asking which kind
    // it is.
    if (settings.orthographic) {
        viewing::OrthographicBoxOf(&stage.aspect, &settings.height, &stage.box);
        viewing::ComputeOrthographicSteps(&stage.box.left, &stage.box.right, &stage.box.bottom, &stage.box.top,
                                          &settings.near, &settings.far, &stage.conventions, &stage.orthographic);
        stage.projection = stage.orthographic.matrix;
    } else {
        viewing::ComputePerspectiveSteps(&fov_y, &stage.aspect, &settings.near, &settings.far, &stage.conventions,
                                         &stage.perspective);
        stage.projection = stage.perspective.matrix;
    }
    return stage;
}

StagePoint PointThroughStage(const Stage& stage, const viewing::Vector& point) {
    StagePoint p;
    p.world = point;
    p.view = point;
    // Works in place, hence the copy into p.view above; p.world keeps the input.
    viewing::TransformPoint(&stage.frame, &p.view);
    if (stage.conventions.handedness == viewing::Handedness::Right) {
        p.view.x = -p.view.x;
        p.view.z = -p.view.z;
    }
    // Begins again from the world point, since stage.view already holds the camera's transform and
    // the hand; p.view would be transformed twice.
    viewing::ClipPoint(&stage.view, &stage.projection, &point, &p.clip);
    viewing::NdcOf(&p.clip, &p.ndc);
    viewing::WindowOf(&p.ndc, &stage.viewport, &stage.conventions, &p.window);
    p.code = viewing::ClipCode(&p.clip, stage.conventions.depth);
    return p;
}

StageSegment SegmentThroughStage(const Stage& stage, const viewing::Vector& a, const viewing::Vector& b) {
    StageSegment s;
    const viewing::Vector ends[2] = {a, b};
    for (int i = 0; i < 2; ++i) {
        s.world[i] = Homogeneous(ends[i]);
        viewing::ClipPoint(&stage.view, &stage.projection, &ends[i], &s.clip[i]);
        s.code[i] = viewing::ClipCode(&s.clip[i], stage.conventions.depth);
    }
    s.visible = viewing::ClipSegmentRange(&s.clip[0], &s.clip[1], stage.conventions.depth, &s.entry, &s.exit);
    // The visible_ arrays are still zero here, so a caller has to test visible before reading
    // them.
    if (!s.visible) return s;
    viewing::ClipSegment(&s.clip[0], &s.clip[1], stage.conventions.depth, &s.visible_clip[0], &s.visible_clip[1]);
    // The world ends at the same parameters; an end no plane moved keeps its
    // bits, as ClipSegment keeps the clip ends'.
    const float t[2] = {s.entry, s.exit};
    // With entry 0.25 and exit 1 the first end is interpolated and the second is copied from the
    // world end as it is.
    const bool moved[2] = {s.entry > 0.0f, s.exit < 1.0f};
    for (int i = 0; i < 2; ++i) {
        s.visible_world[i] = s.world[i];
        if (moved[i]) viewing::SegmentPoint(&s.world[0], &s.world[1], &t[i], &s.visible_world[i]);
        // Taken from the cut clip end rather than by projecting the world end anew, so the window
        // point belongs to the very clip point stored beside it.
        s.visible_window[i] = WindowOfClip(stage, s.visible_clip[i]);
    }
    return s;
}

}  // namespace viewing::text
