#pragma once
// The projection stage on numpy arrays: the 4x4 matrices, clip, NDC and
// window points, clip codes, clipped segments, the frustum's planes and the
// spheres and boxes against them.

#include <pybind11/pybind11.h>

namespace viewing_python {

void BindStage(pybind11::module_& m);

}  // namespace viewing_python
