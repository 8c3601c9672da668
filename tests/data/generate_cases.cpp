// Writes the stored cases that stored_cases_test reproduces on every build:
// the inputs of each case and the outputs of this build, whose extended type
// must be the x87 long double.
//
//   generate_cases [FILE]    (standard output without FILE)
//
// Besides inputs of many shapes it searches for cases that part a narrower
// model (the same formulas in double) or a wider one (in quad, the long double
// of aarch64 and WebAssembly) from the library, so that a build whose
// extended type has slipped to either fails. The same formulas in long double
// must give the library's bits on every case written, which makes the search
// sound. Everything derives from one fixed seed: a rerun writes the same file.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

#include "arithmetic/extended.hpp"
#include "case_text.hpp"
#include "clip_cases.hpp"
#include "degrees/degrees.hpp"
#include "formulas.hpp"
#include "quad.hpp"
#include "raster.hpp"
#include "tangent/tangent.hpp"
#include "text/frame_message.hpp"
#include "viewing/orbit.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {
namespace {

using std::int32_t;
using std::uint32_t;
using std::uint64_t;
using stored::Line;
using stored::Random;

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// The raster scales in T, from the correctly rounded tangent of the field.
template <typename T>
formulas::RasterScales ScalesIn(float fov, int32_t width, int32_t height) {
    return formulas::ScalesOf<T>(width, height, Tangent(formulas::HalfFovArgument<T>(fov)));
}

// ---------------------------------------------------------------------------
// The library and the three models on one case.

using Floats = std::vector<float>;

bool SameFloats(const Floats& a, const Floats& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i]) && !(std::isnan(a[i]) && std::isnan(b[i]))) {
            return false;
        }
    }
    return a.size() == b.size();
}

struct Outcome {
    Floats library, extended, narrower, wider;
    bool PartsNarrower() const { return !SameFloats(library, narrower); }
    bool PartsWider() const { return !SameFloats(library, wider); }
};

// model(std::type_identity<T>{}) runs the formulas in T.
template <typename Library, typename Models>
Outcome Run(Library library, Models model) {
    return {library(), model(std::type_identity<long double>{}), model(std::type_identity<double>{}),
            model(std::type_identity<Quad>{})};
}

Floats Of(Vector v) { return {v.x, v.y, v.z}; }
Floats Of(const ViewMatrix& m) { return Floats(m.m, m.m + 12); }

Outcome LengthOutcome(Vector v) {
    return Run(
        [&] {
            float l;
            VectorLength(&v, &l);
            return Floats{l};
        },
        [&](auto t) { return Floats{formulas::Length<typename decltype(t)::type>(v)}; });
}

Outcome NormalizeOutcome(Vector v) {
    return Run(
        [&] {
            Vector w = v;
            Normalize(&w);
            return Of(w);
        },
        [&](auto t) {
            Vector w = v;
            formulas::Normalize<typename decltype(t)::type>(&w);
            return Of(w);
        });
}

Outcome DotOutcome(Vector a, Vector b) {
    auto with = [](float d, Vector x, Vector y) { return Floats{d, x.x, x.y, x.z, y.x, y.y, y.z}; };
    return Run(
        [&] {
            Vector x = a, y = b;
            float d;
            DotProduct(&x, &y, &d);
            return with(d, x, y);
        },
        [&](auto t) {
            Vector x = a, y = b;
            const float d = formulas::Dot<typename decltype(t)::type>(&x, &y);
            return with(d, x, y);
        });
}

Outcome CrossOutcome(Vector a, Vector b) {
    return Run(
        [&] {
            Vector r;
            CrossProduct(&a, &b, &r);
            return Of(r);
        },
        [&](auto t) { return Of(formulas::Cross<typename decltype(t)::type>(a, b)); });
}

Outcome FrameOutcome(const Camera& c) {
    return Run(
        [&] {
            ViewMatrix m;
            ComputeViewMatrix(&c, &m);
            return Of(m);
        },
        [&](auto t) {
            FrameSteps steps;
            formulas::FrameStepsOf<typename decltype(t)::type>(c, &steps);
            ViewMatrix m;
            formulas::MatrixFromSteps(steps, &m);
            return Of(m);
        });
}

Outcome TransformOutcome(const ViewMatrix& m, Vector p) {
    return Run(
        [&] {
            Vector q = p;
            TransformPoint(&m, &q);
            return Of(q);
        },
        [&](auto t) { return Of(formulas::Transformed<typename decltype(t)::type>(m.m, p)); });
}

struct Raster {
    float fov;
    int32_t width, height;
};

Outcome ProjectOutcome(const ViewMatrix& m, Raster r, Vector p) {
    return Run(
        [&] {
            Vector q = p;
            float sx, sy;
            ProjectPoint(&m, &q, &sx, &sy, &r.fov, r.width, r.height);
            return Floats{q.x, q.y, q.z, sx, sy};
        },
        [&](auto t) {
            using T = typename decltype(t)::type;
            const Vector view = formulas::Transformed<T>(m.m, p);
            if (!detail::HasQuotient(r.width, r.height)) return Floats{view.x, view.y, view.z, kNaN, kNaN};
            const formulas::ScreenPoint<T> screen = formulas::ScreenOf<T>(ScalesIn<T>(r.fov, r.width, r.height), view);
            return Floats{view.x, view.y, view.z, screen.sx, screen.sy};
        });
}

Outcome RayOutcome(const ViewMatrix& m, Raster r, float sx, float sy) {
    return Run(
        [&] {
            Vector d;
            UnprojectPoint(&m, sx, sy, &r.fov, r.width, r.height, &d);
            return Of(d);
        },
        [&](auto t) {
            using T = typename decltype(t)::type;
            if (!detail::HasQuotient(r.width, r.height)) return Floats{kNaN, kNaN, kNaN};
            return Of(formulas::RayOf<T>(m.m, ScalesIn<T>(r.fov, r.width, r.height), sx, sy));
        });
}

// The LookFrom of an orbit; the angles' sines and cosines are the library's
// doubles in every model.
Outcome OrbitOutcome(Vector at, float distance, float azimuth, float elevation) {
    return Run(
        [&] {
            Camera c;
            OrbitCamera(&at, &distance, &azimuth, &elevation, &c);
            return Of(c.LookFrom);
        },
        [&](auto t) {
            const double a = azimuth, e = elevation;
            return Of(formulas::OrbitLookFrom<typename decltype(t)::type>(at, distance, CosDegrees(a), SinDegrees(a),
                                                                          CosDegrees(e), SinDegrees(e)));
        });
}

// ---------------------------------------------------------------------------
// Writing (the lines themselves in case_text.hpp).

struct Tally {
    const char* function;
    long cases = 0;
    long narrower = 0;  // a double model gives other bits
    long wider = 0;     // a quad model gives other bits
};

Tally g_tan{"Tangent"}, g_len{"VectorLength"}, g_norm{"Normalize"}, g_dot{"DotProduct"}, g_cross{"CrossProduct"},
    g_frame{"ComputeViewMatrix"}, g_domain{"CheckFrameDomain"}, g_xform{"TransformPoint"}, g_proj{"ProjectPoint"},
    g_ray{"UnprojectPoint"}, g_sind{"SinDegrees"}, g_cosd{"CosDegrees"}, g_orbit{"OrbitCamera"};

class Output {
public:
    explicit Output(std::FILE* file) : file_(file) {}

    // Writes the case unless the same inputs were written before.
    bool Write(Tally& tally, const Line& inputs, const Outcome& o) {
        if (!SameFloats(o.library, o.extended)) {
            std::fprintf(stderr, "generate_cases: the long double model parts from the library on %s\n",
                         inputs.Text().c_str());
            std::exit(2);
        }
        Line line = inputs;
        line << o.library;
        if (!Put(inputs.Text(), line.Text())) return false;
        ++tally.cases;
        tally.narrower += o.PartsNarrower();
        tally.wider += o.PartsWider();
        return true;
    }
    // A case without models, or a matrix line.
    bool Write(Tally* tally, const Line& inputs, const Line& line) {
        if (!Put(inputs.Text(), line.Text())) return false;
        if (tally != nullptr) ++tally->cases;
        return true;
    }

private:
    bool Put(const std::string& key, const std::string& text) {
        if (!seen_.insert(key).second) return false;
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
        return true;
    }
    std::FILE* file_;
    std::unordered_set<std::string> seen_;
};

