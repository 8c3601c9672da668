#pragma once
// The view matrix as numpy shows it: a (3, 4) float32 array whose rows are
// (U | m9), (V | m10), (N | m11); a 4x4 matrix of the projection stage as a
// (4, 4) one.

#include <pybind11/numpy.h>

#include "viewing/clip.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing_python {

pybind11::array_t<float> MatrixArray(const viewing::ViewMatrix& matrix);

// TypeError unless float32 (HoldsFloats), ValueError unless (3, 4); any strides.
viewing::ViewMatrix MatrixOf(const pybind11::array& array);

// A Matrix4 as a (4, 4) float32 array, row by row as the library keeps it.
pybind11::array_t<float> Matrix4Array(const viewing::Matrix4& matrix);

// TypeError unless float32, ValueError unless (4, 4); any strides. name is
// the argument's, for the message.
viewing::Matrix4 Matrix4Of(const pybind11::array& array, const char* name);

}  // namespace viewing_python
