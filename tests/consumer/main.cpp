// A user of the installed library: the frame of the worked example's camera,
// and the batch on threads, which a static library brings to the link.
#include <cstdio>

#include <viewing/projection.hpp>
#include <viewing/view_matrix.hpp>

int main() {
    viewing::Camera camera{{3, 3, -3}, {1, 1, 1}};
    if (!viewing::YieldsFrame(&camera)) return 1;
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    viewing::Vector points[300] = {};
    for (int i = 0; i < 300; ++i) points[i] = {float(i), 1, 5};
    float sx[300], sy[300], fov = 60;
    viewing::ProjectPointsToScreen(&matrix, points, sx, sy, 300, &fov, 320, 200, 0);
    viewing::Vector p = points[299];
    float x, y;
    viewing::ProjectPoint(&matrix, &p, &x, &y, &fov, 320, 200);
    if (x != sx[299] || y != sy[299]) return 1;
    std::printf("U = %a %a %a\n", matrix.m[0], matrix.m[1], matrix.m[2]);
    return 0;
}
