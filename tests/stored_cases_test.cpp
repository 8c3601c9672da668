// The stored results of the x87 build (data/cases.txt, written by
// data/generate_cases.cpp): every build, whatever its extended type, must give
// the same bits on every case. The file holds cases that part a double or a
// quad evaluation of the same formulas from the library, so a build whose
// arithmetic drifted to either fails here.

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "batch/batch.hpp"
#include "tangent/tangent.hpp"
#include "test_util.hpp"
#include "text/frame_message.hpp"
#include "viewing/clip.hpp"
#include "viewing/orbit.hpp"
#include "viewing/projection.hpp"
#include "viewing/vector.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {
namespace {

// One line of the file. The fields are views into StoredFile::text and own nothing, so a Case is
// valid only as long as that text. The line number counts from 1 and is used in reports.
struct Case {
    int line;
    std::vector<std::string_view> fields;  // after the tag
};

// A NaN as "nan:" and the hex digits of its bits, sign and payload included.
template <typename F>
bool ParseNaN(std::string_view s, F* value) {
    using U = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    // An unsigned integer as wide as F receives the digits, because a NaN's payload would not
    // survive being read as a decimal or hex float.
    U bits = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
    // The digits must fill the type exactly, 8 for a float and 16 for a double. A shortened or
    // lengthened spelling is refused instead of being padded.
    if (error != std::errc() || end != s.data() + s.size() || s.size() != 2 * sizeof(F)) return false;
    *value = std::bit_cast<F>(bits);
    // Bits that are not a NaN are refused too: 7f800000 is infinity and belongs under its own
    // spelling.
    return std::isnan(*value);
}

// "%a" spellings: the sign and inf are read here, the hex digits by
// from_chars, which takes neither the sign nor the 0x; NaNs by ParseNaN.
template <typename F>
bool ParseHex(std::string_view s, F* value) {
    // This comes before the sign is looked at, since a NaN's sign is already in its bits. A
    // "-nan:" spelling therefore falls through to the 0x test and fails.
    if (s.starts_with("nan:")) return ParseNaN(s.substr(4), value);
    // The sign is kept aside and applied last, so that -inf and -0x0p+0 come out with their sign
    // bit set. As an example, -0x1.8p+1 is read as 1.8p+1, which is 3, and then negated to -3.
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    F v;
    if (s == "inf") {
        v = std::numeric_limits<F>::infinity();
    } else {
        if (s.substr(0, 2) != "0x") return false;
        s.remove_prefix(2);
        const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::hex);
        // The whole field must be used up; a number with anything after it is unreadable.
        if (error != std::errc() || end != s.data() + s.size()) return false;
    }
    *value = negative ? -v : v;
    return true;
}

// The fields of one case, read in order; any that cannot be read, or a count
// that does not match, spoils the case.
class Reader {
public:
    // Keeps a reference to the case's fields, so the case must outlive the reader.
    explicit Reader(const Case& c) : fields_(c.fields) {}
    float Float() {
        float f = 0;
        // The order matters: Next moves at_ on, so the field just taken is at at_ - 1, and ok_
        // comes last so that an earlier failure is kept while the fields go on being consumed. A
        // failed read returns whatever f holds, which callers must not use before asking Done.
        ok_ = Next() && ParseHex(fields_[at_ - 1], &f) && ok_;
        return f;
    }
    double Double() {
        double d = 0;
        ok_ = Next() && ParseHex(fields_[at_ - 1], &d) && ok_;
        return d;
    }
    std::int32_t Int() {
        std::int32_t i = 0;
        // When no field is left, Next has already cleared ok_, and the result is 0.
        if (Next()) {
            const std::string_view s = fields_[at_ - 1];
            const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), i);
            ok_ = error == std::errc() && end == s.data() + s.size() && ok_;
        }
        return i;
    }
    // Accepts any text. Callers that expect one of a few words check it themselves and call Spoil.
    std::string_view Word() { return Next() ? fields_[at_ - 1] : std::string_view(); }
    // The braces make the three reads happen from left to right. The same calls as ordinary
    // function arguments could be made in any order.
    Vector Point() { return {Float(), Float(), Float()}; }
    ViewMatrix Matrix() {
        ViewMatrix m;
        for (float& e : m.m) e = Float();
        return m;
    }
    // For a field that reads well but makes no sense, such as an unknown word or a matrix number
    // outside the list.
    void Spoil() { ok_ = false; }
    // True when every field was read, and read well.
    bool Done() const { return ok_ && at_ == fields_.size(); }

private:
    // Moves on by one field, or marks the case bad when there is none. It stops at the end, so
    // reading past it is harmless, and the failure stays recorded in ok_.
    bool Next() {
        if (at_ == fields_.size()) return ok_ = false;
        ++at_;
        return true;
    }
    const std::vector<std::string_view>& fields_;
    // The number of fields taken so far. Done compares it with the total, which is how surplus
    // fields are noticed.
    std::size_t at_ = 0;
    bool ok_ = true;
};

