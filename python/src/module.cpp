// The extension: the library's public functions on numpy arrays. The Python
// layer (viewing/__init__.py) turns lists, ints and scalars into the float32
// and float64 arrays and floats taken here; this side checks them again, as
// it can be called directly.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <string>
#include <vector>

#include "float_arrays.hpp"
#include "matrix_array.hpp"
#include "pixel_arrays.hpp"
#include "point_arrays.hpp"
#include "scene_binding.hpp"
#include "stage_binding.hpp"
#include "text/frame_message.hpp"
#include "text/rules.hpp"
#include "viewing/orbit.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"
#include "viewing/version.hpp"
#include "viewing/view_matrix.hpp"

namespace py = pybind11;

namespace viewing_python {
namespace {

using viewing::Camera;
using viewing::FrameDomain;
using viewing::Vector;
using viewing::ViewMatrix;

using FloatArray = py::array_t<float, py::array::c_style>;

// The braces fill Camera by position: the first triple is Look From, the second Look At.
Camera MakeCamera(float fx, float fy, float fz, float ax, float ay, float az) { return {{fx, fy, fz}, {ax, ay, az}}; }

// The caller's array for a result, in numpy's convention for out=: float32
// in the machine's byte order, the result's shape, laid out as the result
// is (C order, or Fortran order for the projection's columns), writable,
// and apart from the input, which is read while it is written. None: a new
// array.
py::array OutArray(const py::object& out, py::ssize_t rows, py::ssize_t columns, bool fortran, const py::array& input) {
    // An array made here is writable, has the right layout and belongs to nobody else, so none of
    // the checks below apply to it.
    if (out.is_none()) {
        // For 5 rows and 2 columns, Fortran order puts 4 bytes between rows and 20 between
        // columns; C order puts 8 and 4.
        return fortran ? py::array(py::array_t<float, py::array::f_style>({rows, columns}))
                       : py::array(FloatArray({rows, columns}));
    }
    if (!py::isinstance<py::array>(out)) {
        throw py::type_error("out: expected a numpy array, not " +
                             std::string(py::str(out.get_type().attr("__name__"))));
    }
    // reinterpret_borrow checks nothing itself, so the isinstance test must come before it. It
    // adds a reference to the caller's array and copies no data.
    py::array a = py::reinterpret_borrow<py::array>(out);
    if (!a.dtype().is(py::dtype::of<float>())) {
        throw py::type_error("out: expected float32 in the machine's byte order, not " +
                             std::string(py::str(a.dtype())));
    }
    const std::string shape = "(" + std::to_string(rows) + ", " + std::to_string(columns) + ")";
    // The test of ndim guards the two shape calls, which throw an index error for a dimension that
    // does not exist.
    if (a.ndim() != 2 || a.shape(0) != rows || a.shape(1) != columns) {
        throw py::value_error("out: expected shape " + shape + ", got " + std::string(py::str(out.attr("shape"))));
    }
    // The callers write through a bare pointer with no strides, so the array must be contiguous in
    // exactly the order they assume. An array of a single row carries both flags and passes either
    // way.
    const int flag = fortran ? py::array::f_style : py::array::c_style;
    if ((a.flags() & flag) == 0) {
        throw py::value_error(std::string("out: expected a ") + (fortran ? "Fortran" : "C") +
                              "-contiguous array, as the result is laid out");
    }
    // Refused here so that the message names out; mutable_data in the callers would throw its own
    // error for a read-only array.
    if (!a.writeable()) throw py::value_error("out: the array is read-only");
    const auto* begin = static_cast<const char*>(a.data());
    const auto* end = begin + a.nbytes();
    const auto* in_begin = static_cast<const char*>(input.data());
    const auto* in_end = in_begin + input.nbytes();
    if (a.nbytes() > 0 && input.nbytes() > 0 && begin < in_end && in_begin < end) {
        throw py::value_error("out: shares memory with the points, which are read while it is written");
    }
    // This is the caller's own array object, so what Python gets back is the out it passed in.
    return a;
}

// Checks the matrix, the points and out in that order, before any point is computed, then works on
// raw pointers with the GIL released.
py::array TransformPointsOf(const py::array& matrix, const py::array& points, unsigned threads,
                            const py::object& out_arg) {
    const ViewMatrix m = MatrixOf(matrix);
    // Keep native alive until the end: the PointArray made from it holds only a pointer and
    // strides, and Inexact reads the refused value from it.
    const py::array native = NativePoints(points);
    const PointArray in = PointsOf(native);
    py::array out = OutArray(out_arg, static_cast<py::ssize_t>(in.count), 3, false, native);
    // Each C-ordered row of three floats is written as one Vector, which is why OutArray is asked
    // for C order here.
    Vector* view = reinterpret_cast<Vector*>(out.mutable_data());
    std::size_t bad;
    {
        // Nothing in this block may touch a Python object, as other Python threads can run
        // meanwhile. The closing brace takes the GIL back, which Inexact and the return need.
        py::gil_scoped_release release;
        bad = TransformPointArray(m, in, view, threads);
    }
    // Points before the refused one may already be written, so after this error a caller's out can
    // hold a partial result. Only float64 input gets here, as float32 values are not judged.
    if (bad != kAllExact) Inexact(native, bad);
    return out;
}

// (n, 2) in column order: sx and sy each contiguous, as the library's batch
// writes them, so that no pass interleaves them afterwards.
py::array ProjectPointsOf(const py::array& matrix, const py::array& points, float fov, std::int32_t width,
                          std::int32_t height, unsigned threads, const py::object& out_arg) {
    // The same order of steps as in TransformPointsOf: everything that can raise a Python error on
    // the arguments' form comes before the GIL is released.
    const ViewMatrix m = MatrixOf(matrix);
    const py::array native = NativePoints(points);
    const PointArray in = PointsOf(native);
    // True asks for Fortran order, on which the split into two columns below depends.
    py::array out = OutArray(out_arg, static_cast<py::ssize_t>(in.count), 2, true, native);
    float* sx = static_cast<float*>(out.mutable_data());
    std::size_t bad;
    {
        py::gil_scoped_release release;
        // The second column starts count floats after the first: for 5 points sx is floats 0 to 4
        // and sy floats 5 to 9. In C order these writes would mix up the pairs.
        bad = ProjectPointArray(m, in, fov, width, height, sx, sx + in.count, threads);
    }
    if (bad != kAllExact) Inexact(native, bad);
    return out;
}

// Brings the pixels to native byte order, splits them into two temporary float columns and hands
// those to the library in one call on this thread. There is no out or threads argument, so the
// result is a new array.
FloatArray UnprojectPointsOf(const py::array& matrix, const py::array& pixels, float fov, std::int32_t width,
                             std::int32_t height) {
    const ViewMatrix m = MatrixOf(matrix);
    // Declared outside the branches because the PixelArray below points into its memory, whichever
    // width was found.
    py::array native;
    if (HoldsFloats(pixels, sizeof(float))) {
        native = NativeFloats<float>(pixels);
    } else if (HoldsFloats(pixels, sizeof(double))) {
        native = NativeFloats<double>(pixels);
    } else {
        throw py::type_error("pixels: expected a float32 or float64 array");
    }
    // The order of the two tests matters: on a one-dimensional array shape(1) would throw an index
    // error in place of this message.
    if (native.ndim() != 2 || native.shape(1) != 2) throw py::value_error("pixels: expected shape (n, 2)");
    // The branches above leave only 4-byte and 8-byte floats, so the item size alone tells the
    // element type. Strides are passed on in bytes, as numpy counts them.
    const PixelArray in{static_cast<const char*>(native.data()), static_cast<std::size_t>(native.shape(0)),
                        native.strides(0), native.strides(1),
                        native.itemsize() == sizeof(float) ? Element::Float32 : Element::Float64};
    FloatArray out({static_cast<py::ssize_t>(in.count), py::ssize_t{3}});
    // The array is C-contiguous with three floats a row, so row i is the ray of pixel i.
    Vector* rays = reinterpret_cast<Vector*>(out.mutable_data());
    std::size_t bad;
    {
        py::gil_scoped_release release;
        // The columns live only inside this block. Should their allocation throw, unwinding takes
        // the GIL back before pybind11 turns the exception into a Python one.
        std::vector<float> sx(in.count), sy(in.count);
        bad = SplitPixels(in, sx.data(), sy.data());
        // After a refused value the columns are filled only in part, so the library must not read
        // them.
        if (bad == kAllExact) viewing::UnprojectPoints(&m, sx.data(), sy.data(), in.count, &fov, width, height, rays);
    }
    // The 2 must match the way SplitPixels counts: flat 9 is then named pixels[4, 1], where the
    // default of 3 columns would name row 3, column 0.
    if (bad != kAllExact) Inexact(native, bad, "pixels", 2);
    return out;
}

}  // namespace
}  // namespace viewing_python

