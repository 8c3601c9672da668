#include "scene_binding.hpp"

#include <pybind11/numpy.h>

#include <cstdint>
#include <optional>
#include <string>

#include "matrix_array.hpp"
#include "scene/ndc_scene.hpp"
#include "scene/scene.hpp"
#include "scene/scene_view.hpp"
#include "scene/svg_picture.hpp"
#include "scene/world_picture.hpp"
#include "scene/world_scene.hpp"
#include "text/frame_message.hpp"
#include "text/stage.hpp"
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

// A stage's settings as the Python layer has checked them: (near, far,
// the box's height or None for a perspective, the convention's name,
// reversed_z).
viewing::text::StageSettings SettingsOf(const py::tuple& t) {
    viewing::text::StageSettings settings;
    settings.near = t[0].cast<float>();
    settings.far = t[1].cast<float>();
    settings.orthographic = !t[2].is_none();
    if (settings.orthographic) settings.height = t[2].cast<float>();
    if (!viewing::text::ReadConvention(t[3].cast<std::string>(), &settings.convention)) {
        throw py::value_error("convention: " + viewing::text::ConventionComplaint(t[3].cast<std::string>()));
    }
    settings.reversed_z = t[4].cast<bool>();
    return settings;
}

py::tuple Point3(const viewing::Vector& p) { return py::make_tuple(p.x, p.y, p.z); }

// A picture seen by an observer as its SVG shows it: the window of the
// raster shown, the classes of the lines drawn, the scene's ends of each
// (k, 2, 3) float32 and their raster ends (k, 4) float32 as x0 y0 x1 y1,
// whether a clip moved each line's second end, the labels and markers in
// view (x, y, text or the scene's point, class), the remark, the observer's
// Look From and Look At, and the notes below the picture. ValueError where
// the observer has no frame, with the program's message.
py::tuple ObserverView(const viewing::scene::WorldScene& world, bool observer_given) {
    if (world.domain != viewing::FrameDomain::Usable) {
        throw py::value_error(viewing::text::WorldDomainMessage(world.domain, observer_given));
    }
    const viewing::scene::SceneView view = viewing::scene::ViewWorld(world);
    const auto k = static_cast<py::ssize_t>(view.lines.size());
    py::array_t<float> ends({k, py::ssize_t{2}, py::ssize_t{3}});
    py::array_t<float> lines({k, py::ssize_t{4}});
    auto e = ends.mutable_unchecked<3>();
    auto l = lines.mutable_unchecked<2>();
    py::list classes, moved, labels, markers, notes;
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
        markers.append(py::make_tuple(marker.x, marker.y, Point3(world.scene.markers[marker.marker].at),
                                      std::string(viewing::scene::PartName(marker.part))));
    }
    for (const std::string& note : world.notes) notes.append(note);
    const viewing::scene::Window& w = view.shown;
    const viewing::Camera& seen = world.observer;
    return py::make_tuple(py::make_tuple(w.left, w.top, w.width, w.height), classes, ends, lines, moved, labels,
                          markers, std::string(viewing::scene::EmptyViewRemark(view)),
                          py::make_tuple(Point3(seen.LookFrom), Point3(seen.LookAt)), notes);
}

// The camera's stage on a width x height raster, and the segment through it
// where one is given ((a, b) or None).
struct CameraStage {
    viewing::text::Stage stage;
    std::optional<viewing::text::StageSegment> segment;
};

CameraStage StageOf(const py::tuple& settings, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                    std::int32_t height, const py::object& segment) {
    CameraStage c{viewing::text::MakeStage(SettingsOf(settings), matrix, fov, width, height), std::nullopt};
    if (!segment.is_none()) {
        const py::tuple ends = segment.cast<py::tuple>();
        c.segment = viewing::text::SegmentThroughStage(c.stage, VectorOf(ends[0].cast<py::tuple>()),
                                                       VectorOf(ends[1].cast<py::tuple>()));
    }
    return c;
}

