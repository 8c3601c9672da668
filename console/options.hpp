#pragma once
// The command line. Without options viewframe runs the dialogue exactly as
// before; each option adds to it or, with --from (or --orbit) and --at,
// replaces it. --exercises or --grade makes it an exercise command instead,
// with options of its own and no camera.

#include <cstdint>
#include <optional>
#include <string>

#include "exercises/command.hpp"
#include "text/rules.hpp"
#include "text/stage.hpp"
#include "viewing/view_matrix.hpp"

namespace viewframe {

enum class ViewStyle { None, Auto, Braille, Ascii };  // Auto: Braille where the locale is UTF-8

// What the command line asks to see of a camera, its defaults applied as it
// is read: the dialogue's camera and the command line's get the same.
struct Request {
    bool explain = false;
    bool matrix = false;
    ViewStyle view = ViewStyle::None;
    std::string svg_path;                    // empty: no SVG
    ViewStyle world_view = ViewStyle::None;  // --world-view: the camera in its world
    std::string world_svg_path;              // empty: no world SVG
    bool has_observer = false;               // --observer: where the world picture's observer stands
    viewing::Vector observer = {};
    float fov = 60.0f;       // degrees, for the pictures and the ray
    bool has_pixel = false;  // --pixel: the ray through that raster position
    float pixel_x = 0, pixel_y = 0;
    bool has_point = false;  // --point: a world point's way to its pixel
    viewing::Vector point = {};
    std::int32_t raster_width = viewing::text::kDefaultRasterWidth,
                 raster_height = viewing::text::kDefaultRasterHeight;  // --raster
    // The projection stage: shown where any of its options is given.
    bool stage = false;
    viewing::text::StageSettings stage_settings;  // --near, --far, --ortho, --convention, --reversed-z
    bool matrix4 = false;
    bool has_segment = false;  // --segment
    viewing::Vector segment_a = {}, segment_b = {};
    ViewStyle ndc_view = ViewStyle::None;  // --ndc-view: the NDC cube
    std::string ndc_svg_path;              // empty: no NDC SVG
};

inline bool WantsNdc(const Request& request) {
    return request.ndc_view != ViewStyle::None || !request.ndc_svg_path.empty();
}

inline bool WantsWorld(const Request& request) {
    return request.world_view != ViewStyle::None || !request.world_svg_path.empty();
}

struct Options {
    bool help = false;
    bool version = false;
    bool has_camera = false;  // --from and --at, or --orbit and --at (its Look From computed by OrbitCamera)
    viewing::Camera camera = {};
    Request request;
    std::optional<viewing::exercises::Command> exercises;  // --exercises or --grade
};

struct ParsedOptions {
    Options options;
    std::string error;  // empty when the command line is usable; names the culprit otherwise
};

// Numbers are read by the dialogue's rules, one per argument. --help or
// --version ends the parse: what follows it is not looked at.
ParsedOptions ParseOptions(int argc, const char* const* argv);

}  // namespace viewframe
