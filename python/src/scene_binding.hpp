#pragma once
// The program's scene and its clipped raster view (the SVG picture's lines),
// and its world picture's, for the package's matplotlib pictures.

#include <pybind11/pybind11.h>

namespace viewing_python {

void BindScene(pybind11::module_& m);

}  // namespace viewing_python
