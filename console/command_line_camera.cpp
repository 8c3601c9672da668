#include "console/command_line_camera.hpp"

#include <algorithm>
#include <string>

#include "text/frame_message.hpp"
#include "text/messages.hpp"
#include "text/result_block.hpp"

namespace viewframe {

int RunCommandLineCamera(const viewing::Camera& camera, const Extras& extras, viewframe::ByteSink& out,
                         viewframe::ByteSink& err) {
    const viewing::FrameDomain domain = viewing::CheckFrameDomain(&camera);
    if (domain != viewing::FrameDomain::Usable) {
        err.Write(MessageLine(FrameDomainMessage(domain)));
        return 2;
    }
    viewing::ViewMatrix matrix;
    viewing::ComputeViewMatrix(&camera, &matrix);
    const std::string lines = ResultLines(camera, matrix);
    if (!out.Write(lines)) {
        err.Write(MessageLine(WriteErrorMessage(out.error())));
        return 1;
    }
    if (!extras.any()) return 0;
    return WriteExtras(camera, extras, static_cast<int>(std::count(lines.begin(), lines.end(), '\n')), out, err);
}

}  // namespace viewframe