// The file, split into cases by tag; the cases' fields view its text.
struct StoredFile {
    explicit StoredFile(const char* path) {
        // Binary mode keeps the text as it is on disk. A file that cannot be opened leaves the
        // text empty and count at 0, which FileProblems reports.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream contents;
        contents << in.rdbuf();
        // The text is complete before the first view into it is made and must not change
        // afterwards, because the tags and fields of all the cases point into it.
        text = contents.str();
        std::string_view rest = text;
        // The number is advanced in the loop header, so comment and blank lines count as well and
        // a reported number matches the line in an editor.
        for (int number = 1; !rest.empty(); ++number) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            // The last line may lack a newline; then everything left is consumed, which ends the
            // loop.
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            if (line.starts_with('#')) continue;
            Case c{number, {}};
            while (!line.empty()) {
                const std::size_t space = line.find(' ');
                // A space at the front means an empty field, so repeated or leading spaces are
                // skipped instead of producing fields that cannot be read.
                if (space != 0) c.fields.push_back(line.substr(0, space));
                line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
            }
            if (c.fields.empty()) continue;
            const std::string_view tag = c.fields.front();
            // Takes the tag off, so that a Reader starts at the first value and Done counts values
            // alone.
            c.fields.erase(c.fields.begin());
            if (tag == "matrix") {
                Reader in(c);
                // A matrix line begins with its own number, which must be the index it is about to
                // get. Cases find matrices by index, so a missing or swapped line would otherwise
                // pair them with the wrong matrix.
                const bool in_order = in.Int() == static_cast<std::int32_t>(matrices.size());
                // Stored even when the line is bad, so that the matrices after it keep their
                // numbers and one bad line gives one report.
                matrices.push_back(in.Matrix());
                if (!in_order || !in.Done()) unreadable.push_back("line " + std::to_string(number) + ": matrix");
            } else if (tag == "mat4") {
                Reader in(c);
                // The same rule as above for the 4 by 4 matrices, which are numbered separately
                // from 0.
                const bool in_order = in.Int() == static_cast<std::int32_t>(matrices4.size());
                Matrix4 m;
                for (float& e : m.m) e = in.Float();
                matrices4.push_back(m);
                if (!in_order || !in.Done()) unreadable.push_back("line " + std::to_string(number) + ": mat4");
            } else {
                // The key is a view into text, like the fields. Matrix lines do not come here, so
                // they are neither cases nor part of count.
                cases[tag].push_back(c);
                ++count;
            }
        }
    }

    // Owns the characters that the map's keys and the fields view. A copy of the struct would have
    // views into the original's text, so it is used only by reference, through Stored.
    std::string text;
    std::map<std::string_view, std::vector<Case>, std::less<>> cases;
    std::vector<ViewMatrix> matrices;  // named by number in the xform, proj and ray cases
    std::vector<Matrix4> matrices4;    // named by number in the projection stage's cases
    std::size_t count = 0;
    // Bad matrix lines, kept until FileProblems turns them into a failure, since a constructor
    // outside a test has nothing to report to.
    std::vector<std::string> unreadable;
};

// The file is read once, at the first call, and shared by all the tests. ReadMatrix and
// NamedMatrix4 call this function, so StoredFile's constructor must not use them: it would
// re-enter the initialisation of the static.
const StoredFile& Stored() {
    static const StoredFile file(VIEWING_CASES_PATH);
    return file;
}

// Every output against its stored bits, NaNs' signs and payloads too,
// keeping the first few differences for the report.
class Comparison {
public:
    // Bits are compared instead of values, because == would take 0 and -0 as equal and would find
    // a NaN different from itself.
    void Float(int line, const std::string& what, float actual, float stored) {
        if (test::Bits(actual) != test::Bits(stored)) Differ(line, what, Spell(actual), Spell(stored));
    }
    void Double(int line, const std::string& what, double actual, double stored) {
        if (test::Bits(actual) != test::Bits(stored)) Differ(line, what, Spell(actual), Spell(stored));
    }
    // Checks the components separately, so a report names the one that differs, and one bad vector
    // can count as three differences.
    void Point(int line, const std::string& what, Vector actual, Vector stored) {
        Float(line, what + ".x", actual.x, stored.x);
        Float(line, what + ".y", actual.y, stored.y);
        Float(line, what + ".z", actual.z, stored.z);
    }
    void Word(int line, const std::string& what, std::string_view actual, std::string_view stored) {
        if (actual != stored) Differ(line, what, std::string(actual), std::string(stored));
    }
    // True, and counted as a difference, when the case could not be read.
    bool Unreadable(int line, const Reader& in) {
        // Done asks for every field to have been taken, so this may be called only after the last
        // read of the case, and before any of the values is used.
        if (in.Done()) return false;
        Note(line, "unreadable");
        return true;
    }

    int differences = 0;
    std::string report;

private:
    template <typename F>
    static std::string Spell(F f) {
        // Other values are spelled in hex, so that two floats one bit apart do not print alike.
        if (!std::isnan(f)) return test::Hex(f);
        char buffer[32];
        // Padded with zeros to 8 or 16 digits, the same spelling as ParseNaN accepts, so a
        // reported value can be found in the file by searching for it.
        std::snprintf(buffer, sizeof buffer, "nan:%0*llx", static_cast<int>(2 * sizeof(F)),
                      static_cast<unsigned long long>(test::Bits(f)));
        return buffer;
    }
    void Differ(int line, const std::string& what, const std::string& actual, const std::string& stored) {
        Note(line, what + " = " + actual + ", stored " + stored);
    }
    void Note(int line, const std::string& message) {
        // Counts all the differences but writes out only the first eight, which keeps the report
        // short when a build differs on thousands of cases.
        if (++differences <= 8) report += "\n  line " + std::to_string(line) + ": " + message;
    }
};

using Cases = std::vector<Case>;

// The pattern of the checks that follow: read the inputs, read the stored results, make sure the
// case was read in full, and only then call the library and compare.
void CheckLength(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Vector v = in.Point();
        const float stored = in.Float();
        if (check.Unreadable(c.line, in)) continue;
        float length;
        VectorLength(&v, &length);
        check.Float(c.line, "length", length, stored);
    }
}

void CheckNormalize(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        Vector v = in.Point();
        const Vector stored = in.Point();
        if (check.Unreadable(c.line, in)) continue;
        // Works in place, so v holds the input before the call and the result after it.
        Normalize(&v);
        check.Point(c.line, "v", v, stored);
    }
}

