/*
 * Turns the options that add to the result block into output. The text parts and the terminal
 * pictures are gathered in one string and written to out in a single call; the SVG files follow
 * one at a time. The first failure ends the work with status 1 and leaves the later files
 * unwritten. Picture heights depend on the text gathered before them, so the text has to be
 * complete first. ObserverDomain lets a caller refuse an observer before it writes anything.
 */
#include "console/extras.hpp"

#include <algorithm>
#include <string>

#include "console/point_lines.hpp"
#include "console/ray_line.hpp"
#include "console/whole_file.hpp"
#include "scene/scene.hpp"
#include "scene/svg_picture.hpp"
#include "scene/terminal_picture.hpp"
#include "scene/world_picture.hpp"
#include "scene/world_scene.hpp"
#include "text/derivation.hpp"
#include "text/frame_message.hpp"
#include "text/messages.hpp"

namespace viewframe {
namespace {

// A picture smaller than this many rows would show nothing useful; it
// scrolls the text instead.
constexpr int kMinPictureRows = 4;

// Returns the failure status, so that a caller can report and give up in one return statement.
int Complain(ByteSink& err, const std::string& message) {
    err.Write(viewing::text::MessageLine(message));
    return 1;
}

bool WantsWorld(const Options& options) {
    return options.world_view != ViewStyle::None || !options.world_svg_path.empty();
}

// An absent point or observer goes in as a null pointer, since its coordinates alone could not
// show that it was not given.
viewing::scene::WorldScene WorldOf(const CameraFrame& frame, const Options& options) {
    return viewing::scene::MakeWorldScene(frame.camera, frame.matrix, options.fov,
                                          options.has_point ? &options.point : nullptr,
                                          options.has_observer ? &options.observer : nullptr);
}

// Auto takes braille only where terminal.utf8 is set; an explicit Braille is obeyed whatever that
// flag says.
viewing::scene::TerminalStyle StyleOf(ViewStyle view, const TerminalFacts& terminal) {
    return {.braille = view == ViewStyle::Braille || (view == ViewStyle::Auto && terminal.utf8),
            .colour = terminal.colour};
}

int WriteSvg(const std::string& path, const std::string& svg, ByteSink& err) {
    int error = 0;
    if (!WriteWholeFile(path, svg, &error)) return Complain(err, viewing::text::FileWriteErrorMessage(path, error));
    return 0;
}

}  // namespace

// Without a world picture no observer is needed, so the world is not built and the answer is
// Usable.
viewing::FrameDomain ObserverDomain(const CameraFrame& frame, const Options& options) {
    return WantsWorld(options) ? WorldOf(frame, options).domain : viewing::FrameDomain::Usable;
}

int WriteExtras(const CameraFrame& frame, const Options& options, const TerminalFacts& terminal, int rows_above,
                ByteSink& out, ByteSink& err) {
    const bool view = options.view != ViewStyle::None;
    const bool world_view = options.world_view != ViewStyle::None;
    if (!options.explain && !options.matrix && !view && options.svg_path.empty() && !options.has_pixel &&
        !options.has_point && !WantsWorld(options)) {
        return 0;
    }
    std::string text;
    if (options.explain) {
        text.append("\n")
            .append(viewing::text::DerivationText(frame.steps))
            .append(PointStepsText(frame.matrix, options));
    }
    if (options.matrix) text.append("\n").append(viewing::text::MatrixText(frame.matrix));
    text.append(RayText(frame.matrix, options));
    text.append(PointText(frame.matrix, options));
    const viewing::scene::Scene scene =
        viewing::scene::MakeScene(frame.camera.LookAt, options.has_point ? &options.point : nullptr);
    const viewing::scene::WorldScene world =
        WantsWorld(options) ? WorldOf(frame, options) : viewing::scene::WorldScene{};
    // Tested ahead of out.Write, so a refused observer leaves none of the extras half written.
    if (WantsWorld(options) && world.domain != viewing::FrameDomain::Usable) {
        return Complain(err, viewing::text::ObserverDomainMessage(world.domain));
    }
    // A picture fills the terminal below the text; the world's after the
    // camera's takes a screen of its own.
    ScreenRows screen(terminal.columns);
    // Counted before the pictures are appended, so screen.rows() stays the height of the text
    // alone.
    screen.Add(text);
    const int columns = std::min(terminal.columns, kMaxPictureColumns);
    // With 24 lines and 10 rows used, a picture gets 24 - 10 - 2 = 12 rows; with 30 used the
    // difference is -8 and the minimum of 4 applies.
    const auto rows_below = [&](int used) {
        // One empty line above the picture, the cursor's line below it.
        return std::min(std::max(terminal.lines - used - 2, kMinPictureRows), kMaxPictureRows);
    };
    if (view) {
        const int rows = rows_below(rows_above + screen.rows());
        text.append("\n").append(viewing::scene::DrawTerminalPicture(scene, frame.matrix, options.fov, columns, rows,
                                                                     StyleOf(options.view, terminal)));
    }
    if (world_view) {
        // After a camera picture the count starts again from 0: on 24 lines the world's gets 22
        // rows, however long the text was.
        const int rows = rows_below(view ? 0 : rows_above + screen.rows());
        text.append("\n").append(
            viewing::scene::DrawWorldTerminalPicture(world, columns, rows, StyleOf(options.world_view, terminal)));
    }
    if (!out.Write(text)) return Complain(err, viewing::text::WriteErrorMessage(out.error()));

    if (!options.svg_path.empty()) {
        const std::string svg = viewing::scene::SvgPicture(scene, frame.matrix, options.fov, viewing::scene::kSvgWidth,
                                                           viewing::scene::kSvgHeight,
                                                           viewing::scene::PictureTitle(frame.camera, options.fov));
        // WriteSvg has already put its message on err, so only the status is passed on.
        if (WriteSvg(options.svg_path, svg, err) != 0) return 1;
    }
    if (!options.world_svg_path.empty()) {
        const std::string svg =
            viewing::scene::WorldSvgPicture(world, viewing::scene::WorldPictureTitle(frame.camera, options.fov));
        if (WriteSvg(options.world_svg_path, svg, err) != 0) return 1;
    }
    return 0;
}

}  // namespace viewframe
