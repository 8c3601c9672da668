/*
 * Turns the argument list into an Options value or one error text. Parser::Run walks the arguments
 * once with the shared index i_, which Value and Numbers move on as they take an option's values,
 * and the first error ends the walk. Checks that need more than one option wait until the walk is
 * over, so the order of options does not matter to them. Words of the exercise commands are set
 * aside during the walk and handed to ExerciseCommand, which skips the camera checks altogether.
 */
#include "console/options.hpp"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <set>
#include <string_view>
#include <vector>

#include "text/escape.hpp"
#include "text/float_text.hpp"
#include "text/messages.hpp"
#include "text/number_token.hpp"
#include "text/rules.hpp"
#include "text/stage.hpp"
#include "viewing/orbit.hpp"

namespace viewframe {
namespace {

// One number, the whole argument, by the dialogue's rules.
bool ReadNumber(std::string_view option, std::string_view text, float* value, std::string* error) {
    // The reader stores into value directly; the message is built only when the text is not a
    // number.
    const viewing::text::WholeNumber number = viewing::text::ReadWholeNumber(text, value);
    if (number == viewing::text::WholeNumber::Number) return true;
    *error = std::string(option) + ": " + viewing::text::WholeNumberMessage(number, text);
    return false;
}

// A positive 32-bit integer, the whole text, in decimal digits only.
bool ReadSize(std::string_view text, std::int32_t* size) {
    // from_chars would take a leading minus sign, so the first character must be a digit. The test
    // for empty comes first because front() needs a character.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *size);
    // Requiring end at the end of the text refuses "12a", where parsing stops after 12. A number
    // too large for 32 bits comes back as an error, and "0" fails the last test.
    return error == std::errc() && end == text.data() + text.size() && *size > 0;
}

// "WxH", each a positive 32-bit integer.
bool ReadRaster(std::string_view text, std::int32_t* width, std::int32_t* height) {
    // The split is at the first "x": "640x480" gives 640 and 480, while "640x480x2" leaves "480x2"
    // for the height, which ReadSize refuses. On failure width may already be overwritten.
    const std::size_t x = text.find('x');
    return x != std::string_view::npos && ReadSize(text.substr(0, x), width) && ReadSize(text.substr(x + 1), height);
}

// Whether two names given for outputs name one file by their text ("a.svg"
// and "./a.svg" alike): the second picture would replace the first.
bool SameFile(const std::string& a, const std::string& b) {
    // An empty name means that no such output was asked for, so two empty names do not clash. The
    // comparison is of text alone and does not touch the disk.
    return !a.empty() && !b.empty() &&
           std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

// The options of the exercise commands: how many values each takes, and the
// command (--exercises or --grade) it belongs to.
struct ExerciseOption {
    // As typed, with the leading dashes; Run looks it up after cutting off any "=value".
    std::string_view name;
    // The number of arguments Run moves to the exercise words after the name, counting one given
    // with "=".
    int values;
    // Equal to name in the row of a command itself, which is how ExerciseCommand tells a command
    // from its options.
    std::string_view command;
};
constexpr ExerciseOption kExerciseOptions[] = {
    {"--exercises", 1, "--exercises"}, {"--seed", 1, "--exercises"},   {"--kinds", 1, "--exercises"},
    {"--format", 1, "--exercises"},    {"--output", 1, "--exercises"}, {"--grade", 2, "--grade"},
    {"--json", 0, "--grade"},          {"--tolerance", 1, "--grade"},
};

// Null means that the word is not an exercise option; callers rely on this to sort words, so it is
// not an error here.
const ExerciseOption* FindExerciseOption(std::string_view name) {
    for (const ExerciseOption& option : kExerciseOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// The exercise command of words (the exercise options in the order given,
// each followed by its values), or why there is none: other names the first
// of viewframe's own options given with them, which no exercise command takes.
std::string ExerciseCommand(const std::vector<std::string>& words, std::string_view other,
                            std::optional<viewing::exercises::Command>* command) {
    std::string_view action;
    // The command is found in a pass of its own, because its options may come before it: "--seed 5
    // --exercises 3" is as good as the other order. Two commands together end here, the first one
    // named first.
    for (const std::string& word : words) {
        const ExerciseOption* option = FindExerciseOption(word);
        if (option == nullptr || option->name != option->command) continue;
        if (!action.empty()) return std::string(action) + " cannot be used with " + word;
        action = option->name;
    }
    for (const std::string& word : words) {
        const ExerciseOption* option = FindExerciseOption(word);
        if (option == nullptr) continue;
        // With no command found, the first option word returns here, as in "--seed needs
        // --exercises". Since words begins with an option, action is not empty after this loop.
        if (action.empty()) return word + " needs " + std::string(option->command);
        // An option of the other command is refused, for example "--json cannot be used with
        // --exercises".
        if (option->command != action) return word + " cannot be used with " + std::string(action);
    }
    if (!other.empty()) {
        // The reason is added only for options that set a camera; for others, such as --svg, the
        // plain refusal stands.
        const bool camera = other == "--from" || other == "--at" || other == "--orbit";
        return std::string(action) + " cannot be used with " + std::string(other) +
               (camera ? ": the problems of a set bring their own cameras" : "");
    }
    std::string error;
    *command = viewing::exercises::ParseCommand(words, &error);
    return error;
}

class Parser {
public:
    Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    // Parses from i_ to the end, so it is good for one call on a Parser. The defaults of Options
    // stay wherever an option is not given, and fields read before an error keep their new values.
    ParsedOptions Run() {
        ParsedOptions parsed;
        Options& o = parsed.options;
        Request& r = o.request;
        bool from = false, at = false, orbit = false;
        float azimuth = 0, elevation = 0, distance = 0;
        // A second value of an option would replace the first unseen.
        std::set<std::string_view, std::less<>> seen;
        std::string_view far_text;  // judged against the near distance once both are read
        std::vector<std::string> exercise_words;
        std::string_view other;  // the first option that is not an exercise command's
        while (i_ < argc_ && parsed.error.empty()) {
            const std::string_view arg = argv_[i_++];
            std::string_view name = arg, value;
            bool has_value = false;
            if (arg.starts_with("--")) {
                // Cutting at the first "=" keeps later ones in the value: "--svg=a=b.svg" gives
                // the name "--svg" and the value "a=b.svg".
                if (const std::size_t eq = arg.find('='); eq != std::string_view::npos) {
                    name = arg.substr(0, eq);
                    value = arg.substr(eq + 1);
                    has_value = true;
                }
            }
            std::string& error = parsed.error;
            // The name is compared without its value, so "--fov=40 --fov 50" counts as a repeat.
            // The set holds views into argv, which must outlive the parse.
            if (name.starts_with("--") && !seen.insert(name).second) {
                error = "option " + std::string(name) + " is given twice";
                break;
            }
            // Returns whether the option came without "=", and sets the error if not, so its
            // result can serve both as a flag's new value and as a condition.
            const auto no_value = [&] {
                if (has_value) error = "option " + std::string(name) + " takes no value";
                return !has_value;
            };
            // Looked up before the chain of options, so that other remembers the first name
            // outside the exercise table even if an exercise command only comes later.
            const ExerciseOption* exercise = FindExerciseOption(name);
            if (exercise == nullptr && other.empty()) other = name;
            if (name == "--help") {
                // Returns at once, skipping the checks after the loop, so "--from 1 2 3 --help"
                // gives help and no complaint about --at. With "--help=1" help stays false and
                // error is set.
                o.help = no_value();
                return parsed;
            } else if (exercise != nullptr) {
                if (exercise->values == 0 && !no_value()) break;
                // The name is stored apart from its value, so "--seed=5" and "--seed 5" reach the
                // command parser as the same two words.
                exercise_words.emplace_back(name);
                if (has_value) exercise_words.emplace_back(value);
                // A value missing is left for the command to name.
                for (int k = has_value ? 1 : 0; k < exercise->values && i_ < argc_; ++k) {
                    exercise_words.emplace_back(argv_[i_++]);
                }
            } else if (name == "--version") {
                o.version = no_value();
                return parsed;
            } else if (name == "--explain") {
                r.explain = no_value();
            } else if (name == "--matrix") {
                r.matrix = no_value();
            } else if (name == "--matrix4") {
                // Asking for the 4x4 matrix brings in the projection stage as well, since TextOf
                // prints it from there.
                r.matrix4 = r.stage = no_value();
            } else if (name == "--reversed-z") {
                r.stage_settings.reversed_z = r.stage = no_value();
            } else if (name == "--view" || name == "--world-view" || name == "--ndc-view") {
                // A style is read only after "=". In "--view ascii" the view becomes Auto and
                // "ascii" is met as an argument of its own, which is refused as unrecognized.
                ViewStyle& style = name == "--view" ? r.view : name == "--world-view" ? r.world_view : r.ndc_view;
                r.stage = r.stage || name == "--ndc-view";
                if (!has_value) {
                    style = ViewStyle::Auto;
                } else if (value == "braille") {
                    style = ViewStyle::Braille;
                } else if (value == "ascii") {
                    style = ViewStyle::Ascii;
                } else {
                    error = std::string(name) + ": " + viewing::text::QuotedBytes(value) +
                            " is not a style (braille or ascii)";
                }
            } else if (name == "--svg" || name == "--world-svg" || name == "--ndc-svg") {
                // Value has already set the error when it returns false, so the failing case needs
                // no branch.
                if (Value(name, has_value, &value, &error)) {
                    if (value.empty()) error = std::string(name) + ": the file name is empty";
                    (name == "--svg" ? r.svg_path : name == "--world-svg" ? r.world_svg_path : r.ndc_svg_path) = value;
                    r.stage = r.stage || name == "--ndc-svg";
                }
            } else if (name == "--near" || name == "--ortho") {
                r.stage = true;
                float& field = name == "--near" ? r.stage_settings.near : r.stage_settings.height;
                // Or-ing keeps an earlier --ortho in force when --near follows it; --near alone
                // leaves the projection as it was.
                r.stage_settings.orthographic = r.stage_settings.orthographic || name == "--ortho";
                // The conditions run left to right: the text must exist and read as a number
                // before the field is judged. Only then is the complaint about its range formed.
                if (Value(name, has_value, &value, &error) && ReadNumber(name, value, &field, &error)) {
                    const std::string why =
                        name == "--near" ? viewing::text::NearComplaint(field) : viewing::text::HeightComplaint(field);
                    if (!why.empty()) error = std::string(name) + ": " + viewing::text::QuotedBytes(value) + " " + why;
                }
            } else if (name == "--far") {
                r.stage = true;
                if (Value(name, has_value, &value, &error)) {
                    // Kept as typed, so that a complaint after the loop can quote the user's own
                    // spelling.
                    far_text = value;
                    const viewing::text::WholeNumber number = viewing::text::ReadFar(value, &r.stage_settings.far);
                    if (number != viewing::text::WholeNumber::Number) {
                        error = "--far: " + viewing::text::WholeNumberMessage(number, value);
                    }
                }
            } else if (name == "--convention") {
                r.stage = true;
                if (Value(name, has_value, &value, &error) &&
                    !viewing::text::ReadConvention(value, &r.stage_settings.convention)) {
                    error = "--convention: " + viewing::text::ConventionComplaint(value);
                }
            } else if (name == "--segment" && no_value()) {
                r.stage = r.has_segment = true;
                // Six arguments in a row: the first three are one end of the segment, the last
                // three the other.
                Numbers(
                    name,
                    {&r.segment_a.x, &r.segment_a.y, &r.segment_a.z, &r.segment_b.x, &r.segment_b.y, &r.segment_b.z},
                    "six", &error);
            } else if (name == "--fov") {
                // The field of view is judged as a float but quoted as typed, with its bytes
                // escaped.
                if (Value(name, has_value, &value, &error) && ReadNumber(name, value, &r.fov, &error) &&
                    !viewing::text::IsPictureFov(r.fov)) {
                    error = "--fov: " +
                            viewing::text::FieldOfViewMessage(viewing::text::EscapeBytes(value.data(), value.size()));
                }
            } else if ((name == "--from" || name == "--at") && no_value()) {
                // Both options write straight into the camera. Whether the pair is complete is
                // judged after the loop from the flags from and at.
                viewing::Vector& v = name == "--from" ? o.camera.LookFrom : o.camera.LookAt;
                (name == "--from" ? from : at) = true;
                Numbers(name, {&v.x, &v.y, &v.z}, "three", &error);
            } else if (name == "--orbit" && no_value()) {
                orbit = true;
                // The angles and the distance are only stored here, because --at may still follow;
                // the camera is computed after the loop.
                Numbers(name, {&azimuth, &elevation, &distance}, "three", &error);
                // A distance of 0 or less would put Look From on Look At, or
                // on the other side of it, looking away from where asked.
                if (error.empty() && !(distance > 0)) {
                    error =
                        "--orbit: the distance " + viewing::text::QuotedBytes(argv_[i_ - 1]) + " is not greater than 0";
                }
            } else if (name == "--pixel" && no_value()) {
                r.has_pixel = true;
                Numbers(name, {&r.pixel_x, &r.pixel_y}, "two", &error);
            } else if (name == "--point" && no_value()) {
                r.has_point = true;
                Numbers(name, {&r.point.x, &r.point.y, &r.point.z}, "three", &error);
            } else if (name == "--observer" && no_value()) {
                r.has_observer = true;
                Numbers(name, {&r.observer.x, &r.observer.y, &r.observer.z}, "three", &error);
            } else if (name == "--raster") {
                if (!Value(name, has_value, &value, &error)) {
                    // error says what is missing
                } else if (!ReadRaster(value, &r.raster_width, &r.raster_height)) {
                    error = "--raster: " + viewing::text::QuotedBytes(value) +
                            " is not a raster size (WxH, positive integers up to 2147483647)";
                } else if (const std::string why = viewing::text::RasterComplaint(r.raster_width, r.raster_height);
                           !why.empty()) {
                    error = "--raster: " + viewing::text::QuotedBytes(value) + " " + why;
                }
            } else if (error.empty()) {
                error = "unrecognized argument " + viewing::text::QuotedBytes(arg);
            }
        }
        // An exercise command returns here with its own parse result, so has_camera stays false
        // and no rule about cameras or files below applies.
        if (parsed.error.empty() && !exercise_words.empty()) {
            parsed.error = ExerciseCommand(exercise_words, other, &o.exercises);
            return parsed;
        }
        // From here one complaint at most is made, the first that fits. An orbit computes Look
        // From itself, hence it excludes --from but needs --at.
        if (parsed.error.empty() && orbit && from) {
            parsed.error = "--orbit cannot be used with --from";
        } else if (parsed.error.empty() && orbit && !at) {
            parsed.error = "--orbit needs --at";
        } else if (parsed.error.empty() && !orbit && from != at) {
            parsed.error = from ? "--from needs --at" : "--at needs --from";
        } else if (parsed.error.empty() && r.has_observer && !WantsWorld(r)) {
            parsed.error = "--observer needs --world-view or --world-svg";
        } else if (parsed.error.empty() && SameFile(r.svg_path, r.world_svg_path)) {
            parsed.error = "--svg and --world-svg name the same file " + viewing::text::QuotedBytes(r.svg_path);
        } else if (parsed.error.empty() &&
                   (SameFile(r.ndc_svg_path, r.svg_path) || SameFile(r.ndc_svg_path, r.world_svg_path))) {
            parsed.error = std::string("--ndc-svg and ") +
                           (SameFile(r.ndc_svg_path, r.svg_path) ? "--svg" : "--world-svg") + " name the same file " +
                           viewing::text::QuotedBytes(r.ndc_svg_path);
        } else if (parsed.error.empty()) {
            const viewing::text::StageSettings& stage = r.stage_settings;
            // Needs the final near distance and projection, whatever the order of the options. It
            // runs on the default far distance too, since --near alone can conflict with it; the
            // message then shows the default, there being no text to quote.
            if (const std::string why = viewing::text::FarComplaint(stage.far, stage.near, stage.orthographic);
                !why.empty()) {
                parsed.error = "--far: " +
                               (far_text.empty() ? viewing::text::ShortestFloat(stage.far) + " (the default)"
                                                 : viewing::text::QuotedBytes(far_text)) +
                               " " + why;
            }
        }
        // The orbit's Look From, around the Look At given.
        if (orbit && at) viewing::OrbitCamera(&o.camera.LookAt, &distance, &azimuth, &elevation, &o.camera);
        // Can be true beside an error, for instance when two outputs name one file, so error must
        // be looked at first.
        o.has_camera = (from || orbit) && at;
        return parsed;
    }

private:
    // The numbers of an option that takes several, each its own argument.
    void Numbers(std::string_view name, std::initializer_list<float*> fields, const char* how_many,
                 std::string* error) {
        // Fills the fields in order and stops at the first missing or bad number; the earlier
        // fields keep what was read. Arguments are taken by position, so "-1" is read as a number
        // and not as an option.
        for (float* field : fields) {
            if (i_ == argc_) {
                *error = std::string(name) + " needs " + how_many + " numbers";
                return;
            }
            if (!ReadNumber(name, argv_[i_++], field, error)) return;
        }
    }

    // The value of an option that takes one: after "=" or the next argument.
    bool Value(std::string_view name, bool has_value, std::string_view* value, std::string* error) {
        // An empty text after "=" counts as given: "--svg=" passes here, and the caller complains
        // of the empty name.
        if (has_value) return true;
        if (i_ == argc_) {
            *error = std::string(name) + " needs a value";
            return false;
        }
        *value = argv_[i_++];
        return true;
    }

    int argc_;
    const char* const* argv_;
    // Next argument to read; it starts past argv[0], the program's name.
    int i_ = 1;
};

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv) { return Parser(argc, argv).Run(); }

}  // namespace viewframe
