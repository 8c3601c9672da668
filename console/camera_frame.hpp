#pragma once
// A camera once it is read, with its frame built once: the class, the
// matrix and, where the derivation is to be shown, the steps, all from one
// pass of the library. Everything the program writes of the camera is
// formatted from this record.

#include "viewing/view_matrix.hpp"

namespace viewframe {

struct CameraFrame {
    viewing::Camera camera = {};
    viewing::FrameDomain domain = viewing::FrameDomain::OutOfRange;
    viewing::ViewMatrix matrix = {};  // a frame only where domain is Usable
    viewing::FrameSteps steps = {};   // filled only with_steps
};

CameraFrame FrameOf(const viewing::Camera& camera, bool with_steps);

}  // namespace viewframe
