// SinDegrees and CosDegrees against MPFR's correctly rounded sinu and cosu
// with period 360: every multiple of 1/8 degree over three turns each way,
// random doubles of every size, and the extremes. No difference, -0 and +0
// told apart.

#include <gtest/gtest.h>
#include <mpfr.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "degrees/degrees.hpp"
#include "test_util.hpp"
#include "viewing/orbit.hpp"

namespace viewing {
namespace {

using test::Bits;
using test::Hex;

// The double nearest to sin or cos of x degrees: MPFR at 53 bits in the
// double's exponent range, subnormals rounded once, where they belong.
double Mpfr(double x, bool sine) {
    const mpfr_exp_t emin = mpfr_get_emin();
    const mpfr_exp_t emax = mpfr_get_emax();
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
    mpfr_t v;
    mpfr_init2(v, 53);
    mpfr_set_d(v, x, MPFR_RNDN);
    const int inexact = sine ? mpfr_sinu(v, v, 360, MPFR_RNDN) : mpfr_cosu(v, v, 360, MPFR_RNDN);
    mpfr_subnormalize(v, inexact, MPFR_RNDN);
    const double result = mpfr_get_d(v, MPFR_RNDN);
    mpfr_clear(v);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return result;
}

bool Same(double got, double want) { return Bits(got) == Bits(want) || (std::isnan(got) && std::isnan(want)); }

// Counts the arguments whose sine or cosine differs, printing the first few.
int CountDifferences(const std::vector<double>& args) {
    int differences = 0;
    for (double x : args) {
        const double sine = SinDegrees(x);
        const double cosine = CosDegrees(x);
        const double want_sine = Mpfr(x, true);
        const double want_cosine = Mpfr(x, false);
        if (!Same(sine, want_sine) && ++differences <= 5) {
            ADD_FAILURE() << "SinDegrees(" << Hex(x) << ") = " << Hex(sine) << ", correctly rounded " << Hex(want_sine);
        }
        if (!Same(cosine, want_cosine) && ++differences <= 5) {
            ADD_FAILURE() << "CosDegrees(" << Hex(x) << ") = " << Hex(cosine) << ", correctly rounded "
                          << Hex(want_cosine);
        }
    }
    return differences;
}

TEST(DegreesAgainstMpfr, EveryEighthOfADegreeOverThreeTurns) {
    std::vector<double> args;
    for (int i = -8 * 1080; i <= 8 * 1080; ++i) args.push_back(i / 8.0);
    EXPECT_EQ(CountDifferences(args), 0);
}

TEST(DegreesAgainstMpfr, RandomDoubles) {
    std::mt19937_64 generator(19);
    std::uniform_real_distribution<double> turn(-720.0, 720.0);
    std::vector<double> args;
    for (int i = 0; i < 300000; ++i) args.push_back(turn(generator));
    // Every exponent alike: random bit patterns that are numbers.
    while (args.size() < 500000) {
        const double x = std::bit_cast<double>(generator());
        if (!std::isnan(x)) args.push_back(x);
    }
    EXPECT_EQ(CountDifferences(args), 0);
}

TEST(DegreesAgainstMpfr, Extremes) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    std::vector<double> args = {0.0,
                                -0.0,
                                kInf,
                                -kInf,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                -std::numeric_limits<double>::max(),
                                0x1.fffffffffffffp-1023,
                                0x1.2p-1066};
    // Every power of two and the largest double of each binade.
    for (int e = -1074; e <= 1023; ++e) {
        args.push_back(std::ldexp(1.0, e));
        args.push_back(-std::ldexp(0x1.fffffffffffffp0, e));
    }
    // Near every multiple of 15 degrees up to 100 turns, a few doubles each
    // side, where the results are 0, +-1/2, +-1 or their neighbours.
    for (int k = -2400; k <= 2400; ++k) {
        double up = 15.0 * k;
        double down = up;
        args.push_back(up);
        for (int j = 0; j < 4; ++j) {
            up = std::nextafter(up, kInf);
            down = std::nextafter(down, -kInf);
            args.push_back(up);
            args.push_back(down);
        }
    }
    // Large integers, multiples of 360 or not, and their neighbours.
    for (double x = 360; x < 1e300; x *= 7.3) {
        args.push_back(std::nearbyint(x));
        args.push_back(std::nextafter(x, 0.0));
    }
    EXPECT_EQ(CountDifferences(args), 0);
}

TEST(DegreesAgainstMpfr, ExactValuesAndTheSignsOfZero) {
    EXPECT_EQ(Bits(SinDegrees(30)), Bits(0.5));
    EXPECT_EQ(Bits(SinDegrees(-30)), Bits(-0.5));
    EXPECT_EQ(Bits(CosDegrees(60)), Bits(0.5));
    EXPECT_EQ(Bits(SinDegrees(90)), Bits(1.0));
    EXPECT_EQ(Bits(CosDegrees(180)), Bits(-1.0));
    EXPECT_EQ(Bits(SinDegrees(180)), Bits(0.0));
    EXPECT_EQ(Bits(SinDegrees(-180)), Bits(-0.0));
    EXPECT_EQ(Bits(SinDegrees(-0.0)), Bits(-0.0));
    EXPECT_EQ(Bits(CosDegrees(90)), Bits(0.0));
    EXPECT_EQ(Bits(CosDegrees(-90)), Bits(0.0));
    EXPECT_EQ(Bits(CosDegrees(270)), Bits(0.0));
    EXPECT_EQ(Bits(SinDegrees(std::numeric_limits<double>::infinity())), 0x7ff8000000000000u);
    EXPECT_EQ(Bits(CosDegrees(-std::numeric_limits<double>::infinity())), 0x7ff8000000000000u);
    EXPECT_EQ(Bits(SinDegrees(std::numeric_limits<double>::quiet_NaN())), 0x7ff8000000000000u);
}

TEST(DegreesAgainstMpfr, StagesAgreeWhereTheFastOneDecides) {
    // The accurate stage alone against MPFR, and the fast one against it
    // wherever it claims its answer.
    std::mt19937_64 generator(20);
    std::uniform_real_distribution<double> log_magnitude(-40.0, 40.0);
    int decided = 0;
    constexpr int kCount = 20000;
    for (int i = 0; i < kCount; ++i) {
        const double x = (i % 2 ? -1 : 1) * std::exp(log_magnitude(generator));
        const double sine = degrees_detail::SinAccurate(x);
        const double cosine = degrees_detail::CosAccurate(x);
        EXPECT_EQ(Bits(sine), Bits(Mpfr(x, true))) << Hex(x);
        EXPECT_EQ(Bits(cosine), Bits(Mpfr(x, false))) << Hex(x);
        double fast;
        if (degrees_detail::SinFast(x, &fast)) {
            ++decided;
            EXPECT_EQ(Bits(fast), Bits(sine)) << Hex(x);
        }
        if (degrees_detail::CosFast(x, &fast)) {
            ++decided;
            EXPECT_EQ(Bits(fast), Bits(cosine)) << Hex(x);
        }
    }
    EXPECT_GT(decided, 2 * kCount * 99 / 100);
}

}  // namespace
}  // namespace viewing
