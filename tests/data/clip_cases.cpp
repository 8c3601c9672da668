// The projection stage's section of the stored cases. Each case is written
// with the library's outputs; the same formulas in long double must give
// them too (which makes the search sound), and the search keeps cases on
// which a double or a quad evaluation of the formulas parts from them.

#include "clip_cases.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "case_text.hpp"
#include "formulas.hpp"
#include "quad.hpp"
#include "tangent/tangent.hpp"
#include "viewing/clip.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing::clip_cases {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Floats = std::vector<float>;

// Bitwise comparison, so +0 (0x00000000) and -0 (0x80000000) count as different results, where ==
// would call them equal. Two NaNs match whatever their sign and payload; those are kept only in
// the text of the stored line. A difference in length is a mismatch, not an error.
bool Same(const Floats& a, const Floats& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i]) &&
            !(std::isnan(a[i]) && std::isnan(b[i])))
            return false;
    }
    return true;
}

using stored::Line;

// The shared random sequence, with the draws of this section.
class Random : public stored::Random {
public:
    using stored::Random::Random;
    // The exponent is drawn from lo to hi inclusive, so the value lies in [2^lo, 2^(hi+1)):
    // Positive(4, 12) gives 16 up to just below 8192. Scaled still draws its sign and fabs drops
    // it, so a call takes three numbers from the sequence.
    float Positive(int lo, int hi) { return std::fabs(Scaled(Between(lo, hi))); }
    // A float in [-1, 1] of random bits, or one of few bits.
    float Unit() { return Coin() ? Scaled(Between(-12, -1)) : static_cast<float>(Between(-8, 8)) / 8; }
};

// These words are part of the stored format explained in the header that All writes, so a reader
// of the cases has to know any new spelling.
const char* HandName(Handedness h) { return h == Handedness::Left ? "Left" : "Right"; }
const char* DepthName(DepthRange d) {
    return d == DepthRange::MinusOneToOne ? "MinusOneToOne" : d == DepthRange::ZeroToOne ? "ZeroToOne" : "OneToZero";
}
const char* ContainmentName(Containment c) {
    return c == Containment::Inside ? "Inside" : c == Containment::Intersecting ? "Intersecting" : "Outside";
}
// Writes the three words in the order the header gives: handedness, depth range, y.
Line& operator<<(Line& line, const Conventions& c) {
    return line << HandName(c.handedness) << DepthName(c.depth) << (c.y == NdcY::Up ? "Up" : "Down");
}

