// The sheet and its solutions in Markdown, each solution's picture an SVG
// file beside them.
#include "exercises/picture.hpp"
#include "exercises/statement.hpp"
#include "exercises/writer.hpp"

namespace viewing::exercises {
namespace {

// A statement's lines as paragraphs (NoFrame's cameras one a line).
std::string Paragraphs(const std::string& text) {
    std::string out;
    for (const std::string& line : Lines(text)) {
        // Markdown joins neighbouring lines into one paragraph, so a blank line goes between them
        // but none before the first: "a" and "b" become "a\n\nb\n".
        if (!out.empty()) out += '\n';
        out += line;
        out += '\n';
    }
    return out;
}

}  // namespace

std::vector<File> MarkdownFiles(const ExerciseSet& set) {
    const std::string seed = std::to_string(set.options.seed);
    std::string sheet = "# Exercises in 3D viewing, set " + seed + "\n\nWorldUp is (0, 1, 0) throughout.\n";
    std::string solutions = "# Solutions to the exercises, set " + seed +
                            "\n\nEvery value is the library's own float; the key gives it as the console prints it "
                            "(two decimals) and exactly.\n";
    std::vector<File> pictures;
    for (std::size_t i = 0; i < set.problems.size(); ++i) {
        const Problem& p = set.problems[i];
        const std::string heading =
            "\n## Problem " + std::to_string(i + 1) + ": " + std::string(KindTitle(p.kind)) + "\n\n";
        sheet += heading + Paragraphs(Statement(p));
        // The extra newline leaves a blank line before the image or the code fence. The sheet
        // needs none, since the next heading brings its own.
        solutions += heading + Paragraphs(Statement(p)) + "\n";
        if (const std::optional<SolutionPicture> picture = PictureOf(p)) {
            // The same path serves as the link and as the file's name, so the two must stay equal.
            // It counts problems, not pictures: if problem 2 has no picture, problem 3 still gets
            // problem-3.svg.
            const std::string path = "pictures/problem-" + std::to_string(i + 1) + ".svg";
            solutions += "![" + picture->title + "](" + path + ")\n\n";
            pictures.push_back({path, picture->svg});
        }
        // The closing fence must begin a line, which relies on the solution's text ending in a
        // newline.
        solutions += "```text\n" + WorkedSolution(p) + "```\n";
    }
    std::vector<File> files{{"sheet.md", sheet}, {"solutions.md", solutions}};
    files.insert(files.end(), pictures.begin(), pictures.end());
    return files;
}

}  // namespace viewing::exercises
