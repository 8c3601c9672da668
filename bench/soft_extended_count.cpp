// A fixed workload of the software extended type, one function per kind of
// operation, for an instruction count under callgrind (soft_extended_count.sh):
// 2^16 operations of each kind on the same pseudo-random operands every run,
// and the scalar projection of 2^12 points, which runs the model's formulas
// in the software type. The checksums it prints show that two builds gave
// the same bits.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <random>
#include <type_traits>
#include <vector>

#include "arithmetic/extended.hpp"
#include "batch/batch.hpp"
#include "viewing/view_matrix.hpp"

namespace {

using viewing::SoftExtended;

// Were Extended another type, CountProject would count other arithmetic than the functions beside
// it; the build stops instead.
static_assert(std::is_same_v<viewing::Extended, SoftExtended>, "the projection must run in the software type");

constexpr std::size_t kOperations = std::size_t{1} << 16;
constexpr std::size_t kPoints = std::size_t{1} << 12;

// Full 64-bit significands, either sign, within 2^-24 to 2^24: sums at every
// distance and of either sign, products and quotients that round.
std::vector<SoftExtended> Operands(std::uint32_t seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<int> exponent(-24, 24), sign(0, 1);
    std::vector<SoftExtended> x(kOperations);
    for (auto& v : x) {
        // Bit 15 is the sign and the low 15 bits the exponent with a bias of 16383. A negative
        // operand with exponent -24 gets 0x8000 | 16359 = 0xBFE7; the largest, 16383 + 24 = 16407,
        // stays clear of the sign bit.
        const auto sign_exponent = static_cast<std::uint16_t>((sign(rng) << 15) | (16383 + exponent(rng)));
        // The format stores its leading significand bit explicitly, so it is set here to make each
        // operand a normal number; the other 63 bits stay random.
        v = SoftExtended::FromBits({sign_exponent, rng() | (std::uint64_t{1} << 63)});
    }
    return x;
}

// A polynomial in 31, modulo 2^64, so the order of the results counts as well as their bits: two
// elements folded to h1 and h2 give 31 * h1 + h2, and swapping them generally changes the sum.
std::uint64_t Checksum(const std::vector<SoftExtended>& r) {
    std::uint64_t sum = 0;
    for (const auto& v : r) sum = sum * 31 + (v.ToBits().significand ^ v.ToBits().sign_exponent);
    return sum;
}

// Kept out of line, like the other Count functions, so that callgrind has a separate function to
// charge each kind of operation to. The loads, stores and loop control are part of the count.
[[gnu::noinline]] void CountAdd(const SoftExtended* a, const SoftExtended* b, SoftExtended* r) {
    for (std::size_t i = 0; i < kOperations; ++i) r[i] = a[i] + b[i];
}
[[gnu::noinline]] void CountSub(const SoftExtended* a, const SoftExtended* b, SoftExtended* r) {
    for (std::size_t i = 0; i < kOperations; ++i) r[i] = a[i] - b[i];
}
[[gnu::noinline]] void CountMul(const SoftExtended* a, const SoftExtended* b, SoftExtended* r) {
    for (std::size_t i = 0; i < kOperations; ++i) r[i] = a[i] * b[i];
}
// Products of two floats, as the formulas' first step forms them: exact.
[[gnu::noinline]] void CountMulFloats(const float* a, const float* b, SoftExtended* r) {
    // A float has at most 24 significant bits, so a product needs at most 48 and fits the 64-bit
    // significand without rounding.
    for (std::size_t i = 0; i < kOperations; ++i) r[i] = SoftExtended(a[i]) * SoftExtended(b[i]);
}
[[gnu::noinline]] void CountDiv(const SoftExtended* a, const SoftExtended* b, SoftExtended* r) {
    // Operands sets the top significand bit of every value, so no divisor is zero.
    for (std::size_t i = 0; i < kOperations; ++i) r[i] = a[i] / b[i];
}
[[gnu::noinline]] void CountToFloat(const SoftExtended* a, float* r) {
    // Exponents from -24 to 24 lie well inside float's normal range, so this measures rounding 64
    // bits to 24, not overflow or subnormal results.
    for (std::size_t i = 0; i < kOperations; ++i) r[i] = static_cast<float>(a[i]);
}
[[gnu::noinline]] void CountToDouble(const SoftExtended* a, double* r) {
    for (std::size_t i = 0; i < kOperations; ++i) r[i] = static_cast<double>(a[i]);
}
[[gnu::noinline]] void CountSqrt(const double* a, SoftExtended* r) {
    for (std::size_t i = 0; i < kOperations; ++i) r[i] = SoftExtended::SqrtOfDouble(a[i]);
}
[[gnu::noinline]] void CountProject(const viewing::ViewMatrix* m, viewing::Vector* p, float* sx, float* sy) {
    const float fov = 60;
    // Names the scalar path explicitly, so the count does not depend on which path would be picked
    // for the machine.
    viewing::batch::ProjectPointsWith(viewing::batch::BatchPath::Scalar, m, p, sx, sy, kPoints, &fov, 640, 480,
                                      nullptr);
}

// Floats and doubles fit the 64-bit significand exactly, so widening them loses nothing and one
// Checksum serves every result type.
template <typename T>
std::uint64_t ChecksumOf(const std::vector<T>& r) {
    std::vector<SoftExtended> x(r.begin(), r.end());
    return Checksum(x);
}

}  // namespace

