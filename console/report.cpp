/*
 * Works out what a request asks of a camera and then prints it. MakeReport does the computing and
 * leaves the parts not asked for empty; WriteReport writes the result lines and passes on to
 * WriteAdditions, which adds text, terminal pictures and SVG files. The writing side decides by
 * which parts of the Report are filled, so the conditions in both halves must agree. Failures go
 * to the error sink and come back as the value 1.
 */
#include "console/report.hpp"

#include <algorithm>

#include "console/whole_file.hpp"
#include "scene/ndc_picture.hpp"
#include "scene/svg_picture.hpp"
#include "scene/terminal_picture.hpp"
#include "scene/world_picture.hpp"
#include "text/derivation.hpp"
#include "text/frame_message.hpp"
#include "text/messages.hpp"
#include "text/point_lines.hpp"
#include "text/result_block.hpp"
#include "text/rules.hpp"
#include "text/stage_lines.hpp"

namespace viewframe {
namespace {

// A picture smaller than this many rows would show nothing useful; it
// scrolls the text instead.
constexpr int kMinPictureRows = 4;

// Returns 1 so that a caller can report and leave in one statement. A failed write to err is not
// looked at here; WriteReport asks err.error() for messages lost earlier.
int Complain(ByteSink& err, const std::string& message) {
    err.Write(viewing::text::MessageLine(message));
    return 1;
}

viewing::scene::TerminalStyle StyleOf(ViewStyle view, const TerminalFacts& terminal) {
    // Auto becomes Braille only on a UTF-8 terminal; Ascii gives false even there. Colour depends
    // on the terminal alone, not on the style.
    return {.braille = view == ViewStyle::Braille || (view == ViewStyle::Auto && terminal.utf8),
            .colour = terminal.colour};
}

int WriteSvg(const std::string& path, const std::string& svg, ByteSink& err) {
    FileWriteFailure failure;
    // On failure, a folder filled in by WriteWholeFile selects the message that names it.
    if (WriteWholeFile(path, svg, &failure)) return 0;
    return Complain(err, failure.folder.empty()
                             ? viewing::text::FileWriteErrorMessage(path, failure.error)
                             : viewing::text::FileReplaceErrorMessage(path, failure.folder, failure.error));
}

// The text between the result lines and the pictures.
std::string TextOf(const Report& report, const Request& request) {
    // The blocks are appended in the order they are read on screen, and those added here open with
    // a line break that sets them off from the text above.
    std::string text;
    if (request.explain) {
        text.append("\n").append(viewing::text::DerivationText(report.steps));
        if (report.point_steps) text.append("\n").append(viewing::text::ProjectionDerivationText(*report.point_steps));
    }
    // The stage's derivation follows the camera's, since the stage is built from the camera's
    // matrix.
    if (report.stage && request.explain) {
        text.append("\n").append(viewing::text::StageDerivationText(*report.stage));
        if (report.stage_point) {
            text.append("\n").append(viewing::text::StagePointDerivationText(*report.stage, *report.stage_point));
        }
    }
    if (request.matrix) text.append("\n").append(viewing::text::MatrixText(report.matrix));
    if (report.stage && request.matrix4) text.append("\n").append(viewing::text::Matrix4Text(*report.stage));
    if (report.ray) {
        text.append("\n").append(viewing::text::RayLine(*report.ray)).append("\n");
        text += viewing::text::PixelNote(request.pixel_x, request.pixel_y, request.raster_width, request.raster_height);
    }
    if (report.stage) text.append("\n").append(viewing::text::StageLine(*report.stage));
    // The point's lines were formed by MakeReport; its way through the stage joins them directly,
    // without an empty line, when there is a stage.
    if (request.has_point) {
        text.append("\n").append(report.point_lines);
        if (report.stage_point) text.append(viewing::text::StagePointLines(*report.stage_point));
    }
    if (report.stage_segment) text.append("\n").append(viewing::text::StageSegmentLines(*report.stage_segment));
    return text;
}

// Writes what request adds below the result lines, rows_above rows below
// the top of the terminal.
int WriteAdditions(const Report& report, const Request& request, const TerminalFacts& terminal, int rows_above,
                   ByteSink& out, ByteSink& err) {
    const bool view = request.view != ViewStyle::None;
    // MakeReport drops a world it could not use, so the request alone is not enough to go by.
    const bool world_view = request.world_view != ViewStyle::None && report.world;
    // Nothing to add. WantsWorld stays in the test even if the world was dropped, or its complaint
    // would not be printed. The NDC picture needs no test of its own, as its options turn on the
    // stage.
    if (!request.explain && !request.matrix && !view && request.svg_path.empty() && !request.has_pixel &&
        !request.has_point && !WantsWorld(request) && !report.stage) {
        return 0;
    }
    std::string text = TextOf(report, request);
    // A picture fills the terminal below the text; the world's after the
    // camera's takes a screen of its own.
    ScreenRows screen(terminal.columns);
    screen.Add(text);
    const int columns = std::min(terminal.columns, kMaxPictureColumns);
    // With 24 lines and 10 used this gives 12 rows, if kMaxPictureRows allows. With 20 used only 2
    // would be left, so the minimum of 4 applies and the text scrolls.
    const auto rows_below = [&](int used) {
        // One empty line above the picture, the cursor's line below it.
        return std::min(std::max(terminal.lines - used - 2, kMinPictureRows), kMaxPictureRows);
    };
    if (view) {
        // The scene is dereferenced without a test: MakeReport makes one under the same
        // conditions, a view or an SVG path.
        const int rows = rows_below(rows_above + screen.rows());
        text.append("\n").append(viewing::scene::DrawTerminalPicture(*report.scene, report.matrix, request.fov, columns,
                                                                     rows, StyleOf(request.view, terminal)));
    }
    if (world_view) {
        // screen counts the text but not the camera's picture. After such a picture the count
        // therefore starts anew at 0: 24 lines leave 22 rows.
        const int rows = rows_below(view ? 0 : rows_above + screen.rows());
        text.append("\n").append(viewing::scene::DrawWorldTerminalPicture(*report.world, columns, rows,
                                                                          StyleOf(request.world_view, terminal)));
    }
    if (report.ndc && request.ndc_view != ViewStyle::None) {
        // The extra 1 is the line of faces printed above this picture, so that a 24-line terminal
        // leaves 21 rows after another picture.
        const int rows = rows_below(view || world_view ? 1 : rows_above + screen.rows() + 1);
        text.append("\n").append(viewing::scene::NdcFacesLine(*report.ndc, *report.stage)).append("\n");
        text.append(
            viewing::scene::DrawNdcTerminalPicture(*report.ndc, columns, rows, StyleOf(request.ndc_view, terminal)));
    }
    // Text and pictures go out in one write. If it fails, no SVG file is written.
    if (!out.Write(text)) return Complain(err, viewing::text::WriteErrorMessage(out.error()));

    // The files follow one after another, and the first failure returns, leaving the later ones
    // unwritten.
    if (!request.svg_path.empty()) {
        const std::string svg = viewing::scene::SvgPicture(*report.scene, report.matrix, request.fov,
                                                           viewing::scene::kSvgWidth, viewing::scene::kSvgHeight,
                                                           viewing::scene::PictureTitle(report.camera, request.fov));
        if (WriteSvg(request.svg_path, svg, err) != 0) return 1;
    }
    if (report.world && !request.world_svg_path.empty()) {
        const std::string svg = viewing::scene::WorldSvgPicture(
            *report.world, viewing::scene::WorldPictureTitle(report.camera, request.fov));
        if (WriteSvg(request.world_svg_path, svg, err) != 0) return 1;
    }
    // The stage is dereferenced here as well; MakeReport makes an NDC scene only where there is a
    // stage.
    if (report.ndc && !request.ndc_svg_path.empty()) {
        const std::string svg = viewing::scene::NdcSvgPicture(
            *report.ndc, *report.stage, viewing::scene::NdcPictureTitle(report.camera, request.fov, *report.stage));
        if (WriteSvg(request.ndc_svg_path, svg, err) != 0) return 1;
    }
    // Every other output is written where the world picture cannot be.
    if (!report.world_complaint.empty()) return Complain(err, report.world_complaint);
    return 0;
}

}  // namespace

// Computes in order of dependence: frame, stage, then the scenes that use both. Where refusal is
// set, the report is returned early and its later parts are empty.
Report MakeReport(const viewing::Camera& camera, const Request& request) {
    Report report;
    report.camera = camera;
    // The steps are recorded only for --explain. Work below uses report.camera, the copy handed to
    // ComputeFrame, and not the argument.
    report.domain = viewing::ComputeFrame(&report.camera, &report.matrix, request.explain ? &report.steps : nullptr);
    if (report.domain != viewing::FrameDomain::Usable) {
        report.refusal = {report.domain, viewing::text::FrameDomainMessage(report.domain)};
        return report;
    }
    // Null stands for no point; likewise observer below.
    const viewing::Vector* const point = request.has_point ? &request.point : nullptr;
    if (request.view != ViewStyle::None || !request.svg_path.empty()) {
        report.scene = viewing::scene::MakeScene(report.camera.LookAt, point);
    }
    // Must come before the world and NDC scenes, which take the stage and its segment.
    if (request.stage) {
        report.stage = viewing::text::MakeStage(request.stage_settings, report.matrix, request.fov,
                                                request.raster_width, request.raster_height);
        if (request.has_point) report.stage_point = viewing::text::PointThroughStage(*report.stage, request.point);
        if (request.has_segment) {
            report.stage_segment =
                viewing::text::SegmentThroughStage(*report.stage, request.segment_a, request.segment_b);
        }
    }
    const viewing::Vector* const observer = request.has_observer ? &request.observer : nullptr;
    if (WantsWorld(request)) {
        // With a stage, the world scene also gets the stage and the segment, the latter as null if
        // none was given.
        report.world =
            report.stage
                ? viewing::scene::MakeWorldScene(report.camera, report.matrix, request.fov, point, observer,
                                                 *report.stage, report.stage_segment ? &*report.stage_segment : nullptr)
                : viewing::scene::MakeWorldScene(report.camera, report.matrix, request.fov, point, observer);
        if (report.world->domain != viewing::FrameDomain::Usable) {
            const std::string message = viewing::text::WorldDomainMessage(report.world->domain, request.has_observer);
            // An observer the user placed is an input like the camera, so an unusable one refuses
            // the whole report. Without one, only the world picture is given up and the rest is
            // still shown.
            if (request.has_observer) {
                report.refusal = {report.world->domain, message};
                return report;
            }
            report.world_complaint = message;
            // Emptied so that WriteAdditions, which tests report.world, draws neither world
            // picture; the complaint kept above is printed last and makes the result 1.
            report.world.reset();
        }
    }
    // MakeNdcScene reads the stage, so the request alone does not suffice.
    if (report.stage && WantsNdc(request)) {
        report.ndc = viewing::scene::MakeNdcScene(*report.stage, report.camera, point,
                                                  report.stage_segment ? &*report.stage_segment : nullptr, nullptr);
    }
    // Found from the matrix of the usable frame, on the raster and at the field of view that the
    // point below uses too, so the two can be compared.
    if (request.has_pixel) {
        viewing::Vector direction;
        viewing::UnprojectPoint(&report.matrix, request.pixel_x, request.pixel_y, &request.fov, request.raster_width,
                                request.raster_height, &direction);
        report.ray = direction;
    }
    if (request.has_point) {
        report.point_lines = viewing::text::ProjectedPointLines(report.matrix, request.point, request.fov,
                                                                request.raster_width, request.raster_height);
        // The steps are recomputed for the derivation; TextOf prints them if they are present.
        if (request.explain) {
            viewing::ProjectionSteps steps;
            viewing::ComputeProjectionSteps(&report.matrix, &request.point, &request.fov, request.raster_width,
                                            request.raster_height, &steps);
            report.point_steps = steps;
        }
    }
    return report;
}

// Does not look at report.refusal, so the caller must have dealt with it. Returns 0 if everything
// was written and 1 otherwise.
int WriteReport(const Report& report, std::string_view lead, const Request& request, const TerminalFacts& terminal,
                int rows_above, ByteSink& out, ByteSink& err) {
    std::string text(lead);
    text += viewing::text::ResultLines(report.camera, report.matrix);
    // Part of the result: the frame's axes are not as orthogonal as floats
    // can make them.
    if (const std::string skew = viewing::text::SkewMessage(viewing::text::SkewOf(report.matrix)); !skew.empty()) {
        text.append("\n").append(skew).append("\n");
    }
    // The result is written before any addition is drawn, so a later failure with a picture or a
    // file does not take it away.
    if (!out.Write(text)) return Complain(err, viewing::text::WriteErrorMessage(out.error()));
    // A message lost before is a failed write too.
    if (err.error() != 0) return 1;
    // Counts the rows of what was just written, lead included. With 3 rows above and 8 here, the
    // additions start 11 rows down, which sets the height left for the first picture.
    ScreenRows screen(terminal.columns);
    screen.Add(text);
    return WriteAdditions(report, request, terminal, rows_above + screen.rows(), out, err);
}

}  // namespace viewframe