void CheckDot(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        // Not const, unlike the inputs of most checks: a and b are compared after the call with
        // stored vectors of their own, so whatever DotProduct does to its arguments is fixed by
        // the file too.
        Vector a = in.Point(), b = in.Point();
        const float stored = in.Float();
        const Vector stored_a = in.Point(), stored_b = in.Point();
        if (check.Unreadable(c.line, in)) continue;
        float dot;
        DotProduct(&a, &b, &dot);
        check.Float(c.line, "dot", dot, stored);
        check.Point(c.line, "a", a, stored_a);
        check.Point(c.line, "b", b, stored_b);
    }
}

void CheckCross(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Vector a = in.Point(), b = in.Point();
        const Vector stored = in.Point();
        if (check.Unreadable(c.line, in)) continue;
        // A separate result vector; a and b stay const, so this check covers no call whose output
        // is one of its inputs.
        Vector r;
        CrossProduct(&a, &b, &r);
        check.Point(c.line, "a x b", r, stored);
    }
}

void CheckFrame(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        // The first three fields are the eye and the next three the point looked at. The braces
        // guarantee that order of reading.
        const Camera camera{in.Point(), in.Point()};
        const ViewMatrix stored = in.Matrix();
        if (check.Unreadable(c.line, in)) continue;
        ViewMatrix m;
        ComputeViewMatrix(&camera, &m);
        static const char* const kElements[] = {"m0", "m1", "m2", "m3", "m4",  "m5",
                                                "m6", "m7", "m8", "m9", "m10", "m11"};
        // All twelve elements are compared whether or not the camera gives a usable frame, so the
        // matrix written for a degenerate camera is fixed as well.
        for (int i = 0; i < 12; ++i) check.Float(c.line, kElements[i], m.m[i], stored.m[i]);
    }
}

void CheckDomain(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Camera camera{in.Point(), in.Point()};
        const std::string_view stored = in.Word();
        if (check.Unreadable(c.line, in)) continue;
        // The class is stored by name, so the file does not depend on the numeric values of the
        // enumerators. A renamed class, however, would fail here.
        check.Word(c.line, "domain", viewing::text::FrameDomainName(CheckFrameDomain(&camera)), stored);
    }
}

void CheckTangent(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const double x = in.Double();
        const double stored = in.Double();
        if (check.Unreadable(c.line, in)) continue;
        // Compared as doubles. A difference that would vanish in rounding to a float still counts.
        check.Double(c.line, "tan", Tangent(x), stored);
    }
}

// The function under test is a template argument, so each instance is a plain function of the type
// that the table below holds.
template <double (*Function)(double)>
void CheckDegrees(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const double x = in.Double();
        const double stored = in.Double();
        if (check.Unreadable(c.line, in)) continue;
        check.Double(c.line, "result", Function(x), stored);
    }
}

void CheckOrbit(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Vector at = in.Point();
        const float distance = in.Float(), azimuth = in.Float(), elevation = in.Float();
        const Vector stored = in.Point();
        if (check.Unreadable(c.line, in)) continue;
        Camera camera;
        OrbitCamera(&at, &distance, &azimuth, &elevation, &camera);
        check.Point(c.line, "LookFrom", camera.LookFrom, stored);
        // The file stores no second point for this: the point looked at must come through with the
        // bits it was given.
        check.Point(c.line, "LookAt", camera.LookAt, at);
    }
}

// The matrix a case names by number.
ViewMatrix ReadMatrix(Reader& in) {
    const std::int32_t k = in.Int();
    const auto& matrices = Stored().matrices;
    // The sign is tested before the cast, since a negative number turned into size_t would become
    // a huge index.
    if (k >= 0 && static_cast<std::size_t>(k) < matrices.size()) return matrices[k];
    // The case is marked bad, so the empty matrix returned below is not used in a comparison. The
    // caller learns of it through Unreadable.
    in.Spoil();
    return {};
}

// One case for a point, shared by the single and the batch checks. For xform cases fov, width,
// height, sx and sy stay 0.
struct PointCase {
    int line;
    ViewMatrix matrix;
    float fov;
    std::int32_t width, height;
    Vector point, view;
    float sx, sy;
};

// The xform (projected false) or proj cases, read; unreadable ones reported.
std::vector<PointCase> ReadPoints(const Cases& cases, bool projected, Comparison& check) {
    std::vector<PointCase> points;
    for (const Case& c : cases) {
        Reader in(c);
        // The initialisers run in order, so the matrix number is the first field read. The rest of
        // the fields follow in the order in which the file has them.
        PointCase p{c.line, ReadMatrix(in), 0, 0, 0, {}, {}, 0, 0};
        // An xform line has no field of view or raster. Reading them regardless would take the
        // point's coordinates instead.
        if (projected) {
            p.fov = in.Float();
            p.width = in.Int();
            p.height = in.Int();
        }
        p.point = in.Point();
        p.view = in.Point();
        // The screen position comes last, after the view-space point, and again only in a proj
        // case.
        if (projected) {
            p.sx = in.Float();
            p.sy = in.Float();
        }
        if (!check.Unreadable(c.line, in)) points.push_back(p);
    }
    return points;
}

void CheckTransform(const Cases& cases, Comparison& check) {
    for (const PointCase& c : ReadPoints(cases, false, check)) {
        // A copy, because the transform overwrites the point with its view-space position.
        Vector p = c.point;
        TransformPoint(&c.matrix, &p);
        check.Point(c.line, "view", p, c.view);
    }
}

