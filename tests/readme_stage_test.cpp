// The README's projection stage is the library's: its block of numbers is
// written here from the computation and must stand in the README verbatim.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "viewing/clip.hpp"
#include "viewing/view_matrix.hpp"

namespace viewing {
namespace {

std::string Numbers(std::initializer_list<float> values) {
    std::string text = "(";
    for (float v : values) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%s%.9g", text.size() > 1 ? ", " : "", static_cast<double>(v));
        text += buffer;
    }
    return text + ")";
}

// One camera, one point, every convention: the view point, clip space, NDC
// and the window pixel with its depth.
std::string StageText() {
    const Camera camera{{3, 3, -3}, {1, 1, 1}};
    ViewMatrix frame;
    ComputeViewMatrix(&camera, &frame);
    const Vector p{1, 2, 3};
    const float fov = 60, aspect = 640.0f / 480.0f, near = 0.5f, far = 50;
    const Viewport viewport{0, 0, 640, 480};
    struct Named {
        const char* name;
        Conventions conventions;
    };
    const Named all[] = {{"OpenGL", kOpenGL}, {"Direct3D", kDirect3D}, {"Vulkan", kVulkan}};
    std::string text;
    for (const Named& n : all) {
        Matrix4 view, projection;
        ViewMatrix4(&frame, n.conventions.handedness, &view);
        PerspectiveMatrix(&fov, &aspect, &near, &far, &n.conventions, &projection);
        Vector4 clip;
        ClipPoint(&view, &projection, &p, &clip);
        Vector e;  // the view point: ClipPoint's first half, with the identity as projection
        {
            const Matrix4 identity{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
            Vector4 v;
            ClipPoint(&view, &identity, &p, &v);
            e = {v.x, v.y, v.z};
        }
        Vector ndc, window;
        NdcOf(&clip, &ndc);
        WindowOf(&ndc, &viewport, &n.conventions, &window);
        text += std::string(n.name) + "\n";
        text += "  view    " + Numbers({e.x, e.y, e.z}) + "\n";
        text += "  clip    " + Numbers({clip.x, clip.y, clip.z, clip.w}) + "\n";
        text += "  NDC     " + Numbers({ndc.x, ndc.y, ndc.z}) + "\n";
        text += "  window  " + Numbers({window.x, window.y}) + ", depth " + Numbers({window.z}).substr(1);
        text.pop_back();
        text += "\n";
    }
    return text;
}

TEST(Readme, ProjectionStageNumbersAreTheLibrarys) {
    std::ifstream in(VIEWING_README_PATH);
    std::ostringstream readme;
    readme << in.rdbuf();
    const std::string expected = StageText();
    EXPECT_NE(readme.str().find(expected), std::string::npos) << "the README should hold:\n" << expected;
}

}  // namespace
}  // namespace viewing
