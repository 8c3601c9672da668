// A user of the installed library: the frame of the worked example's camera.
#include <cstdio>

#include <viewing/view_matrix.hpp>

int main() {
    viewing::Camera camera{{3, 3, -3}, {1, 1, 1}};
    if (!viewing::YieldsFrame(&camera)) return 1;
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    std::printf("U = %a %a %a\n", matrix.m[0], matrix.m[1], matrix.m[2]);
    return 0;
}
