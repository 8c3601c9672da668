// viewframe --exercises and --grade as a shell runs them: their usage
// errors, the sets written (the stored ones), and the status of a grading.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "exercises/json.hpp"
#include "run_program.hpp"

namespace viewing::exercises {
namespace {

const std::filesystem::path kStored = std::filesystem::path(VIEWFRAME_FIXTURES) / "exercises" / "seed-1";

// The path of the program goes in front as the first word of the command line. The vector is taken
// by value, so the insertion changes this call's own copy and a row of a table can be passed as it
// stands.
test::ProcessResult RunExercises(std::vector<std::string> words, const test::ProcessInput& input = {}) {
    words.insert(words.begin(), VIEWFRAME_PATH);
    return test::RunProgram(words, input);
}

// Opened as binary so that no line ending is converted and the comparison is byte for byte. A file
// that cannot be opened reads as an empty string, so a missing file shows up as a difference from
// a stored one that has content.
std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ExercisesProgram, BadUsageIsStatusTwoWithTheReason) {
    // A key that exists, so the rows that name it fail for the reason they give and not for want
    // of a key.
    const std::string key = (kStored / "json" / "set.json").string();
    const struct {
        std::vector<std::string> words;
        const char* message;
    } rows[] = {
        {{"--exercises", "0"}, "--exercises takes a count from 1 to 1000, not \"0\""},
        {{"--exercises", "3", "--seed", "-1"},
         "--seed takes a whole number from 0 to 18446744073709551615, not \"-1\""},
        {{"--exercises", "3", "--kinds", "frame,views"},
         "no kind of problem \"views\": the kinds are frame, view, screen, ray, clip, ndc, window, no-frame"},
        {{"--exercises", "3", "--format", "pdf"},
         "no format \"pdf\": the formats are json, markdown, latex, moodle, prairielearn"},
        {{"--exercises", "3", "--format", "latex"}, "--format latex writes several files: give --output FOLDER"},
        {{"--exercises"}, "--exercises needs a value"},
        {{"--grade", key}, "--grade needs a key and the answers: --grade KEY ANSWERS"},
        {{"--grade", key, "-", "--tolerance", "-1"}, "--tolerance takes a number at least 0, not \"-1\""},
        {{"--grade", "no-such-key.json", "-"}, "cannot read the key no-such-key.json"},
        // viewframe's own rules: an option once, and no camera.
        {{"--exercises", "3", "--seed", "1", "--seed", "2"}, "option --seed is given twice"},
        {{"--exercises", "3", "--from", "1", "2", "3", "--at", "0", "0", "0"},
         "--exercises cannot be used with --from: the problems of a set bring their own cameras"},
        {{"--orbit", "30", "20", "5", "--at", "0", "0", "0", "--grade", key, "-"},
         "--grade cannot be used with --orbit: the problems of a set bring their own cameras"},
        {{"--exercises", "3", "--explain"}, "--exercises cannot be used with --explain"},
        {{"--exercises", "3", "--grade", key, "-"}, "--exercises cannot be used with --grade"},
        {{"--grade", key, "-", "--seed", "4"}, "--seed cannot be used with --grade"},
        {{"--seed", "4"}, "--seed needs --exercises"},
        {{"--json"}, "--json needs --grade"},
        {{"--json=yes", "--grade", key, "-"}, "option --json takes no value"},
    };
    for (const auto& row : rows) {
        const test::ProcessResult result = RunExercises(row.words);
        EXPECT_EQ(result.status, 2) << row.message;
        // Only the first line of the error output is compared. Where it has no newline, find gives
        // npos and substr takes the whole of it.
        EXPECT_EQ(result.err.substr(0, result.err.find('\n')), std::string("viewframe: ") + row.message);
        EXPECT_EQ(result.out, "");
    }
    const test::ProcessResult help = RunExercises({"--help"});
    EXPECT_EQ(help.status, 0);
    // The newline in front pins the usage text to the start of a line.
    EXPECT_NE(help.out.find("\n  or:  viewframe --exercises COUNT"), std::string::npos) << help.out;
}

TEST(ExercisesProgram, WritesTheStoredSets) {
    // Neither --kinds nor --format is given, so matching the stored file also pins their defaults.
    const test::ProcessResult json = RunExercises({"--exercises", "8", "--seed", "1"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, ReadWhole(kStored / "json" / "set.json"));
    // A value after "=", as viewframe's other options take it.
    EXPECT_EQ(RunExercises({"--exercises=8", "--seed=1", "--format=json"}).out, json.out);

    // mkdtemp overwrites the six X's in place and creates the folder, so the pattern has to be a
    // writable string, and folder is taken from it only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "viewframe-exercises-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const test::ProcessResult markdown =
        RunExercises({"--exercises", "8", "--seed", "1", "--format", "markdown", "--output", folder.string()});
    EXPECT_EQ(markdown.status, 0) << markdown.err;
    const std::filesystem::path stored = kStored / "markdown";
    int files = 0;
    // The walk goes over the stored files, so a file the program writes beyond them is not noticed
    // here; StoredSheets in exercises_test.cpp compares the names both ways.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(stored)) {
        if (!entry.is_regular_file()) continue;
        EXPECT_EQ(ReadWhole(folder / entry.path().lexically_relative(stored)), ReadWhole(entry.path())) << entry.path();
        ++files;
    }
    // An empty stored folder would compare nothing and pass, so at least three files are required.
    EXPECT_GT(files, 2);
    std::filesystem::remove_all(folder);
}

// The key's own printed answers are all right (status 0); one changed is
// wrong (status 1), in either form of the answers and of the report.
TEST(ExercisesProgram, GradingStatus) {
    const std::string key = (kStored / "json" / "set.json").string();
    JsonValue set;
    std::string error;
    ASSERT_TRUE(ParseJson(ReadWhole(key), &set, &error)) << error;
    std::string right;
    // Problems count from 1 in an answers file, so number goes up before its first use; a line
    // comes out in the form "1 U.x 0.89".
    int number = 0, answers = 0;
    for (const JsonValue& problem : set.Find("problems")->items) {
        ++number;
        for (const JsonValue& answer : problem.Find("answers")->items) {
            right +=
                std::to_string(number) + " " + answer.Find("name")->text + " " + answer.Find("printed")->text + "\n";
            ++answers;
        }
    }
    const test::ProcessResult all = RunExercises({"--grade", key, "-"}, {.text = right});
    EXPECT_EQ(all.status, 0) << all.out << all.err;
    EXPECT_TRUE(all.out.ends_with(std::to_string(answers) + " of " + std::to_string(answers) + " answers right\n"));

    // The changed line goes in front because the first answer given for a name is the one graded:
    // 7 is taken for U.x, and the right U.x further down is left over.
    const std::string wrong = "# the first answer off\n1 U.x 7\n" + right;
    const test::ProcessResult one = RunExercises({"--grade", key, "-", "--json"}, {.text = wrong});
    EXPECT_EQ(one.status, 1) << one.err;
    std::size_t at = 0, records = 0;
    // The report has one JSON object on each line. Stepping past the newline of the last one makes
    // at equal to the size, which ends the loop.
    while (at < one.out.size()) {
        const std::size_t end = one.out.find('\n', at);
        JsonValue record;
        ASSERT_TRUE(ParseJson(one.out.substr(at, end - at), &record, &error)) << error;
        if (records == 0) {
            EXPECT_EQ(record.Find("answer")->text, "7");
            EXPECT_FALSE(record.Find("right")->boolean);
        }
        ++records;
        at = end + 1;
    }
    // Every answer of the key, then the second U.x, which the key has no
    // place for.
    EXPECT_EQ(records, static_cast<std::size_t>(answers) + 1);
}

}  // namespace
}  // namespace viewing::exercises
