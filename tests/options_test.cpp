/*
 * Feeds argument lists to the command-line parser and compares what comes back: the values read
 * with an empty error, or one exact message. Each list goes through Parse, which adds the program
 * name. The camera, help and version are found in the options themselves, and what to compute and
 * draw in their request. Accepted lines come first, then the stage with its near, far and
 * convention, then the refused lines. The tests share no state, so they can run in any order.
 */
#include "console/options.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "test_util.hpp"
#include "viewing/orbit.hpp"

namespace viewframe {
namespace {

// The list comes by value, so adding the program name leaves the caller's table as it was. The
// count includes that name: three arguments make four. Unlike main's argv, the array has no null
// pointer at its end, so only the count bounds the reading.
ParsedOptions Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "viewframe");
    return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, Accepted) {
    const ParsedOptions none = Parse({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.options.has_camera);
    EXPECT_EQ(none.options.request.view, ViewStyle::None);

    // Three spellings of 1 ("1e0", "+1" and "1.") give the Look At (1, 1, 1), and "-3" after
    // --from is a number although it starts like an option. --view and --fov take their values
    // after an equals sign here, --svg as the next argument.
    const ParsedOptions all = Parse({"--from", "3", "3", "-3", "--at", "1e0", "+1", "1.", "--view=ascii", "--svg",
                                     "out.svg", "--explain", "--matrix", "--fov=90"});
    ASSERT_EQ(all.error, "");
    EXPECT_TRUE(all.options.has_camera);
    EXPECT_SAME_VECTOR(all.options.camera.LookFrom, (viewing::Vector{3, 3, -3}));
    EXPECT_SAME_VECTOR(all.options.camera.LookAt, (viewing::Vector{1, 1, 1}));
    const Request& o = all.options.request;
    EXPECT_EQ(o.view, ViewStyle::Ascii);
    EXPECT_EQ(o.svg_path, "out.svg");
    EXPECT_TRUE(o.explain && o.matrix);
    EXPECT_SAME_FLOAT(o.fov, 90.0f);
    // Nothing asked for a pixel or a point, so both flags stay false, while the raster has its
    // default of 800 by 600 even without --raster.
    EXPECT_FALSE(o.has_pixel);
    EXPECT_FALSE(o.has_point);
    EXPECT_EQ(o.raster_width, 800);
    EXPECT_EQ(o.raster_height, 600);

    // The rows give --raster both before and after --pixel, so neither may depend on the other
    // having been read. Sizes are decimal whatever their leading zeros: 0640x00480 is 640 by 480,
    // not octal. 2147483647 is the largest 32-bit signed integer, accepted here with the least
    // height, 2.
    const struct {
        std::vector<const char*> args;
        float x, y;
        std::int32_t width, height;
    } rays[] = {
        {{"--pixel", "400.5", "-1e-3"}, 400.5f, -1e-3f, 800, 600},
        {{"--pixel", "0", "0", "--raster", "2147483647x2"}, 0, 0, 2147483647, 2},
        {{"--pixel", "0", "0", "--raster", "2x2"}, 0, 0, 2, 2},  // the smallest with a picture
        {{"--raster=320x200", "--pixel", "+1", "2."}, 1, 2, 320, 200},
        {{"--raster", "0640x00480", "--pixel", "1", "2"}, 1, 2, 640, 480},
    };
    for (const auto& r : rays) {
        const ParsedOptions parsed = Parse(r.args);
        ASSERT_EQ(parsed.error, "") << r.args[0];
        EXPECT_TRUE(parsed.options.request.has_pixel);
        EXPECT_SAME_FLOAT(parsed.options.request.pixel_x, r.x);
        EXPECT_SAME_FLOAT(parsed.options.request.pixel_y, r.y);
        EXPECT_EQ(parsed.options.request.raster_width, r.width);
        EXPECT_EQ(parsed.options.request.raster_height, r.height);
    }

    // --point reads its three numbers as --from does.
    const ParsedOptions point = Parse({"--point", "-0", "1e-45", "+2."});
    ASSERT_EQ(point.error, "");
    EXPECT_TRUE(point.options.request.has_point);
    // A point is not part of the camera: it sets no camera flag and needs neither --from nor --at.
    EXPECT_FALSE(point.options.has_camera);
    // Edge values of the number reader: -0 keeps its sign, and 1e-45 rounds to the smallest
    // positive float, 2^-149 or about 1.4e-45, rather than to 0.
    EXPECT_SAME_VECTOR(point.options.request.point, (viewing::Vector{-0.0f, 1e-45f, 2}));
    // Outputs of different names, and an orbit's least distance.
    EXPECT_EQ(Parse({"--svg", "a.svg", "--world-svg", "b.svg"}).error, "");
    // The same last name in two directories means two files; comparing the last names alone would
    // refuse this line.
    EXPECT_EQ(Parse({"--svg", "a/b.svg", "--world-svg", "b.svg"}).error, "");
    // The distance must be above 0, and 1e-45 still is as a float. Treating subnormals as 0 would
    // turn this line into the error for a distance of 0.
    EXPECT_EQ(Parse({"--orbit", "0", "0", "1e-45", "--at", "0", "0", "0"}).error, "");

    const struct {
        std::vector<const char*> args;
        ViewStyle view;
    } views[] = {{{"--view"}, ViewStyle::Auto}, {{"--view=braille"}, ViewStyle::Braille}};
    // A bare --view leaves the style open as Auto, which differs from None, the value when the
    // option is absent.
    for (const auto& v : views) EXPECT_EQ(Parse(v.args).options.request.view, v.view) << v.args[0];
    // --orbit AZ EL DISTANCE in place of --from: Look From is OrbitCamera's,
    // around the Look At given, in either order.
    for (const auto& args : {std::vector<const char*>{"--orbit", "30", "0", "10", "--at", "1", "2", "3"},
                             std::vector<const char*>{"--at", "1", "2", "3", "--orbit", "30", "0", "10"}}) {
        // In the first list the orbit comes before its Look At, so Look From can only be worked
        // out once both have been read. Computing it as soon as --orbit is met would use the wrong
        // center there.
        const ParsedOptions orbit = Parse(args);
        ASSERT_EQ(orbit.error, "");
        EXPECT_TRUE(orbit.options.has_camera);
        viewing::Camera want;
        const viewing::Vector at{1, 2, 3};
        const float distance = 10, azimuth = 30, elevation = 0;
        // The command line gives azimuth, elevation and distance, but OrbitCamera takes the
        // distance ahead of the two angles.
        viewing::OrbitCamera(&at, &distance, &azimuth, &elevation, &want);
        EXPECT_SAME_VECTOR(orbit.options.camera.LookFrom, want.LookFrom);
        EXPECT_SAME_FLOAT(orbit.options.camera.LookFrom.x, 6.0f);  // 1 + 10 sin 30
        EXPECT_SAME_VECTOR(orbit.options.camera.LookAt, at);
    }
    // The world picture, the observer and the point.
    const ParsedOptions world = Parse(
        {"--world-view=ascii", "--world-svg", "w.svg", "--observer", "1", "-2", "3e0", "--point", "4", "5.5", "-6"});
    ASSERT_EQ(world.error, "");
    EXPECT_EQ(world.options.request.world_view, ViewStyle::Ascii);
    // The world picture has a style field of its own, so asking for it leaves the other view at
    // None.
    EXPECT_EQ(world.options.request.view, ViewStyle::None);
    EXPECT_EQ(world.options.request.world_svg_path, "w.svg");
    EXPECT_TRUE(world.options.request.has_observer && world.options.request.has_point);
    EXPECT_SAME_VECTOR(world.options.request.observer, (viewing::Vector{1, -2, 3}));
    EXPECT_SAME_VECTOR(world.options.request.point, (viewing::Vector{4, 5.5f, -6}));
    EXPECT_EQ(Parse({"--world-view"}).options.request.world_view, ViewStyle::Auto);
    EXPECT_FALSE(Parse({"--view"}).options.request.has_point);
    EXPECT_TRUE(Parse({"--help", "--bogus"}).options.help);  // the parse ends there
    EXPECT_TRUE(Parse({"--version"}).options.version);
}

// Each of the stage's options asks for the stage; the settings keep their
// defaults where not given.
TEST(Options, TheStage) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    using viewing::text::Convention;
    // A point alone does not ask for the stage: the flag stays off, though the settings already
    // hold their defaults.
    const Request none = Parse({"--point", "0", "0", "0"}).options.request;
    EXPECT_FALSE(none.stage);
    EXPECT_SAME_FLOAT(none.stage_settings.near, 0.1f);
    EXPECT_SAME_FLOAT(none.stage_settings.far, 100.0f);
    EXPECT_EQ(none.stage_settings.convention, Convention::Direct3D);
    // Each row lists the settings in full, not just the one it changes, so a value stored in the
    // wrong field fails too. "--near 200" passes only because --far 1e3 comes with it: the default
    // far of 100 would be nearer than the near distance, so the two must be compared after both
    // are known. " inf " shows that spaces around the word are ignored.
    const struct {
        std::vector<const char*> args;
        float near, far;
        bool orthographic;
        float height;
        Convention convention;
        bool reversed_z;
    } cases[] = {
        {{"--near", "1"}, 1, 100, false, 0, Convention::Direct3D, false},
        {{"--far=inf"}, 0.1f, kInf, false, 0, Convention::Direct3D, false},
        {{"--far", " inf "}, 0.1f, kInf, false, 0, Convention::Direct3D, false},
        {{"--near", "200", "--far", "1e3"}, 200, 1000, false, 0, Convention::Direct3D, false},
        {{"--ortho", "4"}, 0.1f, 100, true, 4, Convention::Direct3D, false},
        {{"--convention", "opengl"}, 0.1f, 100, false, 0, Convention::OpenGL, false},
        {{"--convention=vulkan", "--reversed-z"}, 0.1f, 100, false, 0, Convention::Vulkan, true},
        {{"--matrix4"}, 0.1f, 100, false, 0, Convention::Direct3D, false},
        {{"--segment", "1", "2", "3", "-4", "-5", "-6"}, 0.1f, 100, false, 0, Convention::Direct3D, false},
        {{"--ndc-view=ascii"}, 0.1f, 100, false, 0, Convention::Direct3D, false},
        {{"--ndc-svg", "n.svg"}, 0.1f, 100, false, 0, Convention::Direct3D, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const ParsedOptions parsed = Parse(c.args);
        ASSERT_EQ(parsed.error, "");
        const Request& r = parsed.options.request;
        // --matrix4, --segment, --ndc-view and --ndc-svg leave the settings at their defaults, so
        // this flag is what shows that they ask for the stage.
        EXPECT_TRUE(r.stage);
        EXPECT_SAME_FLOAT(r.stage_settings.near, c.near);
        EXPECT_SAME_FLOAT(r.stage_settings.far, c.far);
        EXPECT_EQ(r.stage_settings.orthographic, c.orthographic);
        EXPECT_SAME_FLOAT(r.stage_settings.height, c.height);
        EXPECT_EQ(r.stage_settings.convention, c.convention);
        EXPECT_EQ(r.stage_settings.reversed_z, c.reversed_z);
    }
    // One option carries two points: the first three numbers are one end, the last three the
    // other. The negative ones must be read as numbers and not as options.
    const Request segment = Parse({"--segment", "1", "2", "3", "-4", "-5", "-6"}).options.request;
    EXPECT_TRUE(segment.has_segment);
    EXPECT_SAME_VECTOR(segment.segment_a, (viewing::Vector{1, 2, 3}));
    EXPECT_SAME_VECTOR(segment.segment_b, (viewing::Vector{-4, -5, -6}));
    EXPECT_TRUE(Parse({"--matrix4"}).options.request.matrix4);
    EXPECT_EQ(Parse({"--ndc-view"}).options.request.ndc_view, ViewStyle::Auto);
    EXPECT_EQ(Parse({"--ndc-svg", "n.svg"}).options.request.ndc_svg_path, "n.svg");
}

// Messages are compared word for word. A bad value is quoted as typed, so "-0" keeps its sign
// although it equals 0. A default far that clashes is shown without quotes and marked as the
// default: "--near 200" is refused because of a far distance of 100 that was not on the line.
TEST(Options, Rejected) {
    // Some rows break two rules and so fix which one is told first. Rasters 1x1 and 1x2147483647
    // also fail by their height, but the width is reported. 2147483648x1 is refused for a width
    // one above the 32-bit maximum, not for its height of 1. 0x600 is a width of 0, not a
    // hexadecimal number, and +8x6 is refused although other numbers may carry a plus sign.
    const struct {
        // Each string is one argument, spaces included: "3 4" is a single value holding two
        // numbers and is refused rather than split. An empty string after --point counts as a
        // value too, so it is reported as not a number instead of as missing.
        std::vector<const char*> args;
        // Output paths are compared with "." and ".." resolved, so d/../x.svg is x.svg. The
        // message names the options in a fixed order, --ndc-svg, --svg, --world-svg, whichever
        // came first on the line, and quotes the path of the first one named: "--world-svg ./x.svg
        // --svg x.svg" reports --svg first and "x.svg".
        const char* error;
    } cases[] = {
        {{"-x"}, "unrecognized argument \"-x\""},
        {{"3"}, "unrecognized argument \"3\""},
        {{"--explain=yes"}, "option --explain takes no value"},
        {{"--view=colour"}, "--view: \"colour\" is not a style (braille or ascii)"},
        {{"--svg"}, "--svg needs a value"},
        {{"--svg="}, "--svg: the file name is empty"},
        {{"--fov", "180"}, "--fov: \"180\" is not between 0 and 180 degrees"},
        {{"--fov", "0"}, "--fov: \"0\" is not between 0 and 180 degrees"},
        {{"--fov=-1e-3"}, "--fov: \"-1e-3\" is not between 0 and 180 degrees"},
        {{"--fov", "nan"}, "--fov: \"nan\" is not a number"},
        {{"--fov", "1e39"}, "--fov: \"1e39\" is outside the float range"},
        {{"--from", "3", "3"}, "--from needs three numbers"},
        {{"--from", "3", "3", "x", "--at", "1", "1", "1"}, "--from: \"x\" is not a number"},
        {{"--from", "3", "3", "3 4"}, "--from: \"3 4\" is not a number"},
        {{"--from", "3", "3", "-3"}, "--from needs --at"},
        {{"--at", "1", "1", "1"}, "--at needs --from"},
        {{"--from=3", "3", "3"}, "option --from takes no value"},
        {{"--pixel", "3"}, "--pixel needs two numbers"},
        {{"--pixel", "3", "y"}, "--pixel: \"y\" is not a number"},
        {{"--pixel", "1e39", "0"}, "--pixel: \"1e39\" is outside the float range"},
        {{"--pixel=3", "3"}, "option --pixel takes no value"},
        {{"--point", "1", "2"}, "--point needs three numbers"},
        {{"--point", "1", "z", "3"}, "--point: \"z\" is not a number"},
        {{"--point", "1", "2", "-1e39"}, "--point: \"-1e39\" is outside the float range"},
        {{"--point", "1", "2", ""}, "--point: \"\" is not a number"},
        {{"--point=1", "2", "3"}, "option --point takes no value"},
        {{"--raster"}, "--raster needs a value"},
        {{"--raster", "800"}, "--raster: \"800\" is not a raster size (WxH, positive integers up to 2147483647)"},
        {{"--raster", "0x600"}, "--raster: \"0x600\" is not a raster size (WxH, positive integers up to 2147483647)"},
        {{"--raster", "-8x6"}, "--raster: \"-8x6\" is not a raster size (WxH, positive integers up to 2147483647)"},
        {{"--raster", "+8x6"}, "--raster: \"+8x6\" is not a raster size (WxH, positive integers up to 2147483647)"},
        {{"--raster", "8x 6"}, "--raster: \"8x 6\" is not a raster size (WxH, positive integers up to 2147483647)"},
        {{"--raster", "8X6"}, "--raster: \"8X6\" is not a raster size (WxH, positive integers up to 2147483647)"},
        {{"--raster", "8x6x1"}, "--raster: \"8x6x1\" is not a raster size (WxH, positive integers up to 2147483647)"},
        {{"--raster=2147483648x1"},
         "--raster: \"2147483648x1\" is not a raster size (WxH, positive integers up to 2147483647)"},
        {{"--orbit", "30", "20"}, "--orbit needs three numbers"},
        {{"--orbit", "30", "north", "5", "--at", "1", "1", "1"}, "--orbit: \"north\" is not a number"},
        {{"--orbit", "30", "20", "5"}, "--orbit needs --at"},
        {{"--orbit", "30", "20", "5", "--from", "3", "3", "-3", "--at", "1", "1", "1"},
         "--orbit cannot be used with --from"},
        {{"--orbit=30", "20", "5"}, "option --orbit takes no value"},
        {{"--world-view=colour"}, "--world-view: \"colour\" is not a style (braille or ascii)"},
        {{"--world-svg"}, "--world-svg needs a value"},
        {{"--world-svg="}, "--world-svg: the file name is empty"},
        {{"--observer", "1", "2"}, "--observer needs three numbers"},
        {{"--observer", "1", "2", "z", "--world-view"}, "--observer: \"z\" is not a number"},
        {{"--observer", "1", "2", "3"}, "--observer needs --world-view or --world-svg"},
        {{"--point", "1", "2"}, "--point needs three numbers"},
        {{"--point=1", "2", "3"}, "option --point takes no value"},
        // A raster on which the projection has no picture: a scale of 0.
        {{"--raster", "600x800"}, "--raster: \"600x800\" is taller than wide: its vertical scale would be 0"},
        {{"--raster", "1x1"}, "--raster: \"1x1\" is less than 2 pixels wide: its horizontal scale would be 0"},
        {{"--raster=1x2147483647"},
         "--raster: \"1x2147483647\" is less than 2 pixels wide: its horizontal scale would be 0"},
        {{"--raster", "2x1"}, "--raster: \"2x1\" is less than 2 pixels high: its vertical scale would be 0"},
        {{"--raster", "65537x1"}, "--raster: \"65537x1\" is less than 2 pixels high: its vertical scale would be 0"},
        {{"--raster", "2x3"}, "--raster: \"2x3\" is taller than wide: its vertical scale would be 0"},
        // An option given twice, however its values are spelled.
        {{"--svg", "a.svg", "--svg", "b.svg"}, "option --svg is given twice"},
        {{"--svg=a.svg", "--svg", "a.svg"}, "option --svg is given twice"},
        {{"--from", "1", "1", "1", "--at", "0", "0", "0", "--from", "2", "2", "2"}, "option --from is given twice"},
        {{"--point", "5", "5", "5", "--point", "1", "2", "3"}, "option --point is given twice"},
        {{"--explain", "--explain"}, "option --explain is given twice"},
        {{"--view", "--view=ascii"}, "option --view is given twice"},
        {{"--fov", "30", "--fov=30"}, "option --fov is given twice"},
        {{"--raster", "8x6", "--raster", "8x6"}, "option --raster is given twice"},
        // Two outputs naming one file.
        {{"--svg", "x.svg", "--world-svg", "x.svg"}, "--svg and --world-svg name the same file \"x.svg\""},
        {{"--world-svg", "./x.svg", "--svg", "x.svg"}, "--svg and --world-svg name the same file \"x.svg\""},
        {{"--svg", "d/../x.svg", "--world-svg", "x.svg"}, "--svg and --world-svg name the same file \"d/../x.svg\""},
        // The stage's values.
        {{"--near", "0"}, "--near: \"0\" is not greater than 0"},
        {{"--near=-1"}, "--near: \"-1\" is not greater than 0"},
        {{"--near", "near"}, "--near: \"near\" is not a number"},
        {{"--near"}, "--near needs a value"},
        {{"--far", "0.05"}, "--far: \"0.05\" is not greater than the near distance 0.1"},
        {{"--far", "2", "--near", "2"}, "--far: \"2\" is not greater than the near distance 2"},
        {{"--near", "200"}, "--far: 100 (the default) is not greater than the near distance 200"},
        {{"--far", "-inf"}, "--far: \"-inf\" is not a number"},
        {{"--far", "1e39"}, "--far: \"1e39\" is outside the float range"},
        {{"--ortho", "0"}, "--ortho: \"0\" is not greater than 0"},
        {{"--ortho", "-2"}, "--ortho: \"-2\" is not greater than 0"},
        {{"--ortho", "4", "--far", "inf"}, "--far: \"inf\" is infinite: an orthographic box needs a finite far"},
        {{"--convention", "metal"}, "--convention: \"metal\" is not a convention (opengl, direct3d or vulkan)"},
        {{"--convention=OpenGL"}, "--convention: \"OpenGL\" is not a convention (opengl, direct3d or vulkan)"},
        {{"--convention"}, "--convention needs a value"},
        {{"--reversed-z=yes"}, "option --reversed-z takes no value"},
        {{"--matrix4=1"}, "option --matrix4 takes no value"},
        {{"--segment", "1", "2", "3", "4", "5"}, "--segment needs six numbers"},
        {{"--segment", "1", "2", "3", "4", "5", "x"}, "--segment: \"x\" is not a number"},
        {{"--segment=1", "2", "3", "4", "5", "6"}, "option --segment takes no value"},
        {{"--ndc-view=colour"}, "--ndc-view: \"colour\" is not a style (braille or ascii)"},
        {{"--ndc-svg"}, "--ndc-svg needs a value"},
        {{"--ndc-svg="}, "--ndc-svg: the file name is empty"},
        {{"--ndc-svg", "x.svg", "--svg", "./x.svg"}, "--ndc-svg and --svg name the same file \"x.svg\""},
        {{"--ndc-svg", "x.svg", "--world-svg", "x.svg"}, "--ndc-svg and --world-svg name the same file \"x.svg\""},
        {{"--near", "1", "--near", "2"}, "option --near is given twice"},
        {{"--far", "9", "--far=9"}, "option --far is given twice"},
        {{"--ortho", "1", "--ortho", "1"}, "option --ortho is given twice"},
        {{"--convention", "opengl", "--convention", "vulkan"}, "option --convention is given twice"},
        {{"--reversed-z", "--reversed-z"}, "option --reversed-z is given twice"},
        {{"--matrix4", "--matrix4"}, "option --matrix4 is given twice"},
        {{"--segment", "1", "2", "3", "4", "5", "6", "--segment", "1", "2", "3", "4", "5", "6"},
         "option --segment is given twice"},
        {{"--ndc-view", "--ndc-view=ascii"}, "option --ndc-view is given twice"},
        {{"--ndc-svg", "a.svg", "--ndc-svg", "b.svg"}, "option --ndc-svg is given twice"},
        // An orbit's distance is above 0.
        {{"--orbit", "30", "20", "-5", "--at", "0", "0", "0"}, "--orbit: the distance \"-5\" is not greater than 0"},
        {{"--orbit", "30", "20", "0", "--at", "0", "0", "0"}, "--orbit: the distance \"0\" is not greater than 0"},
        {{"--orbit", "30", "20", "-0", "--at", "0", "0", "0"}, "--orbit: the distance \"-0\" is not greater than 0"},
    };
    // Giving an option twice is an error even when the values are equal, as in "--fov 30
    // --fov=30", so neither value silently replaces the other.
    for (const auto& c : cases) {
        // A failure prints just the row's first argument, which many rows share; the expected
        // message tells them apart. The check does not stop the loop, so the later rows still run.
        EXPECT_EQ(Parse(c.args).error, c.error) << c.args[0];
    }
}

}  // namespace
}  // namespace viewframe
