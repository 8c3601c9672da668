/*
 * Copies matrices between the library's flat float members and two-dimensional numpy arrays. The
 * view matrix is rearranged on the way, its last column being stored after the 3x3 part, while a
 * Matrix4 keeps the same row order on both sides. Reading from numpy checks the dtype first and
 * the shape second, so a wrong dtype is a TypeError whatever the shape.
 */
#include "matrix_array.hpp"

#include <cstring>
#include <string>

#include "float_arrays.hpp"

namespace py = pybind11;

namespace viewing_python {

py::array_t<float> MatrixArray(const viewing::ViewMatrix& matrix) {
    py::array_t<float> a({3, 4});
    auto r = a.mutable_unchecked<2>();
    for (py::ssize_t row = 0; row < 3; ++row) {
        for (py::ssize_t c = 0; c < 3; ++c) r(row, c) = matrix.m[3 * row + c];
        // Row 1 is thus m[3], m[4], m[5] and then m[10].
        r(row, 3) = matrix.m[9 + row];
    }
    return a;
}

viewing::ViewMatrix MatrixOf(const py::array& array) {
    if (!HoldsFloats(array, sizeof(float))) throw py::type_error("matrix: expected a float32 array");
    // ndim is tested first, as shape(1) itself throws on a one-dimensional array.
    if (array.ndim() != 2 || array.shape(0) != 3 || array.shape(1) != 4) {
        throw py::value_error("matrix: expected shape (3, 4)");
    }
    const auto r = NativeFloats<float>(array).unchecked<2>();
    viewing::ViewMatrix matrix;
    for (py::ssize_t row = 0; row < 3; ++row) {
        for (py::ssize_t c = 0; c < 3; ++c) matrix.m[3 * row + c] = r(row, c);
        matrix.m[9 + row] = r(row, 3);
    }
    return matrix;
}

py::array_t<float> Matrix4Array(const viewing::Matrix4& matrix) {
    py::array_t<float> a({4, 4});
    // The new array is contiguous and in C order, so its 16 floats lie as m does.
    std::memcpy(a.mutable_data(), matrix.m, sizeof matrix.m);
    return a;
}

viewing::Matrix4 Matrix4Of(const py::array& array, const char* name) {
    if (!HoldsFloats(array, sizeof(float))) throw py::type_error(std::string(name) + ": expected a float32 array");
    if (array.ndim() != 2 || array.shape(0) != 4 || array.shape(1) != 4) {
        throw py::value_error(std::string(name) + ": expected shape (4, 4)");
    }
    const auto r = NativeFloats<float>(array).unchecked<2>();
    viewing::Matrix4 matrix;
    for (py::ssize_t row = 0; row < 4; ++row) {
        // Row 2, column 3 goes to m[11].
        for (py::ssize_t c = 0; c < 4; ++c) matrix.m[4 * row + c] = r(row, c);
    }
    return matrix;
}

}  // namespace viewing_python
