#include "float_arrays.hpp"

namespace viewing_python {

bool HoldsFloats(const pybind11::array& a, pybind11::ssize_t size) {
    const pybind11::dtype dtype = a.dtype();
    return dtype.kind() == 'f' && dtype.itemsize() == size;
}

}  // namespace viewing_python