// ---------------------------------------------------------------------------
// Inputs (the random sequence in case_text.hpp).

enum class Shape { Any, Moderate, SmallInt, Subnormal, Huge, Tiny, Special, Mixed };
constexpr Shape kShapes[] = {Shape::Any,  Shape::Moderate, Shape::SmallInt, Shape::Subnormal,
                             Shape::Huge, Shape::Tiny,     Shape::Special,  Shape::Mixed};

const float kSpecials[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.5f,
                           2.0f,
                           3.0f,
                           0x1p-126f,
                           -0x1p-126f,
                           0x1p-149f,
                           -0x1p-149f,
                           0x1.fffffep127f,
                           -0x1.fffffep127f,
                           3e38f,
                           -3e38f,
                           1e38f,
                           1e-20f,
                           1e20f,
                           7.25f,
                           0x1p-24f,
                           0x1.000002p0f,
                           kInf,
                           -kInf,
                           kNaN};

float Draw(Random& r, Shape s) {
    switch (s) {
    case Shape::Any:
        for (;;) {
            const float f = std::bit_cast<float>(static_cast<uint32_t>(r.Next()));
            if (std::isfinite(f)) return f;
        }
    case Shape::Moderate:
        return r.Scaled(r.Between(-12, 12));
    case Shape::SmallInt:
        return static_cast<float>(r.Between(-16, 16));
    case Shape::Subnormal:
        return std::bit_cast<float>(static_cast<uint32_t>(r.Next()) & 0x807FFFFFu);
    case Shape::Huge:
        return r.Scaled(r.Between(100, 127));
    case Shape::Tiny:
        return r.Scaled(r.Between(-149, -100));
    case Shape::Special:
        return r.Pick(kSpecials);
    case Shape::Mixed:
        break;
    }
    return Draw(r, kShapes[r.Below(7)]);
}

Vector DrawVector(Random& r, Shape s) { return {Draw(r, s), Draw(r, s), Draw(r, s)}; }

// An odd number of a few bits times a power of two: its products with a
// float land on a float midpoint about half the time.
float FewBits(Random& r, int e) {
    const float odd = static_cast<float>(2 * r.Between(0, 7) + 1);
    return r.Sign() * std::ldexp(odd, e);
}

// The binary exponent of a finite nonzero f (that of the smallest subnormal
// for zero), so that offsets from it stay in range.
int Exponent(float f) { return std::isfinite(f) && f != 0 ? std::ilogb(f) : -149; }

// The cube root of c > 0 by Newton's iteration: basic operations only, so
// that the value does not hang on the C library.
long double CubeRoot(long double c) {
    long double x = std::ldexp(1.0L, std::ilogb(c) / 3);
    for (int i = 0; i < 200; ++i) x -= (x * x * x - c) / (3 * x * x);
    return x;
}

// v with its components rotated by k places: cross products rotate with them.
Vector Rotated(Vector v, int k) {
    for (int i = 0; i < k; ++i) v = {v.z, v.x, v.y};
    return v;
}

// ---------------------------------------------------------------------------
// The cases, function by function.

class Generator {
public:
    explicit Generator(Output& out) : out_(out) {}

    void All() {
        Tangents();
        Lengths();
        Normalizations();
        Dots();
        Crosses();
        Frames();
        Transforms();
        Projections();
        NaNsAndInfinities();
        Rays();
        Angles();
    }

private:
    bool Len(Vector v) { return out_.Write(g_len, Line("len") << v, LengthOutcome(v)); }
    bool Norm(Vector v) { return out_.Write(g_norm, Line("norm") << v, NormalizeOutcome(v)); }
    bool Dot(Vector a, Vector b) { return out_.Write(g_dot, Line("dot") << a << b, DotOutcome(a, b)); }
    bool Cross(Vector a, Vector b) { return out_.Write(g_cross, Line("cross") << a << b, CrossOutcome(a, b)); }
    bool Frame(const Camera& c) {
        return out_.Write(g_frame, Line("frame") << c.LookFrom << c.LookAt, FrameOutcome(c));
    }
    void Domain(const Camera& c) {
        const Line inputs = Line("domain") << c.LookFrom << c.LookAt;
        Line line = inputs;
        line << viewing::text::FrameDomainName(CheckFrameDomain(&c));
        out_.Write(&g_domain, inputs, line);
    }
    void Tan(double x) {
        const Line inputs = Line("tan") << x;
        Line line = inputs;
        line << Tangent(x);
        out_.Write(&g_tan, inputs, line);
    }
    void Degrees(double x) {
        const Line sin_inputs = Line("sind") << x;
        Line sin_line = sin_inputs;
        sin_line << SinDegrees(x);
        out_.Write(&g_sind, sin_inputs, sin_line);
        const Line cos_inputs = Line("cosd") << x;
        Line cos_line = cos_inputs;
        cos_line << CosDegrees(x);
        out_.Write(&g_cosd, cos_inputs, cos_line);
    }
    bool Orbit(Vector at, float distance, float azimuth, float elevation) {
        return out_.Write(g_orbit, Line("orbit") << at << distance << azimuth << elevation,
                          OrbitOutcome(at, distance, azimuth, elevation));
    }
    // Matrices are written once and named by their number in xform and proj lines.
    int32_t Define(const ViewMatrix& m) {
        const int32_t k = static_cast<int32_t>(matrices_.size());
        matrices_.push_back(m);
        Line line("matrix");
        line << k << Of(m);
        out_.Write(nullptr, line, line);
        return k;
    }
    bool Xform(int32_t k, Vector p) {
        return out_.Write(g_xform, Line("xform") << k << p, TransformOutcome(matrices_[k], p));
    }
    bool Ray(int32_t k, Raster r, float sx, float sy) {
        return out_.Write(g_ray, Line("ray") << k << r.fov << r.width << r.height << sx << sy,
                          RayOutcome(matrices_[k], r, sx, sy));
    }
    bool Proj(int32_t k, Raster r, Vector p) {
        return out_.Write(g_proj, Line("proj") << k << r.fov << r.width << r.height << p,
                          ProjectOutcome(matrices_[k], r, p));
    }

    static ViewMatrix FrameOf(Vector from, Vector at) {
        const Camera c{from, at};
        ViewMatrix m;
        ComputeViewMatrix(&c, &m);
        return m;
    }

    // Searches with make() for cases that part each model, up to want of each
    // kind or tries attempts, and writes those it keeps; the counts go to
    // standard error.
    template <typename Make, typename Check, typename Keep>
    void Search(const char* what, int want, long tries, Make make, Check check, Keep keep) {
        int narrower = 0, wider = 0;
        for (long i = 0; i < tries && (narrower < want || wider < want); ++i) {
            auto input = make();
            const Outcome o = check(input);
            const bool n = o.PartsNarrower() && narrower < want;
            const bool w = o.PartsWider() && wider < want;
            if ((n || w) && keep(input)) {
                narrower += o.PartsNarrower();
                wider += o.PartsWider();
            }
        }
        std::fprintf(stderr, "search %-44s %5d part a double model, %5d a quad model\n", what, narrower, wider);
    }

