// viewframe: asks for a camera's Look From and Look At and prints its frame.

#include <unistd.h>
#include <string>
#include <string_view>

#include "console/dialogue.hpp"
#include "console/options.hpp"
#include "console/report.hpp"
#include "console/stream.hpp"
#include "console/terminal.hpp"
#include "text/messages.hpp"
#include "viewing/version.hpp"

namespace {

// The whole text that --help prints. Adjacent literals join into one string with nothing between
// them, so each line needs its own \n, and a quotation mark inside the text has to be escaped. The
// assertion below ties only the picture limits to the code; the defaults, ranges and exit statuses
// stated here have to be changed by hand together with the code that applies them.
constexpr std::string_view kUsage =
    "Usage: viewframe [OPTION]\n"
    "  or:  viewframe [--from X Y Z --at X Y Z] [OPTION]...\n"
    "  or:  viewframe [--orbit AZ EL DISTANCE --at X Y Z] [OPTION]...\n"
    "  or:  viewframe --exercises COUNT [--seed SEED] [EXERCISE OPTION]...\n"
    "  or:  viewframe --grade KEY ANSWERS [--json] [--tolerance T]\n"
    "Ask for a camera's Look From and Look At points and print its viewing\n"
    "frame: the axes U (right), V (up) and N (viewing direction).\n"
    "\n"
    "Numbers are read from standard input, separated by any white space, or\n"
    "taken from --from (or --orbit) and --at.\n"
    "\n"
    "      --from X Y Z    the camera's Look From, without the dialogue: with\n"
    "      --at X Y Z      its Look At, only the five result lines are printed\n"
    "                      (and a line more for a frame not orthonormal to\n"
    "                      float precision, near the vertical)\n"
    "      --orbit AZ EL DISTANCE\n"
    "                      in place of --from: Look From at DISTANCE from Look\n"
    "                      At, AZ degrees round from the -z side toward +x and\n"
    "                      EL degrees up (0 0 D looks toward +z; 90 is straight\n"
    "                      above, which gives no frame); DISTANCE above 0\n"
    "      --explain       then how the frame comes about, step by step, with\n"
    "                      the dot products of its axes\n"
    "      --matrix        then all twelve elements of the view matrix, each in\n"
    "                      the shortest form that reads back as the same float\n"
    "      --view[=STYLE]  then the scene as the camera sees it (the axes, the\n"
    "                      ground grid, a cross at Look At) filling the terminal\n"
    "                      below; STYLE is braille (the default where the locale\n"
    "                      is UTF-8) or ascii\n"
    "      --svg FILE      the same picture as an SVG file of 800 x 600; an\n"
    "                      existing FILE is replaced only by a complete one (a\n"
    "                      link's target, the link kept), a FIFO or a device\n"
    "                      such as /dev/stdout is written directly; its folder\n"
    "                      must take the new file, and a file's other hard\n"
    "                      links keep the old content\n"
    "      --world-view[=STYLE]\n"
    "                      then the camera in its world, as an observer sees it:\n"
    "                      the scene, Look From (@), U, V and N as arrows of\n"
    "                      length 1, the frustum out to Look At's depth and its\n"
    "                      image rectangle, Look At (+); with --point, the point\n"
    "                      (*), its projector to Look From and where it crosses\n"
    "                      the image rectangle's plane (x); it fills the terminal\n"
    "                      as --view does, a screen of its own after --view\n"
    "      --world-svg FILE\n"
    "                      the camera in its world as an SVG file of 800 x 600,\n"
    "                      written as --svg writes its file\n"
    "      --observer X Y Z\n"
    "                      where the world's observer stands; it looks at the\n"
    "                      midpoint of Look From and Look At (default: behind,\n"
    "                      right of and above the camera, far enough back to\n"
    "                      show it, its frustum and Look At whole)\n"
    "      --fov DEGREES   the horizontal field of view of the pictures, the ray\n"
    "                      and the point, between 0 and 180 (default 60); the\n"
    "                      stage's perspective takes it as its vertical opening\n"
    "      --pixel SX SY   then, after --explain and --matrix and before the\n"
    "                      picture, the line \"Ray    = (x, y, z)\": the world\n"
    "                      direction from Look From through the raster position\n"
    "                      SX SY (pixels, origin top-left, y down; a pixel's\n"
    "                      centre is i + 0.5), each in the shortest form that\n"
    "                      reads back as the same float, and a line more for a\n"
    "                      position off the raster\n"
    "      --point X Y Z   then, after the ray, the lines \"Point  = (X, Y, Z)\",\n"
    "                      \"View   = (x, y, z)\" and \"Screen = (sx, sy)\": the\n"
    "                      world point, its view coordinates and its raster\n"
    "                      position, each in the shortest form that reads back\n"
    "                      as the same float, and a line more where the point is\n"
    "                      behind the camera, in its plane or off the raster;\n"
    "                      with --explain, the steps of its projection too\n"
    "      --raster WxH    the raster of --pixel and --point (default 800x600),\n"
    "                      at least 2 x 2 and not taller than wide\n"
    "\n"
    "The projection stage:\n"
    "      --near N        the near plane's distance, above 0 (default 0.1)\n"
    "      --far F         the far plane's, above N (default 100); inf for a\n"
    "                      perspective without a far plane\n"
    "      --ortho HEIGHT  an orthographic box HEIGHT high (above 0), as wide\n"
    "                      as the raster's width / height makes it, in place of\n"
    "                      the perspective, whose vertical opening is --fov\n"
    "      --convention NAME\n"
    "                      opengl, direct3d or vulkan: the hand, NDC depth and\n"
    "                      y of the matrices (default direct3d: this program's\n"
    "                      left hand, depth 0 to 1, y up)\n"
    "      --reversed-z    depth 1 at near and 0 at far, in any convention\n"
    "      Any of these or of the options below shows the stage: its line and,\n"
    "      with --point, the lines \"Clip   = (x, y, z, w)\", \"NDC    = (x, y, z)\"\n"
    "      and \"Window = (x, y, depth)\" on the raster, each in the shortest\n"
    "      form, and the planes the point is outside of; with --explain the\n"
    "      projection matrix's steps and the point's.\n"
    "      --matrix4       then the 4x4 view and projection matrices as rows,\n"
    "                      and as glm::mat4 and GLSL mat4 code to paste\n"
    "      --segment X1 Y1 Z1 X2 Y2 Z2\n"
    "                      then both ends' clip points and planes, and the part\n"
    "                      inside the frustum in world, clip and window\n"
    "                      coordinates, or that none of it is visible\n"
    "      --ndc-view[=STYLE]\n"
    "                      then the NDC cube as an observer sees it: the scene\n"
    "                      as the projection makes it, clipped to the frustum;\n"
    "                      STYLE as for --view\n"
    "      --ndc-svg FILE  the NDC cube as an SVG file of 800 x 600, written as\n"
    "                      --svg writes its file\n"
    "      With the stage the world picture shows its frustum cut by the near\n"
    "      and far planes, a point outside it marked clipped, and the segment.\n"
    "\n"
    "Exercises (without a camera):\n"
    "      --exercises COUNT\n"
    "                      write a set of COUNT problems (1 to 1000) in 3D\n"
    "                      viewing with their key and worked solutions; the\n"
    "                      same seed gives the same set everywhere\n"
    "      --seed SEED     the set's seed, 0 to 18446744073709551615 (default 1)\n"
    "      --kinds KIND,...\n"
    "                      the kinds of problem, taken in turn (default all):\n"
    "                      frame, view, screen, ray, clip, ndc, window, no-frame\n"
    "      --format FORMAT json (the default: the key --grade reads), moodle,\n"
    "                      or markdown, latex, prairielearn (several files each)\n"
    "      --output FOLDER where the files go; json and moodle go to standard\n"
    "                      output without it\n"
    "      --grade KEY ANSWERS\n"
    "                      grade ANSWERS against KEY (a set written as json);\n"
    "                      \"-\" reads standard input. Answers: one a line,\n"
    "                      \"PROBLEM NAME VALUE\" (\"1 U.x 0.89\"; '#' starts a\n"
    "                      comment), or JSON {\"answers\": [{\"problem\": 1,\n"
    "                      \"name\": \"U.x\", \"value\": 0.89}]}; a wrong answer is\n"
    "                      named by the classic mistake that gives it\n"
    "      --json          the grades as one JSON record per answer\n"
    "      --tolerance T   an answer is right within T of the exact value\n"
    "                      (default half a unit of its asked decimal)\n"
    "\n"
    "      --help          display this help and exit\n"
    "      --version       output version information and exit\n"
    "\n"
    "Each option may be given once; --svg, --world-svg and --ndc-svg name\n"
    "different files.\n"
    "\n"
    "Examples:\n"
    "  viewframe --view                     the dialogue, then the picture\n"
    "  viewframe --from 3 3 -3 --at 1 1 1   that camera's frame, no dialogue\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --explain --matrix\n"
    "  viewframe --orbit 30 20 5 --at 0 0 0 a camera 5 from the origin, by angles\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --view=ascii --svg view.svg --fov 45\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --pixel 400.5 450.5 --raster 800x600\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --point 0 0 0 --explain\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --world-view --world-svg world.svg\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --world-view --observer 9 7 -4\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --point 0 0 0 --near 1 --far 10\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --far inf --reversed-z --matrix4\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --ortho 4 --convention opengl --explain\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --segment -5 0 0 5 0 0 --ndc-view\n"
    "  viewframe --from 3 3 -3 --at 1 1 1 --near 1 --world-svg w.svg --ndc-svg n.svg\n"
    "  viewframe --exercises 8 --seed 7 > set.json   a set's key\n"
    "  viewframe --exercises 8 --seed 7 --format markdown --output sheets/7\n"
    "  viewframe --grade set.json answers.txt        the answers graded\n"
    "\n"
    "The terminal's size comes from the terminal, else from COLUMNS and LINES,\n"
    "else 80 x 24; the picture takes at most 1000 columns and 1000 rows of it.\n"
    "The axes are coloured when standard output is a terminal, TERM is not\n"
    "\"dumb\" and NO_COLOR is unset or empty.\n"
    "\n"
    "Exit status: 0 after the full result, 1 if input ends early, a read or\n"
    "write fails (the SVG file's included, or FILE is a folder) or the world\n"
    "picture's default observer cannot be placed (the rest is written), 2 for\n"
    "a bad command line or a camera from --from (or --orbit) and --at that\n"
    "gives no frame (nor --observer one). With --exercises or --grade: 0 for\n"
    "a set written or every answer right, 1 for an answer wrong or missing,\n"
    "2 for a bad command line or a file that cannot be read or written.\n";

// Ties the sentence about 1000 columns and 1000 rows near the end of the usage to the constants
// that bound the terminal pictures. Changing either constant stops the build here, as a reminder
// to change the sentence and this condition with it.
static_assert(viewframe::kMaxPictureColumns == 1000 && viewframe::kMaxPictureRows == 1000,
              "the usage states the largest picture");

// VIEWING_VERSION_STRING has to be a macro that expands to a string literal, because it is joined
// to its neighbours at compile time; a constexpr variable in its place would not compile. The date
// is typed out here, and the dialogue's banner holds a copy of its own, so a new release has to
// change both.
constexpr std::string_view kVersion = "viewframe " VIEWING_VERSION_STRING
                                      " (31 December 2026)\n"
                                      "License MIT: see the LICENSE file that comes with viewframe.\n";

// Serves --help and --version, which need neither a camera nor the terminal's size. The result is
// the process's exit status: 0 once the text is written, 1 when standard output does not take it,
// for instance because the disk behind a redirection is full.
int Print(std::string_view text) {
    viewframe::FdSink out(STDOUT_FILENO);
    if (out.Write(text)) return 0;
    viewframe::FdSink err(STDERR_FILENO);
    // The reason comes from out, which keeps the error of its failed write. Whether this message
    // gets through is not looked at: there is no third stream to report on, and the status of 1
    // tells of the failure either way.
    err.Write(viewing::text::MessageLine(viewing::text::WriteErrorMessage(out.error())));
    return 1;
}

// The camera given on the command line: the five result lines and what the
// request adds, without clearing, banner or prompts; 2 for a camera refused.
int RunCommandLineCamera(const viewframe::Options& options, const viewframe::TerminalFacts& terminal,
                         viewframe::ByteSink& out, viewframe::ByteSink& err) {
    // MakeReport is handed no stream, so the camera is judged before the first byte of output. A
    // refused camera therefore leaves standard output empty, which matters to a script that reads
    // the result lines from a pipe.
    const viewframe::Report report = viewframe::MakeReport(options.camera, options.request);
    // The dialogue makes the same test on its report and asks for the points again. Here there is
    // nobody to ask, so the refusal ends the program, with 2 as for a bad command line rather than
    // the 1 of a failed write.
    if (report.refusal.domain != viewing::FrameDomain::Usable) {
        err.Write(viewing::text::MessageLine(report.refusal.message));
        return 2;
    }
    // The lead is empty and the rows above are 0 because nothing has been written yet. The
    // dialogue passes the rows its banner, prompts and typed lines take instead, so the same
    // camera can get a taller picture from the command line than at the end of a dialogue.
    return viewframe::WriteReport(report, "", options.request, terminal, 0, out, err);
}

// The set written, or the answers graded: status 0, 1 or 2 as the command
// gives it, 2 too where standard output takes not all of it.
int RunExercises(const viewing::exercises::Command& command) {
    // RunCommand hands back the text for both streams together with the status, and this function
    // does the writing to them. The three belong together: the status describes the outcome only
    // if outcome.out arrives whole.
    const viewing::exercises::Outcome outcome = viewing::exercises::RunCommand(command, "viewframe");
    viewframe::FdSink out(STDOUT_FILENO);
    viewframe::FdSink err(STDERR_FILENO);
    // A failed write replaces the command's own status and drops its err text. Grading that found
    // a wrong answer would end with 1, but if the grades cannot be written the result is 2, so a
    // caller does not take a lost report for a graded one.
    if (!out.Write(outcome.out)) {
        err.Write(viewing::text::MessageLine(viewing::text::WriteErrorMessage(out.error())));
        return 2;
    }
    // Written after outcome.out, so that where both streams lead to the same terminal the messages
    // stand below the output they go with.
    err.Write(outcome.err);
    return outcome.status;
}

}  // namespace

