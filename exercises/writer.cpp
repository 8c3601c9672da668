/*
 * Maps formats and problem kinds to their names, and sends a set to the function that writes the
 * chosen format, returning the files in memory without touching the disk.
 */
#include "exercises/writer.hpp"

#include "exercises/set_json.hpp"

namespace viewing::exercises {
namespace {

// Indexed by Format's numeric value, so the order must match the enum; FormatNamed's bound of 5
// must grow with it.
constexpr std::string_view kFormatNames[] = {"json", "markdown", "latex", "moodle", "prairielearn"};

}  // namespace

std::string_view FormatName(Format format) { return kFormatNames[static_cast<int>(format)]; }

std::optional<Format> FormatNamed(std::string_view name) {
    for (int i = 0; i < 5; ++i) {
        if (kFormatNames[i] == name) return static_cast<Format>(i);
    }
    return std::nullopt;
}

std::string_view KindTitle(Kind kind) {
    // Indexed by Kind's numeric value: reordering the enumerators would mislabel problems.
    static constexpr std::string_view kTitles[] = {
        "the frame",        "a point's view coordinates",    "a point on the screen", "the ray through a pixel",
        "clip coordinates", "normalized device coordinates", "window coordinates",    "a camera without a frame"};
    return kTitles[static_cast<int>(kind)];
}

std::vector<File> WriteSet(const ExerciseSet& set, Format format) {
    switch (format) {
    case Format::Json:
        break;
    case Format::Markdown:
        return MarkdownFiles(set);
    case Format::Latex:
        return LatexFiles(set);
    case Format::Moodle:
        return MoodleFiles(set);
    case Format::PrairieLearn:
        return PrairieLearnFiles(set);
    }
    // Json breaks out of the switch to here, the one format made of a single file built in place.
    return {{"set.json", SetJson(set)}};
}

}  // namespace viewing::exercises
