#include "scene/world_picture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "scene/svg_picture.hpp"
#include "test_util.hpp"
#include "viewing/projection.hpp"
#include "xml_reading.hpp"

namespace viewing::scene {
namespace {

using test::Element;
using test::ReadFloats;
using viewing::Camera;
using viewing::Vector;
using viewing::ViewMatrix;

const Camera kWorked{{3, 3, -3}, {1, 1, 1}};

struct Picture {
    WorldScene world;
    std::vector<Element> elements;
};

Picture Draw(const Camera& camera, const Vector* point, const Vector* observer) {
    ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    Picture picture{MakeWorldScene(camera, matrix, 60, point, observer), {}};
    const std::string svg = WorldSvgPicture(picture.world, "the world");
    EXPECT_TRUE(test::ParseXml(svg, &picture.elements)) << svg;
    return picture;
}

// The world points of an element's data-world.
std::vector<Vector> WorldOf(Element& e) {
    const std::vector<float> v = ReadFloats(e.attributes["data-world"]);
    std::vector<Vector> points;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) points.push_back({v[i], v[i + 1], v[i + 2]});
    return points;
}

// The elements of a class, in document order.
std::vector<Element> Of(const Picture& picture, const std::string& name, const std::string& class_name) {
    std::vector<Element> chosen;
    for (const Element& e : picture.elements) {
        const auto c = e.attributes.find("class");
        if (e.name == name && c != e.attributes.end() && c->second == class_name) chosen.push_back(e);
    }
    return chosen;
}

Vector Row(const ViewMatrix& m, int row) { return {m.m[3 * row], m.m[3 * row + 1], m.m[3 * row + 2]}; }

// The least distance between Look From, Look At and the labels in the
// world picture of camera at fov, in the picture's units, each inside it.
double Closest(const Camera& camera, float fov) {
    ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    const WorldScene world = MakeWorldScene(camera, matrix, fov, nullptr, nullptr);
    std::vector<Element> elements;
    EXPECT_TRUE(test::ParseXml(WorldSvgPicture(world, "the world"), &elements));
    std::vector<std::pair<double, double>> places;
    for (Element& e : elements) {
        const std::string c = e.attributes["class"];
        if (e.name == "circle" && (c == "look-from" || c == "look-at")) {
            places.push_back({test::ReadFloat(e.attributes["cx"]), test::ReadFloat(e.attributes["cy"])});
        } else if (e.name == "text" && c.starts_with("label ")) {
            places.push_back({test::ReadFloat(e.attributes["x"]), test::ReadFloat(e.attributes["y"])});
        }
    }
    EXPECT_EQ(places.size(), 2u + 3u + 3u);  // the two points, U V N and X Y Z
    double closest = 1e30;
    for (std::size_t i = 0; i < places.size(); ++i) {
        EXPECT_TRUE(places[i].first >= 0 && places[i].first < kSvgWidth);
        for (std::size_t j = 0; j < i; ++j) {
            closest =
                std::min(closest, std::hypot(places[i].first - places[j].first, places[i].second - places[j].second));
        }
    }
    return closest;
}

// Past kObserverReachFov a wider frustum no longer moves the default
// observer back: up to 179 degrees Look From, Look At and the labels stay
// as far apart as there, where at 179 the observer used to stand some 1300
// units away and draw them as one speck.
TEST(WorldPicture, NoFurtherBackPastTheReachFov) {
    const Camera cameras[] = {kWorked, {{0, 0, -5}, {0, 0, 0}}, {{12, 0.5f, 7}, {-2, 1.5f, -4}}};
    for (const Camera& camera : cameras) {
        SCOPED_TRACE(camera.LookFrom.x);
        const double widest = Closest(camera, kObserverReachFov);
        EXPECT_GT(widest, 5.0);
        for (int degrees = static_cast<int>(kObserverReachFov); degrees <= 179; ++degrees) {
            EXPECT_EQ(Closest(camera, static_cast<float>(degrees)), widest) << degrees;
        }
    }
}

// The arrows, the frustum, the image rectangle, the projector and the
// crossing of the worked example with the point (2, 0, 2), read back from
// the SVG, against the library's matrix, transform, projection and rays.
TEST(WorldPicture, TheCameraAgainstTheLibrary) {
    const Vector point{2, 0, 2};
    Picture picture = Draw(kWorked, &point, nullptr);
    ASSERT_FALSE(picture.elements.empty());
    EXPECT_EQ(picture.elements[0].attributes["width"], "800");
    EXPECT_EQ(picture.elements[0].attributes["height"], "600");
    EXPECT_EQ(picture.elements[0].attributes["viewBox"], "0 100 800 600");

    ViewMatrix m;
    viewing::ComputeViewMatrix(&kWorked, &m);
    const Vector& from = kWorked.LookFrom;
    // U, V and N from Look From, each tip's sum rounded to a float.
    const char* arrows[3] = {"camera-u", "camera-v", "camera-n"};
    for (int row = 0; row < 3; ++row) {
        std::vector<Element> lines = Of(picture, "line", arrows[row]);
        ASSERT_EQ(lines.size(), 1u) << arrows[row];
        const std::vector<Vector> ends = WorldOf(lines[0]);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_SAME_VECTOR(ends[0], from);
        const Vector r = Row(m, row);
        const Vector tip{static_cast<float>(from.x + r.x), static_cast<float>(from.y + r.y),
                         static_cast<float>(from.z + r.z)};
        EXPECT_SAME_VECTOR(ends[1], tip);
        EXPECT_EQ(lines[0].attributes["marker-end"], "url(#head-" + std::string(arrows[row]) + ")");
    }

    // The frustum: Look From, then along the rays of the window's corners on
    // the square raster, clockwise from the top left, to Look At's depth.
    Vector at = kWorked.LookAt;
    viewing::TransformPoint(&m, &at);
    const float depth = at.z;
    EXPECT_SAME_FLOAT(depth, 4.89897966f);
    const float corners[4][2] = {{0, 100}, {800, 100}, {800, 700}, {0, 700}};
    std::vector<Vector> far;
    float fov = 60;
    for (const auto& c : corners) {
        Vector ray;
        viewing::UnprojectPoint(&m, c[0], c[1], &fov, 800, 800, &ray);
        const auto along = [depth](float f, float r) { return static_cast<float>(f + static_cast<float>(depth * r)); };
        far.push_back({along(from.x, ray.x), along(from.y, ray.y), along(from.z, ray.z)});
    }
    std::vector<Element> edges = Of(picture, "line", "frustum");
    ASSERT_EQ(edges.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::vector<Vector> ends = WorldOf(edges[i]);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_SAME_VECTOR(ends[0], from);
        EXPECT_SAME_VECTOR(ends[1], far[i]);
        // What the frustum bounds is what the camera's picture shows: its
        // end lands on the window's corner, to rounding.
        Vector p = ends[1];
        float sx, sy;
        viewing::ProjectPoint(&m, &p, &sx, &sy, &fov, 800, 800);
        EXPECT_NEAR(sx, corners[i][0], 1e-3);
        EXPECT_NEAR(sy, corners[i][1], 1e-3);
        EXPECT_NEAR(p.z, depth, 1e-5);
    }
    std::vector<Element> rectangle = Of(picture, "line", "image-plane");
    ASSERT_EQ(rectangle.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const std::vector<Vector> ends = WorldOf(rectangle[i]);
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_SAME_VECTOR(ends[0], far[i]);
        EXPECT_SAME_VECTOR(ends[1], far[(i + 1) % 4]);
    }

    // The projector from the point to Look From, and where it crosses the
    // plane: the point's pixel's ray out to Look At's depth.
    std::vector<Element> projector = Of(picture, "line", "projector");
    ASSERT_EQ(projector.size(), 1u);
    const std::vector<Vector> ends = WorldOf(projector[0]);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_SAME_VECTOR(ends[0], point);
    EXPECT_SAME_VECTOR(ends[1], from);
    Vector p = point, ray;
    float sx, sy;
    viewing::ProjectPoint(&m, &p, &sx, &sy, &fov, 800, 800);
    viewing::UnprojectPoint(&m, sx, sy, &fov, 800, 800, &ray);
    std::vector<Element> crossing = Of(picture, "circle", "crossing");
    ASSERT_EQ(crossing.size(), 1u);
    const std::vector<Vector> crossed = WorldOf(crossing[0]);
    ASSERT_EQ(crossed.size(), 1u);
    EXPECT_SAME_VECTOR(crossed[0], AlongRay(from, depth, ray));
    for (const char* marker : {"look-from", "look-at", "point"}) EXPECT_EQ(Of(picture, "circle", marker).size(), 1u);
    EXPECT_SAME_VECTOR(WorldOf(Of(picture, "circle", "point")[0])[0], point);

    std::string labels;
    for (const Element& e : picture.elements) {
        if (e.name == "text" && e.attributes.count("class") && e.attributes.at("class").starts_with("label ")) {
            labels += e.text;
        }
    }
    EXPECT_EQ(labels, "XYZUVN");
}

// Every line and dot has its class and its world points before any clip;
// an end no clip moved is the library's projection through the observer.
// Up close, lines are cut at the window and the near plane, and an arrow cut
// short loses its head.
TEST(WorldPicture, LinesKeepTheirWorldPoints) {
    const Vector close{3.2f, 3.1f, -3.6f};
    for (const Vector* observer : {static_cast<const Vector*>(nullptr), &close}) {
        SCOPED_TRACE(observer == nullptr ? "the default observer" : "an observer close behind");
        Picture picture = Draw(kWorked, nullptr, observer);
        const Scene& scene = picture.world.scene;
        std::size_t next = 0, lines = 0, moved = 0, camera_moved = 0;
        std::map<std::string, int> classes;
        for (Element& e : picture.elements) {
            // Not the legend's keys.
            if ((e.name != "line" && e.name != "circle") || e.attributes["class"].starts_with("key-")) continue;
            ASSERT_TRUE(e.attributes.count("class"));
            ASSERT_TRUE(e.attributes.count("data-world"));
            if (e.name == "circle") continue;
            ++lines;
            ++classes[e.attributes["class"]];
            const std::vector<Vector> ends = WorldOf(e);
            ASSERT_EQ(ends.size(), 2u);
            // The segments drawn, in the scene's order.
            while (next < scene.segments.size() &&
                   !(viewing::test::Bits(scene.segments[next].a.x) == viewing::test::Bits(ends[0].x) &&
                     viewing::test::Bits(scene.segments[next].a.z) == viewing::test::Bits(ends[0].z) &&
                     viewing::test::Bits(scene.segments[next].b.x) == viewing::test::Bits(ends[1].x) &&
                     viewing::test::Bits(scene.segments[next].b.z) == viewing::test::Bits(ends[1].z))) {
                ++next;
            }
            ASSERT_LT(next, scene.segments.size()) << e.attributes["data-world"];
            EXPECT_EQ(e.attributes["class"], WorldClass(scene.segments[next].part));
            float fov = kObserverFov;
            for (int end = 0; end < 2; ++end) {
                Vector p = ends[end];
                float sx, sy;
                viewing::ProjectPoint(&picture.world.observer_frame, &p, &sx, &sy, &fov, 800, 800);
                const std::string x = end == 0 ? "x1" : "x2", y = end == 0 ? "y1" : "y2";
                const bool same = viewing::test::Bits(test::ReadFloat(e.attributes[x])) == viewing::test::Bits(sx) &&
                                  viewing::test::Bits(test::ReadFloat(e.attributes[y])) == viewing::test::Bits(sy);
                if (!same) ++moved;
                if (!same && !IsScenery(scene.segments[next].part)) ++camera_moved;
                if (end == 1 && !same) {
                    EXPECT_EQ(e.attributes.count("marker-end"), 0u);
                }
            }
            ++next;
        }
        if (observer == nullptr) {
            // All of the camera in view, none of it cut; the grid runs
            // off the foot of the picture.
            EXPECT_EQ(camera_moved, 0u);
            EXPECT_GT(moved, 0u);
            EXPECT_EQ(lines, scene.segments.size());
            EXPECT_EQ(classes["axis axis-x"], 1);
            EXPECT_EQ(classes["grid"], 22);
        } else {
            EXPECT_GT(moved, 0u);
            EXPECT_LT(lines, scene.segments.size());
        }
    }
}

// A pixel's ray drawn in: its line and the dot where it meets the ground
// carry their classes and world points, the legend names them, and only
// such a picture styles them.
TEST(WorldPicture, APixelsRay) {
    ViewMatrix matrix;
    viewing::ComputeViewMatrix(&kWorked, &matrix);
    float fov = 60;
    Vector ray;
    viewing::UnprojectPoint(&matrix, 400.5f, 650.5f, &fov, 800, 800, &ray);
    WorldScene world = MakeWorldScene(kWorked, matrix, fov, nullptr, nullptr);
    const std::string plain = WorldSvgPicture(world, "the world");
    EXPECT_EQ(plain.find(".ray"), std::string::npos);
    const GroundMeeting ground = AddPixelRay(kWorked, matrix, ray, &world);
    ASSERT_EQ(ground.kind, GroundMeeting::Kind::Meets);
    Picture picture{world, {}};
    const std::string svg = WorldSvgPicture(world, "the world");
    ASSERT_TRUE(test::ParseXml(svg, &picture.elements)) << svg;
    std::vector<Element> lines = Of(picture, "line", "ray"), dots = Of(picture, "circle", "ground");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(dots.size(), 1u);
    const std::vector<Vector> ends = WorldOf(lines[0]);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_SAME_VECTOR(ends[0], kWorked.LookFrom);
    EXPECT_SAME_VECTOR(ends[1], ground.at);
    const std::vector<Vector> dot = WorldOf(dots[0]);
    ASSERT_EQ(dot.size(), 1u);
    EXPECT_SAME_VECTOR(dot[0], ground.at);
    EXPECT_NE(svg.find(">where the ray meets the ground</text>"), std::string::npos);
    EXPECT_NE(svg.find(".ray,.key-ray{"), std::string::npos);
}

}  // namespace
}  // namespace viewing::scene