void CheckProject(const Cases& cases, Comparison& check) {
    for (const PointCase& c : ReadPoints(cases, true, check)) {
        Vector p = c.point;
        float sx, sy;
        // The call gives two results: sx and sy through their pointers, and the view-space point
        // in p, which is why p is compared as well.
        ProjectPoint(&c.matrix, &p, &sx, &sy, &c.fov, c.width, c.height);
        check.Point(c.line, "view", p, c.view);
        check.Float(c.line, "sx", sx, c.sx);
        check.Float(c.line, "sy", sy, c.sy);
    }
}

// Runs of cases with the same matrix (and raster) go through the batch
// functions, one call a run, on every path this processor has.
bool SameBatch(const PointCase& a, const PointCase& b) {
    // Compares bytes, so matrices that differ only in the sign of a zero go into separate runs.
    // That matters because one matrix is passed for the whole run. In xform cases the raster
    // fields are all 0, so the matrix alone decides.
    return std::memcmp(&a.matrix, &b.matrix, sizeof a.matrix) == 0 && test::Bits(a.fov) == test::Bits(b.fov) &&
           a.width == b.width && a.height == b.height;
}

void CheckBatches(const Cases& cases, bool projected, Comparison& check) {
    // Read once, outside the loop over paths, so an unreadable case is reported once and not again
    // for each path.
    const std::vector<PointCase> all = ReadPoints(cases, projected, check);
    for (const batch::BatchPath path : batch::AvailablePaths()) {
        // Added to the names in the report, to show which path a difference came from.
        const std::string on = std::string(" on ") + batch::PathName(path);
        // The next run begins where the last one ended. A case always matches itself, so end moves
        // by at least one and the loop finishes. Cases with matrices A, A, B give the runs [0, 2)
        // and [2, 3); a later A would start a new run.
        for (std::size_t begin = 0, end = 0; begin < all.size(); begin = end) {
            while (end < all.size() && SameBatch(all[begin], all[end])) ++end;
            const PointCase& first = all[begin];
            std::vector<Vector> points;
            // Fresh copies for each path, because the call overwrites them and the next path needs
            // the original points.
            for (std::size_t i = begin; i < end; ++i) points.push_back(all[i].point);
            std::vector<float> sx(points.size()), sy(points.size());
            if (projected) {
                batch::ProjectPointsWith(path, &first.matrix, points.data(), sx.data(), sy.data(), points.size(),
                                         &first.fov, first.width, first.height, nullptr);
            } else {
                batch::TransformPointsWith(path, &first.matrix, points.data(), points.size(), nullptr);
            }
            for (std::size_t i = begin; i < end; ++i) {
                // The results are indexed from the start of the run, the cases from the start of
                // the list.
                check.Point(all[i].line, "view" + on, points[i - begin], all[i].view);
                if (projected) {
                    check.Float(all[i].line, "sx" + on, sx[i - begin], all[i].sx);
                    check.Float(all[i].line, "sy" + on, sy[i - begin], all[i].sy);
                }
            }
        }
    }
}

// A ray case runs the other way from PointCase: the screen position is an input and the direction
// is the result.
struct RayCase {
    int line;
    ViewMatrix matrix;
    float fov;
    std::int32_t width, height;
    float sx, sy;
    Vector direction;
};

std::vector<RayCase> ReadRays(const Cases& cases, Comparison& check) {
    std::vector<RayCase> rays;
    for (const Case& c : cases) {
        Reader in(c);
        // The matrix number is read by the initialiser, the remaining fields by the assignments
        // below, in the order of the file.
        RayCase r{c.line, ReadMatrix(in), 0, 0, 0, 0, 0, {}};
        r.fov = in.Float();
        r.width = in.Int();
        r.height = in.Int();
        r.sx = in.Float();
        r.sy = in.Float();
        r.direction = in.Point();
        if (!check.Unreadable(c.line, in)) rays.push_back(r);
    }
    return rays;
}

void CheckUnproject(const Cases& cases, Comparison& check) {
    for (const RayCase& c : ReadRays(cases, check)) {
        Vector d;
        // sx and sy are passed by value and the field by pointer, while ProjectPoint takes
        // pointers for sx and sy because it writes them.
        UnprojectPoint(&c.matrix, c.sx, c.sy, &c.fov, c.width, c.height, &d);
        check.Point(c.line, "direction", d, c.direction);
    }
}

// Runs of rays with the same matrix and raster, one call a run.
void CheckUnprojectBatches(const Cases& cases, Comparison& check) {
    const std::vector<RayCase> all = ReadRays(cases, check);
    // The rule of SameBatch, repeated for rays: a run may share one call only if matrix, field and
    // raster agree to the bit.
    const auto same = [](const RayCase& a, const RayCase& b) {
        return std::memcmp(&a.matrix, &b.matrix, sizeof a.matrix) == 0 && test::Bits(a.fov) == test::Bits(b.fov) &&
               a.width == b.width && a.height == b.height;
    };
    for (std::size_t begin = 0, end = 0; begin < all.size(); begin = end) {
        while (end < all.size() && same(all[begin], all[end])) ++end;
        std::vector<float> sx, sy;
        for (std::size_t i = begin; i < end; ++i) {
            sx.push_back(all[i].sx);
            sy.push_back(all[i].sy);
        }
        // Sized before the call, which writes one direction for each pair of screen coordinates.
        std::vector<Vector> directions(sx.size());
        const RayCase& first = all[begin];
        UnprojectPoints(&first.matrix, sx.data(), sy.data(), sx.size(), &first.fov, first.width, first.height,
                        directions.data());
        for (std::size_t i = begin; i < end; ++i)
            check.Point(all[i].line, "direction", directions[i - begin], all[i].direction);
    }
}

