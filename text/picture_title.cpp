/*
 * Joins the camera's points and the field of view into a title; the world title extends the plain
 * one, so a change to the wording reaches both.
 */
#include "text/picture_title.hpp"

#include "text/float_text.hpp"

namespace viewing::text {

std::string PictureTitle(const viewing::Camera& camera, float fov) {
    return "viewframe: Look From " + ShortestVector(camera.LookFrom) + ", Look At " + ShortestVector(camera.LookAt) +
           ", field of view " + ShortestFloat(fov);
}

std::string WorldPictureTitle(const viewing::Camera& camera, float fov) {
    return PictureTitle(camera, fov) + ", in its world";
}

}  // namespace viewing::text
