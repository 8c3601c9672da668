#pragma once
// What the program shows of one camera, the dialogue's and the command
// line's alike: computed once from the camera and the request (its frame,
// the world scene, the ray, the point), then written: the five result lines
// and, in this order, the derivation (with the point's projection), the
// whole matrix, the ray through a pixel, the point's way to its pixel, the
// picture in the terminal, the world picture in the terminal, the SVG file,
// the world SVG file.

#include <optional>
#include <string>
#include <string_view>

#include "console/options.hpp"
#include "console/stream.hpp"
#include "console/terminal.hpp"
#include "scene/ndc_scene.hpp"
#include "scene/scene.hpp"
#include "scene/world_scene.hpp"
#include "text/stage.hpp"
#include "viewing/projection.hpp"
#include "viewing/view_matrix.hpp"

namespace viewframe {

// The largest picture in the terminal, in character cells: a larger
// terminal gets a picture of this size, which bounds the memory it takes
// and the text it writes.
constexpr int kMaxPictureColumns = 1000;
constexpr int kMaxPictureRows = 1000;

// Why a report cannot be written: the first of the camera's frame and the
// observer's given for the world picture whose domain is not Usable, and
// the message that says so. The default observer's is no refusal: the rest
// of the report is written, without the world picture.
struct Refusal {
    viewing::FrameDomain domain = viewing::FrameDomain::Usable;
    std::string message;  // empty where domain is Usable
};

struct Report {
    viewing::Camera camera = {};
    viewing::FrameDomain domain = viewing::FrameDomain::OutOfRange;
    viewing::ViewMatrix matrix = {};  // a frame only where domain is Usable
    viewing::FrameSteps steps = {};   // filled only where the request explains
    // The rest only where domain is Usable, each where the request asks for it.
    std::optional<viewing::scene::Scene> scene;       // for --view and --svg
    std::optional<viewing::scene::WorldScene> world;  // its domain the observer's
    std::string world_complaint;         // where the default observer has no frame: why there is no world picture
    std::optional<viewing::Vector> ray;  // through --pixel
    std::string point_lines;             // of --point
    std::optional<viewing::ProjectionSteps> point_steps;       // of --point with --explain
    std::optional<viewing::text::Stage> stage;                 // where the request asks for the stage
    std::optional<viewing::text::StagePoint> stage_point;      // of --point through it
    std::optional<viewing::text::StageSegment> stage_segment;  // of --segment
    std::optional<viewing::scene::NdcScene> ndc;               // for --ndc-view and --ndc-svg
    Refusal refusal;                                           // a refused report is not written
};

Report MakeReport(const viewing::Camera& camera, const Request& request);

// Writes lead, the result lines and what request adds for report, which
// must not be refused, below rows_above rows on the terminal
// (ScreenRows). Returns 0, or 1 when out or an SVG file cannot be written or
// the world picture cannot be drawn (after a message on err) or when err has
// already failed to take a message (error() set).
int WriteReport(const Report& report, std::string_view lead, const Request& request, const TerminalFacts& terminal,
                int rows_above, ByteSink& out, ByteSink& err);

}  // namespace viewframe
