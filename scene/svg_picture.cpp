/*
 * Turns a camera's view into SVG text. SvgPicture has ViewPicture clip and project the scene, then
 * appends the opening, lines, labels, markers and remark in that order, because SVG paints later
 * elements over earlier ones. Coordinates stay those of the raster, and the view box alone places
 * the window. world_picture.cpp builds its own document from the same small pieces, so a change to
 * them shows in both pictures.
 */
#include "scene/svg_picture.hpp"

#include "scene/scene_view.hpp"
#include "text/escape.hpp"
#include "text/float_text.hpp"

namespace viewing::scene {

std::string PictureTitle(const viewing::Camera& camera, float fov) {
    return "viewframe: Look From " + text::ShortestVector(camera.LookFrom) + ", Look At " +
           text::ShortestVector(camera.LookAt) + ", field of view " + text::ShortestFloat(fov);
}

std::string SvgClass(Part part) {
    const std::string name(PartName(part));
    if (part == Part::AxisX || part == Part::AxisY || part == Part::AxisZ) return "axis " + name;
    return name;
}

std::string SvgLabelClass(Part part) { return "label " + std::string(PartName(part)); }

// Leaves the svg element open: the caller appends the content and the closing tag. The title is
// escaped here, while style is written as it stands and so must already be valid inside XML.
std::string SvgOpening(const Window& shown, std::string_view title, std::string_view style) {
    const std::string w = std::to_string(shown.width), h = std::to_string(shown.height);
    const std::string left = std::to_string(shown.left), top = std::to_string(shown.top);
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The view box is the window of the raster the lines lie in: their
    // coordinates are the raster's, unmoved.
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h + "\" viewBox=\"" + left +
           " " + top + " " + w + " " + h + "\">\n";
    svg += "<title>" + text::EscapeXml(title) + "</title>\n";
    svg += "<style>" + std::string(style) + "</style>\n";
    // The background starts at the window's corner, not at 0 0: an 800 x 600 picture shows rows
    // 100 to 699, and a rectangle from row 0 would leave the lowest 100 bare.
    svg += "<rect x=\"" + left + "\" y=\"" + top + "\" width=\"" + w + "\" height=\"" + h + "\" fill=\"#fff\"/>\n";
    return svg;
}

std::string SvgRemark(const SceneView& view) {
    const std::string_view remark = EmptyViewRemark(view);
    // With nothing to say the result has no element at all, so callers append it without a test of
    // their own.
    if (remark.empty()) return "";
    return "<text x=\"" + std::to_string(view.shown.left + 8) + "\" y=\"" + std::to_string(view.shown.top + 24) +
           "\">" + std::string(remark) + "</text>\n";
}

std::string SvgMarker(const RasterMarker& marker, std::string_view class_name, const viewing::Vector& world) {
    return "<circle class=\"" + std::string(class_name) + "\" cx=\"" + text::ShortestFloat(marker.x) + "\" cy=\"" +
           text::ShortestFloat(marker.y) + "\" r=\"5\" data-world=\"" + text::ShortestFloat(world.x) + " " +
           text::ShortestFloat(world.y) + " " + text::ShortestFloat(world.z) + "\"/>\n";
}

std::string SvgPicture(const Scene& scene, const viewing::ViewMatrix& matrix, float fov, std::int32_t width,
                       std::int32_t height, std::string_view title) {
    const SceneView view = ViewPicture(scene, matrix, fov, width, height);
    std::string svg =
        SvgOpening(view.shown, title,
                   "line{stroke-width:1;stroke-linecap:round}.grid{stroke:#aaa}.target{stroke:#000}"
                   ".axis-x{stroke:#c00;fill:#c00}.axis-y{stroke:#080;fill:#080}.axis-z{stroke:#00c;fill:#00c}"
                   "text{font:16px sans-serif;stroke:none}"
                   ".point{fill:#c0c;stroke:#fff;stroke-width:1.5}");
    for (const RasterLine& l : view.lines) {
        svg += "<line class=\"" + SvgClass(l.part) + "\" x1=\"" + text::ShortestFloat(l.x0) + "\" y1=\"" +
               text::ShortestFloat(l.y0) + "\" x2=\"" + text::ShortestFloat(l.x1) + "\" y2=\"" +
               text::ShortestFloat(l.y1) + "\"/>\n";
    }
    for (const RasterLabel& l : view.labels) {
        svg += "<text class=\"" + SvgLabelClass(l.part) + "\" x=\"" + text::ShortestFloat(l.x) + "\" y=\"" +
               text::ShortestFloat(l.y) + "\" dx=\"4\" dy=\"-4\">" + text::EscapeXml(std::string(1, l.text)) +
               "</text>\n";
    }
    // view.markers leaves out markers that are not in view, so positions in it differ from the
    // scene's; m.marker leads back to the world point.
    for (const RasterMarker& m : view.markers) {
        svg += SvgMarker(m, PartName(m.part), scene.markers[m.marker].at);
    }
    svg += SvgRemark(view);
    svg += "</svg>\n";
    return svg;
}

}  // namespace viewing::scene
