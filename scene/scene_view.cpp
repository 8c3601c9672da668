#include "scene/scene_view.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "viewing/projection.hpp"

namespace viewing::scene {
namespace {

using viewing::Vector;

// Projects a point already in view coordinates: through the identity matrix
// the library's transform gives back the same floats, so the raster position
// is the one the scene point itself would get.
void ProjectViewPoint(Vector p, float fov, std::int32_t width, std::int32_t height, float* sx, float* sy) {
    static constexpr viewing::ViewMatrix kIdentity{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
    viewing::ProjectPoint(&kIdentity, &p, sx, sy, &fov, width, height);
}

// A half-space of view coordinates, x*p.x + y*p.y + z*p.z + w >= 0.
struct Plane {
    double x, y, z, w;
    double At(const Vector& p) const { return ((x * p.x + y * p.y) + z * p.z) + w; }
};

// The planes in the order ViewPlanes gives them.
enum ViewPlane { kNear, kLeft, kRight, kTop, kBottom };

// The near plane and the four whose points the projection, with scales kx
// and ky and the view axis at (hw, hh), lands on the window's edges. Past the
// near plane z > 0, so kx x / z + hw >= left is kx x + (hw - left) z >= 0,
// and so on: each side is a plane through the eye, exact in double for the
// library's float scales, whatever the field of view.
std::array<Plane, 5> ViewPlanes(float kx, float ky, std::int32_t hw, std::int32_t hh, const Window& w) {
    const double left = static_cast<double>(hw) - w.left;
    const double right = static_cast<double>(w.left) + w.width - hw;
    const double top = static_cast<double>(hh) - w.top;
    const double bottom = static_cast<double>(w.top) + w.height - hh;
    return {{{0, 0, 1, -static_cast<double>(kNearPlane)},
             {kx, 0, left, 0},
             {-static_cast<double>(kx), 0, right, 0},
             {0, -static_cast<double>(ky), top, 0},
             {0, ky, bottom, 0}}};
}

// The part of a segment kept, t0 <= t <= t1 of a + t (b - a), and the planes
// that cut it there (-1 where an end is kept).
struct Kept {
    double t0 = 0, t1 = 1;
    int cut0 = -1, cut1 = -1;
};

// Liang-Barsky in view coordinates: the part of a-b within every plane, or
// nothing.
std::optional<Kept> ClipToView(const Vector& a, const Vector& b, const std::array<Plane, 5>& planes) {
    Kept kept;
    for (int i = 0; i < static_cast<int>(planes.size()); ++i) {
        const double fa = planes[i].At(a), fb = planes[i].At(b);
        if (std::isnan(fa) || std::isnan(fb) || (fa < 0 && fb < 0)) return std::nullopt;
        if (fa < 0) {
            const double t = fa / (fa - fb);
            if (t > kept.t0) kept = {t, kept.t1, i, kept.cut1};
        } else if (fb < 0) {
            const double t = fa / (fa - fb);
            if (t < kept.t1) kept = {kept.t0, t, kept.cut0, i};
        }
    }
    if (!(kept.t0 <= kept.t1)) return std::nullopt;
    return kept;
}

Vector Along(const Vector& a, const Vector& b, double t) {
    const auto along = [t](float from, float to) {
        return static_cast<float>(from + t * (static_cast<double>(to) - from));
    };
    return {along(a.x, b.x), along(a.y, b.y), along(a.z, b.z)};
}

// The raster position of the point where a plane cuts the segment: the
// library's projection of that point, the coordinate the plane fixes set to
// the window's edge, which the point's rounding to floats may miss.
void ProjectCut(const Vector& a, const Vector& b, double t, int plane, float fov, std::int32_t width,
                std::int32_t height, const Window& w, float* sx, float* sy) {
    ProjectViewPoint(Along(a, b, t), fov, width, height, sx, sy);
    switch (plane) {
    case kLeft:
        *sx = static_cast<float>(w.left);
        break;
    case kRight:
        *sx = static_cast<float>(w.left + w.width);
        break;
    case kTop:
        *sy = static_cast<float>(w.top);
        break;
    case kBottom:
        *sy = static_cast<float>(w.top + w.height);
        break;
    default:
        break;
    }
}

// Liang-Barsky against the window, for the ends that rounding left just
// outside it. An end the clip leaves in place keeps its bits.
std::optional<RasterLine> ClipToWindow(RasterLine line, const Window& window) {
    if (!std::isfinite(line.x0) || !std::isfinite(line.y0) || !std::isfinite(line.x1) || !std::isfinite(line.y1)) {
        return std::nullopt;
    }
    const double left = window.left, top = window.top;
    const double right = left + window.width, bottom = top + window.height;
    const double x0 = line.x0, y0 = line.y0;
    const double dx = static_cast<double>(line.x1) - x0, dy = static_cast<double>(line.y1) - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) {
            if (r > t1) return std::nullopt;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return std::nullopt;
            if (r < t1) t1 = r;
        }
    }
    // A moved end lies on the border, up to rounding: held inside it.
    const auto at = [&](double t, float* x, float* y) {
        *x = static_cast<float>(std::clamp(x0 + t * dx, left, right));
        *y = static_cast<float>(std::clamp(y0 + t * dy, top, bottom));
    };
    RasterLine out = line;
    if (t0 > 0) {
        at(t0, &out.x0, &out.y0);
        out.moved0 = true;
    }
    if (t1 < 1) {
        at(t1, &out.x1, &out.y1);
        out.moved1 = true;
    }
    return out;
}

bool Inside(float x, float y, const Window& w) {
    return x >= static_cast<float>(w.left) && x <= static_cast<float>(w.left + w.width) &&
           y >= static_cast<float>(w.top) && y <= static_cast<float>(w.top + w.height);
}

}  // namespace

