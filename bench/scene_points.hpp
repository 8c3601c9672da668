#pragma once
// The scene the batch's benchmarks project: points in a cube of side 20
// around the origin, drawn from one fixed seed, on the projection
// benchmark's raster and field of view.

#include <cstddef>
#include <random>
#include <vector>

#include "viewing/vector.hpp"

namespace bench {

inline constexpr float kFov = 60;
inline constexpr int kWidth = 640;
inline constexpr int kHeight = 480;

inline std::vector<viewing::Vector> ScenePoints(std::size_t count) {
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> d(-10, 10);
    std::vector<viewing::Vector> p(count);
    for (auto& v : p) v = {d(rng), d(rng), d(rng)};
    return p;
}

}  // namespace bench