    void Tangents() {
        const double specials[] = {0.0,
                                   -0.0,
                                   0x1p-1074,
                                   -0x1p-1074,
                                   0x1p-1022,
                                   0x1.fffffffffffffp1023,
                                   -0x1.fffffffffffffp1023,
                                   1e300,
                                   -1e300,
                                   0x1.6ac5b262ca1ffp+849,
                                   0x1.921fb54442d18p+1023,
                                   0x1.921fb54442d18p+0,
                                   0x1.921fb54442d19p+0,
                                   0x1.921fb54442d17p+0,
                                   0x1.921fb54442d18p-1,
                                   0x1p-27,
                                   1e-300,
                                   1.0,
                                   -1.0,
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN()};
        for (double x : specials) Tan(x);
        for (int e = 1; e <= 1023; ++e) {
            Tan(std::ldexp(1.0, e));
            Tan(std::ldexp(0x1.fffffffffffffp0, e));
        }
        // Near the multiples of pi/2, where the reduction cancels most.
        for (double k = 1; k < 1e7; k = k * 1.02 + 1) Tan(std::nearbyint(k) * 1.5707963267948966);
        // The arguments the projection forms from a field of view.
        for (int32_t i = 0; i <= 4 * 360; ++i) Tan(formulas::HalfFovArgument<long double>(static_cast<float>(i) / 4));
        double x = 1.5707963267948966;
        for (int i = 0; i < 400; ++i, x = std::nextafter(x, 0.0)) Tan(x);
        for (int i = 0; i < 3200; ++i) {
            Tan(std::bit_cast<double>(random_.Next()));
            const double small = random_.ScaledDouble(random_.Between(-1074, -1));
            Tan(random_.Coin() ? small : -small);
            const double large = random_.ScaledDouble(random_.Between(0, 60));
            Tan(random_.Coin() ? large : -large);
            const double fraction = random_.ScaledDouble(-1);
            Tan(fraction * random_.Between(0, 3));  // below 2 pi
        }
        // Arguments on which the fast stage cannot decide the rounding, so
        // that the accurate one runs: tan(x) - x = x^3/3 + ... lies near an
        // odd multiple of half an ulp of x for runs of x around the root x0.
        int hard = 0;
        for (int e : {-26, -25}) {
            for (int j = e == -26 ? 0 : 1; j <= 3; ++j) {
                const long double unit = std::ldexp(1.0L, e - 52);
                const double x0 = static_cast<double>(CubeRoot(3 * (2 * j + 1) * unit / 2));
                if (std::ilogb(x0) != e) continue;
                int found = 0;
                for (long i = 0; i < 4000000 && found < 40; ++i) {
                    const double a = x0 + static_cast<double>((i % 2 ? 1 : -1) * (i / 2)) * static_cast<double>(unit);
                    double result;
                    if (!tangent_detail::TangentFast(a, &result)) {
                        Tan(random_.Coin() ? a : -a);
                        ++found;
                    }
                }
                hard += found;
            }
        }
        std::fprintf(stderr, "search %-44s %5d\n", "tangents the fast stage leaves open", hard);
    }

    // Vectors whose squared length lies a double unit, or half of one, from
    // the square of a float midpoint m: there the double sum, the double
    // root, the 64-bit sum or the exact sum turn the float length.
    Vector LengthNearMidpoint() {
        Random& r = random_;
        const float a = std::fabs(r.Scaled(r.Between(-40, 60)));
        const long double m = (long double)a + (long double)(std::nextafter(a, kInf) - a) / 2;
        const long double m2 = m * m;  // 50 bits: a double
        const double md = static_cast<double>(m2);
        const long double unit = std::nextafter(md, HUGE_VAL) - md;
        const int j = r.Pick({-2, -1, 1, 2});
        const long double target = m2 + j * unit / 2;
        const float x = r.Coin() ? a : std::nextafter(a, 0.0f);
        const long double rest = target - (long double)x * x;
        if (!(rest > 0)) return {x, 0, 0};
        float y = static_cast<float>(std::sqrt(rest));
        if ((long double)y * y > rest) y = std::nextafter(y, 0.0f);
        const long double last = rest - (long double)y * y;
        float z = static_cast<float>(std::sqrt(last));
        for (int k = r.Between(-2, 2); k != 0; k += k > 0 ? -1 : 1) z = std::nextafter(z, k > 0 ? kInf : 0.0f);
        const Vector v{x * r.Sign(), y * r.Sign(), z * r.Sign()};
        return Rotated(v, r.Between(0, 2));
    }

    void Lengths() {
        const Vector crafted[] = {{3, 4, 0},
                                  {0, 0, 0},
                                  {-0.0f, -0.0f, -0.0f},
                                  {16777216.0f, 5792.61865234375f, 1.4869496822357178f},
                                  {3e38f, 3e38f, 0},
                                  {0x1p-149f, 0x1p-149f, 0},
                                  {kInf, 0, 0},
                                  {kNaN, 1, 1},
                                  {0x1.fffffep127f, 0, 0},
                                  {0x1.fffffep127f, 0x1.fffffep127f, 0x1.fffffep127f}};
        for (const Vector& v : crafted) Len(v);
        for (Shape s : kShapes) {
            for (int i = 0; i < 2100; ++i) Len(DrawVector(random_, s));
        }
        Search(
            "vector lengths near a float midpoint", 500, 4000000, [&] { return LengthNearMidpoint(); }, LengthOutcome,
            [&](Vector v) {
                if (!Len(v)) return false;
                parting_vectors_.push_back(v);
                return true;
            });
    }

    void Normalizations() {
        const Vector crafted[] = {{3, 0, 4},
                                  {1, 1, 0},
                                  {3, 3, 0},
                                  {1, 3, 0},
                                  {0.316227764f, 0.948683262f, 0},
                                  {0, 1, 0},
                                  {0, 0, -1},
                                  {-0.0f, 0, 5},
                                  {0x1p-149f, 0x1p-149f, 0},
                                  {0, 0, 0},
                                  {3e38f, 3e38f, 0},
                                  {kInf, 1, 0}};
        for (const Vector& v : crafted) Norm(v);
        for (Shape s : kShapes) {
            for (int i = 0; i < 1400; ++i) Norm(DrawVector(random_, s));
        }
        // The vectors whose length parts a model: their quotients part it too.
        for (const Vector& v : parting_vectors_) Norm(v);
    }

    void Dots() {
        const Vector crafted[][2] = {{{2, 0, 0}, {0, 0, 5}},
                                     {{1, 1, 0}, {1, 0, 0}},
                                     {{0, 3, 0}, {0, -2, 0}},
                                     {{0, 0, 0}, {1, 0, 0}},
                                     {{3e38f, 3e38f, 0}, {1, 1, 1}}};
        for (const auto& c : crafted) Dot(c[0], c[1]);
        for (Shape s : kShapes) {
            for (int i = 0; i < 500; ++i) {
                const Vector a = DrawVector(random_, s);
                Dot(a, DrawVector(random_, s));
            }
        }
        for (const Vector& v : parting_vectors_) {
            const Vector other = DrawVector(random_, Shape::Moderate);
            if (random_.Coin()) {
                Dot(v, other);
            } else {
                Dot(other, v);
            }
        }
    }

    // a x b with one product of the first component on a float midpoint and
    // the other a tiny term that decides its rounding.
    std::pair<Vector, Vector> CrossNearMidpoint() {
        Random& r = random_;
        const float ay = FewBits(r, r.Between(-10, 10));
        const float bz = r.Scaled(r.Between(-10, 10));
        const float az = r.Scaled(r.Between(-10, 10));
        const int e = Exponent(ay) + Exponent(bz) - Exponent(az) - r.Between(25, 120);
        const float by = r.Scaled(std::max(e, -149));
        const float ax = r.Scaled(r.Between(-10, 10));
        const int k = r.Between(0, 2);
        return {Rotated({ax, ay, az}, k), Rotated({0, by, bz}, k)};
    }

