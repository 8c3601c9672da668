#include "scene_binding.hpp"

#include <pybind11/numpy.h>

#include <string>

#include "matrix_array.hpp"
#include "scene/scene.hpp"
#include "scene/scene_view.hpp"
#include "scene/svg_picture.hpp"
#include "scene/world_picture.hpp"
#include "scene/world_scene.hpp"
#include "text/frame_message.hpp"
#include "viewing/view_matrix.hpp"

namespace py = pybind11;

namespace viewing_python {
namespace {

// The world segments: (k, 2, 3) float32 and their parts.
py::tuple SceneSegments(float ax, float ay, float az) {
    const viewing::scene::Scene scene = viewing::scene::MakeScene({ax, ay, az});
    py::array_t<float> ends({static_cast<py::ssize_t>(scene.segments.size()), py::ssize_t{2}, py::ssize_t{3}});
    auto e = ends.mutable_unchecked<3>();
    py::list parts;
    for (std::size_t i = 0; i < scene.segments.size(); ++i) {
        const viewing::scene::Segment& s = scene.segments[i];
        const auto k = static_cast<py::ssize_t>(i);
        const float xyz[2][3] = {{s.a.x, s.a.y, s.a.z}, {s.b.x, s.b.y, s.b.z}};
        for (int end = 0; end < 2; ++end) {
            for (int c = 0; c < 3; ++c) e(k, end, c) = xyz[end][c];
        }
        parts.append(std::string(viewing::scene::PartName(s.part)));
    }
    return py::make_tuple(ends, parts);
}

// The scene as the SVG picture shows it: the window of the raster shown
// (left, top, width, height), the clipped lines (k, 4) float32 as x0 y0 x1 y1
// in raster coordinates and their parts, the labels in view, and the remark
// for a picture without the axes and the grid (empty when it has them).
py::tuple SceneView(const py::array& matrix, float ax, float ay, float az, float fov) {
    const viewing::scene::SceneView view =
        viewing::scene::ViewPicture(viewing::scene::MakeScene({ax, ay, az}), MatrixOf(matrix), fov,
                                    viewing::scene::kSvgWidth, viewing::scene::kSvgHeight);
    py::array_t<float> lines({static_cast<py::ssize_t>(view.lines.size()), py::ssize_t{4}});
    auto l = lines.mutable_unchecked<2>();
    py::list parts, labels;
    for (std::size_t i = 0; i < view.lines.size(); ++i) {
        const viewing::scene::RasterLine& line = view.lines[i];
        const auto k = static_cast<py::ssize_t>(i);
        l(k, 0) = line.x0;
        l(k, 1) = line.y0;
        l(k, 2) = line.x1;
        l(k, 3) = line.y1;
        parts.append(std::string(viewing::scene::PartName(line.part)));
    }
    for (const viewing::scene::RasterLabel& label : view.labels) {
        labels.append(py::make_tuple(label.x, label.y, std::string(1, label.text),
                                     std::string(viewing::scene::PartName(label.part))));
    }
    const viewing::scene::Window& w = view.shown;
    return py::make_tuple(py::make_tuple(w.left, w.top, w.width, w.height), lines, parts, labels,
                          std::string(viewing::scene::EmptyViewRemark(view)));
}

viewing::Vector VectorOf(const py::tuple& t) { return {t[0].cast<float>(), t[1].cast<float>(), t[2].cast<float>()}; }

// The world picture as its SVG shows it: the window of the raster shown,
// the classes of the lines drawn, their world ends (k, 2, 3) float32 before
// any clip and their raster ends (k, 4) float32 as x0 y0 x1 y1, whether a
// clip moved each line's second end, the labels and markers in view (x, y,
// text or world point, class), the remark, and the observer's Look From
// and Look At. point and observer are (x, y, z) or None. ValueError where
// the observer has no frame, with the program's message.
py::tuple WorldView(const py::array& matrix, float fx, float fy, float fz, float ax, float ay, float az, float fov,
                    const py::object& point, const py::object& observer) {
    const viewing::Camera camera{{fx, fy, fz}, {ax, ay, az}};
    viewing::Vector p{}, o{};
    if (!point.is_none()) p = VectorOf(point.cast<py::tuple>());
    if (!observer.is_none()) o = VectorOf(observer.cast<py::tuple>());
    const viewing::scene::WorldScene world = viewing::scene::MakeWorldScene(
        camera, MatrixOf(matrix), fov, point.is_none() ? nullptr : &p, observer.is_none() ? nullptr : &o);
    if (world.domain != viewing::FrameDomain::Usable) {
        throw py::value_error(viewing::text::WorldDomainMessage(world.domain, !observer.is_none()));
    }
    const viewing::scene::SceneView view = viewing::scene::ViewWorld(world);
    const auto k = static_cast<py::ssize_t>(view.lines.size());
    py::array_t<float> ends({k, py::ssize_t{2}, py::ssize_t{3}});
    py::array_t<float> lines({k, py::ssize_t{4}});
    auto e = ends.mutable_unchecked<3>();
    auto l = lines.mutable_unchecked<2>();
    py::list classes, moved, labels, markers;
    for (py::ssize_t i = 0; i < k; ++i) {
        const viewing::scene::RasterLine& line = view.lines[static_cast<std::size_t>(i)];
        const viewing::scene::Segment& s = world.scene.segments[line.segment];
        const float xyz[2][3] = {{s.a.x, s.a.y, s.a.z}, {s.b.x, s.b.y, s.b.z}};
        for (int end = 0; end < 2; ++end) {
            for (int c = 0; c < 3; ++c) e(i, end, c) = xyz[end][c];
        }
        l(i, 0) = line.x0;
        l(i, 1) = line.y0;
        l(i, 2) = line.x1;
        l(i, 3) = line.y1;
        classes.append(viewing::scene::WorldClass(line.part));
        moved.append(line.moved1);
    }
    for (const viewing::scene::RasterLabel& label : view.labels) {
        labels.append(py::make_tuple(label.x, label.y, std::string(1, label.text),
                                     std::string(viewing::scene::PartName(label.part))));
    }
    for (const viewing::scene::RasterMarker& marker : view.markers) {
        const viewing::Vector& at = world.scene.markers[marker.marker].at;
        markers.append(py::make_tuple(marker.x, marker.y, py::make_tuple(at.x, at.y, at.z),
                                      std::string(viewing::scene::PartName(marker.part))));
    }
    const viewing::scene::Window& w = view.shown;
    const viewing::Camera& seen = world.observer;
    return py::make_tuple(py::make_tuple(w.left, w.top, w.width, w.height), classes, ends, lines, moved, labels,
                          markers, std::string(viewing::scene::EmptyViewRemark(view)),
                          py::make_tuple(py::make_tuple(seen.LookFrom.x, seen.LookFrom.y, seen.LookFrom.z),
                                         py::make_tuple(seen.LookAt.x, seen.LookAt.y, seen.LookAt.z)));
}

}  // namespace

void BindScene(py::module_& m) {
    m.def("_scene_segments", &SceneSegments);
    m.def("_scene_view", &SceneView);
    m.def("_world_view", &WorldView);
}

}  // namespace viewing_python
