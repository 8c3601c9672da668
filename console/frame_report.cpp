/*
 * Writes the lead and result lines, then passes WriteExtras the rows they take, so that a picture
 * fits the space left. A failed write, on out now or on err earlier, ends the report with status 1
 * before any extras.
 */
#include "console/frame_report.hpp"

#include <string>

#include "console/extras.hpp"
#include "text/messages.hpp"
#include "text/result_block.hpp"

namespace viewframe {

int WriteFrameReport(const CameraFrame& frame, std::string_view lead, const Options& options,
                     const TerminalFacts& terminal, int rows_above, ByteSink& out, ByteSink& err) {
    std::string text(lead);
    text += viewing::text::ResultLines(frame.camera, frame.matrix);
    if (!out.Write(text)) {
        err.Write(viewing::text::MessageLine(viewing::text::WriteErrorMessage(out.error())));
        return 1;
    }
    // A message lost before is a failed write too.
    if (err.error() != 0) return 1;
    ScreenRows screen(terminal.columns);
    screen.Add(text);
    return WriteExtras(frame, options, terminal, rows_above + screen.rows(), out, err);
}

}  // namespace viewframe
