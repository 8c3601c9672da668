// The page's entry points into the library and the program's own pieces,
// compiled to WebAssembly. Each returns a JSON object in memory from malloc,
// which the page reads and frees. The numbers are read, the frame formed and
// every text written by the very code the console uses.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <optional>

#include "scene/ndc_picture.hpp"
#include "scene/ndc_scene.hpp"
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
#include "text/point_lines.hpp"
#include "text/result_block.hpp"
#include "text/rules.hpp"
#include "text/stage.hpp"
#include "text/stage_lines.hpp"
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

// The projection stage's nine texts: whether it is shown (empty: not),
// near, far ("inf" too), whether the box is orthographic (empty: a
// perspective), the box's height, the convention, whether depth is reversed
// (empty: not), and the NDC picture's observer x, y, z (all empty: its own
// default), read and judged as the program judges --near, --far, --ortho
// and --convention.
struct StageInput {
    bool shown = false;
    viewing::text::StageSettings settings;
    std::string complaints[4];  // near, far, height, convention
    OptionalPoint observer;

    bool ok() const {
        for (const std::string& complaint : complaints) {
            if (!complaint.empty()) return false;
        }
        return true;
    }
};

// A number's complaint after its text, quoted as the page shows a text.
std::string Judged(std::string_view text, const std::string& why) {
    if (why.empty()) return why;
    return viewing::text::Quoted(viewing::text::EscapeUtf8(text, viewing::text::NumberToken::kShownBytes)) + " " + why;
}

StageInput ReadStage(Texts* texts) {
    StageInput s;
    s.shown = !texts->Next().empty();
    const std::string_view near = texts->Next(), far = texts->Next();
    s.settings.orthographic = !texts->Next().empty();
    const std::string_view height = texts->Next(), convention = texts->Next();
    s.settings.reversed_z = !texts->Next().empty();
    s.observer = ReadOptionalPoint(texts);
    if (!s.shown) return s;
    viewing::text::StageSettings& set = s.settings;
    s.complaints[0] = viewing::text::ReadField(near, &set.near);
    if (s.complaints[0].empty()) s.complaints[0] = Judged(near, viewing::text::NearComplaint(set.near));
    // Where far is not "inf", ReadField reads it as ReadFar does and names
    // what it is not.
    if (viewing::text::ReadFar(far, &set.far) != viewing::text::WholeNumber::Number) {
        s.complaints[1] = viewing::text::ReadField(far, &set.far);
    } else if (s.complaints[0].empty()) {
        s.complaints[1] = Judged(far, viewing::text::FarComplaint(set.far, set.near, set.orthographic));
    }
    if (set.orthographic) {
        s.complaints[2] = viewing::text::ReadField(height, &set.height);
        if (s.complaints[2].empty()) s.complaints[2] = Judged(height, viewing::text::HeightComplaint(set.height));
    }
    if (!viewing::text::ReadConvention(convention, &set.convention)) {
        s.complaints[3] = viewing::text::ConventionComplaint(convention);
    }
    return s;
}

// What the page gives the glue, twenty-two texts: Look From x, y, z, Look At
// x, y, z, the field of view in degrees, the point x, y, z and the world
// picture's observer x, y, z (the point's or the observer's all empty: none,
// the observer by the world picture's own rule), then the nine of
// StageInput, read and judged.
struct PageInput {
    CameraFields fields;
    viewing::Camera camera{};
    float fov = 60.0f;
    std::string fov_complaint;
    OptionalPoint point;
    OptionalPoint observer;
    StageInput stage_fields;
    std::string camera_complaint;
    viewing::ViewMatrix matrix{};
    viewing::FrameSteps steps{};
    // Where the stage is shown, its fields are usable and HasPictures: the
    // stage on the point's default raster, as the program makes it.
    std::optional<viewing::text::Stage> stage;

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
    in.stage_fields = ReadStage(texts);
    // The camera's class, matrix and steps from one computation of its frame.
    if (in.fields.ok()) {
        const viewing::FrameDomain domain = viewing::ComputeFrame(&in.camera, &in.matrix, &in.steps);
        if (domain != viewing::FrameDomain::Usable) in.camera_complaint = viewing::text::FrameDomainMessage(domain);
    }
    if (in.HasPictures() && in.stage_fields.shown && in.stage_fields.ok()) {
        in.stage = viewing::text::MakeStage(in.stage_fields.settings, in.matrix, in.fov,
                                            viewing::text::kDefaultRasterWidth, viewing::text::kDefaultRasterHeight);
    }
    return in;
}

