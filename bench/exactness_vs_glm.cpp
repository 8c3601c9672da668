// What the exactness buys: GLM's float camera and projection against the
// model's bits, and each of them against itself built with other flags.
//
//   exactness_vs_glm [OTHER_BUILD...]   the table; each OTHER_BUILD (another
//                                       build of this program) is run with
//                                       --dump and compared with this one
//   exactness_vs_glm --dump             this build's bits, on standard output
//
// GLM's side is lookAtLH and the plain glm::project, set up as in
// glm_camera.hpp, whose comment gives the correspondence of its rows to U, V,
// N and of its window coordinates to sx and sy. The cameras and points are
// drawn from integers and scaled by powers of two, so every build, whatever
// its flags, works on the same inputs.

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "bench/glm_camera.hpp"
#include "viewing/projection.hpp"
#include "viewing/view_matrix.hpp"

namespace {

constexpr int kCameras = 200000;
constexpr int kPointsPerCamera = 4;
constexpr float kFov = 60;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// One camera's results from both sides: the twelve view matrix elements in
// ViewMatrix order, then sx and sy of each point.
struct Sample {
    std::uint32_t model[12];
    std::uint32_t glm[12];
    std::uint32_t model_screen[2 * kPointsPerCamera];
    std::uint32_t glm_screen[2 * kPointsPerCamera];
};

// A multiple of 2^-16 in [-128, 128) (exact in a float).
float Coordinate(std::mt19937& rng) {
    return std::ldexp(static_cast<float>(static_cast<std::int32_t>(rng() >> 8) - (1 << 23)), -16);
}

std::vector<Sample> Compute() {
    std::mt19937 rng(2024);
    std::vector<Sample> samples(kCameras);
    for (Sample& s : samples) {
        viewing::Camera camera;
        // At least 64 apart, so that points within 16 of LookAt per
        // coordinate lie well in front of the eye.
        double distance2;
        do {
            camera = {{Coordinate(rng), Coordinate(rng), Coordinate(rng)},
                      {Coordinate(rng), Coordinate(rng), Coordinate(rng)}};
            const double dx = double{camera.LookAt.x} - camera.LookFrom.x;
            const double dy = double{camera.LookAt.y} - camera.LookFrom.y;
            const double dz = double{camera.LookAt.z} - camera.LookFrom.z;
            distance2 = dx * dx + dy * dy + dz * dz;
        } while (distance2 < 64.0 * 64.0 || !viewing::YieldsFrame(&camera));

        viewing::ViewMatrix m;
        viewing::ComputeViewMatrix(&camera, &m);
        const GlmCamera g = ToGlm(camera, kFov, kWidth, kHeight);
        for (int i = 0; i < 12; ++i) {
            // Element i of a ViewMatrix is row i / 3 (U, V, N) and column
            // i % 3; the translation is GLM's fourth column.
            const float e = i < 9 ? g.view[i % 3][i / 3] : g.view[3][i - 9];
            s.model[i] = std::bit_cast<std::uint32_t>(m.m[i]);
            s.glm[i] = std::bit_cast<std::uint32_t>(e);
        }
        for (int k = 0; k < kPointsPerCamera; ++k) {
            const viewing::Vector& a = camera.LookAt;
            const float ox = Coordinate(rng) / 8, oy = Coordinate(rng) / 8, oz = Coordinate(rng) / 8;
            viewing::Vector p{a.x + ox, a.y + oy, a.z + oz};
            const glm::vec3 w = glm::project(glm::vec3(p.x, p.y, p.z), g.view, g.projection, g.viewport);
            float sx, sy;
            viewing::ProjectPoint(&m, &p, &sx, &sy, &kFov, kWidth, kHeight);
            s.model_screen[2 * k] = std::bit_cast<std::uint32_t>(sx);
            s.model_screen[2 * k + 1] = std::bit_cast<std::uint32_t>(sy);
            s.glm_screen[2 * k] = std::bit_cast<std::uint32_t>(w.x);
            s.glm_screen[2 * k + 1] = std::bit_cast<std::uint32_t>(w.y);
        }
    }
    return samples;
}

// Differences over a group of elements: how many, in how many cameras, and
// the largest in units of 2^-24 of max(|element|, 1), which for an element
// of magnitude in [1/2, 1) is one unit in its last place.
struct Tally {
    std::int64_t elements = 0;
    std::int64_t differing = 0;
    std::int64_t cameras_differing = 0;
    double max_units = 0;

