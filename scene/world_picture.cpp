/*
 * Draws a scene from outside, as an observer looking at the camera's world sees it. ViewWorld
 * projects through the observer's frame at a fixed size, and ObserverSvgPicture writes the result:
 * style and arrowheads first, then lines, markers and labels, then the legend and the notes on
 * top. The table kLooks feeds the stylesheet, the arrowheads and the legend, which keeps the
 * colours of all three in step. The terminal variant shares the frame and the field of view but
 * leaves the drawing to DrawTerminalPicture.
 */
#include "scene/world_picture.hpp"

#include <algorithm>

#include "scene/svg_picture.hpp"
#include "text/escape.hpp"
#include "text/float_text.hpp"

namespace viewing::scene {
namespace {

// How each part is drawn, and what the legend calls it (empty: not in it).
struct Look {
    Part part;
    // CSS declarations without braces; Style wraps them in a rule.
    const char* style;
    // Empty rather than null when there are no words, since Legend reads its first character.
    const char* legend;
};

// The order here is the order of the legend's lines. A part without a row gets neither a rule nor
// a legend line. Where one line speaks for three parts, as for the world axes and the camera axes,
// it hangs on the first of them: AxisX or CameraU must be in the world for it to appear.
constexpr Look kLooks[] = {
    {Part::Grid, "stroke:#bbb", "ground grid, y = 0"},
    {Part::Target, "stroke:#000", ""},
    {Part::AxisX, "stroke:#c00;fill:#c00;stroke-width:2", "world axes X, Y, Z"},
    {Part::AxisY, "stroke:#080;fill:#080;stroke-width:2", ""},
    {Part::AxisZ, "stroke:#00c;fill:#00c;stroke-width:2", ""},
    {Part::Frustum, "stroke:#e80;stroke-width:1.5", "frustum: what the camera sees"},
    {Part::ImagePlane, "stroke:#e80;stroke-width:3", "image rectangle, at Look At's depth"},
    {Part::Projector, "stroke:#c0c;stroke-width:1.5;stroke-dasharray:6 4", "projector: from the point to Look From"},
    {Part::CameraU, "stroke:#f33;fill:#f33;stroke-width:3", "camera axes U, V, N (length 1)"},
    {Part::CameraV, "stroke:#2b2;fill:#2b2;stroke-width:3", ""},
    {Part::CameraN, "stroke:#36f;fill:#36f;stroke-width:3", ""},
    {Part::LookFrom, "fill:#000;stroke:#fff;stroke-width:1.5", "Look From"},
    {Part::LookAt, "fill:#fff;stroke:#000;stroke-width:2", "Look At"},
    {Part::Point, "fill:#c0c;stroke:#fff;stroke-width:1.5", "point"},
    {Part::Crossing, "fill:#fff;stroke:#c0c;stroke-width:2.5", "where the projector crosses the image plane"},
    {Part::Ray, "stroke:#088;stroke-width:2", "ray through a pixel, from Look From"},
    {Part::Ground, "fill:#ff0;stroke:#088;stroke-width:2", "where the ray meets the ground"},
    {Part::NearPlane, "stroke:#d40;stroke-width:3", "near plane"},
    {Part::FarPlane, "stroke:#940;stroke-width:3;stroke-dasharray:10 4", "far plane"},
    {Part::Clipped, "fill:#fff;stroke:#c0c;stroke-width:2.5;stroke-dasharray:3 2",
     "point outside the frustum: clipped"},
    {Part::SegmentVisible, "stroke:#06c;stroke-width:3", "segment: its visible part"},
    {Part::SegmentClipped, "stroke:#06c;stroke-width:1.5;stroke-dasharray:2 4", "segment: its parts clipped away"},
};

// The parts in the style only where a picture has them: the program's
// pictures without a pixel's ray or the stage never do.
bool Optional(Part part) {
    // Parts that fall to the default have their rule written in every picture, even Point and
    // Crossing where the world has neither.
    switch (part) {
    case Part::Ray:
    case Part::Ground:
    case Part::NearPlane:
    case Part::FarPlane:
    case Part::Clipped:
    case Part::SegmentVisible:
    case Part::SegmentClipped:
        return true;
    default:
        return false;
    }
}

// Decides whether the legend's sample is a dot or a stroke. A new marker part has to be added
// here, or its sample becomes a line.
bool IsMarker(Part part) {
    return part == Part::LookFrom || part == Part::LookAt || part == Part::Point || part == Part::Crossing ||
           part == Part::Ground || part == Part::Clipped;
}

// Both the heads defined in ArrowHeads and the references to them in ObserverSvgPicture go by this
// test, so a reference finds its definition as long as the part also has a row in kLooks.
bool IsArrow(Part part) { return part == Part::CameraU || part == Part::CameraV || part == Part::CameraN; }

// Whether world has a segment or a marker of part.
bool Present(const WorldScene& world, Part part) {
    // Searches the world, not the view: a part that lies wholly outside the observer's window
    // still counts, and keeps its style and legend line.
    for (const Segment& s : world.scene.segments) {
        if (s.part == part) return true;
    }
    for (const Marker& m : world.scene.markers) {
        if (m.part == part) return true;
    }
    return false;
}

// The style of every part; of an Optional one only where world has it.
std::string Style(const WorldScene& world) {
    // These element rules are defaults that a part's class rule outranks: a grid line, whose row
    // sets no width, stays 1 wide, while an axis gets its 2.
    std::string style =
        "line{stroke-width:1;stroke-linecap:round}text{font:16px sans-serif;stroke:none}"
        ".legend text,.note{font:13px sans-serif;fill:#333}.legend rect{fill:#fff;fill-opacity:0.75;stroke:#ccc}";
    for (const Look& look : kLooks) {
        if (Optional(look.part) && !Present(world, look.part)) continue;
        const std::string name(PartName(look.part));
        // One row serves two selectors, as in .axis-x,.key-axis-x: the first for the part itself,
        // the second for its legend sample and arrowhead, which therefore do not carry the part's
        // own class.
        style += "." + name + ",.key-" + name + "{" + look.style + "}";
    }
    // After the parts': a label takes only their fill.
    return style + "text.label{stroke:none;font-weight:bold}";
}

// An arrowhead a part's colour, at the end of its line, pointing along it.
std::string ArrowHeads() {
    std::string defs = "<defs>\n";
    for (const Look& look : kLooks) {
        if (!IsArrow(look.part)) continue;
        const std::string name(PartName(look.part));
        // The head is sized in stroke widths: at a camera axis's width of 3 it is 4 x 3 = 12
        // pixels across for 10 view box units. The line ends at unit 8, so the path's tip lies 2
        // units, or 2.4 pixels, beyond it and covers the line's round cap.
        defs += "<marker id=\"head-" + name +
                "\" viewBox=\"0 0 10 10\" refX=\"8\" refY=\"5\" markerWidth=\"4\" markerHeight=\"4\" "
                "orient=\"auto\" markerUnits=\"strokeWidth\"><path class=\"key-" +
                name + "\" d=\"M0 0L10 5L0 10z\" stroke=\"none\"/></marker>\n";
    }
    return defs + "</defs>\n";
}

std::string World(const viewing::Vector& p) {
    return text::ShortestFloat(p.x) + " " + text::ShortestFloat(p.y) + " " + text::ShortestFloat(p.z);
}

// The legend in the window's top-left corner: the parts present in world,
// one a line, then the extra lines.
std::string Legend(const WorldScene& world, const Window& shown, const std::vector<std::string>& extra) {
    bool present[sizeof kLooks / sizeof kLooks[0]] = {};
    // Counted before anything is written, because the box and its height come ahead of the lines:
    // 5 lines make 5 x 18 + 10 = 100 pixels.
    std::size_t count = 0;
    for (std::size_t i = 0; i < sizeof kLooks / sizeof kLooks[0]; ++i) {
        present[i] = Present(world, kLooks[i].part) && *kLooks[i].legend != '\0';
        count += present[i] ? 1 : 0;
    }
    const int x = shown.left + 8, line = 18;
    // Wide enough for the parts' words; an extra line's, at some 7 pixels a
    // character, may ask for more.
    std::size_t width = 330;
    // The default holds up to 44 bytes (7 x 44 + 16 = 324); 45 bytes ask for 331 and widen the
    // box. The size is in bytes, so characters outside ASCII count more than once.
    for (const std::string& words : extra) width = std::max(width, 7 * words.size() + 16);
    int y = shown.top + 8;
    std::string svg = "<g class=\"legend\">\n<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
                      "\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(line * static_cast<int>(count + extra.size()) + 10) + "\" rx=\"4\"/>\n";
    // Half of the 10 spare pixels go above the lines, leaving the other half below.
    y += 5;
    for (std::size_t i = 0; i < sizeof kLooks / sizeof kLooks[0]; ++i) {
        if (!present[i]) continue;
        const std::string key = "key-" + std::string(PartName(kLooks[i].part));
        const std::string mid = std::to_string(y + line / 2);
        // Both samples centre on x + 18, the stroke running from x + 6 to x + 30, so the words at
        // x + 38 line up whichever is drawn.
        if (IsMarker(kLooks[i].part)) {
            svg += "<circle class=\"" + key + "\" cx=\"" + std::to_string(x + 18) + "\" cy=\"" + mid + "\" r=\"5\"/>\n";
        } else {
            svg += "<path class=\"" + key + "\" d=\"M" + std::to_string(x + 6) + " " + mid + "h24\"/>\n";
        }
        svg += "<text x=\"" + std::to_string(x + 38) + "\" y=\"" + std::to_string(y + line / 2 + 4) + "\">" +
               text::EscapeXml(kLooks[i].legend) + "</text>\n";
        y += line;
    }
    // Extra lines have no sample, so their words start at the left where a sample would.
    for (const std::string& words : extra) {
        svg += "<text x=\"" + std::to_string(x + 6) + "\" y=\"" + std::to_string(y + line / 2 + 4) + "\">" +
               text::EscapeXml(words) + "</text>\n";
        y += line;
    }
    return svg + "</g>\n";
}

}  // namespace

std::string WorldClass(Part part) { return SvgClass(part); }

// The segment and marker indices in the result refer to world.scene, which must be the scene they
// are looked up in.
SceneView ViewWorld(const WorldScene& world) {
    return ViewPicture(world.scene, world.observer_frame, kObserverFov, kSvgWidth, kSvgHeight);
}

std::string WorldPictureTitle(const viewing::Camera& camera, float fov) {
    return PictureTitle(camera, fov) + ", in its world";
}

std::string WorldSvgPicture(const WorldScene& world, std::string_view title) {
    // Empty data selects the default attributes, the world coordinates, and adds no lines to the
    // legend.
    return ObserverSvgPicture(world, title, {});
}

// When data.segments or data.markers is not empty it needs an entry for each segment or marker of
// the scene, in the scene's order, including those out of view. An entry is pasted into the tag as
// it stands, so it must be finished attribute text that begins with a space.
std::string ObserverSvgPicture(const WorldScene& world, std::string_view title, const ObserverSvgData& data) {
    const SceneView view = ViewWorld(world);
    const Scene& scene = world.scene;
    std::string svg = SvgOpening(view.shown, title, Style(world));
    svg += ArrowHeads();
    for (const RasterLine& l : view.lines) {
        // Clipping can drop segments, so the index stored in the line is used, not the line's
        // place in the view.
        const Segment& s = scene.segments[l.segment];
        svg += "<line class=\"" + SvgClass(l.part) + "\" x1=\"" + text::ShortestFloat(l.x0) + "\" y1=\"" +
               text::ShortestFloat(l.y0) + "\" x2=\"" + text::ShortestFloat(l.x1) + "\" y2=\"" +
               text::ShortestFloat(l.y1) + "\"";
        // The default gives the segment's full ends in the world, six numbers, even where the
        // drawn line was clipped short.
        svg +=
            data.segments.empty() ? " data-world=\"" + World(s.a) + " " + World(s.b) + "\"" : data.segments[l.segment];
        // An end moved by a clip is not the axis's real tip, so a head there would mislead.
        if (IsArrow(l.part) && !l.moved1) svg += " marker-end=\"url(#head-" + std::string(PartName(l.part)) + ")\"";
        svg += "/>\n";
    }
    for (const RasterMarker& m : view.markers) {
        if (data.markers.empty()) {
            svg += SvgMarker(m, PartName(m.part), scene.markers[m.marker].at);
        } else {
            svg += "<circle class=\"" + std::string(PartName(m.part)) + "\" cx=\"" + text::ShortestFloat(m.x) +
                   "\" cy=\"" + text::ShortestFloat(m.y) + "\" r=\"5\"" + data.markers[m.marker] + "/>\n";
        }
    }
    for (const RasterLabel& l : view.labels) {
        svg += "<text class=\"" + SvgLabelClass(l.part) + "\" x=\"" + text::ShortestFloat(l.x) + "\" y=\"" +
               text::ShortestFloat(l.y) + "\" dx=\"5\" dy=\"-5\">" + text::EscapeXml(std::string(1, l.text)) +
               "</text>\n";
    }
    svg += Legend(world, view.shown, data.legend);
    // The window's lower edge in raster rows, 100 + 600 = 700 here, from which the notes are
    // measured upwards: the observer's line sits at 690.
    const int foot = view.shown.top + view.shown.height;
    svg += "<text class=\"note\" x=\"" + std::to_string(view.shown.left + 8) + "\" y=\"" + std::to_string(foot - 10) +
           "\">observer at " + text::ShortestVector(world.observer.LookFrom) + ", looking at " +
           text::ShortestVector(world.observer.LookAt) + "</text>\n";
    // Below the legend's corner, at the foot, above the note.
    int above = 30;
    // The remark, if there is one, takes row 670 and pushes the notes up by 20. Without it the
    // first note stands at 670, the second at 650, so later notes are higher.
    if (const std::string_view remark = EmptyViewRemark(view); !remark.empty()) {
        svg += "<text class=\"note\" x=\"" + std::to_string(view.shown.left + 8) + "\" y=\"" +
               std::to_string(foot - above) + "\">" + std::string(remark) + "</text>\n";
        above += 20;
    }
    for (const std::string& note : world.notes) {
        svg += "<text class=\"note\" x=\"" + std::to_string(view.shown.left + 8) + "\" y=\"" +
               std::to_string(foot - above) + "\">" + text::EscapeXml(note) + "</text>\n";
        above += 20;
    }
    svg += "</svg>\n";
    return svg;
}

std::string DrawWorldTerminalPicture(const WorldScene& world, int cols, int rows, const TerminalStyle& style) {
    return DrawTerminalPicture(world.scene, world.observer_frame, kObserverFov, cols, rows, style);
}

}  // namespace viewing::scene