// Runs when Python imports the module. The name must equal the extension's file name, because the
// import looks for an init function built from it. An exception thrown in this body becomes an
// ImportError.
PYBIND11_MODULE(_viewing, m) {
    using namespace viewing_python;
    m.doc() =
        "The viewing library's exact frame, transform, projection and rays on numpy arrays.\n\n"
        "The viewing package's functions are the interface to use: they refuse any value that is not\n"
        "exactly a float32. Called directly, these round a Python float argument to float32 as they\n"
        "take it; arrays are checked as each function states.";
    m.attr("__version__") = VIEWING_VERSION_STRING;

    // Returns the domain's name for a camera without a frame too, so a caller can ask first where
    // view_matrix would raise.
    m.def(
        "frame_domain",
        [](float fx, float fy, float fz, float ax, float ay, float az) {
            const Camera camera = MakeCamera(fx, fy, fz, ax, ay, az);
            return viewing::text::FrameDomainName(viewing::CheckFrameDomain(&camera));
        },
        py::arg("fx"), py::arg("fy"), py::arg("fz"), py::arg("ax"), py::arg("ay"), py::arg("az"),
        "Why the camera Look From (fx, fy, fz), Look At (ax, ay, az), world units, does or does not yield a\n"
        "frame: \"Usable\", \"SamePoint\", \"Vertical\" or \"OutOfRange\".");
    m.def(
        "view_matrix",
        [](float fx, float fy, float fz, float ax, float ay, float az) {
            const Camera camera = MakeCamera(fx, fy, fz, ax, ay, az);
            ViewMatrix matrix;
            const FrameDomain domain = viewing::ComputeFrame(&camera, &matrix, nullptr);
            // The matrix is used only for a Usable domain; for any other the name and the message
            // go into the ValueError.
            if (domain != FrameDomain::Usable) {
                throw py::value_error(std::string("no viewing frame (") + viewing::text::FrameDomainName(domain) +
                                      "): " + viewing::text::FrameDomainMessage(domain));
            }
            return MatrixArray(matrix);
        },
        py::arg("fx"), py::arg("fy"), py::arg("fz"), py::arg("ax"), py::arg("ay"), py::arg("az"),
        "The (3, 4) float32 view matrix of the camera Look From (fx, fy, fz), Look At (ax, ay, az), world\n"
        "units: rows (U | m9), (V | m10), (N | m11). ValueError, naming the domain, where it has no frame.");
    // pybind11 converts the arguments before the function runs: a list for matrix or points, or a
    // negative threads, is a TypeError from there. The lists are not turned into arrays on this
    // side.
    m.def("transform_points", &TransformPointsOf, py::arg("matrix"), py::arg("points"), py::arg("threads") = 1,
          py::arg("out") = py::none(),
          "World points, an (n, 3) float32 or float64 array of any strides and byte order, into view coordinates: an "
          "(n, 3)\n"
          "float32 array. matrix: (3, 4) float32. threads: 1 the calling thread, 0 one per core, n at most n.\n"
          "TypeError for another dtype, ValueError for another shape or a float64 value that is not exactly a\n"
          "float32. out: an (n, 3) C-contiguous float32 array to write into (and return) in place of a new one.");
    // A width or height that does not fit in 32 bits is refused by pybind11's conversion, while
    // fov is rounded to float by it.
    m.def("project_points", &ProjectPointsOf, py::arg("matrix"), py::arg("points"), py::arg("fov"), py::arg("width"),
          py::arg("height"), py::arg("threads") = 1, py::arg("out") = py::none(),
          "World points, an (n, 3) float32 or float64 array of any strides and byte order, onto a width x height "
          "raster: an\n"
          "(n, 2) float32 array of (sx, sy) in pixels, origin top-left, y down, in column order (all sx, then\n"
          "all sy). fov: the full horizontal opening in degrees; width, height: 32-bit integers. matrix:\n"
          "(3, 4) float32. threads as for transform_points. TypeError for another dtype, ValueError for\n"
          "another shape or a float64 value that is not exactly a float32. out: an (n, 2) Fortran-contiguous\n"
          "float32 array to write into (and return) in place of a new one.");
    // Takes the pixels in either memory order, so the column-ordered result of project_points can
    // be passed straight back in.
    m.def("unproject_points", &UnprojectPointsOf, py::arg("matrix"), py::arg("pixels"), py::arg("fov"),
          py::arg("width"), py::arg("height"),
          "Raster positions, an (n, 2) float32 or float64 array of (sx, sy) of any strides and byte order, to the\n"
          "world directions of their rays from Look From: an (n, 3) float32 array. fov, width, height and\n"
          "matrix as for project_points. TypeError for another dtype, ValueError for another shape or a\n"
          "float64 value that is not exactly a float32.");
    // The parameter is a double, so unlike the float arguments above the angle is not rounded to
    // float32 on its way in.
    m.def(
        "sin_degrees", [](double x) { return viewing::SinDegrees(x); }, py::arg("x"),
        "sin(x pi/180) of the angle x in degrees, correctly rounded to a float: the C++ SinDegrees.");
    m.def(
        "cos_degrees", [](double x) { return viewing::CosDegrees(x); }, py::arg("x"),
        "cos(x pi/180) of the angle x in degrees, correctly rounded to a float: the C++ CosDegrees.");
    // Returns only the computed Look From, as the caller already has the Look At it passed.
    m.def(
        "orbit_camera",
        [](float ax, float ay, float az, float distance, float azimuth, float elevation) {
            const Vector at{ax, ay, az};
            Camera camera;
            viewing::OrbitCamera(&at, &distance, &azimuth, &elevation, &camera);
            // A single count makes a one-dimensional array of 3 floats, not a (1, 3) one.
            FloatArray from(py::ssize_t{3});
            float* f = from.mutable_data();
            f[0] = camera.LookFrom.x;
            f[1] = camera.LookFrom.y;
            f[2] = camera.LookFrom.z;
            return from;
        },
        py::arg("ax"), py::arg("ay"), py::arg("az"), py::arg("distance"), py::arg("azimuth"), py::arg("elevation"),
        "The Look From, a (3,) float32 array, of OrbitCamera around Look At (ax, ay, az) at distance, the\n"
        "angles in degrees.");
    // The rule of a picture's field of view and its message, for the Python
    // layer's own check of what it is given.
    m.def("_is_picture_fov", &viewing::text::IsPictureFov, py::arg("fov"));
    m.def(
        "_picture_fov_message", [](const std::string& named) { return viewing::text::PictureFovMessage(named); },
        py::arg("named"));
    // Why a raster gives the projection no picture (empty where it gives
    // one), for the Python layer's check of project_points' and
    // unproject_points' rasters; the functions here compute on any raster.
    m.def("_raster_complaint", &viewing::text::RasterComplaint, py::arg("width"), py::arg("height"));
    // The matrix passes through MatrixOf, so a wrong dtype or shape raises the same errors as in
    // transform_points.
    m.def(
        "_frame_skew",
        [](const py::array& matrix) {
            const viewing::text::FrameSkew skew = viewing::text::SkewOf(MatrixOf(matrix));
            // The Python side gets a plain tuple without names, so the order uv, vn, un is part of
            // the interface.
            return py::make_tuple(skew.uv, skew.vn, skew.un);
        },
        py::arg("matrix"), "|U.V|, |V.N| and |U.N| of the (3, 4) float32 matrix's rows, each summed in double.");
    // Python reads the C++ constant from here and needs no second copy that could drift from it.
    m.attr("_largest_skew") = viewing::text::kLargestSkew;
    // Both calls take this same module object, and an exception in either makes the whole import
    // fail.
    BindScene(m);
    BindStage(m);
}
