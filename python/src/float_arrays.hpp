#pragma once
// numpy floats taken by what their dtype is, not by which dtype object it
// is: a pickled or ctypes-backed array, or one whose dtype carries metadata,
// has a float32 dtype of its own, equal to numpy's but not numpy's.

#include <pybind11/numpy.h>

#include <cstddef>

namespace viewing_python {

// Whether a holds IEEE floats of size bytes, in either byte order.
bool HoldsFloats(const pybind11::array& a, pybind11::ssize_t size);

// a's floats (HoldsFloats, T of their size) in native byte order: a itself
// or a view of it, strides kept, where they are so already; else a copy, in
// which only each value's bytes are swapped, so every value is kept exactly.
// ValueError for the float64 value at flat (row * columns + column) of the
// two-dimensional a that is not exactly a float, named as name[row, column].
[[noreturn]] void Inexact(const pybind11::array& a, std::size_t flat, const char* name = "points",
                          std::size_t columns = 3);

template <class T>
pybind11::array_t<T> NativeFloats(const pybind11::array& a) {
    return pybind11::array_t<T>::ensure(a);
}

}  // namespace viewing_python