// Why an observer of the address's texts stands nowhere, empty where it is
// three numbers or not given.
std::string ObserverComplaint(const OptionalPoint& observer) {
    std::string said;
    if (!observer.given || observer.fields.ok) return said;
    constexpr char kAxes[3] = {'x', 'y', 'z'};
    for (int i = 0; i < 3; ++i) {
        const std::string& complaint = observer.fields.complaints[i];
        if (complaint.empty()) continue;
        if (!said.empty()) said += "; ";
        said += std::string("the observer's ") + kAxes[i] + ": " + complaint;
    }
    return said;
}

// The camera in its world for in, which HasPictures, as --world-svg draws
// it, and why the page shows none: the observer's fields, or its frame.
struct PageWorld {
    std::string complaint;  // empty where scene is drawn
    viewing::scene::WorldScene scene;
};

PageWorld MakePageWorld(const PageInput& in) {
    PageWorld world;
    world.complaint = ObserverComplaint(in.observer);
    if (!world.complaint.empty()) return world;
    const viewing::Vector* const observer = in.observer.given ? &in.observer.fields.value : nullptr;
    world.scene = in.stage ? viewing::scene::MakeWorldScene(in.camera, in.matrix, in.fov, in.Point(), observer,
                                                            *in.stage, nullptr)
                           : viewing::scene::MakeWorldScene(in.camera, in.matrix, in.fov, in.Point(), observer);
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

// The GLSL part of Matrix4Text, what the page's button copies.
// The stage's part of vf_view's answer for in, which has a stage.
std::string StageJson(const PageInput& in) {
    const viewing::text::Stage& stage = *in.stage;
    const std::string matrix4 = viewing::text::Matrix4Text(stage);
    std::string json = ",\"stage\":" + JsonString(viewing::text::StageLine(stage)) +
                       ",\"matrix4\":" + JsonString(matrix4) +
                       ",\"glsl\":" + JsonString(viewing::text::Matrix4Glsl(stage));
    if (const viewing::Vector* point = in.Point()) {
        json += ",\"stage_point\":" +
                JsonString(viewing::text::StagePointLines(viewing::text::PointThroughStage(stage, *point)));
    }
    const OptionalPoint& observer = in.stage_fields.observer;
    std::string complaint = ObserverComplaint(observer);
    if (complaint.empty()) {
        const viewing::scene::NdcScene ndc = viewing::scene::MakeNdcScene(
            stage, in.camera, in.Point(), nullptr, observer.given ? &observer.fields.value : nullptr);
        if (ndc.world.domain != viewing::FrameDomain::Usable) {
            complaint = viewing::text::WorldDomainMessage(ndc.world.domain, observer.given);
        } else {
            json += ",\"ndc\":" +
                    JsonString(viewing::scene::NdcSvgPicture(
                        ndc, stage, viewing::scene::NdcPictureTitle(in.camera, in.fov, stage))) +
                    ",\"ndc_faces\":" + JsonString(viewing::scene::NdcFacesLine(ndc, stage)) +
                    ",\"ndc_seen\":" + JsonTexts(ndc.world.observer.LookFrom) +
                    ",\"ndc_target\":" + JsonTexts(ndc.world.observer.LookAt);
        }
    }
    return json + ",\"ndc_observer\":" + JsonString(complaint);
}

}  // namespace

extern "C" {

// The twenty-two texts of PageInput (see Texts) and the camera's picture
// width x height: {"fields": six complaints, "fov": complaint, "point":
// three complaints, "camera": complaint, "stage_fields": the complaints of
// near, far, height and convention, and, when the fields and the camera
// have none, "result", "matrix", "steps", "skew" (the line said of a frame
// not orthonormal to float precision, else empty); when the fov has none either,
// "svg" (the point marked where the point has no complaint), "point_lines"
// (the lines of --point on its default raster, where there is a point),
// "observer": why there is no world picture (empty where there is one), and
// with the world picture "world" (the SVG of --world-svg, with the stage
// where there is one), "seen": the observer's three texts and "target": the
// three of the point it looks at; where there is a stage, "stage" (its
// line), "matrix4" (--matrix4's text), "glsl" (its GLSL part),
// "stage_point" (the point's Clip, NDC and Window lines, where there is a
// point), "ndc_observer": why there is no NDC picture (empty where there
// is one), and with the NDC picture "ndc" (the SVG of --ndc-svg), "ndc_faces"
// (which face is near, which far), "ndc_seen" and "ndc_target"}.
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
    const std::string* const stage = in.stage_fields.complaints;
    json += ",\"stage_fields\":[" + JsonString(stage[0]) + "," + JsonString(stage[1]) + "," + JsonString(stage[2]) +
            "," + JsonString(stage[3]) + "]";
    if (in.stage) json += StageJson(in);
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
// same twenty-two texts: {"ok": false} where vf_view draws no picture or the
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
