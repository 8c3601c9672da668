/*
 * Gives Python the library's work from view matrix to window: conventions, projection matrices,
 * clip, NDC and window points, segment clipping, and the frustum's planes with the sphere and box
 * tests against them. A convention crosses the border as three words, which are turned into
 * enumerators before the library is called. Float32 rows are checked and made contiguous, then
 * read in place as the library's records, while results are written straight into newly made numpy
 * arrays. World points alone go through the block reader of point_arrays.hpp, since they may be
 * float64 or strided. Nothing is kept from one call to the next; a word, dtype or shape refused
 * here becomes a Python ValueError or TypeError.
 */
#include "stage_binding.hpp"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>

#include "float_arrays.hpp"
#include "matrix_array.hpp"
#include "point_arrays.hpp"
#include "text/stage.hpp"
#include "viewing/clip.hpp"
#include "viewing/vector.hpp"

namespace py = pybind11;

namespace viewing_python {
namespace {

using viewing::Conventions;
using viewing::DepthRange;
using viewing::Handedness;
using viewing::Matrix4;
using viewing::NdcY;
using viewing::Vector;
using viewing::Vector4;

using FloatArray = py::array_t<float, py::array::c_style>;
// The three words of a convention, as the enumerators are named.
using Words = std::tuple<std::string, std::string, std::string>;

// In these tables the position is the value: WordOf casts an index to the enumerator and WordsOf
// indexes by the enumerator, so each must list its enum's names in order from 0. Reordering one
// would change meanings without any error.
constexpr std::string_view kHands[] = {"Left", "Right"};
constexpr std::string_view kDepths[] = {"MinusOneToOne", "ZeroToOne", "OneToZero"};
constexpr std::string_view kYs[] = {"Up", "Down"};
// Exported as _containments, where Python looks up the uint8 that the classify functions return;
// the order must therefore be that of the Containment enumerators.
constexpr const char* kContainments[] = {"Inside", "Intersecting", "Outside"};

// Finds the word by an exact, case-sensitive match and returns its index as the enumerator; what
// names the argument in the ValueError raised when nothing matches.
template <class Enum, std::size_t N>
Enum WordOf(const std::string& word, const std::string_view (&names)[N], const char* what) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == word) return static_cast<Enum>(i);
    }
    std::string known;
    // Joins the choices as prose: two names give "Left or Right", three give "MinusOneToOne,
    // ZeroToOne or OneToZero".
    for (std::size_t i = 0; i < N; ++i) known += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(names[i]);
    throw py::value_error(std::string(what) + ": \"" + word + "\" is none of " + known);
}

Handedness HandOf(const std::string& word) { return WordOf<Handedness>(word, kHands, "handedness"); }
DepthRange DepthOf(const std::string& word) { return WordOf<DepthRange>(word, kDepths, "depth"); }

// The braces evaluate from left to right, so with several bad words the first is the one reported.
// ("Left", "ZeroToOne", "Down") becomes the enumerators of index 0, 1 and 1.
Conventions ConventionsOf(const Words& words) {
    return {HandOf(std::get<0>(words)), DepthOf(std::get<1>(words)), WordOf<NdcY>(std::get<2>(words), kYs, "y")};
}

// The inverse of ConventionsOf, by indexing the same tables; an enumerator added without a word in
// its table would read past the end.
Words WordsOf(const Conventions& c) {
    return {std::string(kHands[static_cast<int>(c.handedness)]), std::string(kDepths[static_cast<int>(c.depth)]),
            std::string(kYs[static_cast<int>(c.y)])};
}

