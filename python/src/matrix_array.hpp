#pragma once
// The view matrix as numpy shows it: a (3, 4) float32 array whose rows are
// (U | m9), (V | m10), (N | m11).

#include <pybind11/numpy.h>

#include "viewing/view_matrix.hpp"

namespace viewing_python {

pybind11::array_t<float> MatrixArray(const viewing::ViewMatrix& matrix);

// TypeError unless float32 (HoldsFloats), ValueError unless (3, 4); any strides.
viewing::ViewMatrix MatrixOf(const pybind11::array& array);

}  // namespace viewing_python
