// The page's entry points into the library and the program's own pieces,
// compiled to WebAssembly. Each returns a JSON object in memory from malloc,
// which the page reads and frees. The numbers are read, the frame formed and
// every text written by the very code the console uses.

#include <cstdint>
#include <cstdlib>
#include <cstring>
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
#include "text/point_lines.hpp"
#include "text/result_block.hpp"
#include "text/rules.hpp"
#include "viewing/orbit.hpp"
#include "viewing/projection.hpp"
#include "viewing/view_matrix.hpp"

namespace {

using viewing::text::JsonString;
using viewing::text::PointFields;
using viewing::text::ShortestFloat;

char* Hand(const std::string& json) {
    char* out = static_cast<char*>(std::malloc(json.size() + 1));
    if (out != nullptr) std::memcpy(out, json.c_str(), json.size() + 1);
    return out;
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

// The camera's six fields: Look From x, y, z, then Look At's.
struct CameraFields {
    PointFields from, at;

    bool ok() const { return from.ok && at.ok; }
    viewing::Camera Camera() const { return {from.value, at.value}; }
};

PointFields ReadPoint(Texts* texts) {
    const std::string_view t[3] = {texts->Next(), texts->Next(), texts->Next()};
    return viewing::text::ReadPointFields(t[0], t[1], t[2]);
}

CameraFields ReadCameraFields(Texts* texts) {
    CameraFields f;
    f.from = ReadPoint(texts);
    f.at = ReadPoint(texts);
    return f;
}

// A point of three texts that may all be empty: then there is none.
struct OptionalPoint {
    bool given = false;
    PointFields fields;
};

OptionalPoint ReadOptionalPoint(Texts* texts) {
    const std::string_view t[3] = {texts->Next(), texts->Next(), texts->Next()};
    if (t[0].empty() && t[1].empty() && t[2].empty()) return {};
    return {true, viewing::text::ReadPointFields(t[0], t[1], t[2])};
}

// What the page gives the glue, thirteen texts: Look From x, y, z, Look At
// x, y, z, the field of view in degrees, the point x, y, z and the world
// picture's observer x, y, z (the point's or the observer's all empty: none,
// the observer by the world picture's own rule), read and judged.
struct PageInput {
    CameraFields fields;
    viewing::Camera camera{};
    float fov = 60.0f;
    std::string fov_complaint;
    OptionalPoint point;
    OptionalPoint observer;
    std::string camera_complaint;
    viewing::ViewMatrix matrix{};
    viewing::FrameSteps steps{};

    bool HasFrame() const { return fields.ok() && camera_complaint.empty(); }
    bool HasPictures() const { return HasFrame() && fov_complaint.empty(); }
    const viewing::Vector* Point() const { return point.given && point.fields.ok ? &point.fields.value : nullptr; }
};

PageInput ReadPage(Texts* texts) {
    PageInput in;
    in.fields = ReadCameraFields(texts);
    in.camera = in.fields.Camera();
    in.fov_complaint = viewing::text::ReadFovField(texts->Next(), &in.fov);
    in.point = ReadOptionalPoint(texts);
    in.observer = ReadOptionalPoint(texts);
    // The camera's class, matrix and steps from one computation of its frame.
    if (in.fields.ok()) {
        const viewing::FrameDomain domain = viewing::ComputeFrame(&in.camera, &in.matrix, &in.steps);
        if (domain != viewing::FrameDomain::Usable) in.camera_complaint = viewing::text::FrameDomainMessage(domain);
    }
    return in;
}

// The camera in its world for in, which HasPictures, as --world-svg draws
// it, and why the page shows none: the observer's fields, or its frame.
struct PageWorld {
    std::string complaint;  // empty where scene is drawn
    viewing::scene::WorldScene scene;
};

PageWorld MakePageWorld(const PageInput& in) {
    PageWorld world;
    if (in.observer.given && !in.observer.fields.ok) {
        constexpr char kAxes[3] = {'x', 'y', 'z'};
        for (int i = 0; i < 3; ++i) {
            const std::string& complaint = in.observer.fields.complaints[i];
            if (complaint.empty()) continue;
            if (!world.complaint.empty()) world.complaint += "; ";
            world.complaint += std::string("the observer's ") + kAxes[i] + ": " + complaint;
        }
        return world;
    }
    world.scene = viewing::scene::MakeWorldScene(in.camera, in.matrix, in.fov, in.Point(),
                                                 in.observer.given ? &in.observer.fields.value : nullptr);
    if (world.scene.domain != viewing::FrameDomain::Usable) {
        world.complaint = viewing::text::WorldDomainMessage(world.scene.domain, in.observer.given);
    }
    return world;
}

std::string WorldSvg(const PageInput& in, const PageWorld& world) {
    return viewing::scene::WorldSvgPicture(world.scene, viewing::scene::WorldPictureTitle(in.camera, in.fov));
}

// [x, y, z] as three texts, each the shortest that reads back as the float.
std::string JsonTexts(const viewing::Vector& v) {
    return "[" + JsonString(ShortestFloat(v.x)) + "," + JsonString(ShortestFloat(v.y)) + "," +
           JsonString(ShortestFloat(v.z)) + "]";
}

// The three complaints, without the brackets.
std::string Complaints(const PointFields& p) {
    return JsonString(p.complaints[0]) + "," + JsonString(p.complaints[1]) + "," + JsonString(p.complaints[2]);
}

}  // namespace

extern "C" {

// The thirteen texts of PageInput (see Texts) and the camera's picture
// width x height: {"fields": six complaints, "fov": complaint, "point":
// three complaints, "camera": complaint, and, when the fields and the camera
// have none, "result", "matrix", "steps", "skew" (the line said of a frame
// not orthonormal to float precision, else empty); when the fov has none either,
// "svg" (the point marked where the point has no complaint), "point_lines"
// (the lines of --point on its default raster, where there is a point),
// "observer": why there is no world picture (empty where there is one), and
// with the world picture "world" (the SVG of --world-svg), "seen": the
// observer's three texts and "target": the three of the point it looks at}.
char* vf_view(const char* bytes, const std::uint32_t* sizes, std::int32_t width, std::int32_t height) {
    Texts texts(bytes, sizes);
    const PageInput in = ReadPage(&texts);
    std::string json = "{\"fields\":[" + Complaints(in.fields.from) + "," + Complaints(in.fields.at) +
                       "],\"fov\":" + JsonString(in.fov_complaint) + ",\"point\":[" + Complaints(in.point.fields) +
                       "],\"camera\":" + JsonString(in.camera_complaint);
    if (in.HasFrame()) {
        json += ",\"result\":" + JsonString(viewing::text::ResultLines(in.camera, in.matrix));
        json += ",\"matrix\":" + JsonString(viewing::text::MatrixText(in.matrix));
        json += ",\"steps\":" + JsonString(viewing::text::DerivationText(in.steps));
        json += ",\"skew\":" + JsonString(viewing::text::SkewMessage(viewing::text::SkewOf(in.matrix)));
    }
    if (in.HasPictures()) {
        const viewing::scene::Scene scene = viewing::scene::MakeScene(in.camera.LookAt, in.Point());
        json += ",\"svg\":" +
                JsonString(viewing::scene::SvgPicture(scene, in.matrix, in.fov, width, height, "What the camera sees"));
        if (const viewing::Vector* point = in.Point()) {
            json += ",\"point_lines\":" + JsonString(viewing::text::ProjectedPointLines(
                                              in.matrix, *point, in.fov, viewing::text::kDefaultRasterWidth,
                                              viewing::text::kDefaultRasterHeight));
        }
        const PageWorld world = MakePageWorld(in);
        json += ",\"observer\":" + JsonString(world.complaint);
        if (world.complaint.empty()) {
            json += ",\"world\":" + JsonString(WorldSvg(in, world)) +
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
    // The picture is a window of the square raster width x width that
    // ViewPicture projects on: its pixel (column, row) is the raster's
    // (left + column, top + row), and the ray goes through that pixel's
    // centre, half a pixel further each way.
    const viewing::scene::Window shown = viewing::scene::PictureWindow(width, height);
    const float sx = static_cast<float>(shown.left + column) + 0.5f;
    const float sy = static_cast<float>(shown.top + row) + 0.5f;
    viewing::Vector ray;
    viewing::UnprojectPoint(&in.matrix, sx, sy, &in.fov, width, width, &ray);
    PageWorld world = MakePageWorld(in);
    const viewing::scene::GroundMeeting ground = viewing::scene::AddPixelRay(in.camera, in.matrix, ray, &world.scene);
    std::string json = "{\"ok\":true,\"sx\":" + JsonString(ShortestFloat(sx)) +
                       ",\"sy\":" + JsonString(ShortestFloat(sy)) + ",\"raster\":[" + std::to_string(width) + "," +
                       std::to_string(width) + "],\"ray\":" + JsonString(viewing::text::RayLine(ray)) +
                       ",\"ground\":" + JsonString(viewing::scene::GroundMeetingText(ground)) +
                       ",\"meets\":" + (ground.kind == viewing::scene::GroundMeeting::Kind::Meets ? "true" : "false");
    if (world.complaint.empty()) json += ",\"world\":" + JsonString(WorldSvg(in, world));
    return Hand(json + "}");
}

// The angles an orbit starts from (OrbitAngles), for a camera given by the
// six texts of vf_view: {"ok": false} unless they are numbers and OrbitAngles
// gives angles; else {"ok": true, "azimuth", "elevation", "distance": texts}.
// The C library that computes them is compiled into this module, so every
// browser gets the same bits.
char* vf_orbit_start(const char* bytes, const std::uint32_t* sizes) {
    Texts texts(bytes, sizes);
    const CameraFields f = ReadCameraFields(&texts);
    if (!f.ok()) return Hand("{\"ok\":false}");
    const viewing::Camera camera = f.Camera();
    float distance, azimuth, elevation;
    if (!viewing::OrbitAngles(&camera, &distance, &azimuth, &elevation)) return Hand("{\"ok\":false}");
    return Hand("{\"ok\":true,\"azimuth\":" + JsonString(ShortestFloat(azimuth)) + ",\"elevation\":" +
                JsonString(ShortestFloat(elevation)) + ",\"distance\":" + JsonString(ShortestFloat(distance)) + "}");
}

// The camera OrbitCamera places around Look At (three texts, as the last
// three of vf_view) at the float angles in degrees and the float distance,
// as viewframe --orbit AZ EL DISTANCE --at X Y Z does: {"ok": false} where
// Look At is not three numbers or the camera has no frame; else {"ok": true,
// "from": Look From's three texts, "at": Look At's, and "azimuth",
// "elevation", "distance": the texts of the three floats}.
char* vf_orbit(const char* bytes, const std::uint32_t* sizes, float azimuth, float elevation, float distance) {
    Texts texts(bytes, sizes);
    const PointFields at = ReadPoint(&texts);
    if (!at.ok) return Hand("{\"ok\":false}");
    viewing::Camera camera;
    viewing::OrbitCamera(&at.value, &distance, &azimuth, &elevation, &camera);
    if (viewing::CheckFrameDomain(&camera) != viewing::FrameDomain::Usable) return Hand("{\"ok\":false}");
    return Hand("{\"ok\":true,\"from\":" + JsonTexts(camera.LookFrom) + ",\"at\":" + JsonTexts(camera.LookAt) +
                ",\"azimuth\":" + JsonString(ShortestFloat(azimuth)) + ",\"elevation\":" +
                JsonString(ShortestFloat(elevation)) + ",\"distance\":" + JsonString(ShortestFloat(distance)) + "}");
}

// The elevation the page's orbits keep within, either way.
float vf_largest_elevation() { return viewing::kOrbitLargestElevation; }

}  // extern "C"

// The practice page: one problem, the one viewframe --exercises 1 --seed
// SEED --kinds KIND writes, and its answers graded as viewframe --grade
// grades them. The seed and the kind are read by the program's own parse,
// so the page refuses what the program refuses, in its words.
#include <optional>
#include <vector>

#include "exercises/command.hpp"
#include "exercises/grade.hpp"
#include "exercises/key.hpp"
#include "exercises/picture.hpp"
#include "exercises/statement.hpp"

namespace {

std::optional<viewing::exercises::ExerciseSet> PracticeSet(Texts* texts, std::string* error) {
    const std::string seed(texts->Next()), kind(texts->Next());
    const auto command = viewing::exercises::ParseCommand({"--exercises", "1", "--seed", seed, "--kinds", kind}, error);
    if (!command) return std::nullopt;
    return viewing::exercises::GenerateSet(command->set);
}

}  // namespace

extern "C" {

// The problem of the seed and kind (two texts): {"ok": false, "error"} where
// the program would refuse them; else {"ok": true, "kind", "statement",
// "answers": [{"name", "decimals"}], "solution": the worked solution,
// "picture": the solution's SVG or null, "title": its title}.
char* vf_practice(const char* bytes, const std::uint32_t* sizes) {
    Texts texts(bytes, sizes);
    std::string error;
    const auto set = PracticeSet(&texts, &error);
    if (!set) return Hand("{\"ok\":false,\"error\":" + JsonString(error) + "}");
    const viewing::exercises::Problem& problem = set->problems.front();
    std::string answers;
    for (const viewing::exercises::Answer& answer : viewing::exercises::Key(problem)) {
        answers += std::string(answers.empty() ? "" : ",") + "{\"name\":" + JsonString(answer.name) +
                   ",\"decimals\":" + std::to_string(answer.decimals) + "}";
    }
    const auto picture = viewing::exercises::PictureOf(problem);
    return Hand("{\"ok\":true,\"kind\":" + JsonString(viewing::exercises::KindName(problem.kind)) +
                ",\"statement\":" + JsonString(viewing::exercises::Statement(problem)) + ",\"answers\":[" + answers +
                "],\"solution\":" + JsonString(viewing::exercises::WorkedSolution(problem)) +
                ",\"picture\":" + (picture ? JsonString(picture->svg) : "null") +
                ",\"title\":" + (picture ? JsonString(picture->title) : "null") + "}");
}

// The answers to that problem (a third text, in the grader's text or JSON
// form) graded: {"ok": false, "error"} for a seed, a kind or answers the
// program would refuse; else {"ok": true, "right": every answer right,
// "text": GradeText's lines, "records": GradeJsonLines' lines}.
char* vf_practice_grade(const char* bytes, const std::uint32_t* sizes) {
    Texts texts(bytes, sizes);
    std::string error;
    const auto set = PracticeSet(&texts, &error);
    std::vector<viewing::exercises::StudentAnswer> answers;
    if (!set || !viewing::exercises::ReadAnswers(texts.Next(), &answers, &error)) {
        return Hand("{\"ok\":false,\"error\":" + JsonString(error) + "}");
    }
    const std::vector<viewing::exercises::Graded> graded = viewing::exercises::Grade(*set, answers, {});
    return Hand(std::string("{\"ok\":true,\"right\":") + (viewing::exercises::AllRight(graded) ? "true" : "false") +
                ",\"text\":" + JsonString(viewing::exercises::GradeText(graded)) +
                ",\"records\":" + JsonString(viewing::exercises::GradeJsonLines(graded)) + "}");
}

}  // extern "C"