// A float32 array of shape (n, columns), or (n,) for columns 0, C-ordered in
// native byte order: the Python layer has checked its values.
FloatArray RowsOf(const py::array& a, py::ssize_t columns, const char* name) {
    // The dtype is refused rather than converted, so that a float64 array is never rounded here
    // unnoticed.
    if (!HoldsFloats(a, sizeof(float))) throw py::type_error(std::string(name) + ": expected a float32 array");
    // Columns 0 stands for a one-dimensional array, as the radii are. The dimension is tested
    // before shape(1) is asked for, which a one-dimensional array does not have.
    const bool shaped = columns == 0 ? a.ndim() == 1 : a.ndim() == 2 && a.shape(1) == columns;
    if (!shaped) {
        throw py::value_error(std::string(name) + ": expected shape (n" +
                              (columns == 0 ? "" : ", " + std::to_string(columns)) + ")");
    }
    // A C-contiguous array comes back as the same object, and a strided one as a packed copy.
    // Callers must therefore use the returned array, not the argument, when they take a data
    // pointer.
    return FloatArray::ensure(a);
}

// Views packed rows as records without copying. T must be exactly as many contiguous floats as the
// row has columns, and the pointer holds only while the array lives, so callers keep the array in
// a local.
template <class T>
const T* RecordsOf(const FloatArray& a) {
    return reinterpret_cast<const T*>(a.data());
}

// The memory is not initialised: whoever asks for the rows must have them filled before returning
// them.
FloatArray NewRows(std::size_t n, py::ssize_t columns) { return FloatArray({static_cast<py::ssize_t>(n), columns}); }

// Guards the loops that walk two arrays with one index: the count comes from the first, so a
// shorter second would be read past its end. Both must have been through RowsOf, which ensures
// that shape(0) exists.
void SameCount(const FloatArray& a, const FloatArray& b, const char* names) {
    if (a.shape(0) != b.shape(0)) throw py::value_error(std::string(names) + ": expected as many rows in each");
}

FloatArray ClipPointsOf(const py::object& view, const py::array& projection, const py::array& points,
                        unsigned threads) {
    // Stays zero and unread when view is None: the null pointer passed below, not this value,
    // selects the projection alone.
    Matrix4 v{};
    if (!view.is_none()) v = Matrix4Of(view.cast<py::array>(), "view");
    const Matrix4 p = Matrix4Of(projection, "projection");
    // The PointArray below only borrows this array's data, so native has to stay a named local
    // until the call is over.
    const py::array native = NativePoints(points);
    const PointArray in = PointsOf(native);
    FloatArray out = NewRows(in.count, 4);
    Vector4* clips = reinterpret_cast<Vector4*>(out.mutable_data());
    std::size_t bad;
    {
        // Only plain structs and raw pointers are used while the GIL is released; the output
        // pointer was taken beforehand for that reason. The scope ends before Inexact, which is
        // handed a Python object and needs the GIL again.
        py::gil_scoped_release release;
        bad = ClipPointArray(view.is_none() ? nullptr : &v, p, in, clips, threads);
    }
    // bad is a flat index, row * 3 + column: 7 means row 2, column 1.
    if (bad != kAllExact) Inexact(native, bad);
    return out;
}

FloatArray NdcPointsOf(const py::array& clips) {
    const FloatArray in = RowsOf(clips, 4, "clips");
    const auto n = static_cast<std::size_t>(in.shape(0));
    FloatArray out = NewRows(n, 3);
    Vector* ndc = reinterpret_cast<Vector*>(out.mutable_data());
    const Vector4* c = RecordsOf<Vector4>(in);
    // Runs one point at a time on the calling thread with the GIL held; no rows in gives a (0, 3)
    // array out.
    for (std::size_t i = 0; i < n; ++i) viewing::NdcOf(&c[i], &ndc[i]);
    return out;
}