int main() {
    const std::vector<SoftExtended> a = Operands(1), b = Operands(2);
    // One generator feeds fa, fb and, further down, the points. Changing kOperations or the order
    // of the draws changes every later value and so the checksums.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> d(-10, 10);
    std::vector<float> fa(kOperations), fb(kOperations);
    for (std::size_t i = 0; i < kOperations; ++i) fa[i] = d(rng), fb[i] = d(rng);
    std::vector<double> da(kOperations);
    // Squares are never negative, so each has a real root. They are formed here, outside CountMul
    // and CountSqrt, and are charged to neither.
    for (std::size_t i = 0; i < kOperations; ++i) da[i] = static_cast<double>(a[i] * a[i]);

    // The buffer r is reused, so each checksum has to be printed before the next Count function
    // overwrites it.
    std::vector<SoftExtended> r(kOperations);
    std::vector<float> rf(kOperations);
    std::vector<double> rd(kOperations);
    CountAdd(a.data(), b.data(), r.data());
    std::printf("add       %016llx\n", static_cast<unsigned long long>(Checksum(r)));
    CountSub(a.data(), b.data(), r.data());
    std::printf("sub       %016llx\n", static_cast<unsigned long long>(Checksum(r)));
    CountMul(a.data(), b.data(), r.data());
    std::printf("mul       %016llx\n", static_cast<unsigned long long>(Checksum(r)));
    CountMulFloats(fa.data(), fb.data(), r.data());
    std::printf("mulfloats %016llx\n", static_cast<unsigned long long>(Checksum(r)));
    CountDiv(a.data(), b.data(), r.data());
    std::printf("div       %016llx\n", static_cast<unsigned long long>(Checksum(r)));
    CountToFloat(a.data(), rf.data());
    std::printf("tofloat   %016llx\n", static_cast<unsigned long long>(ChecksumOf(rf)));
    CountToDouble(a.data(), rd.data());
    std::printf("todouble  %016llx\n", static_cast<unsigned long long>(ChecksumOf(rd)));
    CountSqrt(da.data(), r.data());
    std::printf("sqrt      %016llx\n", static_cast<unsigned long long>(Checksum(r)));

    std::vector<viewing::Vector> points(kPoints);
    for (auto& v : points) v = {d(rng), d(rng), d(rng)};
    const viewing::Camera camera{{3, 3, -30}, {1, 1, 1}};
    viewing::ViewMatrix m;
    // Run outside CountProject, so the set-up of the matrix is not in the projection's count.
    viewing::ComputeViewMatrix(&camera, &m);
    std::vector<float> sx(kPoints), sy(kPoints);
    CountProject(&m, points.data(), sx.data(), sy.data());
    // Gathers all sx, then all sy, then the points as they stand after the call, 5 * 4096 = 20480
    // floats. The checksum depends on this order, so it must stay the same between builds being
    // compared.
    std::vector<float> all(sx);
    all.insert(all.end(), sy.begin(), sy.end());
    for (const auto& v : points) all.insert(all.end(), {v.x, v.y, v.z});
    std::printf("project   %016llx\n", static_cast<unsigned long long>(ChecksumOf(all)));
}
