#include "scene/scene_view.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "viewing/projection.hpp"

namespace viewframe {
namespace {

using viewing::Vector;

// Projects a point already in view coordinates: through the identity matrix
// the library's transform gives back the same floats, so the raster position
// is the one the scene point itself would get.
void ProjectViewPoint(Vector p, float fov, std::int32_t width, std::int32_t height, float* sx, float* sy) {
    static constexpr viewing::ViewMatrix kIdentity{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}};
    viewing::ProjectPoint(&kIdentity, &p, sx, sy, &fov, width, height);
}

// The point of segment a-b (view coordinates, a behind, b in front) on the
// near plane.
Vector OnNearPlane(const Vector& a, const Vector& b) {
    const double t = (static_cast<double>(kNearPlane) - a.z) / (static_cast<double>(b.z) - a.z);
    const auto along = [t](float from, float to) {
        return static_cast<float>(from + t * (static_cast<double>(to) - from));
    };
    return {along(a.x, b.x), along(a.y, b.y), kNearPlane};
}

// Liang-Barsky against [0, width] x [0, height]. An end the clip leaves in
// place keeps its bits.
std::optional<RasterLine> ClipToRaster(RasterLine line, double width, double height) {
    if (!std::isfinite(line.x0) || !std::isfinite(line.y0) || !std::isfinite(line.x1) || !std::isfinite(line.y1)) {
        return std::nullopt;
    }
    const double x0 = line.x0, y0 = line.y0;
    const double dx = static_cast<double>(line.x1) - x0, dy = static_cast<double>(line.y1) - y0;
    double t0 = 0, t1 = 1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, width - x0, y0, height - y0};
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
        *x = static_cast<float>(std::clamp(x0 + t * dx, 0.0, width));
        *y = static_cast<float>(std::clamp(y0 + t * dy, 0.0, height));
    };
    RasterLine out = line;
    if (t0 > 0) at(t0, &out.x0, &out.y0);
    if (t1 < 1) at(t1, &out.x1, &out.y1);
    return out;
}

bool Inside(float x, float y, std::int32_t width, std::int32_t height) {
    return x >= 0 && x <= static_cast<float>(width) && y >= 0 && y <= static_cast<float>(height);
}

}  // namespace

SceneView ViewScene(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                    std::int32_t height) {
    SceneView view;
    view.width = width;
    view.height = height;

    // Every end point and label point in one batch: view coordinates in
    // place, raster coordinates beside them.
    std::vector<Vector> points;
    for (const Segment& s : scene.segments) {
        points.push_back(s.a);
        points.push_back(s.b);
    }
    for (const Label& l : scene.labels) points.push_back(l.at);
    std::vector<float> sx(points.size()), sy(points.size());
    viewing::ProjectPoints(&matrix, points.data(), sx.data(), sy.data(), points.size(), &fov, width, height);

    for (std::size_t i = 0; i < scene.segments.size(); ++i) {
        const std::size_t ia = 2 * i, ib = 2 * i + 1;
        const Vector& a = points[ia];
        const Vector& b = points[ib];
        const bool a_in = a.z >= kNearPlane, b_in = b.z >= kNearPlane;
        if (!a_in && !b_in) continue;  // wholly behind the near plane (or NaN)
        RasterLine line{sx[ia], sy[ia], sx[ib], sy[ib], scene.segments[i].part};
        if (!a_in) {
            if (!(a.z < kNearPlane)) continue;
            ProjectViewPoint(OnNearPlane(a, b), fov, width, height, &line.x0, &line.y0);
        } else if (!b_in) {
            if (!(b.z < kNearPlane)) continue;
            ProjectViewPoint(OnNearPlane(b, a), fov, width, height, &line.x1, &line.y1);
        }
        if (const auto clipped = ClipToRaster(line, width, height)) view.lines.push_back(*clipped);
    }
    for (std::size_t i = 0; i < scene.labels.size(); ++i) {
        const std::size_t k = 2 * scene.segments.size() + i;
        if (points[k].z >= kNearPlane && Inside(sx[k], sy[k], width, height)) {
            view.labels.push_back({sx[k], sy[k], scene.labels[i].text, scene.labels[i].part});
        }
    }
    return view;
}

}  // namespace viewframe
