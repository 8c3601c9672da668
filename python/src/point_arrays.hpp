#pragma once
// Points as numpy holds them (float32 or float64, any strides). Where they
// are Vector records as they stand (float32, three contiguous floats a row,
// aligned) the projection reads them where they are; otherwise they are read
// into the library's Vector records a block at a time, so that a float64 or
// strided array costs no second whole copy and each block is still in cache
// when the library's batch function runs over it. On several threads each
// worker reads the blocks of its own slices: the reading, a float64's check
// most of all, is spread as the computing is.

#include <pybind11/numpy.h>

#include <cstddef>
#include <cstdint>

#include "viewing/clip.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing_python {

enum class Element { Float32, Float64 };

// An (n, 3) array; strides in bytes.
struct PointArray {
    const char* data;
    std::size_t count;
    std::ptrdiff_t row_stride;
    std::ptrdiff_t column_stride;
    Element element;
};

// points as float32 or float64 in native byte order (HoldsFloats); TypeError
// for another dtype.
pybind11::array NativePoints(const pybind11::array& points);

// a: NativePoints, which it must outlive. ValueError unless (n, 3).
PointArray PointsOf(const pybind11::array& a);

inline constexpr std::size_t kAllExact = static_cast<std::size_t>(-1);

// Whether d is a float exactly: rounding it to float (*f) and back gives the
// same bits, so a NaN whose payload a float cannot hold is not.
bool ExactFloat(double d, float* f);

// A float64 is taken only where it is a float exactly: rounding it to float
// and back gives the same bits (so a NaN whose payload a float cannot hold is
// refused too). Returns kAllExact, or the flat index (row * 3 + column) of
// the first value that is not; the output is then incomplete.
//
// out: n Vectors, the points in view coordinates. threads as the library's
// batch functions take it.
std::size_t TransformPointArray(const viewing::ViewMatrix& matrix, const PointArray& points, viewing::Vector* out,
                                unsigned threads);
// sx, sy: n floats each.
std::size_t ProjectPointArray(const viewing::ViewMatrix& matrix, const PointArray& points, float fov,
                              std::int32_t width, std::int32_t height, float* sx, float* sy, unsigned threads);
// out: n clip points, ClipPoints' bits under view and projection, or
// ClipPoint's under projection alone (projection times view) where view is
// null.
std::size_t ClipPointArray(const viewing::Matrix4* view, const viewing::Matrix4& projection, const PointArray& points,
                           viewing::Vector4* out, unsigned threads);

}  // namespace viewing_python
