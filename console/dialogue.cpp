#include "console/dialogue.hpp"

#include <string>
#include <string_view>

#include "console/number_reader.hpp"
#include "console/report.hpp"
#include "text/messages.hpp"
#include "viewing/version.hpp"
#include "viewing/view_matrix.hpp"

namespace viewframe {
namespace {

using viewing::Camera;
using viewing::FrameDomain;
using viewing::Vector;

constexpr std::string_view kRule = "************************************************************************";
constexpr std::string_view kTitle =
    "viewframe: the viewing frame of a camera                       Release " VIEWING_VERSION_MAJOR_STRING;
constexpr std::string_view kDate = "Release date: 31 December 2026";
static_assert(kRule.size() == 72 && kTitle.size() == 72);

// Both prompts are 37 characters, so typed values start in column 38.
constexpr std::string_view kLookFromPrompt = "Enter camera Look From (eg. 3 3 -3): ";
constexpr std::string_view kLookAtPrompt = "Enter camera Look At (eg. 1 1 1):    ";
static_assert(kLookFromPrompt.size() == 37 && kLookAtPrompt.size() == 37);

enum class GroupRead { Read, Failed };

// Passes reads through and notes whether the input so far ends a line: on a
// terminal the echo of that input is where the cursor stands.
class LineEndTracker final : public ByteSource {
public:
    explicit LineEndTracker(ByteSource& in) : in_(in) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const std::ptrdiff_t n = in_.Read(buffer, size);
        if (n < 0) error_ = in_.error();
        if (n > 0) {
            const char last = buffer[n - 1];
            ended_line_ = last == '\n' || last == '\r';
            ++reads_;
        }
        return n;
    }
    bool ended_line() const { return ended_line_; }
    unsigned long reads() const { return reads_; }

private:
    ByteSource& in_;
    bool ended_line_ = false;
    unsigned long reads_ = 0;
};

// The screen of the input's terminal as far as the dialogue knows it: the
// rows written so far, for a picture below them, and whether the cursor
// stands at a line's start: after the last text written there, or after
// the echo of input read since.
class InputScreen {
public:
    InputScreen(const LineEndTracker& in, int columns) : in_(in), rows_(columns) {}

    void Wrote(std::string_view text, bool on_terminal) {
        rows_.Add(text);
        if (on_terminal) {
            wrote_at_line_start_ = text.ends_with('\n');
            reads_at_write_ = in_.reads();
        }
    }
    void TypedLine() { rows_.EndLine(); }  // the typed line's newline, where a terminal echoes it
    bool AtLineStart() const { return in_.reads() == reads_at_write_ ? wrote_at_line_start_ : in_.ended_line(); }
    int rows() const { return rows_.rows(); }

private:
    const LineEndTracker& in_;
    bool wrote_at_line_start_ = true;
    unsigned long reads_at_write_ = 0;
    ScreenRows rows_;
};

// A stream of the dialogue as it shows on the screen. On the input's
// terminal a message (messages) starts on a line of its own, wherever a
// prompt or a partly typed line left the cursor.
class ScreenSink final : public ByteSink {
public:
    ScreenSink(ByteSink& sink, InputScreen& screen, bool on_terminal, bool messages)
        : sink_(sink), screen_(screen), on_terminal_(on_terminal), messages_(messages) {}

    bool Write(std::string_view text) override {
        std::string line = messages_ && on_terminal_ && !screen_.AtLineStart() ? "\n" : "";
        line += text;
        if (!sink_.Write(line)) {
            error_ = sink_.error();
            return false;
        }
        screen_.Wrote(line, on_terminal_);
        return true;
    }

private:
    ByteSink& sink_;
    InputScreen& screen_;
    bool on_terminal_;
    bool messages_;
};

class Dialogue {
public:
    Dialogue(ByteSource& in, ByteSink& out, ByteSink& err, const DialogueOptions& options)
        : in_(in),
          reader_(in_),
          screen_(in_, options.terminal.columns),
          out_(out, screen_, options.out_on_input_terminal, false),
          err_(err, screen_, options.err_on_input_terminal, true),
          options_(options) {}