// These two fix the projected argument, so that CheckBatches can stand in a table of functions
// taking only the cases and the comparison.
void CheckTransformBatches(const Cases& cases, Comparison& check) { CheckBatches(cases, false, check); }
void CheckProjectBatches(const Cases& cases, Comparison& check) { CheckBatches(cases, true, check); }

// ---------------------------------------------------------------------------
// The projection stage (viewing/clip.hpp).

// The frame for the up vector (0, 1, 0) is ComputeFrame's on every camera of
// the frame and domain cases: class, matrix and steps.
void CheckFrameWithWorldUp(const Cases& cases, Comparison& check) {
    const Vector up{0, 1, 0};
    for (const Case& c : cases) {
        Reader in(c);
        const Camera camera{in.Point(), in.Point()};
        // The function serves two tags. A domain case has two points and a word, 7 fields; a frame
        // case has two points and twelve matrix elements, 18. The stored results are read only so
        // that Done holds: the expected values come from ComputeFrame itself.
        if (c.fields.size() == 7)
            in.Word();
        else
            in.Matrix();
        if (check.Unreadable(c.line, in)) continue;
        ViewMatrix expected, m;
        FrameSteps expected_steps, steps;
        const FrameDomain expected_domain = ComputeFrame(&camera, &expected, &expected_steps);
        const FrameDomain domain = ComputeFrameWithUp(&camera, &up, &m, &steps);
        // The classes are compared as numbers, turned into text to go through Word.
        check.Word(c.line, "class", std::to_string(static_cast<int>(domain)),
                   std::to_string(static_cast<int>(expected_domain)));
        for (int i = 0; i < 12; ++i) check.Float(c.line, "matrix", m.m[i], expected.m[i]);
        // Views the steps as a plain list of floats, so a float added to FrameSteps is compared
        // without a change here. The price is that a report says only "steps", not which one.
        const auto floats = [](const FrameSteps& s) {
            static_assert(sizeof(FrameSteps) % sizeof(float) == 0);
            std::vector<float> f(sizeof(FrameSteps) / sizeof(float));
            std::memcpy(f.data(), &s, sizeof s);
            return f;
        };
        const std::vector<float> a = floats(steps), b = floats(expected_steps);
        for (std::size_t i = 0; i < a.size(); ++i) check.Float(c.line, "steps", a[i], b[i]);
    }
}

void CheckUpFrame(const Cases& cases, Comparison& check) {
    // Indexed by the enumerator's value, so the names must stand in the order of the enum, here
    // and in kUps. An enumerator added to either enum needs its name here, or the index runs past
    // the array.
    static const char* const kFrames[] = {"Usable", "SamePoint", "Vertical", "OutOfRange"};
    static const char* const kUps[] = {"Usable", "Zero", "OutOfRange", "AlongView"};
    for (const Case& c : cases) {
        Reader in(c);
        const Camera camera{in.Point(), in.Point()};
        const Vector up = in.Point();
        const std::string_view stored_domain = in.Word(), stored_up = in.Word();
        const ViewMatrix stored = in.Matrix();
        if (check.Unreadable(c.line, in)) continue;
        ViewMatrix m;
        // No steps are asked for, so this also covers the call with a null pointer for them. The
        // matrix is still written and compared below, whatever the class.
        check.Word(c.line, "class", kFrames[static_cast<int>(ComputeFrameWithUp(&camera, &up, &m, nullptr))],
                   stored_domain);
        // The class of the up vector is asked separately, since the frame's class has no name of
        // its own for an up vector that is zero or along the view.
        check.Word(c.line, "up class", kUps[static_cast<int>(CheckUpVector(&camera, &up))], stored_up);
        for (int i = 0; i < 12; ++i) check.Float(c.line, "matrix", m.m[i], stored.m[i]);
    }
}

// Sixteen floats written out in the case itself, unlike NamedMatrix4, which reads a number and
// looks the matrix up.
Matrix4 ReadMatrix4(Reader& in) {
    Matrix4 m;
    for (float& e : m.m) e = in.Float();
    return m;
}

Vector4 ReadVector4(Reader& in) { return {in.Float(), in.Float(), in.Float(), in.Float()}; }

// The Matrix4 a case names by number.
Matrix4 NamedMatrix4(Reader& in) {
    // The counterpart of ReadMatrix for the 4 by 4 list. A number outside the list spoils the
    // case.
    const std::int32_t k = in.Int();
    const auto& matrices = Stored().matrices4;
    if (k >= 0 && static_cast<std::size_t>(k) < matrices.size()) return matrices[k];
    in.Spoil();
    return {};
}

DepthRange ReadDepth(Reader& in) {
    const std::string_view w = in.Word();
    if (w == "MinusOneToOne") return DepthRange::MinusOneToOne;
    if (w == "ZeroToOne") return DepthRange::ZeroToOne;
    // An unknown word spoils the case and then shares the last return, so a value is returned in
    // either event and must not be used until the case is known to be readable.
    if (w != "OneToZero") in.Spoil();
    return DepthRange::OneToZero;
}

Handedness ReadHand(Reader& in) {
    const std::string_view w = in.Word();
    // Checked before the choice below, which would otherwise take any unknown word as Right.
    if (w != "Left" && w != "Right") in.Spoil();
    return w == "Left" ? Handedness::Left : Handedness::Right;
}

// Takes three words in the order hand, depth, y, such as "Left ZeroToOne Up".
Conventions ReadConventions(Reader& in) {
    Conventions c;
    c.handedness = ReadHand(in);
    c.depth = ReadDepth(in);
    const std::string_view y = in.Word();
    if (y != "Up" && y != "Down") in.Spoil();
    c.y = y == "Up" ? NdcY::Up : NdcY::Down;
    return c;
}