// Clip points (n, 4) through the batch, or NDC points (n, 3) through
// WindowOf alone.
FloatArray WindowPointsOf(const py::array& points, const std::tuple<float, float, float, float>& viewport,
                          const Words& words, unsigned threads) {
    const Conventions conventions = ConventionsOf(words);
    const viewing::Viewport port{std::get<0>(viewport), std::get<1>(viewport), std::get<2>(viewport),
                                 std::get<3>(viewport)};
    // The column count alone tells clip points from NDC points. Whatever does not have shape (n,
    // 4) is held to (n, 3) by RowsOf, so that is the shape its error names.
    const bool homogeneous = points.ndim() == 2 && points.shape(1) == 4;
    const FloatArray in = RowsOf(points, homogeneous ? 4 : 3, "points");
    const auto n = static_cast<std::size_t>(in.shape(0));
    FloatArray out = NewRows(n, 3);
    Vector* windows = reinterpret_cast<Vector*>(out.mutable_data());
    if (homogeneous) {
        const Vector4* clips = RecordsOf<Vector4>(in);
        // The GIL is released for the batch call alone, after the arrays and their pointers are
        // ready; in and out outlive this scope and keep the memory alive.
        py::gil_scoped_release release;
        viewing::WindowPoints(clips, n, &port, &conventions, windows, threads);
    } else {
        const Vector* ndc = RecordsOf<Vector>(in);
        // This branch is a plain loop, so threads has no effect on NDC points.
        for (std::size_t i = 0; i < n; ++i) viewing::WindowOf(&ndc[i], &port, &conventions, &windows[i]);
    }
    return out;
}

py::array_t<std::uint8_t> ClipCodesOf(const py::array& clips, const std::string& depth) {
    const DepthRange range = DepthOf(depth);
    const FloatArray in = RowsOf(clips, 4, "clips");
    const auto n = static_cast<std::size_t>(in.shape(0));
    py::array_t<std::uint8_t> out(static_cast<py::ssize_t>(n));
    std::uint8_t* codes = out.mutable_data();
    const Vector4* c = RecordsOf<Vector4>(in);
    // The code is narrowed to one byte, so it has to fit in eight bits.
    for (std::size_t i = 0; i < n; ++i) codes[i] = static_cast<std::uint8_t>(viewing::ClipCode(&c[i], range));
    return out;
}

py::tuple ClipSegmentsOf(const py::array& a, const py::array& b, const std::string& depth) {
    const DepthRange range = DepthOf(depth);
    const FloatArray from = RowsOf(a, 4, "a"), to = RowsOf(b, 4, "b");
    SameCount(from, to, "a, b");
    const auto n = static_cast<std::size_t>(from.shape(0));
    py::array_t<bool> visible(static_cast<py::ssize_t>(n));
    // The ends are written to new arrays, so the caller's a and b are left as they were. Row i of
    // visible, a and b belongs to the same pair.
    FloatArray out_a = NewRows(n, 4), out_b = NewRows(n, 4);
    bool* v = visible.mutable_data();
    Vector4* oa = reinterpret_cast<Vector4*>(out_a.mutable_data());
    Vector4* ob = reinterpret_cast<Vector4*>(out_b.mutable_data());
    const Vector4 *ia = RecordsOf<Vector4>(from), *ib = RecordsOf<Vector4>(to);
    for (std::size_t i = 0; i < n; ++i) v[i] = viewing::ClipSegment(&ia[i], &ib[i], range, &oa[i], &ob[i]);
    return py::make_tuple(visible, out_a, out_b);
}

FloatArray FrustumPlanesOf(const py::array& matrix, const std::string& depth) {
    const Matrix4 m = Matrix4Of(matrix, "matrix");
    // Six rows of four floats, the shape PlanesOf demands, so the result can be passed on to
    // classify_spheres and classify_boxes.
    FloatArray out = NewRows(6, 4);
    viewing::FrustumPlanes(&m, DepthOf(depth), reinterpret_cast<Vector4*>(out.mutable_data()));
    return out;
}

// Copies the planes into the caller's own records, because the checked array is a local that is
// released on return. RowsOf has settled the four columns, so only the row count is left to test
// before the fixed-size copy.
void PlanesOf(const py::array& planes, Vector4 out[6]) {
    const FloatArray in = RowsOf(planes, 4, "planes");
    if (in.shape(0) != 6) throw py::value_error("planes: expected shape (6, 4)");
    std::memcpy(out, in.data(), 6 * sizeof(Vector4));
}

// The Containment of each, as its enumerator's index.
template <class Classify>
py::array_t<std::uint8_t> Classified(std::size_t n, const Classify& classify) {
    py::array_t<std::uint8_t> out(static_cast<py::ssize_t>(n));
    std::uint8_t* k = out.mutable_data();
    // classify is called once for each index, in order, before this function returns, so the
    // callers' lambdas may capture their locals by reference.
    for (std::size_t i = 0; i < n; ++i) k[i] = static_cast<std::uint8_t>(classify(i));
    return out;
}