    void Crosses() {
        const Vector crafted[][2] = {{{0, 1, 0}, {0, 0, 1}}, {{0, 2, 0}, {0, 0, 3}}, {{0, 0, 1}, {0, 1, 0}},
                                     {{1, 0, 0}, {0, 1, 0}}, {{1, 2, 3}, {2, 4, 6}}, {{3e38f, 0, 0}, {0, 3e38f, 0}}};
        for (const auto& c : crafted) Cross(c[0], c[1]);
        for (Shape s : kShapes) {
            for (int i = 0; i < 600; ++i) {
                const Vector a = DrawVector(random_, s);
                Cross(a, DrawVector(random_, s));
            }
        }
        Search(
            "cross products near a float midpoint", 300, 2000000, [&] { return CrossNearMidpoint(); },
            [](const std::pair<Vector, Vector>& ab) { return CrossOutcome(ab.first, ab.second); },
            [&](const std::pair<Vector, Vector>& ab) { return Cross(ab.first, ab.second); });
    }

    Camera DrawCamera(int kind) {
        Random& r = random_;
        switch (kind) {
        case 0:
            return {DrawVector(r, Shape::Mixed), DrawVector(r, Shape::Mixed)};
        case 1:
            return {DrawVector(r, Shape::Moderate), DrawVector(r, Shape::Moderate)};
        case 2:
            return {DrawVector(r, Shape::SmallInt), DrawVector(r, Shape::SmallInt)};
        case 3: {  // near vertical: a horizontal part far below the vertical one
            const Vector from = DrawVector(r, Shape::Moderate);
            const int e = Exponent(from.y) - r.Between(0, 180);
            const Vector step{r.Coin() ? r.Scaled(std::max(e, -149)) : 0.0f, r.Scaled(r.Between(-10, 10)),
                              r.Coin() ? r.Scaled(std::max(e - r.Between(0, 3), -149)) : 0.0f};
            return {from, {from.x + step.x, from.y + step.y, from.z + step.z}};
        }
        case 4:
            return {DrawVector(r, Shape::Huge), DrawVector(r, r.Coin() ? Shape::Huge : Shape::Moderate)};
        case 5:
            return {DrawVector(r, Shape::Subnormal), DrawVector(r, r.Coin() ? Shape::Subnormal : Shape::Tiny)};
        case 6: {  // zeros of either sign and small integers
            auto c = [&] { return r.Pick({0.0f, -0.0f, 0.0f, -0.0f, 1.0f, -1.0f, 2.0f}); };
            return {{c(), c(), c()}, {c(), c(), c()}};
        }
        case 7: {  // the same point, or nearly
            const Vector p = DrawVector(r, Shape::Mixed);
            Vector q = p;
            if (r.Coin()) q.x = std::nextafter(q.x, kInf);
            return {p, q};
        }
        default:
            return {DrawVector(r, Shape::Any), DrawVector(r, Shape::Special)};
        }
    }

    // A camera whose translation is a product on a float midpoint plus the
    // product of a tiny coordinate of LookFrom, as LookFrom (0, 1e-20, 3),
    // LookAt (-1, -14, -13).
    Camera FrameNearMidpoint() {
        Random& r = random_;
        const float c = FewBits(r, r.Between(-6, 6));
        const int e = Exponent(c) - r.Between(25, 120);
        Vector from{c, r.Coin() ? r.Scaled(std::max(e, -149)) : 0.0f,
                    r.Coin() ? 0.0f : r.Scaled(std::max(e - r.Between(0, 20), -149))};
        from = Rotated(from, r.Between(0, 2));
        return {from, DrawVector(r, r.Coin() ? Shape::SmallInt : Shape::Moderate)};
    }

    void Frames() {
        const Camera crafted[] = {
            {{3, 3, -3}, {1, 1, 1}},
            {{0, 0, -5}, {0, 0, 0}},
            {{0, 0, 0}, {0, 0, 1}},
            {{10, 0, 0}, {0, 0, 0}},
            {{1, 2, 3}, {4, 5, 6}},
            {{0.5f, -2, 7.25f}, {-1, 3, 0}},
            {{0, 0, 0}, {1e-4f, 1, 0}},
            {{1, 2, 3}, {1, 2, 3}},
            {{0, -0.0f, 0}, {-0.0f, 0, 0}},
            {{1, 2, 3}, {1, 7, 3}},
            {{1, 2, 3}, {1, -7, 3}},
            {{0, 0, 0}, {0x1p-149f, 10, 0}},
            {{0, 0, 0}, {0x3p-149f, 1, 0x1p-149f}},
            {{0x1.00000cp-81f, -0x1.d5fe72p+127f, 0x1.0011fep-9f}, {-0x1.c1fffep-19f, 0x1.bff8p-136f, 0}},
            {{0, 0, 0}, {0x1p-126f, 1, 0}},
            {{2e38f, 2e38f, 2e38f}, {3e38f, 3e38f, 3e38f}},
            {{-3e38f, 0, 0}, {3e38f, 0, 0}},
            {{0, 0, 0}, {3e38f, 3e38f, 0}},
            {{kInf, 0, 0}, {0, 0, 0}},
            {{0, 0, 0}, {1, kNaN, 0}},
            {{1e38f, 0, 0}, {-1e38f, 1, 0}},
            {{0, 1e-20f, 3}, {-1, -14, -13}}};
        for (const Camera& c : crafted) {
            Frame(c);
            Domain(c);
        }
        for (int kind = 0; kind <= 8; ++kind) {
            for (int i = 0; i < 900; ++i) {
                const Camera c = DrawCamera(kind);
                Frame(c);
                Domain(c);
            }
        }
        Search(
            "cameras with a translation near a midpoint", 400, 2000000, [&] { return FrameNearMidpoint(); },
            FrameOutcome, [&](const Camera& c) { return Frame(c); });
        // A difference whose length parts a model parts the whole frame.
        for (const Vector& v : parting_vectors_) {
            // LookAt of 0, v or -v along each axis keeps the difference exact.
            auto at = [&](float d) { return static_cast<float>(random_.Between(-1, 1)) * d; };
            const Vector a{at(v.x), at(v.y), at(v.z)};
            Frame({{a.x + v.x, a.y + v.y, a.z + v.z}, a});
        }
    }

    void Transforms() {
        const int32_t axis = Define(FrameOf({0, 0, 0}, {0, 0, 1}));
        const int32_t worked = Define(FrameOf({3, 3, -3}, {1, 1, 1}));
        const int32_t sum = Define({{1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1}});
        test_frames_ = {axis, worked, sum};

        for (int e = 25; e <= 149; ++e) {
            Xform(sum, {1, 0x1p-24f, std::ldexp(1.0f, -e)});
            Xform(sum, {1, 0x1p-24f, -std::ldexp(1.0f, -e)});
        }
        for (int32_t k : test_frames_) {
            for (float a : kSpecials) {
                for (float b : kSpecials) Xform(k, {a, b, 5});
                Xform(k, {1, 2, a});
            }
            for (Shape s : kShapes) {
                for (int i = 0; i < 150; ++i) Xform(k, DrawVector(random_, s));
            }
        }
        // Frames of cameras of every kind, and matrices that no camera gives.
        for (int i = 0; i < 45; ++i) {
            Camera c = DrawCamera(i % 9);
            if (i % 9 == 7) c = DrawCamera(1);  // the same point gives only NaN
            other_frames_.push_back(Define(FrameOf(c.LookFrom, c.LookAt)));
        }
        for (int i = 0; i < 16; ++i) {
            ViewMatrix m;
            for (float& e : m.m) e = Draw(random_, kShapes[i % 8]);
            other_frames_.push_back(Define(m));
        }
        for (int32_t k : other_frames_) {
            for (int i = 0; i < 200; ++i) Xform(k, DrawVector(random_, kShapes[i % 8]));
        }
        // Frames of cameras at the origin, where no translation hides a
        // product on a float midpoint that tiny coordinates then tip.
        for (int i = 0; i < 12; ++i) {
            Vector at;
            Camera c;
            do {
                at = DrawVector(random_, i % 2 ? Shape::SmallInt : Shape::Moderate);
                c = {{0, 0, 0}, at};
            } while (!YieldsFrame(&c));
            origin_frames_.push_back(Define(FrameOf(c.LookFrom, c.LookAt)));
        }
        Search(
            "points near a midpoint", 400, 2000000, [&] { return PointNearMidpoint(); },
            [&](const std::pair<int32_t, Vector>& kp) { return TransformOutcome(matrices_[kp.first], kp.second); },
            [&](const std::pair<int32_t, Vector>& kp) {
                if (!Xform(kp.first, kp.second)) return false;
                parting_points_.push_back(kp);
                return true;
            });
    }

