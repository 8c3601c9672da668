// The extension: the library's public functions on numpy arrays. The Python
// layer (viewing/__init__.py) turns lists, ints and scalars into the float32
// and float64 arrays and floats taken here; this side checks them again, as
// it can be called directly.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "text/frame_message.hpp"
#include "matrix_array.hpp"
#include "point_arrays.hpp"
#include "scene_binding.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace py = pybind11;

namespace viewing_python {
namespace {

using viewing::Camera;
using viewing::FrameDomain;
using viewing::Vector;
using viewing::ViewMatrix;

using FloatArray = py::array_t<float, py::array::c_style>;

const char* DomainName(FrameDomain domain) {
    switch (domain) {
        case FrameDomain::Usable:
            return "Usable";
        case FrameDomain::SamePoint:
            return "SamePoint";
        case FrameDomain::Vertical:
            return "Vertical";
        case FrameDomain::OutOfRange:
            return "OutOfRange";
    }
    return "?";
}

Camera MakeCamera(float fx, float fy, float fz, float ax, float ay, float az) {
    return {{fx, fy, fz}, {ax, ay, az}};
}

PointArray PointsOf(const py::array& a) {
    Element element;
    if (a.dtype().is(py::dtype::of<float>())) {
        element = Element::Float32;
    } else if (a.dtype().is(py::dtype::of<double>())) {
        element = Element::Float64;
    } else {
        throw py::type_error("points: expected a float32 or float64 array");
    }
    if (a.ndim() != 2 || a.shape(1) != 3) throw py::value_error("points: expected shape (n, 3)");
    return {static_cast<const char*>(a.data()), static_cast<std::size_t>(a.shape(0)), a.strides(0), a.strides(1),
            element};
}

[[noreturn]] void Inexact(const py::array& a, std::size_t flat) {
    const py::ssize_t row = static_cast<py::ssize_t>(flat / 3), column = static_cast<py::ssize_t>(flat % 3);
    const double value = *static_cast<const double*>(a.data(row, column));
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    throw py::value_error("points[" + std::to_string(row) + ", " + std::to_string(column) + "] = " + text +
                          " is not exactly a float32; round it first (numpy.float32) if that is meant");
}

FloatArray TransformPointsOf(const py::array& matrix, const py::array& points) {
    const ViewMatrix m = MatrixOf(matrix);
    const PointArray in = PointsOf(points);
    FloatArray out({static_cast<py::ssize_t>(in.count), py::ssize_t{3}});
    Vector* view = reinterpret_cast<Vector*>(out.mutable_data());
    std::size_t bad;
    {
        py::gil_scoped_release release;
        bad = TransformPointArray(m, in, view);
    }
    if (bad != kAllExact) Inexact(points, bad);
    return out;
}

// (n, 2) in column order: sx and sy each contiguous, as the library's batch
// writes them, so that no pass interleaves them afterwards.
py::array_t<float> ProjectPointsOf(const py::array& matrix, const py::array& points, float fov, std::int32_t width,
                                   std::int32_t height) {
    const ViewMatrix m = MatrixOf(matrix);
    const PointArray in = PointsOf(points);
    const auto n = static_cast<py::ssize_t>(in.count);
    py::array_t<float, py::array::f_style> out({n, py::ssize_t{2}});
    float* sx = out.mutable_data();
    std::size_t bad;
    {
        py::gil_scoped_release release;
        bad = ProjectPointArray(m, in, fov, width, height, sx, sx + in.count);
    }
    if (bad != kAllExact) Inexact(points, bad);
    return out;
}

// The library's batch in one call on the whole array, without blocks: what
// the tests hold the blocked path to.
std::vector<Vector> WholePoints(const FloatArray& points) {
    if (points.ndim() != 2 || points.shape(1) != 3) throw py::value_error("points: expected shape (n, 3)");
    const auto* first = reinterpret_cast<const Vector*>(points.data());
    return std::vector<Vector>(first, first + points.shape(0));
}

FloatArray VectorsArray(const std::vector<Vector>& v) {
    FloatArray out({static_cast<py::ssize_t>(v.size()), py::ssize_t{3}});
    std::copy(v.begin(), v.end(), reinterpret_cast<Vector*>(out.mutable_data()));
    return out;
}

FloatArray FloatsArray(const std::vector<float>& v) {
    FloatArray out(static_cast<py::ssize_t>(v.size()));
    std::copy(v.begin(), v.end(), out.mutable_data());
    return out;
}

py::tuple ProjectWhole(const py::array& matrix, const FloatArray& points, float fov, std::int32_t width,
                       std::int32_t height) {
    const ViewMatrix m = MatrixOf(matrix);
    std::vector<Vector> work = WholePoints(points);
    std::vector<float> sx(work.size()), sy(work.size());
    viewing::ProjectPoints(&m, work.data(), sx.data(), sy.data(), work.size(), &fov, width, height);
    return py::make_tuple(VectorsArray(work), FloatsArray(sx), FloatsArray(sy));
}

FloatArray TransformWhole(const py::array& matrix, const FloatArray& points) {
    const ViewMatrix m = MatrixOf(matrix);
    std::vector<Vector> work = WholePoints(points);
    viewing::TransformPoints(&m, work.data(), work.size());
    return VectorsArray(work);
}

// The best of repeats timings of the whole batch, in seconds; the points are
// restored before each, untimed as the C++ benchmark does, or timed with it
// (copy_timed): what a caller pays whose points must stay as they are, as
// the package's must.
double TimeProjectWhole(const py::array& matrix, const FloatArray& points, float fov, std::int32_t width,
                        std::int32_t height, int repeats, bool copy_timed) {
    const ViewMatrix m = MatrixOf(matrix);
    const std::vector<Vector> original = WholePoints(points);
    std::vector<Vector> work(original.size());
    std::vector<float> sx(work.size()), sy(work.size());
    py::gil_scoped_release release;
    double best = INFINITY;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        work = original;
        if (!copy_timed) start = std::chrono::steady_clock::now();
        viewing::ProjectPoints(&m, work.data(), sx.data(), sy.data(), work.size(), &fov, width, height);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

}  // namespace
}  // namespace viewing_python

PYBIND11_MODULE(_viewing, m) {
    using namespace viewing_python;
    m.doc() = "The viewing library's exact frame, transform and projection on numpy arrays.";

    m.def(
        "frame_domain",
        [](float fx, float fy, float fz, float ax, float ay, float az) {
            const Camera camera = MakeCamera(fx, fy, fz, ax, ay, az);
            return DomainName(viewing::CheckFrameDomain(&camera));
        },
        "Why a camera (Look From x y z, Look At x y z) does or does not yield a frame.");
    m.def(
        "view_matrix",
        [](float fx, float fy, float fz, float ax, float ay, float az) {
            const Camera camera = MakeCamera(fx, fy, fz, ax, ay, az);
            const FrameDomain domain = viewing::CheckFrameDomain(&camera);
            if (domain != FrameDomain::Usable) {
                throw py::value_error(std::string("no viewing frame (") + DomainName(domain) +
                                      "): " + viewframe::FrameDomainMessage(domain));
            }
            ViewMatrix matrix;
            viewing::ComputeViewMatrix(&camera, &matrix);
            return MatrixArray(matrix);
        },
        "The (3, 4) float32 view matrix of a camera (Look From x y z, Look At x y z).");
    m.def("transform_points", &TransformPointsOf, py::arg("matrix"), py::arg("points"));
    m.def("project_points", &ProjectPointsOf, py::arg("matrix"), py::arg("points"), py::arg("fov"),
          py::arg("width"), py::arg("height"));

    m.def("_project_points_whole", &ProjectWhole);
    m.def("_transform_points_whole", &TransformWhole);
    m.def("_time_project_points_whole", &TimeProjectWhole, py::arg("matrix"), py::arg("points"), py::arg("fov"),
          py::arg("width"), py::arg("height"), py::arg("repeats"), py::arg("copy_timed") = false);
    BindScene(m);
}
