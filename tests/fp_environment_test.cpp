// Whatever floating-point environment the caller has set, every public
// function gives the bits it gives in the default one, and hands the
// caller's environment back as it was.

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tangent/tangent.hpp"
#include "viewing/orbit.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {
namespace {

// Runs the library's functions over one fixed set of inputs twice, first in the default
// floating-point environment and then in an environment chosen by the test parameter, and compares
// the results bit by bit. CallEveryFunction makes the calls and feeds a Recorder, which appends
// each result to Outputs and compares the control registers with those it read when it was
// constructed. Both runs record in the same order, so index i means the same call in each. Inputs
// must be built, and the expected run finished, before the environment is changed; the default one
// is restored before any result is judged.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The control modes, each register whole where the test can read it.
struct Controls {
    int rounding = 0;
    // A register the platform lacks stays 0 on both sides of a comparison, so it never counts as a
    // change.
    std::uint64_t x87 = 0, mxcsr = 0, fpcr = 0;
    bool operator==(const Controls&) const = default;
};

#if defined(__x86_64__) || defined(__i386__)
std::uint16_t X87Control() {
    // fnstcw is the form that does not wait, so reading the control word does not itself deliver a
    // pending x87 exception.
    std::uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}
void SetX87Control(std::uint16_t cw) { asm volatile("fldcw %0" ::"m"(cw)); }
#endif
#if defined(__SSE__)
std::uint32_t Mxcsr() {
    std::uint32_t csr;
    asm volatile("stmxcsr %0" : "=m"(csr));
    return csr;
}
void SetMxcsr(std::uint32_t csr) { asm volatile("ldmxcsr %0" ::"m"(csr)); }
#endif
#if defined(__aarch64__)
std::uint64_t Fpcr() {
    std::uint64_t v;
    asm volatile("mrs %0, fpcr" : "=r"(v));
    return v;
}
void SetFpcr(std::uint64_t v) { asm volatile("msr fpcr, %0" ::"r"(v)); }
#endif

Controls ReadControls() {
    Controls c;
    c.rounding = std::fegetround();
#if defined(__x86_64__) || defined(__i386__)
    c.x87 = X87Control();
#endif
#if defined(__SSE__)
    // Bits 0 to 5 are sticky: a single inexact result sets one, and with them kept nearly every
    // call would look as if it had changed the environment.
    c.mxcsr = Mxcsr() & ~0x3fu;  // the flags are not control modes
#endif
#if defined(__aarch64__)
    c.fpcr = Fpcr();
#endif
    return c;
}

// Each sets one environment over the default one, or says it cannot here.
bool Rounding(int mode) { return std::fesetround(mode) == 0 && std::fegetround() == mode; }
bool Traps([[maybe_unused]] int excepts) {
#if defined(__GLIBC__)
    // feenableexcept adds to the traps already enabled, so the equality holds only when starting
    // from an environment with none, as SetUp provides. Reading the mask back catches a processor
    // that ignores the request.
    return feenableexcept(excepts) != -1 && fegetexcept() == excepts;
#else
    return false;
#endif
}
#if defined(__x86_64__) || defined(__i386__)
bool X87Precision(std::uint16_t bits_8_9) {
    // Clears the two-bit precision field before filling it, since OR alone could not lower it.
    // From a control word of 0x037f, the argument 2 gives 0x007f and then 0x027f, which is 53
    // bits; the argument 0 leaves 0x007f, which is 24 bits.
    SetX87Control(static_cast<std::uint16_t>((X87Control() & ~0x0300) | bits_8_9 << 8));
    return true;
}
#endif
#if defined(__SSE__)
bool MxcsrBits(std::uint32_t bits) {
    // OR keeps the rounding mode and the other bits already there, which AllAtOnce needs when it
    // combines several setters.
    SetMxcsr(Mxcsr() | bits);
    return (Mxcsr() & bits) == bits;
}
#endif
#if defined(__aarch64__)
bool FpcrBits(std::uint64_t bits) {
    SetFpcr(Fpcr() | bits);
    // Bits that did not stick make this false, and the test is then skipped rather than run in an
    // environment that was never set.
    return (Fpcr() & bits) == bits;
}
#endif

#if defined(__i386__)
// A double comes back from a function in an x87 register here: the caller's
// own store of a subnormal result traps once underflow is unmasked.
constexpr int kEveryTrap = FE_ALL_EXCEPT & ~FE_UNDERFLOW;
#else
// Inexact is in this set, so even a sum such as 1 + 1e-20f computed at run time would trap if the
// library left the traps on.
constexpr int kEveryTrap = FE_ALL_EXCEPT;
#endif

#if defined(FE_INVALID)
constexpr int kInvalid = FE_INVALID;
#else
constexpr int kInvalid = 0;  // no exception flags at all (WebAssembly)
#endif

struct Environment {
    const char* name;
    bool (*set)();
};
// googletest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
void PrintTo(const Environment& e, std::ostream* os) { *os << e.name; }

// The lambdas capture nothing, so they convert to plain function pointers. In a combined entry &&
// stops at the first setter that fails, which can leave the environment half set; TearDown clears
// that up.
const Environment kEnvironments[] = {
    {"RoundUpward", [] { return Rounding(FE_UPWARD); }},
    {"RoundDownward", [] { return Rounding(FE_DOWNWARD); }},
    {"RoundTowardZero", [] { return Rounding(FE_TOWARDZERO); }},
    {"InvalidTrapping", [] { return Traps(kInvalid); }},
    {"EveryExceptionTrapping", [] { return Traps(kEveryTrap); }},
#if defined(__x86_64__) || defined(__i386__)
    {"X87Precision24Bits", [] { return X87Precision(0); }},
    {"X87Precision53Bits", [] { return X87Precision(2); }},
#endif
#if defined(__SSE__)
    {"MxcsrFlushToZero", [] { return MxcsrBits(1u << 15); }},
    {"MxcsrDenormalsAreZero", [] { return MxcsrBits(1u << 6); }},
    {"AllAtOnce",
     [] { return Rounding(FE_UPWARD) && X87Precision(0) && MxcsrBits(1u << 15 | 1u << 6) && Traps(kInvalid); }},
#endif
#if defined(__aarch64__)
    {"FpcrFlushToZero", [] { return FpcrBits(1u << 24); }},
    {"FpcrDefaultNaN", [] { return FpcrBits(1u << 25); }},
    {"AllAtOnce", [] { return Rounding(FE_UPWARD) && FpcrBits(1u << 24 | 1u << 25); }},
#endif
};

struct Raster {
    float fov;
    std::int32_t width, height;
};

// Built in the default environment: CallEveryFunction itself does no arithmetic, so that
// only the library computes under the environment being tried.
struct Inputs {
    std::vector<Vector> vectors;
    std::vector<Camera> cameras;
    std::vector<ViewMatrix> matrices;
    std::vector<Vector> points;  // enough for a batch to take a vector path
    std::vector<Raster> rasters;
    std::vector<double> angles;
    std::vector<float> degrees;  // float angles for the orbits
};

// The seed is fixed, but the standard distributions may give other numbers with another library.
// That does no harm, because both runs share one Inputs object and no expected value is stored.
Inputs MakeInputs() {
    Inputs in;
    std::mt19937 random(8);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::uniform_int_distribution<int> exponent(-40, 40);
    auto any = [&] {
        // Drawn in a statement of its own, because the order in which function arguments are
        // evaluated is unspecified and both draws advance the same generator. The result is below
        // 2^40 in magnitude.
        const float f = unit(random);
        return std::ldexp(f, exponent(random));
    };

    // Includes subnormals, an infinity, a NaN, and 1e20f, whose square overflows a float.
    in.vectors = {{3, 4, 12},        {1, 1e-40f, 0},     {1e-30f, 2e-30f, -3e-30f},
                  {0x1p-149f, 0, 0}, {1e20f, -3e19f, 7}, {0.1f, 0.2f, 0.3f},
                  {kInf, 1, 0},      {kNaN, 1, 2}};
    for (int i = 0; i < 24; ++i) in.vectors.push_back({any(), any(), any()});

    // The fourth camera has two equal vectors, and the eighth has x values 6e38 apart, beyond the
    // largest float of about 3.4e38.
    in.cameras = {{{3, 3, -3}, {1, 1, 1}},   {{0, 0, 0}, {0, 0, 1}},          {{0, 0, 0}, {1e-4f, 1, 0}},
                  {{1, 2, 3}, {1, 2, 3}},    {{0, 0, 0}, {1e-40f, 1, 0}},     {{0, 0, 0}, {kInf, 0, 1}},
                  {{kNaN, 0, 0}, {0, 0, 1}}, {{-3e38f, 0, 0}, {3e38f, 1, 0}}, {{1e-38f, 0, 0}, {0, 1e-39f, 1e-38f}}};
    for (int i = 0; i < 24; ++i) in.cameras.push_back({{any(), any(), any()}, {any(), any(), any()}});

    for (int i = 0; i < 3; ++i) {
        ViewMatrix m;
        // Takes the first three cameras by position, so reordering that list changes the matrices
        // under test.
        ComputeViewMatrix(&in.cameras[i], &m);
        in.matrices.push_back(m);
    }
    in.matrices.push_back({{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}});  // sums that need every bit
    // Products and sums in the subnormal range.
    in.matrices.push_back({{1e-20f, -3e-21f, 2e-20f, 0x1p-70f, 1e-20f, 0, 0, 0, 1, 0, 1e-39f, 1}});
    in.matrices.push_back({{kNaN, 0, 0, 0, kInf, 0, 0, 0, 1, 0, 0, 0}});

    // The last point listed is a rounding case: 1 + 2^-24 is exactly halfway between 1 and the
    // next float, and 2^-60 tips it upward. A sum in double drops the 2^-60, and rounding that to
    // float then gives 1 instead of 1 + 2^-23.
    in.points = {{0, 0, 0},
                 {-0.0f, -0.0f, -0.0f},
                 {1e-20f, 2e-20f, 1e-19f},
                 {0x1p-149f, -0x1p-149f, 1},
                 {kInf, -kInf, 1},
                 {kNaN, 1, 1},
                 {1, 1, 0},
                 {3e38f, 3e38f, 3e38f},
                 {1, 0x1p-24f, 0x1p-60f}};
    while (in.points.size() < 1000) in.points.push_back({any(), any(), any()});

    in.rasters = {{60, 320, 200}, {90, 1, 1},      {0, 320, 200}, {kNaN, 640, 480},
                  {45, 100, 0},   {170, 200, 320}, {1e-30f, 3, 2}};

    // Zero appears with both signs because results are compared as bits, where -0.0 and 0.0
    // differ.
    in.angles = {0,
                 -0.0,
                 1e-300,
                 0x1p-1074,
                 0.5,
                 -1.2,
                 1.5707963267948966,
                 1e22,
                 -1e300,
                 std::numeric_limits<double>::infinity(),
                 std::numeric_limits<double>::quiet_NaN()};
    std::uniform_real_distribution<double> wide(-10, 10);
    for (int i = 0; i < 2000; ++i) in.angles.push_back(wide(random));
    // Formed here, in the default environment, like every input.
    for (double a : in.angles) in.degrees.push_back(static_cast<float>(a * 100));
    return in;
}

// Every function on every input: the bits of each result, with the name of
// the function that gave it, and the names of the functions after which the
// environment was not the one it was called in.
struct Outputs {
    // Runs parallel to function: entry i of one belongs to entry i of the other, and only
    // Recorder::Add appends to them.
    std::vector<std::uint64_t> bits;
    std::vector<const char*> function;
    std::vector<std::string> changed;
};

class Recorder {
public:
    // Reads the controls here, so the environment under test must be set before a Recorder is
    // constructed. The Outputs is borrowed and must outlive it.
    explicit Recorder(Outputs* out) : out_(out), controls_(ReadControls()) {}
    void Add(const char* function, std::uint64_t bits) {
        out_->bits.push_back(bits);
        out_->function.push_back(function);
    }
    // Widened explicitly to 64 bits, since a 32-bit integer would be ambiguous between the
    // overloads. Storing bits keeps float comparisons out of the test and lets a NaN match itself.
    void Add(const char* function, float f) { Add(function, std::uint64_t{std::bit_cast<std::uint32_t>(f)}); }
    void Add(const char* function, double d) { Add(function, std::bit_cast<std::uint64_t>(d)); }
    void Add(const char* function, const Vector& v) {
        Add(function, v.x);
        Add(function, v.y);
        Add(function, v.z);
    }
    // After each call.
    void Check(const char* function) {
        // Repeats of one name in a row are folded into one entry. The reference controls are not
        // updated or restored after a change, so functions called later may be listed as well; the
        // first name is the one to look at.
        if (!(ReadControls() == controls_) && (out_->changed.empty() || out_->changed.back() != function)) {
            out_->changed.push_back(function);
        }
    }

private:
    Outputs* out_;
    Controls controls_;
};

// The number of entries depends on a result in one place only, the return value of OrbitAngles.
Outputs CallEveryFunction(const Inputs& in) {
    Outputs out;
    Recorder r(&out);
    for (const Vector& v : in.vectors) {
        float length;
        VectorLength(&v, &length);
        r.Check("VectorLength");
        r.Add("VectorLength", length);
        Vector n = v;
        Normalize(&n);
        r.Check("Normalize");
        r.Add("Normalize", n);
    }
    for (std::size_t i = 0; i + 1 < in.vectors.size(); ++i) {
        Vector a = in.vectors[i], b = in.vectors[i + 1], c;
        CrossProduct(&a, &b, &c);
        r.Check("CrossProduct");
        r.Add("CrossProduct", c);
        float d;
        DotProduct(&a, &b, &d);
        r.Check("DotProduct");
        r.Add("DotProduct", d);
        // The operands go in by address, so what the calls leave in them is recorded too.
        r.Add("DotProduct", a);
        r.Add("DotProduct", b);
    }
    for (const Camera& c : in.cameras) {
        // The cast selects the integer overload of Add, which stores the value as it is.
        r.Add("CheckFrameDomain", std::uint64_t(CheckFrameDomain(&c)));
        r.Check("CheckFrameDomain");
        r.Add("YieldsFrame", std::uint64_t(YieldsFrame(&c)));
        r.Check("YieldsFrame");
        ViewMatrix m;
        ComputeViewMatrix(&c, &m);
        r.Check("ComputeViewMatrix");
        for (float e : m.m) r.Add("ComputeViewMatrix", e);
    }
    for (const Raster& s : in.rasters) {
        float kx, ky;
        ProjectionScales(&s.fov, s.width, s.height, &kx, &ky);
        r.Check("ProjectionScales");
        r.Add("ProjectionScales", kx);
        r.Add("ProjectionScales", ky);
    }
    std::vector<float> sx(in.points.size()), sy(in.points.size());
    for (const ViewMatrix& m : in.matrices) {
        for (Vector p : in.points) {
            TransformPoint(&m, &p);
            r.Check("TransformPoint");
            r.Add("TransformPoint", p);
        }
        // A fresh copy for each batch call, since the points are overwritten in place and the next
        // call must start from the same inputs.
        std::vector<Vector> batch = in.points;
        TransformPoints(&m, batch.data(), batch.size());
        r.Check("TransformPoints");
        for (const Vector& p : batch) r.Add("TransformPoints", p);
        // On threads of their own too, which start in whatever environment
        // the platform gives them.
        batch = in.points;
        TransformPoints(&m, batch.data(), batch.size(), 3);
        r.Check("TransformPoints on threads");
        for (const Vector& p : batch) r.Add("TransformPoints on threads", p);
        for (const Raster& s : in.rasters) {
            for (Vector p : in.points) {
                float x, y;
                ProjectPoint(&m, &p, &x, &y, &s.fov, s.width, s.height);
                r.Check("ProjectPoint");
                r.Add("ProjectPoint", p);
                r.Add("ProjectPoint", x);
                r.Add("ProjectPoint", y);
            }
            batch = in.points;
            ProjectPoints(&m, batch.data(), sx.data(), sy.data(), batch.size(), &s.fov, s.width, s.height);
            r.Check("ProjectPoints");
            for (std::size_t i = 0; i < batch.size(); ++i) {
                r.Add("ProjectPoints", batch[i]);
                r.Add("ProjectPoints", sx[i]);
                r.Add("ProjectPoints", sy[i]);
            }
            batch = in.points;
            ProjectPoints(&m, batch.data(), sx.data(), sy.data(), batch.size(), &s.fov, s.width, s.height, 3);
            r.Check("ProjectPoints on threads");
            for (std::size_t i = 0; i < batch.size(); ++i) {
                r.Add("ProjectPoints on threads", batch[i]);
                r.Add("ProjectPoints on threads", sx[i]);
                r.Add("ProjectPoints on threads", sy[i]);
            }
            for (unsigned threads : {1u, 3u}) {
                // Takes the shared points directly: they are const here, so no copy has to be
                // renewed between the two thread counts.
                ProjectPointsToScreen(&m, in.points.data(), sx.data(), sy.data(), in.points.size(), &s.fov, s.width,
                                      s.height, threads);
                r.Check("ProjectPointsToScreen");
                for (std::size_t i = 0; i < in.points.size(); ++i) {
                    r.Add("ProjectPointsToScreen", sx[i]);
                    r.Add("ProjectPointsToScreen", sy[i]);
                }
            }
        }
    }
    for (double a : in.angles) {
        r.Add("Tangent", Tangent(a));
        r.Check("Tangent");
        // The angles as degrees too.
        r.Add("SinDegrees", SinDegrees(a));
        r.Check("SinDegrees");
        r.Add("CosDegrees", CosDegrees(a));
        r.Check("CosDegrees");
    }
    for (std::size_t i = 0; i + 1 < in.degrees.size(); ++i) {
        const Vector at{1, 2, 3};
        const float distance = 7;
        Camera c;
        // Neighbouring angles are paired, so 2011 angles make 2010 orbits.
        OrbitCamera(&at, &distance, &in.degrees[i], &in.degrees[i + 1], &c);
        r.Check("OrbitCamera");
        r.Add("OrbitCamera", c.LookFrom);
        float d, azimuth, elevation;
        // Works on the camera just computed, so a wrong OrbitCamera result can show up again under
        // this name. When it returns false nothing is recorded, and the two runs could then differ
        // in length.
        if (OrbitAngles(&c, &d, &azimuth, &elevation)) {
            r.Check("OrbitAngles");
            r.Add("OrbitAngles", d);
            r.Add("OrbitAngles", azimuth);
            r.Add("OrbitAngles", elevation);
        }
    }
    return out;
}

class FpEnvironmentTest : public testing::TestWithParam<Environment> {
protected:
    void SetUp() override { std::fesetenv(FE_DFL_ENV); }
    // Needed on the skip path as well, which leaves the test body before its own reset.
    void TearDown() override { std::fesetenv(FE_DFL_ENV); }
};

TEST_P(FpEnvironmentTest, EveryFunctionGivesTheDefaultBitsAndHandsTheEnvironmentBack) {
    const Inputs inputs = MakeInputs();
    const Controls default_controls = ReadControls();
    // Drops flags raised while the inputs were built, so that the check for invalid below sees
    // only what the library calls raised.
    std::feclearexcept(FE_ALL_EXCEPT);
    const Outputs expected = CallEveryFunction(inputs);
    ASSERT_TRUE(expected.changed.empty());
    // The inputs raise invalid, so that a trapping environment is a test.
    if (kInvalid != 0) {
        ASSERT_TRUE(std::fetestexcept(kInvalid));
    }
    // Must come before traps are enabled: on x87, unmasking an exception whose flag is already up
    // traps at a following floating-point instruction. A stale flag would also be counted as
    // raised by the second run.
    std::feclearexcept(FE_ALL_EXCEPT);

    if (!GetParam().set()) GTEST_SKIP() << "not available here";
    // Without this, a setter that reports success but changes nothing would have the test compare
    // the default environment with itself.
    EXPECT_FALSE(ReadControls() == default_controls) << "the environment was not set";
    const Outputs got = CallEveryFunction(inputs);
    // A trapped exception neither traps nor is left raised.
    const int trapped_and_raised =
#if defined(__GLIBC__)
        std::fetestexcept(fegetexcept());
#else
        0;
#endif
    // Comes after the flags are read, because it clears both flags and trap masks, and before the
    // assertions, so that googletest's own code runs in the default environment.
    std::fesetenv(FE_DFL_ENV);

    EXPECT_EQ(trapped_and_raised, 0);
    for (const std::string& f : got.changed) ADD_FAILURE() << f << " did not hand the environment back";
    // Stops here on a mismatch, since the loop below indexes both lists with the same i.
    ASSERT_EQ(got.bits.size(), expected.bits.size());
    int reported = 0;
    // Ends after ten differences, as one wrong function can spoil thousands of entries.
    for (std::size_t i = 0; i < got.bits.size() && reported < 10; ++i) {
        if (got.bits[i] != expected.bits[i]) {
            ++reported;
            // The index is written before std::hex and so is decimal; the two bit patterns after
            // it are hexadecimal.
            ADD_FAILURE() << got.function[i] << ", result " << i << ": " << std::hex << got.bits[i]
                          << ", default environment " << expected.bits[i];
        }
    }
}

// The names become part of the test names, so they must be unique within a build and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Environments, FpEnvironmentTest, testing::ValuesIn(kEnvironments),
                         [](const testing::TestParamInfo<Environment>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace viewing
