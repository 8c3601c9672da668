// The test-only extension: the library's batch called once on a whole array,
// without the package's blocks, what the tests hold the package to and what
// the benchmark times it against. Built in the CMake tree only, never
// installed.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "matrix_array.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace py = pybind11;

namespace viewing_python_testing {
namespace {

using viewing::Vector;
using viewing::ViewMatrix;
using viewing_python::MatrixOf;

using FloatArray = py::array_t<float, py::array::c_style>;

// Copies the rows into a vector of its own, so the library's in-place calls below cannot change
// the caller's array. The shape check must come first: the cast reads each run of three floats as
// one Vector, which only holds for n rows of 3 in C order, the layout FloatArray's c_style asks
// for. Shape (0, 3) gives an empty vector.
std::vector<Vector> WholePoints(const FloatArray& points) {
    if (points.ndim() != 2 || points.shape(1) != 3) throw py::value_error("points: expected shape (n, 3)");
    const auto* first = reinterpret_cast<const Vector*>(points.data());
    return std::vector<Vector>(first, first + points.shape(0));
}

// The way back from WholePoints: a new (n, 3) array whose buffer is filled as n Vectors. It relies
// on the same layout, so Vector must stay exactly three floats with no padding.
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

// The points vector is both input and output: ProjectPoints replaces its world points with view
// coordinates, which is why it is returned as the first of the three arrays.
py::tuple ProjectWhole(const py::array& matrix, const FloatArray& points, float fov, std::int32_t width,
                       std::int32_t height) {
    const ViewMatrix m = MatrixOf(matrix);
    std::vector<Vector> work = WholePoints(points);
    // Sized in full beforehand, since ProjectPoints writes through bare pointers and cannot grow
    // them.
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

// The points are restored before each run, untimed as the C++ benchmark
// does, or timed with it (copy_timed): what a caller pays whose points must
// stay as they are, as the package's must.
double TimeProjectWhole(const py::array& matrix, const FloatArray& points, float fov, std::int32_t width,
                        std::int32_t height, int repeats, bool copy_timed) {
    // Whatever comes from Python, the matrix and the array, is turned into C++ values here, while
    // the GIL is still held; the loop below uses these values alone.
    const ViewMatrix m = MatrixOf(matrix);
    const std::vector<Vector> original = WholePoints(points);
    // Already as long as original, so the assignment in the loop reuses this storage and a timed
    // copy does not include an allocation.
    std::vector<Vector> work(original.size());
    std::vector<float> sx(work.size()), sy(work.size());
    py::gil_scoped_release release;
    // Starts at infinity so that the first run replaces it. With repeats of 0 or less the loop
    // does not run, and infinity is what the caller gets.
    double best = INFINITY;
    for (int i = 0; i < repeats; ++i) {
        auto start = std::chrono::steady_clock::now();
        // Needed before each run: the previous one left view coordinates in work, and projecting
        // those again would time different input.
        work = original;
        // Starting the clock again drops the copy from the measurement. If the copy takes 2 ms and
        // the projection 5 ms, the run counts as 5 ms here and as 7 ms with copy_timed.
        if (!copy_timed) start = std::chrono::steady_clock::now();
        viewing::ProjectPoints(&m, work.data(), sx.data(), sy.data(), work.size(), &fov, width, height);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

// ProjectPointsToScreen, which leaves the points as they are: nothing to
// restore between runs.
double TimeProjectToScreenWhole(const py::array& matrix, const FloatArray& points, float fov, std::int32_t width,
                                std::int32_t height, int repeats) {
    const ViewMatrix m = MatrixOf(matrix);
    // Const, so one copy serves all the runs; only sx and sy are written, and each run overwrites
    // them.
    const std::vector<Vector> work = WholePoints(points);
    std::vector<float> sx(work.size()), sy(work.size());
    // Released only after the arrays have been read. It is taken back when this object is
    // destroyed on return, before pybind11 makes a Python float of the result.
    py::gil_scoped_release release;
    double best = INFINITY;
    for (int i = 0; i < repeats; ++i) {
        const auto start = std::chrono::steady_clock::now();
        viewing::ProjectPointsToScreen(&m, work.data(), sx.data(), sy.data(), work.size(), &fov, width, height);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() < best) best = took.count();
    }
    return best;
}

}  // namespace
}  // namespace viewing_python_testing

// The name must match the built extension's file name, because Python derives the init function it
// looks for from it.
PYBIND11_MODULE(_viewing_testing, m) {
    using namespace viewing_python_testing;
    m.doc() = "The library's batch on a whole array at once, for the viewing package's tests and benchmark.";

    m.def("project_points_whole", &ProjectWhole, py::arg("matrix"), py::arg("points"), py::arg("fov"), py::arg("width"),
          py::arg("height"),
          "ProjectPoints on a copy of points ((n, 3) float32, C order) in one call: (view, sx, sy), the view\n"
          "coordinates it leaves in the points, (n, 3) float32, and the raster coordinates, two (n,) float32.");
    m.def("transform_points_whole", &TransformWhole, py::arg("matrix"), py::arg("points"),
          "TransformPoints on a copy of points ((n, 3) float32, C order) in one call: (n, 3) float32.");
    m.def("time_project_points_whole", &TimeProjectWhole, py::arg("matrix"), py::arg("points"), py::arg("fov"),
          py::arg("width"), py::arg("height"), py::arg("repeats"), py::arg("copy_timed") = false,
          "The best of repeats timings, in seconds, of ProjectPoints on the whole of points; the points are\n"
          "copied back before each run, the copy timed only where copy_timed.");
    m.def("time_project_points_to_screen_whole", &TimeProjectToScreenWhole, py::arg("matrix"), py::arg("points"),
          py::arg("fov"), py::arg("width"), py::arg("height"), py::arg("repeats"),
          "The best of repeats timings, in seconds, of ProjectPointsToScreen on the whole of points (a copy\n"
          "made once, untimed).");
}