    // Returns whether any of the count elements differ.
    bool Add(const std::uint32_t* a, const std::uint32_t* b, int count) {
        bool any = false;
        for (int i = 0; i < count; ++i) {
            ++elements;
            if (a[i] == b[i]) continue;
            ++differing;
            any = true;
            const double x = std::bit_cast<float>(a[i]), y = std::bit_cast<float>(b[i]);
            const double units = std::ldexp(std::fabs(x - y) / std::fmax(std::fabs(y), 1.0), 24);
            if (units > max_units) max_units = units;
        }
        if (any) ++cameras_differing;
        return any;
    }
    double ElementShare() const { return 100.0 * differing / elements; }
    double CameraShare() const { return 100.0 * cameras_differing / kCameras; }
};

void PrintAgainstModel(const std::vector<Sample>& samples) {
    Tally axes, translation, screen;
    for (const Sample& s : samples) {
        axes.Add(s.glm, s.model, 9);
        translation.Add(s.glm + 9, s.model + 9, 3);
        screen.Add(s.glm_screen, s.model_screen, 2 * kPointsPerCamera);
    }
    std::printf("GLM lookAtLH and project (float) against viewing's bits:\n");
    std::printf("%-22s %10s %18s %20s\n", "", "differ", "cameras with any", "largest difference");
    const auto row = [](const char* name, const Tally& t) {
        std::printf("%-22s %9.2f%% %17.2f%% %11.0f x 2^-24\n", name, t.ElementShare(), t.CameraShare(), t.max_units);
    };
    row("U, V, N (9 elements)", axes);
    row("translation (3)", translation);
    row("sx, sy", screen);
    std::printf(
        "(a difference in units of 2^-24 of max(|viewing's value|, 1): one unit is an ulp of a value in [1/2, "
        "1))\n");
}

// The compiler and the instruction sets it was allowed, for the table.
using Description = std::array<char, 128>;

Description Describe() {
#ifdef __clang__
    std::string d = "clang++ " __clang_version__;
#else
    std::string d = "g++ " __VERSION__;
#endif
    while (!d.empty() && d.back() == ' ') d.pop_back();
#ifdef __FMA__
    d += ", FMA";
#endif
#ifdef __AVX512F__
    d += ", AVX-512";
#endif
    Description out{};
    d.copy(out.data(), out.size() - 1);
    return out;
}

void Dump(const std::vector<Sample>& samples) {
    const Description d = Describe();
    std::fwrite(d.data(), d.size(), 1, stdout);
    std::fwrite(samples.data(), sizeof(Sample), samples.size(), stdout);
}

// Runs another build with --dump and compares its bits with these.
bool PrintAgainstBuild(const std::vector<Sample>& samples, const char* other) {
    const std::string command = std::string("'") + other + "' --dump";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return false;
    Tally glm_view, glm_screen, model_view, model_screen;
    std::int64_t glm_cameras = 0, model_cameras = 0;
    Description d{};
    std::size_t n = 0;
    const bool described = std::fread(d.data(), d.size(), 1, pipe) == 1;
    d.back() = 0;
    Sample t;
    while (described && n < samples.size() && std::fread(&t, sizeof t, 1, pipe) == 1) {
        const Sample& s = samples[n++];
        const bool glm_differs = glm_view.Add(s.glm, t.glm, 12);
        glm_cameras += glm_screen.Add(s.glm_screen, t.glm_screen, 2 * kPointsPerCamera) || glm_differs;
        const bool model_differs = model_view.Add(s.model, t.model, 12);
        model_cameras += model_screen.Add(s.model_screen, t.model_screen, 2 * kPointsPerCamera) || model_differs;
    }
    const bool complete = pclose(pipe) == 0 && n == samples.size();
    if (!complete) return false;
    std::printf("\nThis build (%s) against\n%s (%s), elements that differ:\n", Describe().data(), other, d.data());
    std::printf("%-22s %10s %10s\n", "", "GLM", "viewing");
    std::printf("%-22s %9.2f%% %9.2f%%\n", "view matrix (12)", glm_view.ElementShare(), model_view.ElementShare());
    std::printf("%-22s %9.2f%% %9.2f%%\n", "sx, sy", glm_screen.ElementShare(), model_screen.ElementShare());
    std::printf("%-22s %9.2f%% %9.2f%%\n", "cameras with any", 100.0 * glm_cameras / kCameras,
                100.0 * model_cameras / kCameras);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Sample> samples = Compute();
    if (argc == 2 && std::strcmp(argv[1], "--dump") == 0) {
        Dump(samples);
        return 0;
    }
    std::printf(
        "%d cameras (LookFrom, LookAt in [-128, 128)^3, at least 64 apart), %d points each within 16 of "
        "LookAt per coordinate, fov %g, %d x %d\n\n",
        kCameras, kPointsPerCamera, double{kFov}, kWidth, kHeight);
    PrintAgainstModel(samples);
    for (int i = 1; i < argc; ++i) {
        if (!PrintAgainstBuild(samples, argv[i])) {
            std::fprintf(stderr, "could not compare with %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