    std::pair<int32_t, Vector> PointNearMidpoint() {
        Random& r = random_;
        const float big = FewBits(r, r.Between(-20, 20));
        auto tiny = [&] { return r.Scaled(std::max(Exponent(big) - r.Between(25, 120), -149)); };
        Vector p{big, tiny(), r.Coin() ? tiny() : 0.0f};
        return {origin_frames_[r.Below(static_cast<uint32_t>(origin_frames_.size()))], Rotated(p, r.Between(0, 2))};
    }

    // A view point on the axis frame whose sx (or sy) lies a tiny relative
    // distance from a float midpoint half an ulp off the centre of the
    // raster: the quotient (k * c) / z is that half ulp times K X / Z, with
    // K X (the significands of the scale and of c) s units of its last place
    // from Z, a float. K X = s (mod 2^b) picks X.
    Vector ScreenNearMidpoint(Raster raster, bool vertical) {
        Random& r = random_;
        float kx, ky;
        ProjectionScales(&raster.fov, raster.width, raster.height, &kx, &ky);
        const float k = vertical ? ky : kx;
        const float centre = static_cast<float>(vertical ? raster.height / 2 : raster.width / 2);
        if (!std::isfinite(k) || k == 0 || centre == 0) return {1, 1, 1};
        const uint32_t significand = static_cast<uint32_t>(std::ldexp(std::fabs(k), 23 - std::ilogb(k)));
        const uint32_t odd = significand >> std::countr_zero(significand);
        const int b = std::bit_width(odd);  // K X mod 2^b is where the float rounds it
        const uint32_t mask = (uint32_t{1} << b) - 1;
        uint32_t inverse = odd;  // odd^-1 mod 2^32 by Newton's iteration
        for (int i = 0; i < 5; ++i) inverse *= 2 - odd * inverse;
        const uint32_t s = static_cast<uint32_t>(r.Between(1, 3));
        const uint32_t units = s << r.Between(0, 18);
        uint32_t x = ((r.Coin() ? units : 0 - units) * inverse) & mask;
        if (b < 24) {
            x |= (static_cast<uint32_t>(r.Next()) & 0xFFFFFFu & ~mask) | 0x800000u;  // free high bits
        } else if (x < 0x800000u) {
            x = (0x1000000u - x) & mask;  // the other sign of s: 24 bits
        }
        const float sign = r.Sign();
        const float c = sign * std::ldexp(static_cast<float>(x), r.Between(-30, 0));
        const long double product = (long double)k * c;  // exact
        const float nearest = static_cast<float>(product);
        const float half = (std::nextafter(centre, kInf) - centre) / 2;
        const float z = nearest / (vertical ? -half : half) * r.Sign();  // a power of two: exact
        const float other = r.Scaled(r.Between(-6, 6));
        return vertical ? Vector{other, c, z} : Vector{c, other, z};
    }

    void Projections() {
        const Raster test_rasters[] = {{60, 320, 200},  {90, 640, 480},  {45, 100, 100}, {90, 200, 320},
                                       {0, 320, 200},   {179.99f, 1, 1}, {60, 320, 0},   {60, kMinInt, -1},
                                       {60, -641, 479}, {90, 320, 200}};
        const int32_t axis = test_frames_[0], worked = test_frames_[1], sum = test_frames_[2];
        // The cases the projection tests know.
        const struct {
            int32_t k;
            Raster r;
            Vector p;
        } known[] = {{axis, {90, 320, 200}, {0, 0, 5}},
                     {axis, {90, 320, 200}, {5, 0, 5}},
                     {axis, {90, 320, 200}, {0, 5, 5}},
                     {axis, {90, 200, 320}, {3, 7, 5}},
                     {axis, {90, 320, 200}, {5, 0, -5}},
                     {worked, {60, 320, 200}, {1, 1, 1}},
                     {worked, {60, 320, 200}, {0, 0, 0}},
                     {worked, {60, 320, 200}, {1, 2, 3}},
                     {worked, {90, 640, 480}, {1, 1, 1}},
                     {worked, {45, 100, 100}, {1, 1, 1}},
                     {worked, {60, 320, 200}, {0x1.f3cdcp+19f, -0x1.750726p+13f, 0x1.09dc6p-33f}},
                     {worked, {60, 320, 200}, {-0x1.4728fap-37f, -0x1.3d0114p+22f, -0x1.3da144p+21f}},
                     {sum, {90, 320, 200}, {1, 0x1p-24f, 0x1p-60f}},
                     {axis, {90, 320, 200}, {1, -1, 0}},
                     {axis, {0, 320, 200}, {1, 1, 5}},
                     {axis, {90, 320, 0}, {1, 1, 5}},
                     {axis, {90, kMinInt, -1}, {1, 1, 5}}};
        for (const auto& c : known) Proj(c.k, c.r, c.p);

        for (const Raster& raster : test_rasters) {
            for (int32_t k : test_frames_) {
                for (int e = 25; e <= 64; e += 3) Proj(k, raster, {1, 0x1p-24f, std::ldexp(1.0f, -e)});
                for (float a : kSpecials) Proj(k, raster, {a, 1, 5});
                if (k == axis) {  // in the eye's plane, and behind the camera
                    for (float a : {0.0f, -0.0f, 1.0f, -3.0f, 0x1p-149f, kInf}) {
                        for (float z : {0.0f, -0.0f, -5.0f}) Proj(k, raster, {a, 2, z});
                    }
                }
                for (int i = 0; i < 200; ++i) Proj(k, raster, DrawVector(random_, kShapes[i % 8]));
            }
        }
        // Rasters of every kind on frames of every kind.
        for (int i = 0; i < 60; ++i) {
            Random& r = random_;
            const int32_t ints[] = {0, 1, -1, 2, 320, 200, 640, 480, kMinInt, kMaxInt, -641};
            Raster raster{};
            switch (i % 4) {
            case 0:
                raster = {r.Scaled(r.Between(-4, 7)), r.Between(1, 4096), r.Between(1, 4096)};
                break;
            case 1:
                raster = {std::fabs(r.Scaled(r.Between(0, 7))), r.Pick(ints), r.Pick(ints)};
                break;
            case 2:
                raster = {Draw(r, Shape::Mixed), static_cast<int32_t>(r.Next()), static_cast<int32_t>(r.Next())};
                break;
            default:
                raster = {static_cast<float>(r.Between(1, 179)), r.Between(-100000, 100000), r.Between(-3000, 3000)};
            }
            const int32_t k = i % 3 == 0 ? other_frames_[r.Below(static_cast<uint32_t>(other_frames_.size()))]
                                         : test_frames_[r.Below(3)];
            for (int j = 0; j < 120; ++j) Proj(k, raster, DrawVector(r, kShapes[j % 8]));
        }
        // The points whose view coordinates part a model, projected.
        for (const auto& [k, p] : parting_points_) Proj(k, {90, 320, 200}, p);

        const Raster tip_rasters[] = {{60, 320, 200}, {45, 100, 100}, {30, 1023, 767}, {75.5f, 64, 4096}};
        for (const Raster& raster : tip_rasters) {
            Search(
                "screen points near a midpoint", 80, 200000, [&] { return ScreenNearMidpoint(raster, random_.Coin()); },
                [&](Vector p) { return ProjectOutcome(matrices_[axis], raster, p); },
                [&](Vector p) { return Proj(axis, raster, p); });
        }
    }

