#include "console/extras.hpp"

#include <algorithm>

#include "console/whole_file.hpp"
#include "scene/scene.hpp"
#include "scene/svg_picture.hpp"
#include "text/derivation.hpp"
#include "text/float_text.hpp"
#include "text/messages.hpp"

namespace viewframe {
namespace {

// A picture smaller than this many rows would show nothing useful; it
// scrolls the text instead.
constexpr int kMinPictureRows = 4;

std::string PointText(const viewing::Vector& v) {
    std::string text = "(";
    text += ShortestFloat(v.x) + ", " + ShortestFloat(v.y) + ", " + ShortestFloat(v.z) + ")";
    return text;
}

int Complain(viewframe::ByteSink& err, const std::string& message) {
    err.Write(MessageLine(message));
    return 1;
}

}  // namespace

int WriteExtras(const viewing::Camera& camera, const Extras& extras, int lines_above, viewframe::ByteSink& out,
                viewframe::ByteSink& err) {
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    std::string text;
    if (extras.explain) text.append("\n").append(DerivationText(camera));
    if (extras.matrix) text.append("\n").append(MatrixText(matrix));
    const Scene scene = MakeScene(camera.LookAt);
    if (extras.view) {
        // One empty line above the picture, the cursor's line below it.
        const int used = lines_above + static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 2;
        const int rows = std::max(extras.lines - used, kMinPictureRows);
        text.append("\n").append(DrawTerminalPicture(scene, matrix, extras.fov, extras.columns, rows, extras.style));
    }
    if (!out.Write(text)) return Complain(err, WriteErrorMessage(out.error()));

    if (!extras.svg_path.empty()) {
        const std::string title = "viewframe: Look From " + PointText(camera.LookFrom) + ", Look At " +
                                  PointText(camera.LookAt) + ", field of view " + ShortestFloat(extras.fov);
        const std::string svg = SvgPicture(scene, matrix, extras.fov, kSvgWidth, kSvgHeight, title);
        int error = 0;
        if (!WriteWholeFile(extras.svg_path, svg, &error)) {
            return Complain(err, FileWriteErrorMessage(extras.svg_path, error));
        }
    }
    return 0;
}

}  // namespace viewframe