    int Run() {
        if (options_.clear_screen && !Write("\x1b[H\x1b[2J")) return 1;
        // The rules carry a newline of their own: each is followed by an empty line.
        std::string banner;
        banner.append(kRule).append("\n\n").append(kTitle).append("\n");
        banner.append(kDate).append("\n").append(kRule).append("\n\n");
        if (!Write(banner)) return 1;

        Camera camera;
        Report report;
        for (FrameDomain domain = FrameDomain::OutOfRange; domain != FrameDomain::Usable;) {
            // A frame beyond the float range may be Look From's doing as well
            // as Look At's: both are asked for again. Otherwise Look From
            // stands and only Look At is asked for.
            if (domain == FrameDomain::OutOfRange &&
                ReadGroup(kLookFromPrompt, "Look From", &camera.LookFrom) == GroupRead::Failed) {
                return 1;
            }
            if (ReadGroup(kLookAtPrompt, "Look At", &camera.LookAt) == GroupRead::Failed) return 1;
            // What follows the sixth number on its line is not read.
            if (!reader_.DiscardLine()) return ReadFailed(reader_.error());
            report = MakeReport(camera, options_.request);
            // The observer looks at the camera's midpoint: another camera
            // may give it a frame. Out of range, both points are asked for
            // again, as for the camera's own frame.
            domain = report.refusal.domain;
            if (domain != FrameDomain::Usable) Complain(report.refusal.message);
        }
        return WriteReport(report, "\n\n\nHere's the output...\n\n", options_.request, options_.terminal,
                           screen_.rows(), out_, err_);
    }

private:
    // Writes the prompt and reads three numbers into v. A token that is not a
    // usable number is reported, the rest of its line dropped, and the whole
    // group asked for again.
    GroupRead ReadGroup(std::string_view prompt, std::string_view name, Vector* v) {
        float* const fields[3] = {&v->x, &v->y, &v->z};
        for (;;) {
            if (!Write(prompt)) return GroupRead::Failed;
            screen_.TypedLine();
            bool retry = false;
            for (float* field : fields) {
                const Token token = reader_.Next();
                switch (token.kind) {
                case Token::Kind::Number:
                    *field = token.value;
                    continue;
                case Token::Kind::End:
                    Complain("input ended before " + std::string(name) + " was complete");
                    return GroupRead::Failed;
                case Token::Kind::ReadError:
                    ReadFailed(token.error);
                    return GroupRead::Failed;
                case Token::Kind::NotANumber:
                    Complain(viewing::text::NotANumberMessage(token.shown));
                    break;
                case Token::Kind::OutOfRange:
                    Complain(viewing::text::OutOfRangeMessage(token.shown));
                    break;
                }
                retry = true;
                break;
            }
            if (!retry) return GroupRead::Read;
            if (!reader_.DiscardLine()) {
                ReadFailed(reader_.error());
                return GroupRead::Failed;
            }
        }
    }

    bool Write(std::string_view text) {
        if (out_.Write(text)) return true;
        Complain(viewing::text::WriteErrorMessage(out_.error()));
        return false;
    }

    int ReadFailed(int error) {
        Complain(viewing::text::ReadErrorMessage(error));
        return 1;
    }

    // A message on the error stream. If it cannot be written there is
    // nowhere left to report it; err_ keeps the failure for the exit status.
    void Complain(const std::string& message) { err_.Write(viewing::text::MessageLine(message)); }

    LineEndTracker in_;
    NumberReader reader_;
    InputScreen screen_;
    ScreenSink out_;
    ScreenSink err_;
    const DialogueOptions& options_;
};

}  // namespace

int RunDialogue(ByteSource& in, ByteSink& out, ByteSink& err, const DialogueOptions& options) {
    Dialogue dialogue(in, out, err, options);
    return dialogue.Run();
}

}  // namespace viewframe
