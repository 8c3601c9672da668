// The page's entry points into the library and the program's own pieces,
// compiled to WebAssembly. Each returns a JSON object in memory from malloc,
// which the page reads and frees. The numbers are read, the frame formed and
// every text written by the very code the console uses.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "scene/scene.hpp"
#include "scene/scene_view.hpp"
#include "scene/svg_picture.hpp"
#include "scene/world_picture.hpp"
#include "scene/world_scene.hpp"
#include "text/derivation.hpp"
#include "text/escape.hpp"
#include "text/float_text.hpp"
#include "text/frame_message.hpp"
#include "text/messages.hpp"
#include "text/number_token.hpp"
#include "text/picture_title.hpp"
#include "text/point_lines.hpp"
#include "text/ray_line.hpp"
#include "text/result_block.hpp"
#include "viewing/orbit.hpp"
#include "viewing/projection.hpp"
#include "viewing/view_matrix.hpp"

namespace {

std::string Json(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (u < 0x20) {
            out += "\\u00";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out + '"';
}

char* Hand(const std::string& json) {
    char* out = static_cast<char*>(std::malloc(json.size() + 1));
    if (out != nullptr) std::memcpy(out, json.c_str(), json.size() + 1);
    return out;
}

// One field: one number by the console's rules, the whole text. Returns the
// complaint, empty when the field is usable.
std::string ReadField(std::string_view text, float* value) {
    const viewing::text::WholeNumber number = viewing::text::ReadWholeNumber(text, value);
    if (number == viewing::text::WholeNumber::Number) return "";
    if (number == viewing::text::WholeNumber::Empty) return "a number is needed";
    return viewing::text::WholeNumberTextMessage(number, text);
}

// The page's texts, one after another in one block, sizes[i] bytes the i-th:
// a text of any length and with any bytes, a NUL too, comes through whole.
class Texts {
public:
    Texts(const char* bytes, const std::uint32_t* sizes) : bytes_(bytes), sizes_(sizes) {}
    std::string_view Next() {
        const std::string_view text(bytes_ + used_, sizes_[index_++]);
        used_ += text.size();
        return text;
    }

private:
    const char* bytes_;
    const std::uint32_t* sizes_;
    std::size_t index_ = 0;
    std::size_t used_ = 0;
};

struct Fields {
    viewing::Camera camera{};
    std::string complaints[6];
    bool ok = true;
};

Fields ReadFields(Texts* texts) {
    Fields f;
    float* const values[6] = {&f.camera.LookFrom.x, &f.camera.LookFrom.y, &f.camera.LookFrom.z,
                              &f.camera.LookAt.x,   &f.camera.LookAt.y,   &f.camera.LookAt.z};
    for (int i = 0; i < 6; ++i) {
        f.complaints[i] = ReadField(texts->Next(), values[i]);
        f.ok = f.ok && f.complaints[i].empty();
    }
    return f;
}

// The field of view: a number by the console's rules, then one a picture is
// drawn for. Returns the complaint, empty when the field is usable.
std::string ReadFov(std::string_view text, float* fov) {
    std::string complaint = ReadField(text, fov);
    if (complaint.empty() && !viewing::scene::IsPictureFov(*fov)) {
        complaint =
            viewing::text::FieldOfViewMessage(viewing::text::EscapeUtf8(text, viewing::text::NumberToken::kShownBytes));
    }
    return complaint;
}

// Where the ray from Look From meets the ground, in words.
std::string GroundText(const viewing::scene::GroundMeeting& ground) {
    switch (ground.kind) {
    case viewing::scene::GroundMeeting::Kind::Meets:
        return "The ray meets the ground (y = 0) at " + viewing::text::ShortestVector(ground.at) +
               ", t = " + viewing::text::ShortestFloat(ground.t);
    case viewing::scene::GroundMeeting::Kind::BeyondRange:
        return "The ray meets the ground (y = 0) beyond the float range";
    case viewing::scene::GroundMeeting::Kind::Misses:
        break;
    }
    return "The ray does not meet the ground (y = 0)";
}

// A point of three texts that may all be empty: then there is none.
struct OptionalPoint {
    viewing::Vector value{};
    bool given = false;
    std::string complaints[3];
    bool ok = true;
};

OptionalPoint ReadOptionalPoint(Texts* texts) {
    const std::string_view t[3] = {texts->Next(), texts->Next(), texts->Next()};
    OptionalPoint p;
    if (t[0].empty() && t[1].empty() && t[2].empty()) return p;
    p.given = true;
    float* const values[3] = {&p.value.x, &p.value.y, &p.value.z};
    for (int i = 0; i < 3; ++i) {
        p.complaints[i] = ReadField(t[i], values[i]);
        p.ok = p.ok && p.complaints[i].empty();
    }
    return p;
}

// What the page gives the glue, thirteen texts: Look From x, y, z, Look At
// x, y, z, the field of view in degrees, the point x, y, z and the world
// picture's observer x, y, z (the point's or the observer's all empty: none,
// the observer by the world picture's own rule), read and judged.
struct PageInput {
    Fields f;
    float fov = 60.0f;
    std::string fov_complaint;
    OptionalPoint point;
    OptionalPoint observer;
    std::string camera_complaint;
    viewing::ViewMatrix matrix{};
    viewing::FrameSteps steps{};

    bool HasFrame() const { return f.ok && camera_complaint.empty(); }
    bool HasPictures() const { return HasFrame() && fov_complaint.empty(); }
    const viewing::Vector* Point() const { return point.given && point.ok ? &point.value : nullptr; }
};

PageInput ReadPage(Texts* texts) {
    PageInput in;
    in.f = ReadFields(texts);
    in.fov_complaint = ReadFov(texts->Next(), &in.fov);
    in.point = ReadOptionalPoint(texts);
    in.observer = ReadOptionalPoint(texts);
    // The camera's class, matrix and steps from one computation of its frame.
    if (in.f.ok) {
        const viewing::FrameDomain domain = viewing::ComputeFrame(&in.f.camera, &in.matrix, &in.steps);
        if (domain != viewing::FrameDomain::Usable) in.camera_complaint = viewing::text::FrameDomainMessage(domain);
    }
    return in;
}

// The camera in its world for in, which HasPictures, as --world-svg draws
// it; usable where complaint is empty.
struct World {
    std::string complaint;
    viewing::scene::WorldScene scene;
};

World WorldOf(const PageInput& in) {
    World world;
    if (in.observer.given && !in.observer.ok) {
        constexpr char kAxes[3] = {'x', 'y', 'z'};
        for (int i = 0; i < 3; ++i) {
            if (in.observer.complaints[i].empty()) continue;
            if (!world.complaint.empty()) world.complaint += "; ";
            world.complaint += std::string("the observer's ") + kAxes[i] + ": " + in.observer.complaints[i];
        }
        return world;
    }
    world.scene = viewing::scene::MakeWorldScene(in.f.camera, in.matrix, in.fov, in.Point(),
                                                 in.observer.given ? &in.observer.value : nullptr);
    if (world.scene.domain != viewing::FrameDomain::Usable) {
        world.complaint = viewing::text::ObserverDomainMessage(world.scene.domain);
    }
    return world;
}

std::string WorldSvg(const PageInput& in, const World& world) {
    return viewing::scene::WorldSvgPicture(world.scene, viewing::text::WorldPictureTitle(in.f.camera, in.fov));
}

// The elevation an orbit from the page stops at, short of the vertical,
// where a camera has no frame.
constexpr float kMaxElevation = 89;

// [x, y, z] as three texts, each the shortest that reads back as the float.
std::string JsonTexts(const viewing::Vector& v) {
    return "[" + Json(viewing::text::ShortestFloat(v.x)) + "," + Json(viewing::text::ShortestFloat(v.y)) + "," +
           Json(viewing::text::ShortestFloat(v.z)) + "]";
}

std::string FieldsJson(const Fields& f) {
    std::string json = "\"fields\":[";
    for (int i = 0; i < 6; ++i) json += (i > 0 ? "," : "") + Json(f.complaints[i]);
    return json + "]";
}

std::string ComplaintsJson(const OptionalPoint& p) {
    return "[" + Json(p.complaints[0]) + "," + Json(p.complaints[1]) + "," + Json(p.complaints[2]) + "]";
}

}  // namespace

extern "C" {

// The thirteen texts of PageInput (see Texts) and the camera's picture
// width x height: {"fields": six complaints, "fov": complaint, "point":
// three complaints, "camera": complaint, and, when the fields and the camera
// have none, "result", "matrix", "steps"; when the fov has none either,
// "svg" (the point marked where the point has no complaint), "point_lines"
// (the lines of --point on its default raster, where there is a point),
// "observer": why there is no world picture (empty where there is one), and
// with the world picture "world" (the SVG of --world-svg), "seen": the
// observer's three texts and "target": the three of the point it looks at}.
char* vf_view(const char* bytes, const std::uint32_t* sizes, std::int32_t width, std::int32_t height) {
    Texts texts(bytes, sizes);
    const PageInput in = ReadPage(&texts);
    std::string json = "{" + FieldsJson(in.f) + ",\"fov\":" + Json(in.fov_complaint) +
                       ",\"point\":" + ComplaintsJson(in.point) + ",\"camera\":" + Json(in.camera_complaint);
    if (in.HasFrame()) {
        json += ",\"result\":" + Json(viewing::text::ResultLines(in.f.camera, in.matrix));
        json += ",\"matrix\":" + Json(viewing::text::MatrixText(in.matrix));
        json += ",\"steps\":" + Json(viewing::text::DerivationText(in.steps));
    }
    if (in.HasPictures()) {
        const viewing::scene::Scene scene = viewing::scene::MakeScene(in.f.camera.LookAt, in.Point());
        json += ",\"svg\":" +
                Json(viewing::scene::SvgPicture(scene, in.matrix, in.fov, width, height, "What the camera sees"));
        if (const viewing::Vector* point = in.Point()) {
            json += ",\"point_lines\":" + Json(viewing::text::ProjectedPointLines(in.matrix, *point, in.fov,
                                                                                  viewing::text::kDefaultRasterWidth,
                                                                                  viewing::text::kDefaultRasterHeight));
        }
        const World world = WorldOf(in);
        json += ",\"observer\":" + Json(world.complaint);
        if (world.complaint.empty()) {
            json += ",\"world\":" + Json(WorldSvg(in, world)) +
                    ",\"seen\":" + JsonTexts(world.scene.observer.LookFrom) +
                    ",\"target\":" + JsonTexts(world.scene.observer.LookAt);
        }
    }
    return Hand(json + "}");
}

// The ray through the centre of the picture's pixel in column, row (from
// its top-left corner) of a width x height picture as vf_view draws it, the
// same thirteen texts: {"ok": false} where vf_view draws no picture or the
// pixel is not in it; else {"ok": true, "sx", "sy": the raster position,
// "raster": [width, height] of the raster, "ray": the line --pixel prints,
// "ground": where the ray meets the ground, "meets": whether it does, and,
// where vf_view draws the world picture, "world": that picture with the ray
// drawn from Look From and where it meets the ground marked}.
char* vf_ray(const char* bytes, const std::uint32_t* sizes, std::int32_t width, std::int32_t height,
             std::int32_t column, std::int32_t row) {
    Texts texts(bytes, sizes);
    const PageInput in = ReadPage(&texts);
    if (!in.HasPictures() || column < 0 || column >= width || row < 0 || row >= height) {
        return Hand("{\"ok\":false}");
    }
    // The picture is a window of a larger raster (the view box of its SVG):
    // its pixel (column, row) is the raster's (left + column, top + row), and
    // the ray goes through that pixel's centre, half a pixel further each way.
    const viewing::scene::SceneView view =
        viewing::scene::ViewPicture(viewing::scene::MakeScene(in.f.camera.LookAt), in.matrix, in.fov, width, height);
    const float sx = static_cast<float>(view.shown.left + column) + 0.5f;
    const float sy = static_cast<float>(view.shown.top + row) + 0.5f;
    viewing::Vector ray;
    viewing::UnprojectPoint(&in.matrix, sx, sy, &in.fov, view.width, view.height, &ray);
    World world = WorldOf(in);
    const viewing::scene::GroundMeeting ground = viewing::scene::AddPixelRay(in.f.camera, in.matrix, ray, &world.scene);
    std::string json = "{\"ok\":true,\"sx\":" + Json(viewing::text::ShortestFloat(sx)) +
                       ",\"sy\":" + Json(viewing::text::ShortestFloat(sy)) + ",\"raster\":[" +
                       std::to_string(view.width) + "," + std::to_string(view.height) +
                       "],\"ray\":" + Json(viewing::text::RayLine(ray)) + ",\"ground\":" + Json(GroundText(ground)) +
                       ",\"meets\":" + (ground.kind == viewing::scene::GroundMeeting::Kind::Meets ? "true" : "false");
    if (world.complaint.empty()) json += ",\"world\":" + Json(WorldSvg(in, world));
    return Hand(json + "}");
}

// The angles an orbit starts from, for a camera given by the six texts of
// vf_view: {"ok": false} unless they are numbers and Look From differs from
// Look At; else {"ok": true, "azimuth", "elevation", "distance": texts}.
// Only the start of a move: OrbitCamera of these gives Look From near the
// one given, not its bits. D = Look From - Look At and |D| are the frame's
// own floats (its first two steps); azimuth = atan2(D.x, -D.z) and
// elevation = atan2(D.y, hypot(D.x, D.z)) in double, in degrees, rounded to
// float, the elevation held within +-89. The C library that computes them
// is compiled into this module, so every browser gets the same bits.
char* vf_orbit_start(const char* bytes, const std::uint32_t* sizes) {
    Texts texts(bytes, sizes);
    const Fields f = ReadFields(&texts);
    if (!f.ok) return Hand("{\"ok\":false}");
    viewing::FrameSteps steps;
    viewing::ComputeFrameSteps(&f.camera, &steps);
    const viewing::Vector& d = steps.difference;
    if (!(steps.length > 0) || !std::isfinite(steps.length)) return Hand("{\"ok\":false}");
    constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;
    const double azimuth = std::atan2(double(d.x), -double(d.z)) * kDegreesPerRadian;
    const double elevation = std::atan2(double(d.y), std::hypot(double(d.x), double(d.z))) * kDegreesPerRadian;
    const float held = std::fmin(kMaxElevation, std::fmax(-kMaxElevation, static_cast<float>(elevation)));
    return Hand("{\"ok\":true,\"azimuth\":" + Json(viewing::text::ShortestFloat(static_cast<float>(azimuth))) +
                ",\"elevation\":" + Json(viewing::text::ShortestFloat(held)) +
                ",\"distance\":" + Json(viewing::text::ShortestFloat(steps.length)) + "}");
}

// The camera OrbitCamera places around Look At (three texts, as the last
// three of vf_view) at the float angles in degrees and the float distance,
// as viewframe --orbit AZ EL DISTANCE --at X Y Z does: {"ok": false} where
// Look At is not three numbers or the camera has no frame; else {"ok": true,
// "from": Look From's three texts, "at": Look At's, and "azimuth",
// "elevation", "distance": the texts of the three floats}.
char* vf_orbit(const char* bytes, const std::uint32_t* sizes, float azimuth, float elevation, float distance) {
    Texts texts(bytes, sizes);
    viewing::Vector at;
    bool ok = true;
    for (float* c : {&at.x, &at.y, &at.z}) ok = ReadField(texts.Next(), c).empty() && ok;
    if (!ok) return Hand("{\"ok\":false}");
    viewing::Camera camera;
    viewing::OrbitCamera(&at, &distance, &azimuth, &elevation, &camera);
    if (viewing::CheckFrameDomain(&camera) != viewing::FrameDomain::Usable) return Hand("{\"ok\":false}");
    return Hand("{\"ok\":true,\"from\":" + JsonTexts(camera.LookFrom) + ",\"at\":" + JsonTexts(camera.LookAt) +
                ",\"azimuth\":" + Json(viewing::text::ShortestFloat(azimuth)) +
                ",\"elevation\":" + Json(viewing::text::ShortestFloat(elevation)) +
                ",\"distance\":" + Json(viewing::text::ShortestFloat(distance)) + "}");
}

}  // extern "C"
