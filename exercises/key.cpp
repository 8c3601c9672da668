/*
 * Works out the right answers to a problem and the answers a student gets by making one given
 * mistake. Both go through the same two steps: FrameWith builds the view matrix, right or
 * mistaken, and Values carries the problem's data through it to the numbers asked for. A mistake
 * therefore changes one input, the matrix, the field of view or the raster's size, and the rest of
 * the calculation stays that of the key. Names, Values and Key are tied by order, since value i
 * gets name i. The kind without a frame takes its own path in Key and has no mistaken version.
 */
#include "exercises/key.hpp"

#include "viewing/projection.hpp"

namespace viewing::exercises {
namespace {

// A dot product without DotProduct's normalizing of its operands, for the
// mistaken frames, in double and rounded once.
float Dot(const viewing::Vector& a, const viewing::Vector& b) {
    // The brackets fix the order of the additions, x and y first and then z, which can affect the
    // last bit of the result.
    const double sum =
        (static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y) + static_cast<double>(a.z) * b.z;
    return static_cast<float>(sum);
}

// The product of two floats has at most 48 significant bits and a double holds 53, so the cast
// back to float is the only rounding.
float Times(float a, float b) { return static_cast<float>(static_cast<double>(a) * b); }
float Minus(float a, float b) { return static_cast<float>(static_cast<double>(a) - b); }

// The frame's formulas from a given N on: V from WorldUp (less its part on N
// where remove_up), U = V x N (or N x V), the translation of Look From
// (negated unless positive_translation).
viewing::ViewMatrix FrameFromN(const viewing::Vector& n, const viewing::Vector& from, bool remove_up, bool n_cross_v,
                               bool positive_translation) {
    const viewing::Vector up{0, 1, 0};
    viewing::Vector v = up;
    if (remove_up) {
        // Subtracts from up its part along N and scales the rest to length 1. For N = (0, 0.6,
        // 0.8), d is 0.6, v is (0, 0.64, -0.48) of length 0.8, and the result is (0, 0.8, -0.6),
        // up to rounding. If N is not of length 1, as with the mistake of not normalizing it, what
        // is left is not at right angles to N, and that error is part of the mistaken answer.
        const float d = Dot(up, n);
        v = {Minus(up.x, Times(d, n.x)), Minus(up.y, Times(d, n.y)), Minus(up.z, Times(d, n.z))};
        viewing::Normalize(&v);
    }
    viewing::Vector u;
    // Swapping the operands of a cross product turns its sign, which is the whole of the mistake
    // where n_cross_v is set.
    if (n_cross_v) {
        viewing::CrossProduct(&n, &v, &u);
    } else {
        viewing::CrossProduct(&v, &n, &u);
    }
    const float sign = positive_translation ? 1.0f : -1.0f;
    // The order is U, V, N and then the translation in m[9] to m[11]. Names and the sign change in
    // FrameWith count on it.
    return {
        {u.x, u.y, u.z, v.x, v.y, v.z, n.x, n.y, n.z, sign * Dot(u, from), sign * Dot(v, from), sign * Dot(n, from)}};
}

// The frame a frame mistake gives; the library's for any other.
viewing::ViewMatrix FrameWith(const viewing::Camera& camera, std::optional<Mistake> mistake) {
    viewing::ViewMatrix matrix;
    viewing::FrameSteps steps;
    // Taken before the rest because it needs no steps of the right frame: the usual calculation
    // runs on a camera with its two points exchanged, so the axes and the translation all follow
    // from the swap.
    if (mistake == Mistake::FromAtSwapped) {
        const viewing::Camera swapped{camera.LookAt, camera.LookFrom};
        viewing::ComputeViewMatrix(&swapped, &matrix);
        return matrix;
    }
    viewing::ComputeFrame(&camera, &matrix, &steps);
    const viewing::Vector n = steps.n, d = steps.difference;
    // DegreesAsRadians has no case below, so no mistake at all lands in default and returns the
    // library's matrix unchanged.
    switch (mistake.value_or(Mistake::DegreesAsRadians)) {
    case Mistake::NReversed:
        return FrameFromN({-n.x, -n.y, -n.z}, camera.LookFrom, true, false, false);
    case Mistake::DNotNormalized:
        // The difference is negated to give the N that was not normalized, the one MistakeFeedback
        // describes as Look At - Look From.
        return FrameFromN({-d.x, -d.y, -d.z}, camera.LookFrom, true, false, false);
    case Mistake::UIsNCrossV:
        return FrameFromN(n, camera.LookFrom, true, true, false);
    case Mistake::UpNotProjected:
        return FrameFromN(n, camera.LookFrom, false, false, false);
    case Mistake::TranslationSign:
        for (int i = 9; i < 12; ++i) matrix.m[i] = -matrix.m[i];
        return matrix;
    default:
        return matrix;
    }
}

// Tells which kinds depend on the field of view and the raster's size. For the others Values never
// reads them, so a mistake in them could not show.
bool HasRaster(Kind kind) { return kind != Kind::Frame && kind != Kind::ViewPoint && kind != Kind::NoFrame; }

// The kind's values under matrix, at fov on a width x height raster.
std::vector<float> Values(const Problem& p, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                          std::int32_t height) {
    // A copy, because TransformPoint writes its result over the point it is given and the problem
    // must stay as it is.
    viewing::Vector point = p.point;
    switch (p.kind) {
    case Kind::Frame:
        return {std::begin(matrix.m), std::end(matrix.m)};
    case Kind::ViewPoint:
        viewing::TransformPoint(&matrix, &point);
        return {point.x, point.y, point.z};
    case Kind::Screen: {
        float sx, sy;
        viewing::ProjectPoint(&matrix, &point, &sx, &sy, &fov, width, height);
        return {sx, sy};
    }
    case Kind::Ray: {
        viewing::Vector ray;
        viewing::UnprojectPoint(&matrix, p.pixel_x, p.pixel_y, &fov, width, height, &ray);
        return {ray.x, ray.y, ray.z};
    }
    case Kind::NoFrame:
        break;
    // Clip, Ndc and Window are stages of one chain, so they share this code and each returns at
    // its own stage.
    default: {
        const viewing::Conventions conventions = ConventionsOf(p.conventions);
        // Width and height come from the parameters and not from p, so that swapped ones take
        // effect here and in the viewport. A 640 x 480 raster has aspect 1.333, and swapped 0.75.
        const float aspect = static_cast<float>(width) / static_cast<float>(height);
        viewing::Matrix4 view, projection;
        viewing::ViewMatrix4(&matrix, conventions.handedness, &view);
        viewing::PerspectiveMatrix(&fov, &aspect, &p.near, &p.far, &conventions, &projection);
        viewing::Vector4 clip;
        viewing::ClipPoint(&view, &projection, &p.point, &clip);
        if (p.kind == Kind::Clip) return {clip.x, clip.y, clip.z, clip.w};
        viewing::Vector ndc, window;
        viewing::NdcOf(&clip, &ndc);
        if (p.kind == Kind::Ndc) return {ndc.x, ndc.y, ndc.z};
        const viewing::Viewport viewport{0, 0, static_cast<float>(width), static_cast<float>(height)};
        viewing::WindowOf(&ndc, &viewport, &conventions, &window);
        return {window.x, window.y, window.z};
    }
    }
    return {};
}

// The order must be that of the values Values returns for the same kind, and there must be a name
// for every value. The grader compares these strings exactly with the names a student writes.
std::vector<std::string> Names(Kind kind) {
    switch (kind) {
    case Kind::Frame:
        return {"U.x", "U.y", "U.z", "V.x", "V.y", "V.z", "N.x", "N.y", "N.z", "m9", "m10", "m11"};
    case Kind::ViewPoint:
        return {"view.x", "view.y", "view.z"};
    case Kind::Screen:
        return {"sx", "sy"};
    case Kind::Ray:
        return {"ray.x", "ray.y", "ray.z"};
    case Kind::Clip:
        return {"clip.x", "clip.y", "clip.z", "clip.w"};
    case Kind::Ndc:
        return {"ndc.x", "ndc.y", "ndc.z"};
    case Kind::Window:
        return {"window.x", "window.y", "depth"};
    case Kind::NoFrame:
        break;
    }
    return {"camera", "reason"};
}

}  // namespace

std::vector<Answer> Key(const Problem& p) {
    std::vector<float> values;
    int decimals = 2;
    if (p.kind == Kind::NoFrame) {
        decimals = 0;
        // Looks for the camera of the four that gives no frame and stores its number from 1 and
        // the reason. If the third has both points the same, the values are 3 and
        // kSamePointReason. There is no break, so the last such camera decides, and with none the
        // key is empty.
        for (int i = 0; i < 4; ++i) {
            const viewing::FrameDomain domain = viewing::CheckFrameDomain(&p.cameras[i]);
            if (domain != viewing::FrameDomain::Usable) {
                const int reason = domain == viewing::FrameDomain::SamePoint ? kSamePointReason : kVerticalReason;
                values = {static_cast<float>(i + 1), static_cast<float>(reason)};
            }
        }
    } else {
        values = Values(p, FrameWith(p.camera, std::nullopt), p.fov, p.width, p.height);
    }
    std::vector<Answer> key;
    const std::vector<std::string> names = Names(p.kind);
    for (std::size_t i = 0; i < values.size(); ++i) key.push_back({names[i], values[i], decimals});
    return key;
}

// Empty where the mistake cannot apply to the kind; otherwise the values in the same order as
// Key's. A mistake may leave some of them right, as a wrong translation sign does with U.x, so
// callers must compare with the key before blaming it.
std::optional<std::vector<float>> KeyWithMistake(const Problem& p, Mistake mistake) {
    if (p.kind == Kind::NoFrame) return std::nullopt;
    if (mistake == Mistake::DegreesAsRadians || mistake == Mistake::WidthHeightSwapped) {
        if (!HasRaster(p.kind)) return std::nullopt;
        const viewing::ViewMatrix matrix = FrameWith(p.camera, std::nullopt);
        if (mistake == Mistake::WidthHeightSwapped) return Values(p, matrix, p.fov, p.height, p.width);
        // fov radians, as the degrees the library takes.
        const auto degrees = static_cast<float>(static_cast<double>(p.fov) * 57.295779513082320876798);
        // With a field of view of 60 this passes about 3437.75, the degrees that equal 60 radians.
        return Values(p, matrix, degrees, p.width, p.height);
    }
    return Values(p, FrameWith(p.camera, mistake), p.fov, p.width, p.height);
}

// The table is indexed by the value of the enum, so its order must follow the order of Mistake. A
// mistake added there needs an entry at the same place here and in MistakeFeedback, or the index
// runs past the end.
std::string_view MistakeName(Mistake mistake) {
    static constexpr std::string_view kNames[] = {"n-reversed",       "d-not-normalized",    "u-is-n-cross-v",
                                                  "up-not-projected", "translation-sign",    "degrees-as-radians",
                                                  "from-at-swapped",  "width-height-swapped"};
    return kNames[static_cast<int>(mistake)];
}

// Each text is a clause without a capital at its start or a full stop, because the grader joins
// several with ", or ".
std::string_view MistakeFeedback(Mistake mistake) {
    static constexpr std::string_view kFeedback[] = {
        "your N points from Look At back to Look From",
        "your N is Look At - Look From as it stands: D was not normalized",
        "your U is N x V: the cross product is V x N",
        "your V is WorldUp itself: its part along N was not removed",
        "your translation has the wrong sign: it is -(U . Look From), -(V . Look From), -(N . Look From)",
        "you took the field of view's degrees as radians",
        "you swapped Look From and Look At",
        "you swapped the raster's width and height",
    };
    return kFeedback[static_cast<int>(mistake)];
}

}  // namespace viewing::exercises
