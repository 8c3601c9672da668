#include "console/extras.hpp"

#include <algorithm>
#include <string>

#include "console/point_lines.hpp"
#include "console/ray_line.hpp"
#include "console/whole_file.hpp"
#include "scene/scene.hpp"
#include "scene/svg_picture.hpp"
#include "scene/terminal_picture.hpp"
#include "text/derivation.hpp"
#include "text/float_text.hpp"
#include "text/messages.hpp"

namespace viewframe {
namespace {

// A picture smaller than this many rows would show nothing useful; it
// scrolls the text instead.
constexpr int kMinPictureRows = 4;

int Complain(ByteSink& err, const std::string& message) {
    err.Write(MessageLine(message));
    return 1;
}

}  // namespace

int WriteExtras(const CameraFrame& frame, const Options& options, const TerminalFacts& terminal, int rows_above,
                ByteSink& out, ByteSink& err) {
    const bool view = options.view != ViewStyle::None;
    if (!options.explain && !options.matrix && !view && options.svg_path.empty() && !options.has_pixel &&
        !options.has_point)
        return 0;
    std::string text;
    if (options.explain) {
        text.append("\n").append(DerivationText(frame.steps)).append(PointStepsText(frame.matrix, options));
    }
    if (options.matrix) text.append("\n").append(MatrixText(frame.matrix));
    text.append(RayText(frame.matrix, options));
    text.append(PointText(frame.matrix, options));
    const Scene scene = MakeScene(frame.camera.LookAt);
    if (view) {
        const TerminalStyle style{
            .braille = options.view == ViewStyle::Braille || (options.view == ViewStyle::Auto && terminal.utf8),
            .colour = terminal.colour};
        ScreenRows screen(terminal.columns);
        screen.Add(text);
        // One empty line above the picture, the cursor's line below it.
        const int used = rows_above + screen.rows() + 2;
        const int rows = std::min(std::max(terminal.lines - used, kMinPictureRows), kMaxPictureRows);
        const int columns = std::min(terminal.columns, kMaxPictureColumns);
        text.append("\n").append(DrawTerminalPicture(scene, frame.matrix, options.fov, columns, rows, style));
    }
    if (!out.Write(text)) return Complain(err, WriteErrorMessage(out.error()));

    if (!options.svg_path.empty()) {
        const std::string title = "viewframe: Look From " + ShortestVector(frame.camera.LookFrom) + ", Look At " +
                                  ShortestVector(frame.camera.LookAt) + ", field of view " + ShortestFloat(options.fov);
        const std::string svg = SvgPicture(scene, frame.matrix, options.fov, kSvgWidth, kSvgHeight, title);
        int error = 0;
        if (!WriteWholeFile(options.svg_path, svg, &error)) {
            return Complain(err, FileWriteErrorMessage(options.svg_path, error));
        }
    }
    return 0;
}

}  // namespace viewframe
