/*
 * Computes the frame from the record's own copy of the camera, asking for steps only when wanted.
 */
#include "console/camera_frame.hpp"

namespace viewframe {

CameraFrame FrameOf(const viewing::Camera& camera, bool with_steps) {
    CameraFrame frame;
    frame.camera = camera;
    frame.domain = viewing::ComputeFrame(&frame.camera, &frame.matrix, with_steps ? &frame.steps : nullptr);
    return frame;
}

}  // namespace viewframe