void CompareMatrix4(Comparison& check, int line, const Matrix4& actual, const Matrix4& stored) {
    static const char* const kEntries[] = {"m0", "m1", "m2",  "m3",  "m4",  "m5",  "m6",  "m7",
                                           "m8", "m9", "m10", "m11", "m12", "m13", "m14", "m15"};
    for (int i = 0; i < 16; ++i) check.Float(line, kEntries[i], actual.m[i], stored.m[i]);
}

// The four components are reported under separate names, so a wrong w is not mistaken for a wrong
// position.
void Compare4(Comparison& check, int line, const std::string& what, const Vector4& actual, const Vector4& stored) {
    check.Float(line, what + ".x", actual.x, stored.x);
    check.Float(line, what + ".y", actual.y, stored.y);
    check.Float(line, what + ".z", actual.z, stored.z);
    check.Float(line, what + ".w", actual.w, stored.w);
}

void CheckView4(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        // The 3 by 4 matrix is written out in the case, not named by number.
        const ViewMatrix v = in.Matrix();
        const Handedness hand = ReadHand(in);
        const Matrix4 stored = ReadMatrix4(in);
        if (check.Unreadable(c.line, in)) continue;
        Matrix4 m;
        ViewMatrix4(&v, hand, &m);
        CompareMatrix4(check, c.line, m, stored);
    }
}

void CheckPerspective(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const float fov = in.Float(), aspect = in.Float(), near = in.Float(), far = in.Float();
        const Conventions conventions = ReadConventions(in);
        // The tangent of half the field is stored as a double between the conventions and the
        // matrix, so it has to be read at this point.
        const double t = in.Double();
        const Matrix4 stored = ReadMatrix4(in);
        if (check.Unreadable(c.line, in)) continue;
        Matrix4 m;
        PerspectiveMatrix(&fov, &aspect, &near, &far, &conventions, &m);
        CompareMatrix4(check, c.line, m, stored);
        PerspectiveSteps steps;
        // The same inputs go through the function that also reports its steps. Its matrix is held
        // to the same stored bits as PerspectiveMatrix, so the explained result cannot drift from
        // the plain one.
        ComputePerspectiveSteps(&fov, &aspect, &near, &far, &conventions, &steps);
        check.Double(c.line, "t", steps.t, t);
        CompareMatrix4(check, c.line, steps.matrix, stored);
    }
}

void CheckOrthographic(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        // One declaration with six variables, initialised from left to right: left, right, bottom,
        // top, near, far.
        const float l = in.Float(), r = in.Float(), b = in.Float(), t = in.Float(), n = in.Float(), f = in.Float();
        const Conventions conventions = ReadConventions(in);
        const Matrix4 stored = ReadMatrix4(in);
        if (check.Unreadable(c.line, in)) continue;
        Matrix4 m;
        OrthographicMatrix(&l, &r, &b, &t, &n, &f, &conventions, &m);
        CompareMatrix4(check, c.line, m, stored);
    }
}

void CheckMultiply(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        // The order counts, as a matrix product is not commutative: the first number names the
        // left factor.
        const Matrix4 a = NamedMatrix4(in), b = NamedMatrix4(in);
        const Matrix4 stored = ReadMatrix4(in);
        if (check.Unreadable(c.line, in)) continue;
        Matrix4 ab;
        MultiplyMatrices(&a, &b, &ab);
        CompareMatrix4(check, c.line, ab, stored);
    }
}

struct ClipCase {
    int line;
    Matrix4 view, projection;
    Vector point;
    Vector4 clip;
};

std::vector<ClipCase> ReadClips(const Cases& cases, Comparison& check) {
    std::vector<ClipCase> clips;
    for (const Case& c : cases) {
        Reader in(c);
        // View, projection and point are read inside the braces, in that order. The clip point
        // follows them in the file and is filled in below.
        ClipCase k{c.line, NamedMatrix4(in), NamedMatrix4(in), in.Point(), {}};
        k.clip = ReadVector4(in);
        if (!check.Unreadable(c.line, in)) clips.push_back(k);
    }
    return clips;
}

void CheckClip(const Cases& cases, Comparison& check) {
    for (const ClipCase& c : ReadClips(cases, check)) {
        Vector4 clip;
        // Passes view and projection separately. The form that takes one matrix already multiplied
        // is checked by CheckClipOne against stored results of its own, since the two may round
        // differently.
        ClipPoint(&c.view, &c.projection, &c.point, &clip);
        Compare4(check, c.line, "clip", clip, c.clip);
    }
}

// Runs of cases with the same two matrices, one call a run.
void CheckClipBatches(const Cases& cases, Comparison& check) {
    const std::vector<ClipCase> all = ReadClips(cases, check);
    for (std::size_t begin = 0, end = 0; begin < all.size(); begin = end) {
        const ClipCase& first = all[begin];
        // Both matrices must match to the byte, as one pair serves the whole run. The first
        // comparison is of first with itself, so a run holds at least one case.
        while (end < all.size() && std::memcmp(&all[end].view, &first.view, sizeof first.view) == 0 &&
               std::memcmp(&all[end].projection, &first.projection, sizeof first.projection) == 0)
            ++end;
        std::vector<Vector> points;
        for (std::size_t i = begin; i < end; ++i) points.push_back(all[i].point);
        std::vector<Vector4> clips(points.size());
        ClipPoints(&first.view, &first.projection, points.data(), clips.data(), points.size(), 0);
        for (std::size_t i = begin; i < end; ++i) Compare4(check, all[i].line, "clip", clips[i - begin], all[i].clip);
    }
}