// The Of overloads flatten every result to a list of floats, so that one comparison in Same and
// one output operator in Line serve all the functions.
Floats Of(const Matrix4& m) { return Floats(m.m, m.m + 16); }
Floats Of(Vector v) { return {v.x, v.y, v.z}; }
Floats Of(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

// Counts for the closing report. cases is the number of lines written; narrower and wider are how
// many of these a double and a Quad model get differently. Both stay zero for functions written
// through WritePlain, which runs no models.
struct Tally {
    const char* function;
    long cases = 0, narrower = 0, wider = 0;
};

constexpr Matrix4 kIdentity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// Indexed by number as well as looped over: Segments draws an index from 0 to 2 and Planes takes k
// % 3, so a change of length must be followed there.
constexpr DepthRange kRanges[] = {DepthRange::MinusOneToOne, DepthRange::ZeroToOne, DepthRange::OneToZero};

// Draws inputs, runs the library on them and writes one line per distinct input. The case
// functions (Persp, Clip, Sphere and so on) compute one result and hand it to Write or WritePlain;
// the section functions choose the inputs. All sections share one random sequence, one set of
// inputs already written and one table of matrices, so adding a draw or a matrix to a section
// changes what the later ones write.
class Section {
public:
    explicit Section(std::FILE* file) : file_(file) {}

    void All() {
        std::fputs(
            "# The projection stage: Matrix4 row-major m0..m15; conventions as three words, handedness (Left | "
            "Right), depth range (MinusOneToOne | ZeroToOne | OneToZero), NDC y (Up | Down).\n"
            "#   view4 m0..m11 handedness : m0..m15\n"
            "#   upframe from.xyz at.xyz up.xyz : class (as domain) up class (Usable | Zero | OutOfRange | AlongView) "
            "m0..m11\n"
            "#   persp fov_y aspect near far conventions : t m0..m15\n"
            "#   ortho left right bottom top near far conventions : m0..m15\n"
            "#   mat4 K m0..m15 (no case: matrix K of the mul, clip, clip1, planes, sphere and box lines below it)\n"
            "#   mul A B : (A B) m0..m15\n"
            "#   clip V P p.xyz : clip.xyzw\n"
            "#   clip1 M p.xyz : clip.xyzw\n"
            "#   ndc clip.xyzw : ndc.xyz\n"
            "#   window ndc.xyz viewport.x y width height conventions : x y depth\n"
            "#   code clip.xyzw range : bits (1 left, 2 right, 4 bottom, 8 top, 16 near, 32 far)\n"
            "#   segment a.xyzw b.xyzw range : visible (0 | 1) a.xyzw b.xyzw\n"
            "#   planes M range : left.abcd right bottom top near far\n"
            "#   sphere M range centre.xyz radius : Inside | Intersecting | Outside\n"
            "#   box M range lo.xyz hi.xyz : Inside | Intersecting | Outside\n",
            file_);
        // The order of these calls matters. ViewMatrices fills frames_ for UpFrames and Products;
        // Products fills the matrix table, pairs_ and products_, from which ClipPoints, Planes and
        // Shapes take their matrices.
        ViewMatrices();
        UpFrames();
        Perspectives();
        Orthographics();
        Products();
        ClipPoints();
        Ndcs();
        Windows();
        Codes();
        Segments();
        Planes();
        Shapes();
        // The report goes to stderr, apart from the cases in file_. The last two functions, like
        // ClipCode, have no models and show zero in both model columns.
        for (const Tally* t : {&persp_, &ortho_, &mul_, &clip_, &clip1_, &ndc_, &window_, &code_, &segment_, &planes_,
                               &sphere_, &box_, &view4_, &upframe_}) {
            std::fprintf(stderr, "%-18s %7ld cases, %5ld part a double model, %5ld a quad model\n", t->function,
                         t->cases, t->narrower, t->wider);
        }
    }

private:
    // Writes inputs and the library's outputs unless the inputs were written
    // before; models(type) gives the outputs in that arithmetic.
    template <typename Models>
    bool Write(Tally& tally, const Line& inputs, const Floats& library, const Line& outputs, Models models) {
        // This runs before the search filter and the duplicate check, so inputs that end up
        // dropped are tested too. One mismatch ends the whole program with status 2, leaving the
        // file incomplete.
        if (!Same(library, models(std::type_identity<long double>{}))) {
            std::fprintf(stderr, "generate_cases: the long double model parts from the library on %s\n",
                         inputs.Text().c_str());
            std::exit(2);
        }
        const bool narrower = !Same(library, models(std::type_identity<double>{}));
        const bool wider = !Same(library, models(std::type_identity<Quad>{}));
        // A search keeps only the cases that part a model.
        if (searching_ && !narrower && !wider) return false;
        // The key is the text of the inputs, tag included, so equal numbers given to two functions
        // do not collide. A matrix enters the key by its index: the same elements defined twice
        // count as two inputs. A case that the search filter dropped is not recorded here and can
        // still be written later.
        if (!seen_.insert(inputs.Text()).second) return false;
        Put(inputs.Text() + outputs.Text());
        ++tally.cases;
        tally.narrower += narrower;
        tally.wider += wider;
        // Read by Search after each attempt. They are set only for a line that was written, so a
        // repeated input adds nothing to the search's counts.
        last_narrower_ = narrower;
        last_wider_ = wider;
        return true;
    }
    // A case without models.
    void WritePlain(Tally& tally, const Line& inputs, const Line& outputs) {
        // Repeats are dropped as in Write, but searching_ is not consulted, and the library's
        // output is recorded with nothing to check it against.
        if (!seen_.insert(inputs.Text()).second) return;
        Put(inputs.Text() + outputs.Text());
        ++tally.cases;
    }
    void Put(const std::string& text) {
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
    }
    // The index is the matrix's position in matrices_, which equals the number of mat4 lines
    // written before it. The line is put out at once, so a definition stands above the cases that
    // use it. Callers keep the index and not an address, because push_back may move the elements.
    // Equal matrices are not merged.
    std::int32_t Define(const Matrix4& m) {
        const std::int32_t k = static_cast<std::int32_t>(matrices_.size());
        matrices_.push_back(m);
        Put((Line("mat4") << k << Of(m)).Text());
        return k;
    }

    // Where a function's few operations round once each, a double or quad
    // evaluation parts from the library too rarely for a search of random
    // inputs (perspective and orthographic matrices, NDC, frustum planes):
    // their cases are written as drawn. The searches below craft inputs
    // whose sums cancel.
    //
    // Tries make() up to tries times, writing what write() keeps, until want
    // cases part each model.
    template <typename Make>
    void Search(const char* what, int want, long tries, Make make) {
        // Counts for this search alone; the tallies run on over all sections.
        int narrower = 0, wider = 0;
        searching_ = true;
        // Goes on while either count is short, so one may end well above want. If the tries run
        // out first, the search just ends and the report shows how far it got.
        for (long i = 0; i < tries && (narrower < want || wider < want); ++i) {
            // Cleared for each attempt because make() may write nothing, and the flags of an
            // earlier case would then be counted again. When make() writes two cases, the flags
            // are those of the second, so an attempt adds at most one to each count.
            last_narrower_ = last_wider_ = false;
            make();
            narrower += last_narrower_;
            wider += last_wider_;
        }
        // Cases made after the search are again written whether or not a model parts from them.
        searching_ = false;
        std::fprintf(stderr, "search %-44s %5d part a double model, %5d a quad model\n", what, narrower, wider);
    }

    // ---------------------------------------------------------------------
    // One case of each function.

    void View4(const ViewMatrix& v, Handedness h) {
        Matrix4 m;
        ViewMatrix4(&v, h, &m);
        WritePlain(view4_, Line("view4") << Floats(v.m, v.m + 12) << HandName(h), Line("") << Of(m));
    }

    void Persp(float fov, float aspect, float near, float far, const Conventions& c) {
        PerspectiveSteps steps;
        // The steps give t as well as the matrix. Both are written, but only the matrix is
        // compared with the models.
        ComputePerspectiveSteps(&fov, &aspect, &near, &far, &c, &steps);
        const Line inputs = Line("persp") << fov << aspect << near << far << c;
        Write(persp_, inputs, Of(steps.matrix), Line("") << steps.t << Of(steps.matrix), [&](auto type) {
            using T = typename decltype(type)::type;
            // The tangent is the same double function in every model. A model therefore differs in
            // the argument it computes in T and in the arithmetic after the tangent, not in the
            // tangent itself.
            const double t = Tangent(formulas::HalfFovArgument<T>(fov));
            return Of(formulas::PerspectiveOf<T>(aspect, near, far, c, t).matrix);
        });
    }

    void Ortho(float l, float r, float b, float t, float n, float f, const Conventions& c) {
        Matrix4 m;
        OrthographicMatrix(&l, &r, &b, &t, &n, &f, &c, &m);
        Write(ortho_, Line("ortho") << l << r << b << t << n << f << c, Of(m), Line("") << Of(m), [&](auto type) {
            return Of(formulas::OrthographicOf<typename decltype(type)::type>(l, r, b, t, n, f, c).matrix);
        });
    }

    // Takes indices into matrices_, since the stored line names its operands by number; a is the
    // left factor.
    void Mul(std::int32_t a, std::int32_t b) {
        Matrix4 ab;
        MultiplyMatrices(&matrices_[a], &matrices_[b], &ab);
        Write(mul_, Line("mul") << a << b, Of(ab), Line("") << Of(ab), [&](auto type) {
            return Of(formulas::Product<typename decltype(type)::type>(matrices_[a], matrices_[b]));
        });
    }

    // v is applied to the point first and p to the result, each with its own rounding. Clip1
    // covers the overload that takes one matrix, where the product was rounded beforehand, so the
    // two can differ for the same point.
    void Clip(std::int32_t v, std::int32_t p, Vector point) {
        Vector4 clip;
        ClipPoint(&matrices_[v], &matrices_[p], &point, &clip);
        Write(clip_, Line("clip") << v << p << Of(point), Of(clip), Line("") << Of(clip), [&](auto type) {
            return Of(formulas::ClipOf<typename decltype(type)::type>(matrices_[v], matrices_[p], point));
        });
    }

    void Clip1(std::int32_t m, Vector point) {
        Vector4 clip;
        ClipPoint(&matrices_[m], &point, &clip);
        Write(clip1_, Line("clip1") << m << Of(point), Of(clip), Line("") << Of(clip), [&](auto type) {
            return Of(formulas::Homogeneous<typename decltype(type)::type>(matrices_[m].m, point));
        });
    }

    void Ndc(Vector4 clip) {
        Vector ndc;
        NdcOf(&clip, &ndc);
        Write(ndc_, Line("ndc") << Of(clip), Of(ndc), Line("") << Of(ndc),
              [&](auto type) { return Of(formulas::NdcFrom<typename decltype(type)::type>(clip)); });
    }

    void Window(Vector ndc, Viewport v, const Conventions& c) {
        Vector w;
        WindowOf(&ndc, &v, &c, &w);
        const Line inputs = Line("window") << Of(ndc) << v.x << v.y << v.width << v.height << c;
        Write(window_, inputs, Of(w), Line("") << Of(w),
              [&](auto type) { return Of(formulas::WindowFrom<typename decltype(type)::type>(ndc, v, c)); });
    }

    // The result is a set of bits written as a decimal integer: a point beyond both the left and
    // top planes has 1 + 8 = 9.
    void Code(Vector4 clip, DepthRange d) {
        WritePlain(code_, Line("code") << Of(clip) << DepthName(d),
                   Line("") << static_cast<std::int32_t>(ClipCode(&clip, d)));
    }

    void Segment(Vector4 a, Vector4 b, DepthRange d) {
        Vector4 a_out, b_out;
        const bool visible = ClipSegment(&a, &b, d, &a_out, &b_out);
        // Packs the outcome into nine floats for Same: both ends, then visible as 1 or 0. The ends
        // are compared and written for an invisible segment too, so library and model must agree
        // on them there as well.
        const auto result = [](bool v, Vector4 x, Vector4 y) {
            Floats f = Of(x);
            const Floats g = Of(y);
            f.insert(f.end(), g.begin(), g.end());
            f.push_back(v ? 1.0f : 0.0f);
            return f;
        };
        Write(segment_, Line("segment") << Of(a) << Of(b) << DepthName(d), result(visible, a_out, b_out),
              Line("") << static_cast<std::int32_t>(visible) << Of(a_out) << Of(b_out), [&](auto type) {
                  Vector4 x, y;
                  const bool v = formulas::ClippedSegment<typename decltype(type)::type>(a, b, d, &x, &y);
                  return result(v, x, y);
              });
    }

    // Gathers the six planes into 24 floats in the order FrustumPlanes stores them, so a
    // difference in one coefficient makes the model part.
    void PlanesCase(std::int32_t m, DepthRange d) {
        Vector4 p[6];
        FrustumPlanes(&matrices_[m], d, p);
        Floats all;
        for (const Vector4& q : p) {
            const Floats f = Of(q);
            all.insert(all.end(), f.begin(), f.end());
        }
        Write(planes_, Line("planes") << m << DepthName(d), all, Line("") << all, [&](auto type) {
            Vector4 q[6];
            formulas::PlanesOf<typename decltype(type)::type>(matrices_[m], d, q);
            Floats f;
            for (const Vector4& e : q) {
                const Floats g = Of(e);
                f.insert(f.end(), g.begin(), g.end());
            }
            return f;
        });
    }

    // The library's planes go to the library and the models alike, so only the classification is
    // under test. The class is compared as a number: a model whose sums differ slightly still
    // agrees unless the difference changes the class.
    void Sphere(std::int32_t m, DepthRange d, Vector c, float r) {
        Vector4 p[6];
        FrustumPlanes(&matrices_[m], d, p);
        const Containment k = ClassifySphere(p, &c, &r);
        Write(sphere_, Line("sphere") << m << DepthName(d) << Of(c) << r, {static_cast<float>(k)},
              Line("") << ContainmentName(k), [&](auto type) {
                  using T = typename decltype(type)::type;
                  // The square root is passed in as a function, so that each model takes it from
                  // the SquareRoot of its own type.
                  return Floats{static_cast<float>(formulas::SphereAgainst<T>(
                      p, c, r, [](double x) { return formulas::SquareRoot<T>::OfDouble(x); }))};
              });
    }

    // As in Sphere, the planes come from the library for every model, and only a changed class
    // counts as a difference.
    void Box(std::int32_t m, DepthRange d, Vector lo, Vector hi) {
        Vector4 p[6];
        FrustumPlanes(&matrices_[m], d, p);
        const Containment k = ClassifyBox(p, &lo, &hi);
        Write(box_, Line("box") << m << DepthName(d) << Of(lo) << Of(hi), {static_cast<float>(k)},
              Line("") << ContainmentName(k), [&](auto type) {
                  return Floats{static_cast<float>(formulas::BoxAgainst<typename decltype(type)::type>(p, lo, hi))};
              });
    }

    // ---------------------------------------------------------------------
    // The sections.

    static std::vector<Conventions> AllConventions() {
        // Gives 2 x 3 x 2 = 12 entries, Left first: entry 0 is Left, MinusOneToOne, Up and entry
        // 11 is Right, OneToZero, Down. The random sections index it with Between(0, 11) and have
        // to change if the number of conventions does.
        std::vector<Conventions> all;
        for (Handedness h : {Handedness::Left, Handedness::Right}) {
            for (DepthRange d : kRanges) {
                for (NdcY y : {NdcY::Up, NdcY::Down}) all.push_back({h, d, y});
            }
        }
        return all;
    }

    void ViewMatrices() {
        // froms[i] goes with ats[i], so the two tables must stay the same length. Nothing is
        // written here; the six frames only feed the later sections.
        const Vector froms[] = {{3, 3, -3}, {0, 0, -5}, {10, 0, 0}, {1, 2, 3}, {0.5f, -2, 7.25f}, {1e3f, -7, 0.01f}};
        const Vector ats[] = {{1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {4, 5, 6}, {-1, 3, 0}, {2, 2, 2}};
        for (std::size_t i = 0; i < std::size(froms); ++i) {
            const Camera camera{froms[i], ats[i]};
            ViewMatrix v;
            ComputeViewMatrix(&camera, &v);
            frames_.push_back(v);
        }
    }

    void UpFrame(const Camera& camera, Vector up) {
        // Both tables are indexed by the value of an enumerator, so their order must follow the
        // declarations of FrameDomain and UpDomain. A new enumerator needs a new name here, or the
        // index runs past the end.
        static const char* const kFrames[] = {"Usable", "SamePoint", "Vertical", "OutOfRange"};
        static const char* const kUps[] = {"Usable", "Zero", "OutOfRange", "AlongView"};
        ViewMatrix m;
        const FrameDomain domain = ComputeFrameWithUp(&camera, &up, &m, nullptr);
        const UpDomain up_domain = CheckUpVector(&camera, &up);
        WritePlain(upframe_, Line("upframe") << Of(camera.LookFrom) << Of(camera.LookAt) << Of(up),
                   Line("") << kFrames[static_cast<int>(domain)] << kUps[static_cast<int>(up_domain)]
                            << Floats(m.m, m.m + 12));
    }

    // The frames of the cameras above, and of random ones, for ups of every
    // kind: the frame's formulas are the ones its own cases search.
    void UpFrames() {
        // Besides ordinary directions there are opposite, zero, infinite and NaN vectors, one
        // whose squares overflow a float (3e38) and one whose squares underflow it (1e-30).
        const Vector ups[] = {{0, 1, 0},    {0, 0, 1},         {1, 0, 0},           {0.3f, 1, -0.2f},
                              {0, -1, 0},   {1, 1, 1},         {0, 0, 0},           {kInf, 0, 0},
                              {kNaN, 1, 0}, {3e38f, 3e38f, 0}, {1e-30f, 2e-30f, 0}, {-5, 7, 0.125f}};
        for (const ViewMatrix& frame : frames_) {
            // The camera whose frame this is: LookAt one unit along N.
            const Camera camera{{0, 0, 0}, {frame.m[6], frame.m[7], frame.m[8]}};
            for (const Vector& up : ups) UpFrame(camera, up);
            UpFrame(camera, {frame.m[6], frame.m[7], frame.m[8]});  // along N
        }
        for (int i = 0; i < 2000; ++i) {
            // One exponent serves both points, so neither swamps the other in the subtraction. The
            // up vector below gets its own exponent, because its length is independent of the
            // camera's distance.
            const int e = random_.Between(-10, 10);
            const Camera camera{{random_.Scaled(e), random_.Scaled(e), random_.Scaled(e)},
                                {random_.Scaled(e), random_.Scaled(e), random_.Scaled(e)}};
            const int f = random_.Between(-20, 20);
            UpFrame(camera, {random_.Scaled(f), random_.Scaled(f), random_.Scaled(f)});
        }
    }

    void Perspectives() {
        const float fovs[] = {30, 45, 60, 90, 120, 1, 179, 73.5f};
        const float aspects[] = {1, 1.5f, 4.0f / 3, 16.0f / 9, 0.5f};
        const float nears[] = {0.1f, 1, 0.01f, 0.5f};
        const float fars[] = {100, 3, 1000, kInf};
        // For each fov there are 5 aspects and 16 near and far pairs. Aspect 1 with near 0.1 and
        // far 100 occurs in both loops, and seen_ drops the second, leaving 20 cases.
        for (const Conventions& c : AllConventions()) {
            for (float fov : fovs) {
                for (float aspect : aspects) Persp(fov, aspect, nears[0], fars[0], c);
                for (float near : nears) {
                    for (float far : fars) Persp(fov, 1, near, far, c);
                }
            }
            // Outside the domain.
            for (float near : {0.0f, -1.0f, 2.0f, kNaN, kInf, 3e38f}) {
                // With far at 2 the list covers near at zero, negative, equal to far, NaN and
                // beyond far. The next call repeats it for an infinite far.
                Persp(60, 1, near, 2, c);
                Persp(60, 1, near, kInf, c);
            }
            for (float odd : {0.0f, kNaN, kInf, -60.0f}) {
                Persp(odd, 1, 1, 10, c);
                Persp(60, odd, 1, 10, c);
            }
        }
        const std::vector<Conventions> all = AllConventions();
        for (int i = 0; i < 500; ++i) {
            const Conventions& c = all[static_cast<std::size_t>(random_.Between(0, 11))];
            const float near = random_.Positive(-12, 4);
            // Half the draws multiply near by a factor in [1, 8192), so far is not in front of
            // near. The other half draw far by itself from [2^-8, 2^13), while near reaches almost
            // 32, so the two can come out in reverse order.
            const float far = random_.Coin() ? near * random_.Positive(0, 12) : random_.Positive(-8, 12);
            // fov falls in [1, 256), so it goes past 180 too; the aspect falls in [1/8, 16).
            Persp(random_.Positive(0, 7), random_.Positive(-3, 3), near, far, c);
        }
    }

    void Orthographics() {
        for (const Conventions& c : AllConventions()) {
            Ortho(-2, 2, -1, 1, 1, 5, c);
            // Bottom is greater than top here, so the y scale changes sign, and near is negative.
            Ortho(0, 640, 480, 0, -1, 1, c);
            Ortho(-1, 1, -1, 1, 0.1f, 100, c);
            Ortho(0, 3, 0, 3, 0, 3, c);
            Ortho(1, 1, -1, 1, 1, 5, c);  // outside the domain
            Ortho(-1, 1, -1, 1, 2, 2, c);
            Ortho(-1, kNaN, -1, 1, 1, 5, c);
            Ortho(-kInf, 1, -1, 1, 1, 5, c);
        }
        const std::vector<Conventions> all = AllConventions();
        for (int i = 0; i < 300; ++i) {
            const Conventions& c = all[static_cast<std::size_t>(random_.Between(0, 11))];
            // One exponent for all six bounds keeps their differences from being dominated by a
            // single bound. The bounds are not sorted: left may exceed right, and near may exceed
            // far.
            const int e = random_.Between(-10, 10);
            Ortho(random_.Scaled(e), random_.Scaled(e), random_.Scaled(e), random_.Scaled(e), random_.Scaled(e),
                  random_.Scaled(e), c);
        }
    }

    // The view matrices of both hands, projections of every convention, and
    // their products: the matrices the clip points go through.
    void Products() {
        for (const ViewMatrix& frame : frames_) {
            View4(frame, Handedness::Left);
            View4(frame, Handedness::Right);
        }
        // Elements on which a changed sign or a lost bit shows: negative zero, NaN, the smallest
        // subnormal 2^-149, minus infinity and a value near the top of the float range.
        const ViewMatrix odd = {{-0.0f, 0, 1, kNaN, 1, 0, -1, 0, 0, 0x1p-149f, -kInf, 3e38f}};
        View4(odd, Handedness::Left);
        View4(odd, Handedness::Right);
        // These are the first matrices defined, so they get indices 0 to 11: frame i is at 2i for
        // the left hand and 2i + 1 for the right. The pairing below relies on this alternation, so
        // nothing may be defined in between.
        for (const ViewMatrix& frame : frames_) {
            for (Handedness h : {Handedness::Left, Handedness::Right}) {
                Matrix4 v;
                ViewMatrix4(&frame, h, &v);
                views_.push_back(Define(v));
            }
        }
        // Three matrices for each convention, with far at 50, far infinite, and orthographic:
        // indices 12 to 47.
        for (const Conventions& c : AllConventions()) {
            const float fov = 60, aspect = 1.5f, near = 0.5f, far = 50, inf = kInf;
            Matrix4 p;
            PerspectiveMatrix(&fov, &aspect, &near, &far, &c, &p);
            projections_.push_back({Define(p), c});
            PerspectiveMatrix(&fov, &aspect, &near, &inf, &c, &p);
            projections_.push_back({Define(p), c});
            const float l = -4, r = 4, b = -3, t = 3;
            OrthographicMatrix(&l, &r, &b, &t, &near, &far, &c, &p);
            projections_.push_back({Define(p), c});
        }
        for (const Projection& p : projections_) {
            for (std::int32_t v : views_) {
                // An even distance from the first view is a left-handed one. Views of the other
                // hand are skipped, so each of the 36 projections meets 6 views, which makes 216
                // products.
                const std::int32_t hand_of_view = (v - views_.front()) % 2;  // 0 Left, 1 Right
                if (hand_of_view != (p.conventions.handedness == Handedness::Left ? 0 : 1)) continue;
                // The projection is the left factor, so that the product applied to a point does
                // the view first. The conventions are stored with the product because Planes and
                // Shapes need its depth range.
                Mul(p.matrix, v);
                Matrix4 pv;
                MultiplyMatrices(&matrices_[p.matrix], &matrices_[v], &pv);
                products_.push_back({Define(pv), p.conventions});
                pairs_.push_back({v, p.matrix});
            }
        }
        // A row (2^k, f, -2^k, 0) against a column of ones.
        const Matrix4 column{{1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1}};
        const std::int32_t column_k = Define(column);
        Search("matrix products whose sums cancel", 100, 20000, [&] {
            Matrix4 a = kIdentity;
            // An example with f = 1.3 and 2^60: a 64-bit significand steps by 1/8 there, so 2^60 +
            // f - 2^60 leaves 1.25; a double steps by 256 and leaves 0; a quad keeps all of f.
            // With smaller powers the double may lose nothing, and with larger ones 64 bits lose
            // all of f too.
            const float big = std::ldexp(1.0f, random_.Between(20, 90));
            a.m[0] = big;
            a.m[1] = random_.Scaled(random_.Between(-20, 20));
            a.m[2] = -big;
            Matrix4 ab;
            MultiplyMatrices(&a, &column, &ab);
            const Floats library = Of(ab);
            // The models are tried before Define, which writes its line at once; otherwise every
            // failed attempt would leave an unused matrix in the file. Mul then repeats the
            // comparison, adds the long double check and sets the flags that Search counts.
            if (!Same(library, Of(formulas::Product<double>(a, column))) ||
                !Same(library, Of(formulas::Product<Quad>(a, column))))
                Mul(Define(a), column_k);
        });
        for (int i = 0; i < 100; ++i) {
            Matrix4 a, b;
            for (float& e : a.m) e = random_.Scaled(random_.Between(-8, 8));
            for (float& e : b.m) e = random_.Scaled(random_.Between(-8, 8));
            // Defined in a statement of its own so that a gets the lower index. The order in which
            // two Define calls in one argument list run is not fixed by the language.
            const std::int32_t a_k = Define(a);
            Mul(a_k, Define(b));
        }
    }

    Vector WorldPoint() {
        // One exponent for the three coordinates, each of magnitude from 1/16 to below 128.
        const int e = random_.Between(-4, 6);
        return {random_.Scaled(e), random_.Scaled(e), random_.Scaled(e)};
    }

    void ClipPoints() {
        const Vector crafted[] = {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {3, 3, -3}, {kNaN, 0, 0}, {kInf, 0, 0}};
        for (const auto& [v, p] : pairs_) {
            for (const Vector& point : crafted) Clip(v, p, point);
            for (int i = 0; i < 20; ++i) Clip(v, p, WorldPoint());
        }
        for (const Product& pv : products_) {
            for (const Vector& point : crafted) Clip1(pv.matrix, point);
            for (int i = 0; i < 10; ++i) Clip1(pv.matrix, WorldPoint());
        }
        // Sums that cancel: a row (1, 1, 1, 0) and a point (2^k, f, -2^k).
        // The first sum keeps f to 64 bits, a double's 53 or a quad's 113.
        const Matrix4 ones{{1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
        // The identity stands in for the other matrix in the two searches through Clip, so that
        // the cancelling sum falls in the view step in one and in the projection step in the
        // other.
        const std::int32_t ones_k = Define(ones), identity_k = Define(kIdentity);
        const auto cancelling = [&] {
            const float big = std::ldexp(1.0f, random_.Between(20, 90));
            return Vector{big, random_.Scaled(random_.Between(-20, 20)), -big};
        };
        Search("clip points whose view sums cancel", 200, 100000, [&] { Clip(ones_k, identity_k, cancelling()); });
        Search("clip points whose clip sums cancel", 200, 100000, [&] { Clip(identity_k, ones_k, cancelling()); });
        Search("clip points, premultiplied, sums cancel", 200, 100000, [&] { Clip1(ones_k, cancelling()); });
        for (int i = 0; i < 1000; ++i) {
            const auto& [v, p] =
                pairs_[static_cast<std::size_t>(random_.Between(0, static_cast<int>(pairs_.size()) - 1))];
            Clip(v, p, WorldPoint());
        }
        for (int i = 0; i < 500; ++i) {
            Clip1(
                products_[static_cast<std::size_t>(random_.Between(0, static_cast<int>(products_.size()) - 1))].matrix,
                WorldPoint());
        }
    }

    Vector4 ClipPointOf(int e) {
        // w is made positive and shares the exponent of x, y and z. Each coordinate is thus within
        // a factor of two of w in magnitude, which puts points on both sides of the clip planes.
        return {random_.Scaled(e), random_.Scaled(e), random_.Scaled(e), std::fabs(random_.Scaled(e))};
    }

    void Ndcs() {
        // The first divides exactly to (1, 2, 3). The others take a negative, zero, infinite or
        // NaN part, a quotient of two smallest subnormals, which is 1, and one that overflows,
        // 3e38 / 1e-38.
        const Vector4 crafted[] = {{2, 4, 6, 2},
                                   {1, 0, -0.0f, 3},
                                   {1, 2, 3, -1},
                                   {1, -1, 0, 0},
                                   {kNaN, 1, 1, 1},
                                   {1, 1, 1, kInf},
                                   {0x1p-149f, 1, 1, 0x1p-149f},
                                   {3e38f, 1, 1, 1e-38f}};
        for (const Vector4& c : crafted) Ndc(c);
        for (int i = 0; i < 500; ++i) Ndc(ClipPointOf(random_.Between(-20, 20)));
        // Both NaN: which one survives.
        Ndc({std::bit_cast<float>(0x7fc00001u), 1, 1, std::bit_cast<float>(0xffc00002u)});
        for (int i = 0; i < 500; ++i) {
            Ndc(ClipPointOf(random_.Between(-20, 20)));
        }
    }

    void Windows() {
        const Viewport viewports[] = {{0, 0, 640, 480}, {10, 20, 100, 50}, {0, 0, 1920, 1080}, {0.5f, 0.25f, 333, 77}};
        for (const Conventions& c : AllConventions()) {
            for (const Viewport& v : viewports) {
                // The centre, two opposite corners, and the next float above one half.
                for (Vector ndc : {Vector{0, 0, 0}, Vector{-1, 1, -1}, Vector{1, -1, 1}, Vector{0x1.000002p-1f, 0, 0}})
                    Window(ndc, v, c);
            }
        }
        const std::vector<Conventions> all = AllConventions();
        // x0 + W on a float midpoint (W = 2^k, x0 = 2^(k-24)), so that the
        // tiny ndc in ndc + 1 decides the rounding: kept by 64 bits down to
        // 2^-63, by a double down to 2^-52, by a quad down to 2^-112.
        Search("window points on a midpoint", 200, 100000, [&] {
            const int k = random_.Between(1, 60);
            // The range spans both limits named above. Near 2^-60 a double loses tiny in the sum
            // with 1 while 64 bits keep it; near 2^-70 the 64 bits lose it and only a quad keeps
            // it.
            const float tiny = random_.Scaled(random_.Between(-80, -45));
            // With k = 1, w is 4 and x0 is 2^-23, so ndc 0 lands on 2 + 2^-23, halfway between the
            // floats 2 and 2 + 2^-22. A positive tiny rounds up; a lost one is a tie and goes to
            // the even neighbour, 2.
            const float w = std::ldexp(1.0f, k + 1), x0 = std::ldexp(1.0f, k - 24);
            Window({tiny, -tiny, tiny}, {x0, x0, w, w}, all[static_cast<std::size_t>(random_.Between(0, 11))]);
        });
        for (int i = 0; i < 500; ++i) {
            const Viewport v{static_cast<float>(random_.Between(0, 100)), static_cast<float>(random_.Between(0, 100)),
                             random_.Positive(4, 12), random_.Positive(4, 12)};
            Window({random_.Unit(), random_.Unit(), random_.Unit()}, v,
                   all[static_cast<std::size_t>(random_.Between(0, 11))]);
        }
    }

    void Codes() {
        // With w at 1 these lie on the planes, between them, beyond them and a smallest subnormal
        // away from zero. The four calls below place them in x, y and z and set w to 1, -1 and 0.
        // For x = 0 the second call repeats the first and is dropped.
        const float values[] = {0, -0.0f, 1, -1, 0.5f, -0.5f, 1.5f, -1.5f, 0x1p-149f, kInf, -kInf, kNaN};
        for (DepthRange d : kRanges) {
            for (float x : values) {
                for (float z : values) {
                    Code({x, 0, z, 1}, d);
                    Code({0, x, z, 1}, d);
                    Code({x, x, z, -1}, d);
                    Code({z, x, 0.5f, 0}, d);
                }
            }
            for (int i = 0; i < 300; ++i) Code(ClipPointOf(random_.Between(-3, 3)), d);
        }
    }

    void Segments() {
        for (DepthRange d : kRanges) {
            Segment({0.1f, -0.3f, 0.7f, 1}, {-0.9f, 0.3f, 0.2f, 1}, d);
            // Crosses the left plane at (-1 + 3) / 8 = 0.25 of its length and the right one at (1
            // + 3) / 8 = 0.5, so both ends move.
            Segment({-3, 0, 0.5f, 1}, {5, 0, 0.5f, 1}, d);
            // One end is beyond the left plane only and the other beyond the top only, so their
            // codes share no bit. Still the segment misses the volume: at x = -1 it is already at
            // y of about 1.93.
            Segment({-3, 0.5f, 0.5f, 1}, {0.5f, 3, 0.5f, 1}, d);
            Segment({0, 0, -3, 1}, {0, 0, 3, 1}, d);
            // w changes sign along the way, and halfway both z and w are 0.
            Segment({0, 0, -1, -1}, {0, 0, 1, 1}, d);
            Segment({kNaN, 0, 0.5f, 1}, {0, 0, 0.5f, 1}, d);
            Segment({-kInf, 0, 0.5f, 1}, {kInf, 0, 0.5f, 1}, d);
            for (int i = 0; i < 300; ++i) Segment(ClipPointOf(1), ClipPointOf(1), d);
        }
        // An end far outside the left plane: the moved end cancels to about -w.
        Search("segments entering from far away", 200, 200000, [&] {
            // Only x is out of range. y is within [-1, 1], z is 0.5 and w is 1, which satisfies
            // all three depth ranges, so the left plane alone cuts the segment.
            const Vector4 a{-std::fabs(random_.Scaled(random_.Between(8, 60))), random_.Unit(), 0.5f, 1};
            const Vector4 b{random_.Unit(), random_.Unit(), 0.5f, 1};
            Segment(a, b, kRanges[random_.Between(0, 2)]);
        });
        for (int i = 0; i < 500; ++i) {
            const int e = random_.Between(-4, 8);
            Segment(ClipPointOf(e), ClipPointOf(e), kRanges[random_.Between(0, 2)]);
        }
    }

    void Planes() {
        for (const Product& pv : products_) PlanesCase(pv.matrix, pv.conventions.depth);
        // Indices 0 to 39 are the 12 views and the first 28 projections. Here the range cycles
        // with k and need not be the one the matrix was built for. Products must have defined at
        // least 40 matrices.
        for (std::size_t k = 0; k < 40; ++k) PlanesCase(static_cast<std::int32_t>(k), kRanges[k % 3]);
    }

    void Shapes() {
        for (const Product& pv : products_) {
            const DepthRange d = pv.conventions.depth;
            for (int i = 0; i < 15; ++i) {
                const Vector c = WorldPoint();
                Sphere(pv.matrix, d, c, random_.Positive(-3, 4));
                // The extents added below are at least 1/4, too large to be rounded away against
                // coordinates under 128, so hi is above lo on each axis.
                const Vector lo = WorldPoint();
                const Vector hi{lo.x + random_.Positive(-2, 5), lo.y + random_.Positive(-2, 5),
                                lo.z + random_.Positive(-2, 5)};
                Box(pv.matrix, d, lo, hi);
            }
            Sphere(pv.matrix, d, {1, 1, 1}, kNaN);
            Sphere(pv.matrix, d, {1, 1, 1}, kInf);
            Box(pv.matrix, d, {kNaN, 0, 0}, {1, 1, 1});
        }
        // A near plane (1, 1, 1, 0) (row 2 of a matrix whose rows 0 and 1
        // are zero, for zero to one) and centres (2^k, f, -2^k): whether
        // the centre is outside turns on how much of f the first sum keeps.
        const Matrix4 slab{{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 1}};
        const std::int32_t slab_k = Define(slab);
        Search("spheres and boxes whose plane sums cancel", 100, 100000, [&] {
            const float big = std::ldexp(1.0f, random_.Between(20, 90));
            const Vector c{big, random_.Scaled(random_.Between(-20, 20)), -big};
            // A radius of zero or below 2^-9 leaves the decision to the plane sum. The box of the
            // next line has both corners at the same point, so whichever corner is tested gives
            // that same sum.
            Sphere(slab_k, DepthRange::ZeroToOne, c, random_.Coin() ? 0.0f : random_.Positive(-30, -10));
            Box(slab_k, DepthRange::ZeroToOne, c, c);
        });
        // Spheres that touch a plane: the centre on a plane, at a radius of
        // the plane's value there.
        for (int i = 0; i < 500; ++i) {
            const Product& pv =
                products_[static_cast<std::size_t>(random_.Between(0, static_cast<int>(products_.size()) - 1))];
            Vector4 p[6];
            FrustumPlanes(&matrices_[pv.matrix], pv.conventions.depth, p);
            const Vector c = WorldPoint();
            const Vector4& q = p[random_.Between(0, 5)];
            // s / n is the signed distance of c from the plane: for the plane (0, 0, 2, -6) and z
            // = 5, s is 4 and n is 2, so the radius is 2. A zero normal makes r infinite or NaN,
            // and the case is written like the rest.
            const double s = ((double(q.x) * c.x + double(q.y) * c.y) + double(q.z) * c.z) + q.w;
            const double n = std::sqrt((double(q.x) * q.x + double(q.y) * q.y) + double(q.z) * q.z);
            float r = static_cast<float>(std::fabs(s) / n);
            // Moves r by up to two neighbouring floats, up for a positive k and down for a
            // negative one, so that the cases fall just short of touching, at it and just past it.
            // k = 0 leaves r as computed.
            for (int k = random_.Between(-2, 2); k != 0; k += k > 0 ? -1 : 1)
                r = std::nextafter(r, k > 0 ? kInf : 0.0f);
            Sphere(pv.matrix, pv.conventions.depth, c, r);
        }
    }

    // A matrix by its index in matrices_, with the conventions it was built for. Product is the
    // same type, for a projection already multiplied by a view.
    struct Projection {
        std::int32_t matrix;
        Conventions conventions;
    };
    using Product = Projection;
    // The two factors of a product by index. pairs_ and products_ are filled together, so entry i
    // of one belongs to entry i of the other.
    struct Pair {
        std::int32_t view, projection;
    };

    std::FILE* file_;
    std::unordered_set<std::string> seen_;
    // The seed is fixed, so every run begins the same sequence. Each draw advances it, those of
    // rejected search attempts included.
    Random random_{0x636c6970'73746167ULL};
    std::vector<Matrix4> matrices_;
    std::vector<ViewMatrix> frames_;
    std::vector<std::int32_t> views_;
    std::vector<Projection> projections_;
    std::vector<Product> products_;
    std::vector<Pair> pairs_;
    // State passed between Search and Write: searching_ turns on the filter, and the other two
    // report back on the case just written.
    bool searching_ = false, last_narrower_ = false, last_wider_ = false;
    Tally persp_{"PerspectiveMatrix"}, ortho_{"OrthographicMatrix"}, mul_{"MultiplyMatrices"}, clip_{"ClipPoint"},
        clip1_{"ClipPoint (one)"}, ndc_{"NdcOf"}, window_{"WindowOf"}, code_{"ClipCode"}, segment_{"ClipSegment"},
        planes_{"FrustumPlanes"}, sphere_{"ClassifySphere"}, box_{"ClassifyBox"}, view4_{"ViewMatrix4"},
        upframe_{"ComputeFrameWithUp"};
};

}  // namespace

// The Section lives for this one call, so each call starts with an empty matrix table, no inputs
// seen and the same seed. The file is left open for the caller.
void Write(std::FILE* file) {
    Section section(file);
    section.All();
}

}  // namespace viewing::clip_cases