SceneView ViewScene(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                    std::int32_t height) {
    return ViewScene(scene, matrix, fov, width, height, Window{0, 0, width, height});
}

SceneView ViewScene(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                    std::int32_t height, const Window& window) {
    SceneView view;
    view.width = width;
    view.height = height;
    view.shown = window;

    // Every end point and label point in one batch: view coordinates in
    // place, raster coordinates beside them.
    std::vector<Vector> points;
    for (const Segment& s : scene.segments) {
        points.push_back(s.a);
        points.push_back(s.b);
    }
    for (const Label& l : scene.labels) points.push_back(l.at);
    for (const Marker& m : scene.markers) points.push_back(m.at);
    std::vector<float> sx(points.size()), sy(points.size());
    viewing::ProjectPoints(&matrix, points.data(), sx.data(), sy.data(), points.size(), &fov, width, height);

    for (std::size_t i = 0; i < scene.segments.size(); ++i) {
        const Vector& a = points[2 * i];
        const Vector& b = points[2 * i + 1];
        if (IsScenery(scene.segments[i].part) && (a.z >= kNearPlane || b.z >= kNearPlane)) view.ahead = true;
    }
    float kx, ky;
    viewing::ProjectionScales(&fov, width, height, &kx, &ky);
    if (!std::isfinite(kx) || !std::isfinite(ky)) return view;  // the library places no point
    const std::array<Plane, 5> planes = ViewPlanes(kx, ky, width / 2, height / 2, window);

    for (std::size_t i = 0; i < scene.segments.size(); ++i) {
        const std::size_t ia = 2 * i, ib = 2 * i + 1;
        const Vector& a = points[ia];
        const Vector& b = points[ib];
        const std::optional<Kept> kept = ClipToView(a, b, planes);
        if (!kept) continue;
        RasterLine line{sx[ia], sy[ia], sx[ib], sy[ib], scene.segments[i].part, i, kept->cut0 >= 0, kept->cut1 >= 0};
        if (line.moved0) ProjectCut(a, b, kept->t0, kept->cut0, fov, width, height, window, &line.x0, &line.y0);
        if (line.moved1) ProjectCut(a, b, kept->t1, kept->cut1, fov, width, height, window, &line.x1, &line.y1);
        if (const auto clipped = ClipToWindow(line, window)) view.lines.push_back(*clipped);
    }
    for (std::size_t i = 0; i < scene.labels.size(); ++i) {
        const std::size_t k = 2 * scene.segments.size() + i;
        if (points[k].z >= kNearPlane && Inside(sx[k], sy[k], window)) {
            view.labels.push_back({sx[k], sy[k], scene.labels[i].text, scene.labels[i].part});
        }
    }
    for (std::size_t i = 0; i < scene.markers.size(); ++i) {
        const std::size_t k = 2 * scene.segments.size() + scene.labels.size() + i;
        if (points[k].z >= kNearPlane && Inside(sx[k], sy[k], window)) {
            view.markers.push_back({sx[k], sy[k], scene.markers[i].part, i});
        }
    }
    return view;
}

SceneView ViewPicture(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                      std::int32_t height) {
    return ViewScene(scene, matrix, fov, width, width, PictureWindow(width, height));
}

std::string_view EmptyViewRemark(const SceneView& view) {
    if (view.SeesScene()) return {};
    if (view.ahead) return "neither the axes nor the grid is in the field of view";
    return "neither the axes nor the grid is in front of the camera";
}

}  // namespace viewing::scene