    // NaN and infinite inputs for every function: NaNs of both signs, quiet
    // and signalling, with payloads, so that the stored NaN bits show that
    // each operation keeps the NaN and quiets it, and infinities, whose
    // invalid operations give the default NaN. A generator of its own, so
    // that the cases above keep their inputs.
    //
    // Two NaN inputs meet only where the bits do not depend on the
    // instructions the compiler chooses. GCC and Clang turn an extended
    // operation on two floats rounded to float (the difference of LookFrom
    // and LookAt) into the float operation, the same value, but SSE keeps the
    // first NaN operand where the x87 keeps the one with the larger
    // significand: so no camera has NaNs in the same coordinate of both
    // points. And the x87 keeps a quiet NaN before a signalling float it
    // reads from memory, but compares the two significands once it has
    // loaded (and so quieted) the float: so a signalling NaN is the only NaN
    // input of its case, and never LookFrom, which the translation multiplies
    // by the axes, NaNs of their own of either sign.
    void NaNsAndInfinities() {
        Random& r = nan_random_;
        const uint32_t kNaNBits[] = {0x7FC00000, 0xFFC00000, 0x7FC00001, 0xFFC12345, 0x7FFFFFFF,
                                     0xFFFFFFFF, 0x7F800001, 0xFF812345, 0x7FBFFFFF, 0xFFA00000};
        const float plain[] = {0.0f, -0.0f, 1.0f, -2.5f, 3e38f, 0x1p-149f};
        auto some = [&] { return r.Below(2) == 0 ? r.Pick(plain) : r.Scaled(r.Between(-8, 8)); };
        auto infinite = [&] { return r.Below(2) == 0 ? r.Pick(plain) : r.Coin() ? kInf : -kInf; };
        auto ordinary = [&] { return Vector{some(), some(), some()}; };
        auto with = [&](int place, float f, Vector v) {
            (place == 0 ? v.x : place == 1 ? v.y : v.z) = f;
            return v;
        };
        auto is_signalling = [](float f) { return std::isnan(f) && (std::bit_cast<uint32_t>(f) & 0x400000u) == 0; };
        // Vectors with one NaN among ordinary values or infinities, and
        // vectors of infinities and ordinary values.
        std::vector<Vector> lone, infinities;
        for (uint32_t bits : kNaNBits) {
            for (int place = 0; place < 3; ++place) {
                lone.push_back(with(place, std::bit_cast<float>(bits), ordinary()));
                lone.push_back(with(place, std::bit_cast<float>(bits), {infinite(), infinite(), infinite()}));
            }
        }
        for (int i = 0; i < 60; ++i) infinities.push_back({infinite(), infinite(), infinite()});
        auto nan_in = [](const Vector& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); };
        for (const auto* set : {&lone, &infinities}) {
            for (const Vector& v : *set) {
                Len(v);
                Norm(v);
            }
        }
        std::vector<Vector> others = infinities;  // what a lone NaN meets
        for (int i = 0; i < 20; ++i) others.push_back(ordinary());
        for (std::size_t i = 0; i < lone.size(); ++i) {
            const Vector& other = others[i % others.size()];
            Dot(lone[i], other);
            Dot(other, lone[i]);
            Cross(lone[i], other);
            Cross(other, lone[i]);
            Frame({other, lone[i]});
            Domain({other, lone[i]});
            const bool signalling = is_signalling(lone[i].x) || is_signalling(lone[i].y) || is_signalling(lone[i].z);
            if (!signalling) {
                Frame({lone[i], other});
                Domain({lone[i], other});
            }
        }
        for (std::size_t i = 0; i < infinities.size(); ++i) {
            const Vector& other = infinities[(i * 7 + 3) % infinities.size()];
            Dot(infinities[i], other);
            Cross(infinities[i], other);
            Frame({infinities[i], other});
            Domain({infinities[i], other});
        }
        // Two and more quiet NaNs, where the operations choose between them.
        const uint32_t kQuietBits[] = {0x7FC00000, 0xFFC00000, 0x7FC00001, 0xFFC12345, 0x7FFFFFFF, 0xFFFFFFFF};
        auto quiet_nan = [&] { return std::bit_cast<float>(r.Pick(kQuietBits)); };
        auto mixed = [&] { return r.Below(2) == 0 ? quiet_nan() : infinite(); };
        std::vector<Vector> quiet;
        for (int i = 0; i < 120; ++i) quiet.push_back({mixed(), mixed(), mixed()});
        for (std::size_t i = 0; i < quiet.size(); ++i) {
            const Vector& other = quiet[(i * 7 + 3) % quiet.size()];
            Len(quiet[i]);
            Norm(quiet[i]);
            Dot(quiet[i], other);
            Cross(quiet[i], other);
            // The points' NaNs in different coordinates.
            Vector from = quiet[i], at = other;
            if (std::isnan(from.x) && std::isnan(at.x)) at.x = some();
            if (std::isnan(from.y) && std::isnan(at.y)) at.y = some();
            if (std::isnan(from.z) && std::isnan(at.z)) at.z = some();
            Frame({from, at});
            Domain({from, at});
        }
        // Points on finite frames, and frames with one NaN element (or
        // infinities) with points without NaNs.
        std::vector<int32_t> odd_frames;
        for (int i = 0; i < 12; ++i) {
            ViewMatrix m = matrices_[test_frames_[static_cast<std::size_t>(i) % test_frames_.size()]];
            if (i < 8) {
                m.m[r.Below(12)] = std::bit_cast<float>(kNaNBits[static_cast<std::size_t>(i) + 2]);
            } else {
                for (int j = 0; j < 3; ++j) m.m[r.Below(12)] = r.Coin() ? kInf : -kInf;
            }
            odd_frames.push_back(Define(m));
        }
        const Raster rasters[] = {{90, 320, 200}, {60, 320, 0}, {0, 1, 1}, {0, 200, 320}};
        for (int32_t k : test_frames_) {
            for (const auto* set : {&lone, &infinities}) {
                for (const Vector& p : *set) {
                    Xform(k, p);
                    Proj(k, rasters[r.Below(4)], p);
                }
            }
        }
        for (int32_t k : odd_frames) {
            for (const Vector& p : others) {
                if (nan_in(p)) continue;
                Xform(k, p);
                Proj(k, rasters[r.Below(4)], p);
            }
        }
        for (int i = 0; i < 6; ++i) {
            ViewMatrix m = matrices_[test_frames_[static_cast<std::size_t>(i) % test_frames_.size()]];
            for (int j = 0; j < 4; ++j) m.m[r.Below(12)] = mixed();
            const int32_t k = Define(m);
            for (const Vector& p : quiet) {
                Xform(k, p);
                Proj(k, rasters[r.Below(4)], p);
            }
        }
        for (int32_t k : test_frames_) {
            for (uint32_t bits : kNaNBits)
                Proj(k, {std::bit_cast<float>(bits), 320, 200}, {some(), some(), some() + 6});
            Proj(k, {kInf, 320, 200}, {some(), some(), some() + 6});
        }
        for (uint32_t bits : kNaNBits) {
            const double d = static_cast<double>(std::bit_cast<float>(bits));
            Tan(d);
            Tan(std::bit_cast<double>(std::bit_cast<uint64_t>(d) ^ 0x00012345'6789ABCDu));
            Tan(std::bit_cast<double>((std::bit_cast<uint64_t>(d) & ~(uint64_t{1} << 51)) | 1u));  // signalling
        }
    }

    // The rays back from the raster: pixel centres, corners and edges,
    // positions of every shape on and beyond the raster, on frames and
    // rasters of every kind, a search for positions whose rays part a model,
    // and NaN and infinite positions, scales and frames. A generator of its
    // own, so that the cases above keep their inputs.
    void Rays() {
        Random& r = ray_random_;
        const int32_t axis = test_frames_[0], worked = test_frames_[1];
        const struct {
            int32_t k;
            Raster raster;
            float sx, sy;
        } known[] = {{worked, {60, 320, 200}, 160, 100},
                     {worked, {60, 320, 200}, 84.1053391f, 138.729828f},
                     {worked, {60, 320, 200}, 200.477158f, 53.5242043f},
                     {worked, {60, 800, 600}, 400.5f, 300.5f},
                     {worked, {90, 800, 600}, 0, 0},
                     {axis, {90, 320, 200}, 320, 100},
                     {axis, {90, 320, 200}, 0, 0},
                     {axis, {0, 320, 200}, 10, 20},
                     {axis, {0, 1, 1}, 10, 20},
                     {axis, {90, 1, 1}, 1, 0},
                     {axis, {90, 200, 320}, 50, 10},
                     {axis, {90, 200, 320}, 50, 160},
                     {axis, {90, 320, 0}, 1, 1},
                     {axis, {90, kMinInt, -1}, 1, 1},
                     {axis, {90, 320, 200}, kInf, 100},
                     {axis, {90, 320, 200}, 160, -kInf}};
        for (const auto& c : known) Ray(c.k, c.raster, c.sx, c.sy);

        const Raster rasters[] = {{60, 320, 200},   {90, 640, 480},   {45, 100, 100},    {60, 800, 600},
                                  {10, 1920, 1080}, {120, 1024, 768}, {90, 200, 320},    {0, 320, 200},
                                  {179.99f, 1, 1},  {60, 320, 0},     {60, kMinInt, -1}, {60, -641, 479}};
        std::vector<int32_t> frames = test_frames_;
        for (int i = 0; i < 12; ++i)
            frames.push_back(other_frames_[r.Below(static_cast<uint32_t>(other_frames_.size()))]);
        for (const Raster& raster : rasters) {
            for (int32_t k : frames) {
                const float w = static_cast<float>(raster.width), h = static_cast<float>(raster.height);
                for (float sx : {0.0f, 0.5f, w / 2, w - 0.5f, w}) {
                    for (float sy : {0.0f, 0.5f, h / 2, h - 0.5f, h}) Ray(k, raster, sx, sy);
                }
                for (float a : kSpecials) {
                    Ray(k, raster, a, 7.25f);
                    Ray(k, raster, 7.25f, a);
                }
                for (int i = 0; i < 40; ++i) {  // pixel centres, and any position of any shape
                    Ray(k, raster, static_cast<float>(r.Between(0, 2047)) + 0.5f,
                        static_cast<float>(r.Between(0, 2047)) + 0.5f);
                    Ray(k, raster, Draw(r, kShapes[i % 8]), Draw(r, kShapes[(i + 3) % 8]));
                }
            }
        }
        // Rasters of every kind.
        for (int i = 0; i < 40; ++i) {
            const int32_t ints[] = {0, 1, -1, 2, 3, 320, 200, 640, 480, kMinInt, kMaxInt, -641};
            const Raster raster = i % 2 == 0
                                      ? Raster{r.Scaled(r.Between(-4, 7)), r.Between(1, 4096), r.Between(1, 4096)}
                                      : Raster{Draw(r, Shape::Mixed), r.Pick(ints), r.Pick(ints)};
            const int32_t k = frames[r.Below(static_cast<uint32_t>(frames.size()))];
            for (int j = 0; j < 60; ++j) Ray(k, raster, Draw(r, kShapes[j % 8]), Draw(r, kShapes[(j + 5) % 8]));
        }
        // Rays whose sum (dx + dy m3) + m6 is 1 + 2^-e + 2^-24, a float
        // midpoint tipped by a term that a 53-bit sum loses for e > 53 and a
        // 64-bit one for e > 64, where a 113-bit one keeps it: dx = dy = 1 at
        // the corner (320, 0) of the axis raster, on matrices no camera gives.
        for (int e = 40; e <= 120; ++e) {
            for (float sign : {1.0f, -1.0f}) {
                const float tiny = sign * std::ldexp(1.0f, -e);
                const int32_t k = Define({{1, 1, 1, tiny, tiny, tiny, 0x1p-24f, 0x1p-24f, 0x1p-24f, 0, 0, 0}});
                Ray(k, {90, 320, 200}, 320, 0);
            }
        }
        // NaN positions, a lone NaN of any kind or two quiet ones, and NaN
        // and infinite fields of view; frames with NaN and infinite elements.
        const uint32_t kNaNBits[] = {0x7FC00000, 0xFFC00000, 0x7FC00001, 0xFFC12345, 0x7FFFFFFF,
                                     0xFFFFFFFF, 0x7F800001, 0xFF812345, 0x7FBFFFFF, 0xFFA00000};
        const uint32_t kQuietBits[] = {0x7FC00000, 0xFFC00000, 0x7FC00001, 0xFFC12345, 0x7FFFFFFF, 0xFFFFFFFF};
        const Raster nan_rasters[] = {{90, 320, 200}, {60, 320, 0}, {0, 1, 1}, {0, 200, 320}, {0, 320, 200}};
        for (int32_t k : test_frames_) {
            for (uint32_t bits : kNaNBits) {
                const float nan = std::bit_cast<float>(bits);
                for (const Raster& raster : nan_rasters) {
                    Ray(k, raster, nan, r.Scaled(r.Between(-4, 10)));
                    Ray(k, raster, r.Scaled(r.Between(-4, 10)), nan);
                    Ray(k, raster, nan, r.Coin() ? kInf : -kInf);
                }
            }
            for (uint32_t a : kQuietBits) {
                for (uint32_t b : kQuietBits) Ray(k, {90, 320, 200}, std::bit_cast<float>(a), std::bit_cast<float>(b));
            }
            for (float fov : {kInf, -kInf, std::bit_cast<float>(0x7FC00001u), std::bit_cast<float>(0xFFC12345u)}) {
                Ray(k, {fov, 320, 200}, 10, 20);
                Ray(k, {fov, 320, 200}, std::bit_cast<float>(r.Pick(kQuietBits)), 20);
            }
        }
        for (int i = 0; i < 12; ++i) {
            ViewMatrix m = matrices_[test_frames_[static_cast<std::size_t>(i) % test_frames_.size()]];
            if (i < 8) {
                m.m[r.Below(9)] = std::bit_cast<float>(kQuietBits[static_cast<std::size_t>(i) % 6]);
            } else {
                for (int j = 0; j < 3; ++j) m.m[r.Below(9)] = r.Coin() ? kInf : -kInf;
            }
            const int32_t k = Define(m);
            for (int j = 0; j < 30; ++j) {
                Ray(k, nan_rasters[r.Below(5)], Draw(r, kShapes[j % 7]), Draw(r, kShapes[(j + 2) % 7]));
            }
        }
    }

    // The sine and cosine of degrees, and cameras from angles. Their own
    // random sequence, so that the cases above stay as they were.
    void Angles() {
        Random& r = angle_random_;
        constexpr double kDInf = std::numeric_limits<double>::infinity();
        const double specials[] = {0.0,
                                   -0.0,
                                   0x1p-1074,
                                   -0x1p-1074,
                                   0x1p-1022,
                                   0x1.fffffffffffffp1023,
                                   -0x1.fffffffffffffp1023,
                                   1e300,
                                   0x1p-1000,
                                   0x1.2p-1066,
                                   1e-300,
                                   kDInf,
                                   -kDInf,
                                   std::numeric_limits<double>::quiet_NaN()};
        for (double x : specials) Degrees(x);
        for (int e = -1074; e <= 1023; e += 7) {
            Degrees(std::ldexp(1.0, e));
            Degrees(-std::ldexp(0x1.fffffffffffffp0, e));
        }
        // Every quarter degree over two turns each way, and a few doubles on
        // each side of every multiple of 15 degrees over ten turns.
        for (int32_t i = -4 * 720; i <= 4 * 720; ++i) Degrees(i / 4.0);
        for (int32_t k = -240; k <= 240; ++k) {
            double up = 15.0 * k, down = up;
            for (int j = 0; j < 2; ++j) {
                up = std::nextafter(up, kDInf);
                down = std::nextafter(down, -kDInf);
                Degrees(up);
                Degrees(down);
            }
        }
        for (int i = 0; i < 1500; ++i) {
            Degrees(std::bit_cast<double>(r.Next()));
            const double small = r.ScaledDouble(r.Between(-1074, -1));
            Degrees(r.Coin() ? small : -small);
            const double large = r.ScaledDouble(r.Between(0, 80));
            Degrees(r.Coin() ? large : -large);
            Degrees(r.ScaledDouble(-1) * r.Between(-720, 720));
            Degrees(static_cast<double>(r.Scaled(r.Between(-10, 8))));  // float angles
        }
        // Arguments the fast stage leaves to the accurate one.
        int hard = 0;
        for (long i = 0; i < 20000000 && hard < 120; ++i) {
            const double x = r.ScaledDouble(-1) * r.Between(1, 720);
            double result;
            if (!degrees_detail::SinFast(x, &result) || !degrees_detail::CosFast(x, &result)) {
                Degrees(x);
                ++hard;
            }
        }
        std::fprintf(stderr, "search %-44s %5d\n", "degrees the fast stage leaves open", hard);

        // Cameras: the axes' directions, the poles, and angles and distances
        // of every shape.
        const Vector origin{0, 0, 0}, some_at{1, 2, 3};
        const float turns[] = {0, 30, 45, 90, 180, 270, 360, -90, -30, 89.5f, 90.5f, 1e-30f, 720, 1e30f};
        for (float az : turns) {
            for (float el : {0.0f, 30.0f, -45.0f, 90.0f, -90.0f, 89.999f}) {
                Orbit(origin, 5, az, el);
                Orbit(some_at, 10, az, el);
            }
        }
        const float odd[] = {kInf, -kInf, kNaN, 0.0f, -0.0f, 0x1p-149f, 3e38f};
        for (float v : odd) {
            Orbit(some_at, v, 30, 20);
            Orbit(some_at, 5, v, 20);
            Orbit(some_at, 5, 30, v);
            Orbit({v, 1, 2}, 5, 30, 20);
        }
        for (int i = 0; i < 3000; ++i) {
            const Shape shape = kShapes[r.Below(8)];
            const Vector at = r.Coin() ? DrawVector(r, Shape::Moderate) : DrawVector(r, shape);
            const float distance = r.Coin() ? std::fabs(Draw(r, Shape::Moderate)) : Draw(r, shape);
            Orbit(at, distance, r.Coin() ? Draw(r, Shape::Moderate) : static_cast<float>(r.Between(-720, 720)),
                  r.Coin() ? Draw(r, Shape::Moderate) : static_cast<float>(r.Between(-90, 90)));
        }
        // LookFrom a component of which lies near a float midpoint: with
        // v that component's direction (ce sa, se or -ce ca), at = +-2^(24 + k)
        // and distance the float nearest 2^k / |v|, the sum is about
        // +-2^k (2^24 + 1 + e) with e below 2^-24, which a double (or, for
        // the smallest e, a quad) sum rounds otherwise.
        Search(
            "orbits near a float midpoint", 300, 3000000,
            [&] {
                struct In {
                    Vector at;
                    float distance, azimuth, elevation;
                };
                In in{DrawVector(r, Shape::Moderate), 1, static_cast<float>(r.ScaledDouble(-1) * r.Between(-360, 360)),
                      static_cast<float>(r.ScaledDouble(-1) * r.Between(-89, 89))};
                const double a = in.azimuth, e = in.elevation;
                const int which = r.Between(0, 2);
                const double v = which == 0   ? CosDegrees(e) * SinDegrees(a)
                                 : which == 1 ? SinDegrees(e)
                                              : -(CosDegrees(e) * CosDegrees(a));
                if (!(std::fabs(v) > 1e-3)) return in;
                const int k = r.Between(-20, 20);
                in.distance = static_cast<float>(std::ldexp(1.0, k) / std::fabs(v));
                float* const component = which == 0 ? &in.at.x : which == 1 ? &in.at.y : &in.at.z;
                *component = static_cast<float>(std::copysign(std::ldexp(1.0, 24 + k), v));
                return in;
            },
            [&](const auto& in) { return OrbitOutcome(in.at, in.distance, in.azimuth, in.elevation); },
            [&](const auto& in) { return Orbit(in.at, in.distance, in.azimuth, in.elevation); });
    }

    Output& out_;
    Random ray_random_{0x72617973'00000001ULL};
    Random random_{0x76696577'6672616dULL};
    Random nan_random_{0x6e616e73'00000001ULL};
    Random angle_random_{0x616e676c'65730001ULL};
    std::vector<ViewMatrix> matrices_;
    std::vector<int32_t> test_frames_, other_frames_, origin_frames_;
    std::vector<Vector> parting_vectors_;
    std::vector<std::pair<int32_t, Vector>> parting_points_;
};

}  // namespace
}  // namespace viewing

int main(int argc, char** argv) {
    using namespace viewing;
    if (!std::is_same_v<Extended, long double>) {
        std::fprintf(stderr,
                     "generate_cases: the stored results come from the x87 long double; this build's extended "
                     "type is the software one\n");
        return 1;
    }
    if (argc > 2) {
        std::fprintf(stderr, "usage: generate_cases [FILE]\n");
        return 1;
    }
    std::FILE* file = argc == 2 ? std::fopen(argv[1], "w") : stdout;
    if (file == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fputs(
        "# viewframe stored cases: the viewing library's results from the x87 extended build; every build must "
        "give the same bits.\n"
        "# Regenerate: cmake --preset default && cmake --build --preset default --target generate_cases && "
        "build/default/tests/generate_cases tests/data/cases.txt\n"
        "# One case a line: a tag, its inputs, then its outputs. Floats and doubles in C hex (\"%a\"), integers "
        "in decimal; a NaN as nan: and the hex digits of its bits, compared bit for bit.\n"
        "#   len x y z : length\n"
        "#   norm x y z : x y z\n"
        "#   dot a.xyz b.xyz : dot a.xyz b.xyz (both normalized in place)\n"
        "#   cross a.xyz b.xyz : result.xyz\n"
        "#   frame from.xyz at.xyz : m0..m11\n"
        "#   domain from.xyz at.xyz : Usable | SamePoint | Vertical | OutOfRange\n"
        "#   matrix K m0..m11 (no case: matrix K of the xform, proj and ray lines below it)\n"
        "#   xform K p.xyz : p.xyz\n"
        "#   proj K fov width height p.xyz : p.xyz sx sy\n"
        "#   ray K fov width height sx sy : direction.xyz\n"
        "#   tan x : tan(x)\n"
        "#   sind x : SinDegrees(x)\n"
        "#   cosd x : CosDegrees(x)\n"
        "#   orbit at.xyz distance azimuth elevation : from.xyz (LookAt is at)\n",
        file);
    Output out(file);
    Generator(out).All();
    clip_cases::Write(file);
    if (std::ferror(file) != 0 || (file != stdout && std::fclose(file) != 0) || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "generate_cases: write error\n");
        return 1;
    }
    long total = 0, narrower = 0, wider = 0;
    for (const Tally* t : {&g_tan, &g_len, &g_norm, &g_dot, &g_cross, &g_frame, &g_domain, &g_xform, &g_proj, &g_ray,
                           &g_sind, &g_cosd, &g_orbit}) {
        std::fprintf(stderr, "%-18s %7ld cases, %5ld part a double model, %5ld a quad model\n", t->function, t->cases,
                     t->narrower, t->wider);
        total += t->cases;
        narrower += t->narrower;
        wider += t->wider;
    }
    std::fprintf(stderr, "%-18s %7ld cases, %5ld part a double model, %5ld a quad model\n", "all", total, narrower,
                 wider);
    return 0;
}