void CheckClipOne(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Matrix4 m = NamedMatrix4(in);
        const Vector p = in.Point();
        const Vector4 stored = ReadVector4(in);
        if (check.Unreadable(c.line, in)) continue;
        Vector4 clip;
        // The overload with a single matrix.
        ClipPoint(&m, &p, &clip);
        Compare4(check, c.line, "clip", clip, stored);
    }
}

// Feeds clip points straight from the file, so the divide is checked apart from the matrices that
// would produce them.
void CheckNdc(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Vector4 clip = ReadVector4(in);
        const Vector stored = in.Point();
        if (check.Unreadable(c.line, in)) continue;
        Vector ndc;
        NdcOf(&clip, &ndc);
        check.Point(c.line, "ndc", ndc, stored);
    }
}

struct WindowCase {
    int line;
    Vector ndc;
    Viewport viewport;
    Conventions conventions;
    Vector window;
};

std::vector<WindowCase> ReadWindows(const Cases& cases, Comparison& check) {
    std::vector<WindowCase> windows;
    for (const Case& c : cases) {
        Reader in(c);
        WindowCase w{c.line, in.Point(), {}, {}, {}};
        // Four floats in the order of Viewport's members, read from left to right.
        w.viewport = {in.Float(), in.Float(), in.Float(), in.Float()};
        w.conventions = ReadConventions(in);
        w.window = in.Point();
        if (!check.Unreadable(c.line, in)) windows.push_back(w);
    }
    return windows;
}

void CheckWindow(const Cases& cases, Comparison& check) {
    // Window positions one at a time, from the stored NDC. CheckWindowBatches holds the batch
    // function to the same stored results.
    for (const WindowCase& c : ReadWindows(cases, check)) {
        Vector window;
        WindowOf(&c.ndc, &c.viewport, &c.conventions, &window);
        check.Point(c.line, "window", window, c.window);
    }
}

// The batch from clip points (ndc, 1), whose NDC are ndc bit for bit, in
// runs of one viewport and one set of conventions.
void CheckWindowBatches(const Cases& cases, Comparison& check) {
    const std::vector<WindowCase> all = ReadWindows(cases, check);
    for (std::size_t begin = 0, end = 0; begin < all.size(); begin = end) {
        const WindowCase& first = all[begin];
        // Viewport and conventions both choose the mapping and are passed once for the run, so a
        // change in either one ends it.
        while (end < all.size() && std::memcmp(&all[end].viewport, &first.viewport, sizeof first.viewport) == 0 &&
               std::memcmp(&all[end].conventions, &first.conventions, sizeof first.conventions) == 0)
            ++end;
        std::vector<Vector4> clips;
        for (std::size_t i = begin; i < end; ++i) clips.push_back({all[i].ndc.x, all[i].ndc.y, all[i].ndc.z, 1});
        std::vector<Vector> windows(clips.size());
        WindowPoints(clips.data(), clips.size(), &first.viewport, &first.conventions, windows.data(), 0);
        for (std::size_t i = begin; i < end; ++i) check.Point(all[i].line, "window", windows[i - begin], all[i].window);
    }
}

void CheckCode(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Vector4 clip = ReadVector4(in);
        const DepthRange depth = ReadDepth(in);
        const std::int32_t stored = in.Int();
        if (check.Unreadable(c.line, in)) continue;
        // The mask is compared as decimal text: a point outside several planes has several bits
        // set, and all of them must agree.
        check.Word(c.line, "code", std::to_string(ClipCode(&clip, depth)), std::to_string(stored));
    }
}

void CheckSegment(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Vector4 a = ReadVector4(in), b = ReadVector4(in);
        const DepthRange depth = ReadDepth(in);
        // Stored as a number and placed between the inputs and the two resulting ends.
        const std::int32_t visible = in.Int();
        const Vector4 stored_a = ReadVector4(in), stored_b = ReadVector4(in);
        if (check.Unreadable(c.line, in)) continue;
        Vector4 a_out, b_out;
        const bool v = ClipSegment(&a, &b, depth, &a_out, &b_out);
        // Both sides are reduced to "1" or "0", with any stored number other than 1 counting as
        // hidden.
        check.Word(c.line, "visible", v ? "1" : "0", visible == 1 ? "1" : "0");
        // The ends are compared even when nothing is visible, so what ClipSegment writes for a
        // hidden segment is fixed as well.
        Compare4(check, c.line, "a", a_out, stored_a);
        Compare4(check, c.line, "b", b_out, stored_b);
    }
}

void CheckPlanes(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Matrix4 m = NamedMatrix4(in);
        const DepthRange depth = ReadDepth(in);
        Vector4 stored[6];
        for (Vector4& p : stored) p = ReadVector4(in);
        if (check.Unreadable(c.line, in)) continue;
        Vector4 planes[6];
        FrustumPlanes(&m, depth, planes);
        // The order in which FrustumPlanes fills the array. The names are only for the report, but
        // the stored planes must be in the same order.
        static const char* const kPlanes[] = {"left", "right", "bottom", "top", "near", "far"};
        for (int k = 0; k < 6; ++k) Compare4(check, c.line, kPlanes[k], planes[k], stored[k]);
    }
}

const char* ContainmentName(Containment c) {
    return c == Containment::Inside ? "Inside" : c == Containment::Intersecting ? "Intersecting" : "Outside";
}

void CheckSphere(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Matrix4 m = NamedMatrix4(in);
        const DepthRange depth = ReadDepth(in);
        const Vector centre = in.Point();
        const float radius = in.Float();
        const std::string_view stored = in.Word();
        if (check.Unreadable(c.line, in)) continue;
        Vector4 planes[6];
        // The planes are computed here and not stored with the case, so a fault in FrustumPlanes
        // can show in this test as well. If CheckPlanes fails too, look there first.
        FrustumPlanes(&m, depth, planes);
        check.Word(c.line, "class", ContainmentName(ClassifySphere(planes, &centre, &radius)), stored);
    }
}