// Chooses one of the program's modes and returns its status. A command line that does not parse
// ends at once; then come help, version and the exercises, which do without the terminal's facts;
// then the camera from the options; and with none of these, the dialogue. The order of the tests
// is also their precedence: if help and version are both set, only the usage is printed. A new
// mode that needs no terminal belongs above ProbeTerminal.
int main(int argc, char** argv) {
    const viewframe::ParsedOptions parsed = viewframe::ParseOptions(argc, argv);
    // A non-empty error is the sign that parsing failed, so the options are looked at only past
    // this block. Nothing has been written to standard output by then, and the message and the
    // hint go to standard error in a single write.
    if (!parsed.error.empty()) {
        viewframe::FdSink err(STDERR_FILENO);
        err.Write(viewing::text::MessageLine(parsed.error) + "Try 'viewframe --help' for more information.\n");
        return 2;
    }
    // A reference into parsed, not a copy: parsed has to live until main returns, since each mode
    // below reads its settings through this name.
    const viewframe::Options& options = parsed.options;
    if (options.help) return Print(kUsage);
    if (options.version) return Print(kVersion);
    // The member is tested before it is dereferenced, because it holds a command only when the
    // exercises or the grading were asked for. Returning here also keeps that mode clear of the
    // streams set up below; RunExercises opens sinks of its own.
    if (options.exercises) return RunExercises(*options.exercises);

    // Probed once and passed on, so that the clearing of the screen, the colours, the braille
    // choice and the picture sizes all rest on the same facts during a run.
    const viewframe::TerminalFacts terminal = viewframe::ProbeTerminal();
    // The source and the sinks are locals of main because the code below takes them by reference.
    // The dialogue keeps those references for as long as it runs, so the objects have to outlast
    // the call.
    viewframe::FdSource in(STDIN_FILENO);
    viewframe::FdSink out(STDOUT_FILENO);
    viewframe::FdSink err(STDERR_FILENO);
    // With a camera from the options standard input is not read at all, so the program can stand
    // in a script's loop without swallowing the input meant for the loop.
    if (options.has_camera) return RunCommandLineCamera(options, terminal, out, err);

    // A terminal that understands ANSI sequences gets its screen cleared; a
    // pipe, a file or a dumb terminal gets no escape codes.
    const bool typed = ::isatty(STDIN_FILENO) == 1;
    // The options are a temporary that the dialogue keeps by reference; it lives until the end of
    // this full expression, thus until RunDialogue has returned. The members have to be named in
    // the order DialogueOptions declares them. Both on_input_terminal flags need typed input: with
    // numbers from a pipe they are false, and messages get no newline in front. If input is typed
    // but standard error goes to a file, only the err flag is false, so the file gets no stray
    // empty lines. Clearing depends on the output alone, so piped numbers still start on a cleared
    // screen.
    return viewframe::RunDialogue(in, out, err,
                                  {.clear_screen = terminal.is_terminal && !terminal.dumb,
                                   .err_on_input_terminal = typed && ::isatty(STDERR_FILENO) == 1,
                                   .out_on_input_terminal = typed && terminal.is_terminal,
                                   .request = options.request,
                                   .terminal = terminal});
}
