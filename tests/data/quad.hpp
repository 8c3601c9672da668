#pragma once
// The generator's wider oracle: GCC's quad type, the long double of aarch64
// and WebAssembly, running the library's own formulas with its root from
// libquadmath.

#include "formulas.hpp"

__extension__ typedef __float128 Quad;
extern "C" Quad sqrtq(Quad);

template <>
struct viewing::formulas::SquareRoot<Quad> {
    static Quad OfDouble(double d) { return sqrtq(static_cast<Quad>(d)); }
};