void CheckBox(const Cases& cases, Comparison& check) {
    for (const Case& c : cases) {
        Reader in(c);
        const Matrix4 m = NamedMatrix4(in);
        const DepthRange depth = ReadDepth(in);
        // The two opposite corners of the box, the lower one first.
        const Vector lo = in.Point(), hi = in.Point();
        const std::string_view stored = in.Word();
        if (check.Unreadable(c.line, in)) continue;
        Vector4 planes[6];
        FrustumPlanes(&m, depth, planes);
        check.Word(c.line, "class", ContainmentName(ClassifyBox(planes, &lo, &hi)), stored);
    }
}

// ---------------------------------------------------------------------------

struct Function {
    // The first string becomes the test's name, so it must be unique in the table and made of
    // letters and digits. The second picks the cases by the tag that begins their lines.
    const char* name;
    const char* tag;
    void (*check)(const Cases&, Comparison&);
};

// Several rows may share a tag, as the single and batch forms of a function do; each then runs
// over the same cases. A tag in the file without a row here fails all the tests through
// FileProblems, so a new kind of case needs its row at the same time.
const Function kFunctions[] = {
    {"VectorLength", "len", CheckLength},
    {"Normalize", "norm", CheckNormalize},
    {"DotProduct", "dot", CheckDot},
    {"CrossProduct", "cross", CheckCross},
    {"ComputeViewMatrix", "frame", CheckFrame},
    {"CheckFrameDomain", "domain", CheckDomain},
    {"TransformPoint", "xform", CheckTransform},
    {"TransformPoints", "xform", CheckTransformBatches},
    {"ProjectPoint", "proj", CheckProject},
    {"ProjectPoints", "proj", CheckProjectBatches},
    {"UnprojectPoint", "ray", CheckUnproject},
    {"UnprojectPoints", "ray", CheckUnprojectBatches},
    {"Tangent", "tan", CheckTangent},
    {"SinDegrees", "sind", CheckDegrees<SinDegrees>},
    {"CosDegrees", "cosd", CheckDegrees<CosDegrees>},
    {"OrbitCamera", "orbit", CheckOrbit},
    // The projection stage.
    {"ComputeFrameWithWorldUp", "frame", CheckFrameWithWorldUp},
    {"ComputeFrameWithWorldUpClasses", "domain", CheckFrameWithWorldUp},
    {"ComputeFrameWithUp", "upframe", CheckUpFrame},
    {"ViewMatrix4", "view4", CheckView4},
    {"PerspectiveMatrix", "persp", CheckPerspective},
    {"OrthographicMatrix", "ortho", CheckOrthographic},
    {"MultiplyMatrices", "mul", CheckMultiply},
    {"ClipPoint", "clip", CheckClip},
    {"ClipPoints", "clip", CheckClipBatches},
    {"ClipPointPremultiplied", "clip1", CheckClipOne},
    {"NdcOf", "ndc", CheckNdc},
    {"WindowOf", "window", CheckWindow},
    {"WindowPoints", "window", CheckWindowBatches},
    {"ClipCode", "code", CheckCode},
    {"ClipSegment", "segment", CheckSegment},
    {"FrustumPlanes", "planes", CheckPlanes},
    {"ClassifySphere", "sphere", CheckSphere},
    {"ClassifyBox", "box", CheckBox},
};

// What is wrong with the file as a whole: a missing or cut file must not pass
// as a short one, and no line may go unchecked.
std::string FileProblems() {
    const StoredFile& file = Stored();
    std::string problems;
    // Counts cases only, not matrix lines.
    if (file.count < 100000) {
        problems += std::to_string(file.count) + " cases read from " VIEWING_CASES_PATH ", fewer than 10^5; ";
    }
    for (const auto& [tag, cases] : file.cases) {
        bool known = false;
        for (const Function& f : kFunctions) known = known || tag == f.tag;
        // An entry in the map is made by adding a case to it, so the list has a front, and its
        // line shows where the unknown tag first appears.
        if (!known) problems += "unknown tag on line " + std::to_string(cases.front().line) + "; ";
    }
    for (const std::string& problem : file.unreadable) problems += problem + "; ";
    return problems;
}

// GoogleTest finds this by argument-dependent lookup and uses it when it prints the parameter.
// Without it, the bytes of the struct would be printed, pointers included.
void PrintTo(const Function& f, std::ostream* os) { *os << f.name; }

class StoredCases : public testing::TestWithParam<Function> {};

TEST_P(StoredCases, SameBits) {
    // Repeated in each test, so that one run alone through a filter cannot pass on a damaged file
    // either.
    ASSERT_EQ(FileProblems(), "");
    const Function& f = GetParam();
    const auto found = Stored().cases.find(std::string_view(f.tag));
    // A tag with no cases is a failure, not an empty success: otherwise a function could lose its
    // cases and still pass.
    ASSERT_NE(found, Stored().cases.end()) << "no " << f.tag << " cases in " << VIEWING_CASES_PATH;
    Comparison check;
    f.check(found->second, check);
    // One expectation for the whole table of cases, so thousands of differences give one failure
    // with a count and the first few lines.
    EXPECT_EQ(check.differences, 0) << check.differences << " differences in " << found->second.size() << " " << f.tag
                                    << " cases of " << VIEWING_CASES_PATH << check.report;
}

// Makes one test for each row of the table and names it after the function, so that a filter can
// select a single one.
INSTANTIATE_TEST_SUITE_P(stored, StoredCases, testing::ValuesIn(kFunctions),
                         [](const testing::TestParamInfo<Function>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace viewing
