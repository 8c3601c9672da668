#include "console/frame_report.hpp"

#include <algorithm>
#include <string>

#include "console/extras.hpp"
#include "text/messages.hpp"
#include "text/result_block.hpp"

namespace viewframe {

int WriteFrameReport(const CameraFrame& frame, std::string_view lead, const Options& options,
                     const TerminalFacts& terminal, int lines_above, ByteSink& out, ByteSink& err) {
    std::string text(lead);
    text += ResultLines(frame.camera, frame.matrix);
    if (!out.Write(text)) {
        err.Write(MessageLine(WriteErrorMessage(out.error())));
        return 1;
    }
    // A message lost before is a failed write too.
    if (err.error() != 0) return 1;
    lines_above += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    return WriteExtras(frame, options, terminal, lines_above, out, err);
}

}  // namespace viewframe
