#include "scene_binding.hpp"

#include <pybind11/numpy.h>

#include <string>

#include "matrix_array.hpp"
#include "scene/scene.hpp"
#include "scene/scene_view.hpp"
#include "scene/svg_picture.hpp"
#include "viewing/view_matrix.hpp"

namespace py = pybind11;

namespace viewing_python {
namespace {

// The world segments: (k, 2, 3) float32 and their parts.
py::tuple SceneSegments(float ax, float ay, float az) {
    const viewframe::Scene scene = viewframe::MakeScene({ax, ay, az});
    py::array_t<float> ends({static_cast<py::ssize_t>(scene.segments.size()), py::ssize_t{2}, py::ssize_t{3}});
    auto e = ends.mutable_unchecked<3>();
    py::list parts;
    for (std::size_t i = 0; i < scene.segments.size(); ++i) {
        const viewframe::Segment& s = scene.segments[i];
        const auto k = static_cast<py::ssize_t>(i);
        const float xyz[2][3] = {{s.a.x, s.a.y, s.a.z}, {s.b.x, s.b.y, s.b.z}};
        for (int end = 0; end < 2; ++end) {
            for (int c = 0; c < 3; ++c) e(k, end, c) = xyz[end][c];
        }
        parts.append(std::string(viewframe::PartName(s.part)));
    }
    return py::make_tuple(ends, parts);
}

// The scene as the SVG picture shows it: the window of the raster shown
// (left, top, width, height), the clipped lines (k, 4) float32 as x0 y0 x1 y1
// in raster coordinates and their parts, the labels in view, and the remark
// for a picture without the axes and the grid (empty when it has them).
py::tuple SceneView(const py::array& matrix, float ax, float ay, float az, float fov) {
    const viewframe::SceneView view = viewframe::ViewPicture(viewframe::MakeScene({ax, ay, az}), MatrixOf(matrix), fov,
                                                             viewframe::kSvgWidth, viewframe::kSvgHeight);
    py::array_t<float> lines({static_cast<py::ssize_t>(view.lines.size()), py::ssize_t{4}});
    auto l = lines.mutable_unchecked<2>();
    py::list parts, labels;
    for (std::size_t i = 0; i < view.lines.size(); ++i) {
        const viewframe::RasterLine& line = view.lines[i];
        const auto k = static_cast<py::ssize_t>(i);
        l(k, 0) = line.x0;
        l(k, 1) = line.y0;
        l(k, 2) = line.x1;
        l(k, 3) = line.y1;
        parts.append(std::string(viewframe::PartName(line.part)));
    }
    for (const viewframe::RasterLabel& label : view.labels) {
        labels.append(
            py::make_tuple(label.x, label.y, std::string(1, label.text), std::string(viewframe::PartName(label.part))));
    }
    const viewframe::Window& w = view.shown;
    return py::make_tuple(py::make_tuple(w.left, w.top, w.width, w.height), lines, parts, labels,
                          std::string(viewframe::EmptyViewRemark(view)));
}

}  // namespace

void BindScene(py::module_& m) {
    m.def("_scene_segments", &SceneSegments);
    m.def("_scene_view", &SceneView);
}

}  // namespace viewing_python
