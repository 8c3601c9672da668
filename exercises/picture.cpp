/*
 * Turns a problem into the picture its solution shows, as SVG text and as a scene view that can be
 * written out in TikZ. PictureOf computes the view matrix from the problem's camera, builds either
 * the camera's own picture or the world picture, and takes both forms from that one scene so that
 * they agree. TikzPicture works from the view alone and sends its coordinates through At and
 * Fixed3.
 */
#include "exercises/picture.hpp"

#include <charconv>

#include "scene/svg_picture.hpp"
#include "scene/world_picture.hpp"
#include "viewing/projection.hpp"

namespace viewing::exercises {
namespace {

// Thousandths of a pixel, in the fixed form TeX reads (it has no exponents).
std::string Fixed3(float value) {
    // The largest float has 39 digits before the point; with a sign, the point and three decimals
    // that makes 44 characters, so the conversion cannot run out of room and its error code is not
    // read.
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::fixed, 3).ptr;
    return std::string(buffer, end);
}

std::string At(float x, float y) {
    std::string text = "(";
    text += Fixed3(x) + "," + Fixed3(y) + ")";
    return text;
}

}  // namespace

// TikZ stops at an unknown style, so a part that gains a new name in the scene needs an entry here
// too.
const char* const kTikzStyles =
    "\\tikzset{grid/.style={gray!60},target/.style={black},axis-x/.style={red!80!black},"
    "axis-y/.style={green!50!black},axis-z/.style={blue!80!black},frustum/.style={gray},"
    "image-plane/.style={gray,dashed},projector/.style={magenta,dashed},camera-u/.style={red},"
    "camera-v/.style={green!60!black},camera-n/.style={blue},look-from/.style={black},"
    "look-at/.style={black},point/.style={magenta},crossing/.style={orange},ray/.style={orange},"
    "ground/.style={orange}}\n";

std::optional<SolutionPicture> PictureOf(const Problem& p) {
    // NoFrame fills its four cameras and leaves the single one at its default, so there is nothing
    // to draw from.
    if (p.kind == Kind::NoFrame) return std::nullopt;
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&p.camera, &matrix);
    if (p.kind == Kind::Screen) {
        const scene::Scene picture = scene::MakeScene(p.camera.LookAt, &p.point);
        const std::string title = scene::PictureTitle(p.camera, p.fov);
        return SolutionPicture{title,
                               scene::SvgPicture(picture, matrix, p.fov, scene::kSvgWidth, scene::kSvgHeight, title),
                               scene::ViewPicture(picture, matrix, p.fov, scene::kSvgWidth, scene::kSvgHeight)};
    }
    // Frame and Ray problems never set the point; passing it would draw a marker at the origin.
    const bool with_point = p.kind != Kind::Frame && p.kind != Kind::Ray;
    scene::WorldScene world = scene::MakeWorldScene(p.camera, matrix, p.fov, with_point ? &p.point : nullptr, nullptr);
    // Callers leave the picture out on an empty result, so a camera outside the usable domain
    // still gets its written solution.
    if (world.domain != viewing::FrameDomain::Usable) return std::nullopt;
    if (p.kind == Kind::Ray) {
        viewing::Vector ray;
        viewing::UnprojectPoint(&matrix, p.pixel_x, p.pixel_y, &p.fov, p.width, p.height, &ray);
        scene::AddPixelRay(p.camera, matrix, ray, &world);
    }
    const std::string title = scene::WorldPictureTitle(p.camera, p.fov);
    return SolutionPicture{title, scene::WorldSvgPicture(world, title), scene::ViewWorld(world)};
}

std::string TikzPicture(const scene::SceneView& view) {
    const auto left = static_cast<float>(view.shown.left), top = static_cast<float>(view.shown.top);
    const auto right = static_cast<float>(view.shown.left + view.shown.width);
    const auto bottom = static_cast<float>(view.shown.top + view.shown.height);
    // Raster y grows downward and TikZ's upward. The negative y unit turns the picture over, so
    // raster coordinates go in unchanged: y = 100 lands 10 mm below the origin.
    std::string tikz = "\\begin{tikzpicture}[x=0.1mm,y=-0.1mm]\n";
    tikz += "\\draw[gray] " + At(left, top) + " rectangle " + At(right, bottom) + ";\n";
    // The border comes before the clip because a stroke straddles its path, and the clip would cut
    // off the outer half. The clip then holds for all that follows.
    tikz += "\\clip " + At(left, top) + " rectangle " + At(right, bottom) + ";\n";
    for (const scene::RasterLine& l : view.lines) {
        tikz +=
            "\\draw[" + std::string(scene::PartName(l.part)) + "] " + At(l.x0, l.y0) + " -- " + At(l.x1, l.y1) + ";\n";
    }
    for (const scene::RasterLabel& l : view.labels) {
        tikz += "\\node[" + std::string(scene::PartName(l.part)) + ",anchor=south west] at " + At(l.x, l.y) + " {" +
                std::string(1, l.text) + "};\n";
    }
    for (const scene::RasterMarker& m : view.markers) {
        // A radius without a unit is measured in the picture's own units, so 5 is 0.5 mm.
        tikz += "\\fill[" + std::string(scene::PartName(m.part)) + "] " + At(m.x, m.y) + " circle[radius=5];\n";
    }
    return tikz + "\\end{tikzpicture}\n";
}

}  // namespace viewing::exercises
