// The conventions are the ones engines use: GLM's matrices of each agree with
// the library's within 4 units in the last place, entry by entry, on
// ordinary inputs. GLM computes in float with the C library's tangent, so
// the last bits part; a wrong sign, a transposed entry or a wrong depth
// formula parts by far more.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>
#include <string>

#include "test_util.hpp"
#include "viewing/clip.hpp"

namespace viewing {
namespace {

// The distance of two floats in units in the last place, +0 and -0 alike.
std::int64_t UlpDistance(float a, float b) {
    const auto ordered = [](float f) {
        const std::int32_t i = std::bit_cast<std::int32_t>(f);
        return i < 0 ? std::int64_t{INT32_MIN} - i : std::int64_t{i};
    };
    return std::llabs(ordered(a) - ordered(b));
}

// GLM's matrices are column-major: m[col][row] is our row, col.
void ExpectAgreement(const Matrix4& ours, const glm::mat4& theirs, const std::string& what) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const float a = ours.m[4 * r + c], b = theirs[c][r];
            EXPECT_LE(UlpDistance(a, b), 4)
                << what << ", entry " << r << c << ": ours " << test::Hex(a) << ", GLM's " << test::Hex(b);
        }
    }
}

struct Named {
    const char* name;
    Conventions conventions;
    glm::mat4 (*glm_matrix)(float, float, float, float);
};

// Reversed depth by its definition: zero to one with near and far swapped.
glm::mat4 ReversedRH(float fov, float aspect, float near, float far) {
    return glm::perspectiveRH_ZO(fov, aspect, far, near);
}

TEST(GlmAgreement, Perspective) {
    const Named all[] = {
        {"perspectiveRH_NO", kOpenGL, glm::perspectiveRH_NO<float>},
        {"perspectiveLH_ZO", kDirect3D, glm::perspectiveLH_ZO<float>},
        {"perspectiveRH_ZO", {Handedness::Right, DepthRange::ZeroToOne, NdcY::Up}, glm::perspectiveRH_ZO<float>},
        {"reversed perspectiveRH_ZO", {Handedness::Right, DepthRange::OneToZero, NdcY::Up}, ReversedRH},
    };
    const float fovs[] = {20, 30, 45, 60, 75.5f, 90, 110};
    const float aspects[] = {1, 4.0f / 3, 16.0f / 9, 0.75f};
    const float ranges[][2] = {{0.1f, 100}, {1, 10}, {0.5f, 1000}, {0.01f, 50}};
    for (const Named& n : all) {
        for (float fov : fovs) {
            for (float aspect : aspects) {
                for (const auto& range : ranges) {
                    Matrix4 ours;
                    PerspectiveMatrix(&fov, &aspect, &range[0], &range[1], &n.conventions, &ours);
                    const glm::mat4 theirs = n.glm_matrix(glm::radians(fov), aspect, range[0], range[1]);
                    ExpectAgreement(ours, theirs,
                                    std::string(n.name) + " fov " + std::to_string(fov) + " aspect " +
                                        std::to_string(aspect) + " near " + std::to_string(range[0]));
                }
            }
        }
    }
}

TEST(GlmAgreement, OrthographicRightHandedMinusOneToOne) {
    const float boxes[][6] = {{-2, 2, -1, 1, 1, 5},
                              {0, 640, 480, 0, -1, 1},
                              {-1, 1, -1, 1, 0.1f, 100},
                              {-3, 7, -2, 9, 2, 30},
                              {-0.5f, 1.5f, 3, 4, -10, 10}};
    for (const auto& b : boxes) {
        Matrix4 ours;
        OrthographicMatrix(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &kOpenGL, &ours);
        ExpectAgreement(ours, glm::orthoRH_NO(b[0], b[1], b[2], b[3], b[4], b[5]),
                        "orthoRH_NO " + std::to_string(b[0]) + " " + std::to_string(b[1]));
    }
}

}  // namespace
}  // namespace viewing