// The world picture (ObserverView) of the camera; with stage (settings as
// SettingsOf takes them, else None) the stage's frustum, point and segment.
py::tuple WorldView(const py::array& matrix, float fx, float fy, float fz, float ax, float ay, float az, float fov,
                    const py::object& point, const py::object& observer, const py::object& stage,
                    const py::object& segment, std::int32_t width, std::int32_t height) {
    const viewing::Camera camera{{fx, fy, fz}, {ax, ay, az}};
    const viewing::ViewMatrix m = MatrixOf(matrix);
    viewing::Vector p{}, o{};
    if (!point.is_none()) p = VectorOf(point.cast<py::tuple>());
    if (!observer.is_none()) o = VectorOf(observer.cast<py::tuple>());
    const viewing::Vector* at = point.is_none() ? nullptr : &p;
    const viewing::Vector* seen = observer.is_none() ? nullptr : &o;
    if (stage.is_none()) {
        return ObserverView(viewing::scene::MakeWorldScene(camera, m, fov, at, seen), seen != nullptr);
    }
    const CameraStage c = StageOf(stage.cast<py::tuple>(), m, fov, width, height, segment);
    return ObserverView(
        viewing::scene::MakeWorldScene(camera, m, fov, at, seen, c.stage, c.segment ? &*c.segment : nullptr),
        seen != nullptr);
}

// The NDC cube as its SVG shows it: ObserverView of its scene (whose ends
// and markers are NDC points), then the world ends of each line drawn
// (k, 2, 3) float32 and each marker's world point (its data-world), and the
// line that says which face is near and which far.
py::tuple NdcView(const py::array& matrix, float fx, float fy, float fz, float ax, float ay, float az, float fov,
                  const py::object& point, const py::object& observer, const py::tuple& stage,
                  const py::object& segment, std::int32_t width, std::int32_t height) {
    const viewing::Camera camera{{fx, fy, fz}, {ax, ay, az}};
    const CameraStage c = StageOf(stage, MatrixOf(matrix), fov, width, height, segment);
    viewing::Vector p{}, o{};
    if (!point.is_none()) p = VectorOf(point.cast<py::tuple>());
    if (!observer.is_none()) o = VectorOf(observer.cast<py::tuple>());
    const viewing::scene::NdcScene ndc =
        viewing::scene::MakeNdcScene(c.stage, camera, point.is_none() ? nullptr : &p, c.segment ? &*c.segment : nullptr,
                                     observer.is_none() ? nullptr : &o);
    const py::tuple view = ObserverView(ndc.world, !observer.is_none());
    const viewing::scene::SceneView shown = viewing::scene::ViewWorld(ndc.world);
    const auto k = static_cast<py::ssize_t>(shown.lines.size());
    py::array_t<float> world({k, py::ssize_t{2}, py::ssize_t{3}});
    auto e = world.mutable_unchecked<3>();
    for (py::ssize_t i = 0; i < k; ++i) {
        const auto& ends = ndc.segment_world[shown.lines[static_cast<std::size_t>(i)].segment];
        for (int end = 0; end < 2; ++end) {
            const float xyz[3] = {ends[end].x, ends[end].y, ends[end].z};
            for (int j = 0; j < 3; ++j) e(i, end, j) = xyz[j];
        }
    }
    py::list markers;
    for (const viewing::scene::RasterMarker& marker : shown.markers)
        markers.append(Point3(ndc.marker_world[marker.marker]));
    return py::make_tuple(view, world, markers, viewing::scene::NdcFacesLine(ndc, c.stage));
}

}  // namespace

void BindScene(py::module_& m) {
    m.def("_scene_segments", &SceneSegments);
    m.def("_scene_view", &SceneView);
    m.def("_world_view", &WorldView);
    m.def("_ndc_view", &NdcView);
}

}  // namespace viewing_python
