/*
 * Turns an NdcScene into its SVG or terminal picture by passing the world inside it to the
 * functions that draw the observer's world. For the SVG it first prepares attribute texts, one for
 * each segment and marker, and legend lines about depth and y. The terminal picture is passed none
 * of these, only the world, the size and the style.
 */
#include "scene/ndc_picture.hpp"

#include "scene/svg_picture.hpp"
#include "scene/world_picture.hpp"
#include "text/float_text.hpp"

namespace viewing::scene {
namespace {

std::string Points(const viewing::Vector& p) {
    return text::ShortestFloat(p.x) + " " + text::ShortestFloat(p.y) + " " + text::ShortestFloat(p.z);
}

}  // namespace

std::string NdcPictureTitle(const viewing::Camera& camera, float fov, const viewing::text::Stage& stage) {
    return PictureTitle(camera, fov) + ", in NDC (" + std::string(text::ConventionName(stage.settings.convention)) +
           ")";
}

std::string NdcSvgPicture(const NdcScene& ndc, const viewing::text::Stage& stage, std::string_view title) {
    ObserverSvgData data;
    const Scene& scene = ndc.world.scene;
    // Text i belongs to segment i, so no segment may be skipped, and segment_world must be as long
    // as scene.segments.
    for (std::size_t i = 0; i < scene.segments.size(); ++i) {
        const Segment& s = scene.segments[i];
        // The leading space separates this text from the attributes before it in the tag.
        data.segments.push_back(" data-world=\"" + Points(ndc.segment_world[i][0]) + " " +
                                Points(ndc.segment_world[i][1]) + "\" data-ndc=\"" + Points(s.a) + " " + Points(s.b) +
                                "\"");
    }
    for (std::size_t i = 0; i < scene.markers.size(); ++i) {
        data.markers.push_back(" data-world=\"" + Points(ndc.marker_world[i]) + "\" data-ndc=\"" +
                               Points(scene.markers[i].at) + "\"");
    }
    // Taken from the scene, not assumed: with depth from one to zero it reads z = 1 for the near
    // face and z = 0 for the far one.
    data.legend.push_back("near face z = " + text::ShortestFloat(ndc.near_z) +
                          ", far face z = " + text::ShortestFloat(ndc.far_z));
    data.legend.push_back(std::string(text::ConventionName(stage.settings.convention)) + ": " +
                          text::ConventionWords(stage.conventions));
    if (stage.conventions.y == viewing::NdcY::Down)
        data.legend.push_back("NDC y points down: the scene is upside down");
    data.legend.push_back(stage.settings.orthographic ? "orthographic: depth even from near to far"
                                                      : "perspective: most depth goes to what is near");
    return ObserverSvgPicture(ndc.world, title, data);
}

std::string DrawNdcTerminalPicture(const NdcScene& ndc, int cols, int rows, const TerminalStyle& style) {
    return DrawWorldTerminalPicture(ndc.world, cols, rows, style);
}

}  // namespace viewing::scene
