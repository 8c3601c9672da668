// Tangent against MPFR's correctly rounded tan on every argument a field of
// view forms, on random ones below pi/2 and on large ones: no difference.

#include "tangent/tangent.hpp"

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "arithmetic/extended.hpp"
#include "test_util.hpp"

namespace viewing {
namespace {

using test::Bits;
using test::Hex;

double MpfrTan(double x) {
    mpfr_t v;
    mpfr_init2(v, 53);
    mpfr_set_d(v, x, MPFR_RNDN);
    const int inexact = mpfr_tan(v, v, MPFR_RNDN);
    // A double result that is subnormal needs the second rounding MPFR does
    // only when asked for it; tan(x) is never that small for a double x.
    mpfr_subnormalize(v, inexact, MPFR_RNDN);
    const double t = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clear(v);
    return t;
}

// Counts the arguments whose tangent differs, printing the first few.
int CountDifferences(const std::vector<double>& args) {
    int differences = 0;
    for (double x : args) {
        const double got = Tangent(x);
        const double want = MpfrTan(x);
        if (Bits(got) != Bits(want) && !(std::isnan(got) && std::isnan(want))) {
            if (++differences <= 5) {
                ADD_FAILURE() << "Tangent(" << Hex(x) << ") = " << Hex(got) << ", correctly rounded " << Hex(want);
            }
        }
    }
    return differences;
}

// The argument the projection forms from a field of view.
double HalfFieldOfView(float fov) { return ToDouble(Extended(fov) / Extended(2.0) * Extended(0.017453292519943295)); }

TEST(TangentAgainstMpfr, EveryFieldOfViewInSteps) {
    // Every float from 0.01 to 179.99 degrees in steps of 1/4096 degree,
    // and the exact hundredths.
    std::vector<double> args;
    for (std::int32_t i = 41; i <= 737239; ++i) args.push_back(HalfFieldOfView(static_cast<float>(i / 4096.0)));
    for (std::int32_t i = 1; i <= 17999; ++i) args.push_back(HalfFieldOfView(static_cast<float>(i / 100.0)));
    EXPECT_GE(args.size(), 700000u);
    EXPECT_EQ(CountDifferences(args), 0);
}

TEST(TangentAgainstMpfr, RandomArgumentsBelowHalfPi) {
    std::mt19937_64 generator(11);
    std::uniform_real_distribution<double> uniform(-1.5707963267948966, 1.5707963267948966);
    std::uniform_real_distribution<double> log_magnitude(-700.0, 0.45);
    std::vector<double> args;
    for (int i = 0; i < 300000; ++i) args.push_back(uniform(generator));
    // Small ones too, spread over the exponents.
    for (int i = 0; i < 100000; ++i) args.push_back((i % 2 ? -1 : 1) * std::exp(log_magnitude(generator)));
    // Just inside pi/2, where the tangent is largest.
    double x = 1.5707963267948966;
    for (int i = 0; i < 20000; ++i) {
        args.push_back(x);
        x = std::nextafter(x, 0.0);
    }
    EXPECT_EQ(CountDifferences(args), 0);
}

TEST(TangentAgainstMpfr, LargeArguments) {
    std::mt19937_64 generator(12);
    std::uniform_real_distribution<double> log_magnitude(std::log(1.6), std::log(1e300));
    std::vector<double> args;
    for (int i = 0; i < 200000; ++i) args.push_back(std::exp(log_magnitude(generator)));
    // Every binade up to the largest double, and the multiples of pi/2
    // nearest to a double, where the reduction cancels most.
    for (int e = 1; e <= 1023; ++e) {
        args.push_back(std::ldexp(1.0, e));
        args.push_back(std::ldexp(0x1.fffffffffffffp0, e));
    }
    for (double k = 1; k < 1e6; k = k * 1.01 + 1) args.push_back(std::nearbyint(k) * 1.5707963267948966);
    args.push_back(0x1.6ac5b262ca1ffp+849);  // a famously hard reduction
    args.push_back(0x1.921fb54442d18p+1023);
    args.push_back(1e300);
    args.push_back(-1e300);
    EXPECT_EQ(CountDifferences(args), 0);
}

TEST(TangentAgainstMpfr, StagesAgreeWhereTheFastOneDecides) {
    // The accurate stage must agree with the fast one wherever the fast
    // one claims its answer, and both with MPFR.
    std::mt19937_64 generator(13);
    std::uniform_real_distribution<double> log_magnitude(-30.0, 30.0);
    int decided = 0;
    for (int i = 0; i < 20000; ++i) {
        const double x = std::exp(log_magnitude(generator));
        const double accurate = tangent_detail::TangentAccurate(x);
        EXPECT_EQ(Bits(accurate), Bits(MpfrTan(x))) << Hex(x);
        double fast;
        if (tangent_detail::TangentFast(x, &fast)) {
            ++decided;
            EXPECT_EQ(Bits(fast), Bits(accurate)) << Hex(x);
        }
    }
    EXPECT_GT(decided, 19000);
}

}  // namespace
}  // namespace viewing
