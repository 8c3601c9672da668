/*
 * Tests an array's dtype for floats of a given width, and turns the flat index of a refused
 * float64 element into a ValueError that names its row and column.
 */
#include "float_arrays.hpp"

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace viewing_python {

bool HoldsFloats(const pybind11::array& a, pybind11::ssize_t size) {
    const pybind11::dtype dtype = a.dtype();
    return dtype.kind() == 'f' && dtype.itemsize() == size;
}

void Inexact(const pybind11::array& a, std::size_t flat, const char* name, std::size_t columns) {
    // With three columns, flat 7 is row 2, column 1. The read at that place takes native float64,
    // so pass the converted array.
    const pybind11::ssize_t row = static_cast<pybind11::ssize_t>(flat / columns);
    const pybind11::ssize_t column = static_cast<pybind11::ssize_t>(flat % columns);
    const double value = *static_cast<const double*>(a.data(row, column));
    // The longest %.17g text, such as -1.7976931348623157e+308, is 24 characters, so 40 hold it
    // with its terminator.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    // Past the largest float no rounding gives the value: the program's words.
    const bool beyond = std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max();
    throw pybind11::value_error(
        std::string(name) + "[" + std::to_string(row) + ", " + std::to_string(column) + "] = " + text +
        (beyond ? " is outside the float range"
                : " is not exactly a float32; round it first (numpy.float32) if that is meant"));
}

}  // namespace viewing_python