py::array_t<std::uint8_t> ClassifySpheresOf(const py::array& planes, const py::array& centres, const py::array& radii) {
    Vector4 p[6];
    PlanesOf(planes, p);
    // The radii are one-dimensional (columns 0), one for each row of centres; SameCount must pass
    // before the lambda indexes both with the same i.
    const FloatArray c = RowsOf(centres, 3, "centres"), r = RowsOf(radii, 0, "radii");
    SameCount(c, r, "centres, radii");
    const Vector* cs = RecordsOf<Vector>(c);
    const float* rs = r.data();
    return Classified(static_cast<std::size_t>(c.shape(0)),
                      [&](std::size_t i) { return viewing::ClassifySphere(p, &cs[i], &rs[i]); });
}

py::array_t<std::uint8_t> ClassifyBoxesOf(const py::array& planes, const py::array& lo, const py::array& hi) {
    Vector4 p[6];
    PlanesOf(planes, p);
    const FloatArray l = RowsOf(lo, 3, "lo"), h = RowsOf(hi, 3, "hi");
    // The number of boxes is taken from lo alone, so hi must be shown to have as many rows first.
    SameCount(l, h, "lo, hi");
    const Vector *ls = RecordsOf<Vector>(l), *hs = RecordsOf<Vector>(h);
    return Classified(static_cast<std::size_t>(l.shape(0)),
                      [&](std::size_t i) { return viewing::ClassifyBox(p, &ls[i], &hs[i]); });
}

}  // namespace

