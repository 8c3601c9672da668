#pragma once
// A viewing camera and raster in GLM's terms, as its users would set them up.
//
// lookAtLH's rows are s = normalize(up x f), u = f x s and f =
// normalize(at - from) with up = (0, 1, 0); in exact arithmetic these are U,
// V and N of a ViewMatrix (V x N = U, N x U = V), and its translation
// -(s.from, u.from, f.from) is elements 9 to 11. perspectiveLH_NO puts the
// view z in w, and project then gives
//   x = w/2 + (w/2) * x_view / (z_view * aspect * tan(fovy / 2)),
//   y = h/2 - (h/2) * y_view / (z_view * tan(fovy / 2))
// with the viewport flipped vertically (origin at the bottom edge, height -h)
// so that y grows down. These are ProjectPoint's sx and sy when fovy is the
// horizontal field of view and aspect is 1, which is the raster's integer
// quotient width / height for the rasters used here (such as 640 x 480).

#include <cstddef>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "viewing/view_matrix.hpp"

struct GlmCamera {
    glm::mat4 view;
    glm::mat4 projection;
    glm::vec4 viewport;
};

inline GlmCamera ToGlm(const viewing::Camera& camera, float fov, int width, int height) {
    const viewing::Vector& f = camera.LookFrom;
    const viewing::Vector& a = camera.LookAt;
    return {glm::lookAtLH(glm::vec3(f.x, f.y, f.z), glm::vec3(a.x, a.y, a.z), glm::vec3(0, 1, 0)),
            glm::perspectiveLH_NO(glm::radians(fov), 1.0f, 0.1f, 1000.0f), glm::vec4(0, height, width, -height)};
}

// As a renderer writes it: proj * view once per frame (clip), then per point
// a matrix-vector product, the divide by w and the viewport, in project's
// own arithmetic. The matrix and viewport are taken by value, locals of the
// loop as in a user's code.
inline void GlmProjectAll(const glm::mat4 clip, const glm::vec4 viewport, const glm::vec3* points, glm::vec3* out,
                          std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        glm::vec4 c = clip * glm::vec4(points[i], 1.0f);
        c /= c.w;
        c = c * 0.5f + 0.5f;
        out[i] = glm::vec3(c.x * viewport[2] + viewport[0], c.y * viewport[3] + viewport[1], c.z);
    }
}
