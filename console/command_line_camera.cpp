/*
 * Checks the camera's own frame, then the observer's, before anything goes to out, so a refused
 * camera leaves only a message on err and status 2.
 */
#include "console/command_line_camera.hpp"

#include "console/camera_frame.hpp"
#include "console/extras.hpp"
#include "console/frame_report.hpp"
#include "text/frame_message.hpp"
#include "text/messages.hpp"

namespace viewframe {

int RunCommandLineCamera(const Options& options, const TerminalFacts& terminal, ByteSink& out, ByteSink& err) {
    const CameraFrame frame = FrameOf(options.camera, options.explain);
    if (frame.domain != viewing::FrameDomain::Usable) {
        err.Write(viewing::text::MessageLine(viewing::text::FrameDomainMessage(frame.domain)));
        return 2;
    }
    // The camera's own frame has to pass first, because ObserverDomain builds the world from its
    // matrix.
    if (const viewing::FrameDomain observer = ObserverDomain(frame, options);
        observer != viewing::FrameDomain::Usable) {
        err.Write(viewing::text::MessageLine(viewing::text::ObserverDomainMessage(observer)));
        return 2;
    }
    return WriteFrameReport(frame, "", options, terminal, 0, out, err);
}

}  // namespace viewframe