// Registers the functions on the module. Arguments that the library takes by pointer are the
// lambdas' own copies, and its results land in locals that are converted before the lambda
// returns.
void BindStage(py::module_& m) {
    m.def(
        "_conventions",
        [](const std::string& name, bool reversed_z) {
            viewing::text::Convention convention;
            // convention has no value until ReadConvention succeeds, so the failure path must
            // leave before it is used.
            if (!viewing::text::ReadConvention(name, &convention)) {
                throw py::value_error("convention: " + viewing::text::ConventionComplaint(name));
            }
            return WordsOf(viewing::text::ConventionsOf(convention, reversed_z));
        },
        py::arg("name"), py::arg("reversed_z"));
    m.def(
        "_convention_words", [](const Words& words) { return viewing::text::ConventionWords(ConventionsOf(words)); },
        py::arg("conventions"));
    m.attr("_containments") = py::make_tuple(kContainments[0], kContainments[1], kContainments[2]);
    // The complaints are returned as a pair, not raised, leaving it to the Python caller to act on
    // them. The far one also depends on near and on the kind of projection.
    m.def(
        "_stage_complaints",
        [](float near, float far, bool orthographic) {
            return py::make_tuple(viewing::text::NearComplaint(near),
                                  viewing::text::FarComplaint(far, near, orthographic));
        },
        py::arg("near"), py::arg("far"), py::arg("orthographic"));
    m.def("_height_complaint", &viewing::text::HeightComplaint, py::arg("height"));

    m.def(
        "view_matrix4",
        [](const py::array& matrix, const std::string& handedness) {
            const viewing::ViewMatrix frame = MatrixOf(matrix);
            Matrix4 view;
            viewing::ViewMatrix4(&frame, HandOf(handedness), &view);
            return Matrix4Array(view);
        },
        py::arg("matrix"), py::arg("handedness"),
        "The (4, 4) float32 ViewMatrix4 of a (3, 4) float32 view matrix, handedness \"Left\" or \"Right\".");
    // The numbers go to the library as they come, without the checks that _stage_complaints
    // offers; only the convention's words can be refused here.
    m.def(
        "perspective_matrix",
        [](float fov_y, float aspect, float near, float far, const Words& words) {
            const Conventions c = ConventionsOf(words);
            Matrix4 p;
            viewing::PerspectiveMatrix(&fov_y, &aspect, &near, &far, &c, &p);
            return Matrix4Array(p);
        },
        py::arg("fov_y"), py::arg("aspect"), py::arg("near"), py::arg("far"), py::arg("conventions"),
        "The (4, 4) float32 PerspectiveMatrix; conventions the three words (handedness, depth, y). Any values.");
    m.def(
        "orthographic_matrix",
        [](float left, float right, float bottom, float top, float near, float far, const Words& words) {
            const Conventions c = ConventionsOf(words);
            Matrix4 p;
            viewing::OrthographicMatrix(&left, &right, &bottom, &top, &near, &far, &c, &p);
            return Matrix4Array(p);
        },
        py::arg("left"), py::arg("right"), py::arg("bottom"), py::arg("top"), py::arg("near"), py::arg("far"),
        py::arg("conventions"), "The (4, 4) float32 OrthographicMatrix, as perspective_matrix. Any values.");
    m.def(
        "raster_aspect",
        [](std::int32_t width, std::int32_t height) {
            float aspect;
            viewing::RasterAspect(width, height, &aspect);
            return aspect;
        },
        py::arg("width"), py::arg("height"), "RasterAspect: width / height in extended, rounded once to float.");
    m.def(
        "orthographic_box",
        [](float aspect, float height) {
            viewing::OrthographicBox box;
            viewing::OrthographicBoxOf(&aspect, &height, &box);
            // The order is that of orthographic_matrix's first four parameters, so the tuple can
            // be unpacked straight into that call.
            return py::make_tuple(box.left, box.right, box.bottom, box.top);
        },
        py::arg("aspect"), py::arg("height"), "OrthographicBoxOf: (left, right, bottom, top).");
    // Order matters: with a the projection and b the view, the product is the single matrix that
    // clip_points takes as projection when view is None.
    m.def(
        "multiply_matrices",
        [](const py::array& a, const py::array& b) {
            const Matrix4 ma = Matrix4Of(a, "a"), mb = Matrix4Of(b, "b");
            Matrix4 ab;
            viewing::MultiplyMatrices(&ma, &mb, &ab);
            return Matrix4Array(ab);
        },
        py::arg("a"), py::arg("b"), "The (4, 4) float32 product a b, MultiplyMatrices.");
    m.def("clip_points", &ClipPointsOf, py::arg("view"), py::arg("projection"), py::arg("points"),
          py::arg("threads") = 1,
          "World points (n, 3), float32 or float64 (each exactly a float32), to clip points (n, 4) float32:\n"
          "ClipPoints under view and projection, or ClipPoint under projection alone where view is None.");
    m.def("ndc_points", &NdcPointsOf, py::arg("clips"), "NdcOf of each clip point (n, 4) float32: (n, 3).");
    m.def("window_points", &WindowPointsOf, py::arg("points"), py::arg("viewport"), py::arg("conventions"),
          py::arg("threads") = 1,
          "WindowPoints of clip points (n, 4), or WindowOf of NDC points (n, 3), float32: (n, 3) x, y, depth.");
    m.def("clip_codes", &ClipCodesOf, py::arg("clips"), py::arg("depth"),
          "ClipCode of each clip point (n, 4) float32: (n,) uint8.");
    m.def("clip_segments", &ClipSegmentsOf, py::arg("a"), py::arg("b"), py::arg("depth"),
          "ClipSegment of each pair of clip points (n, 4) float32: (visible (n,) bool, a (n, 4), b (n, 4)).");
    m.def("frustum_planes", &FrustumPlanesOf, py::arg("matrix"), py::arg("depth"),
          "FrustumPlanes of a (4, 4) float32 matrix: (6, 4) left, right, bottom, top, near, far.");
    m.def("classify_spheres", &ClassifySpheresOf, py::arg("planes"), py::arg("centres"), py::arg("radii"),
          "ClassifySphere of each: (n,) uint8, the index in _containments.");
    m.def("classify_boxes", &ClassifyBoxesOf, py::arg("planes"), py::arg("lo"), py::arg("hi"),
          "ClassifyBox of each: (n,) uint8, the index in _containments.");
}

}  // namespace viewing_python
