// The sheet and its solutions as LaTeX documents for pdflatex, each
// solution's picture in TikZ from the scene's raster lines.
#include "exercises/picture.hpp"
#include "exercises/statement.hpp"
#include "exercises/writer.hpp"
#include "text/escape.hpp"

namespace viewing::exercises {
namespace {

// The title is escaped here but the body goes in as it is, so callers must hand over finished
// LaTeX with its plain text already escaped. The TikZ styles stand in the preamble, where the
// pictures in the body can use them.
std::string Document(const std::string& title, const std::string& body) {
    return "\\documentclass[a4paper]{article}\n\\usepackage{tikz}\n\\usepackage[margin=2cm]{geometry}\n" +
           std::string(kTikzStyles) + "\\title{" + text::EscapeLatex(title) +
           "}\n\\author{}\n\\date{}\n\\begin{document}\n\\maketitle\n" + body + "\\end{document}\n";
}

// A statement's lines as paragraphs (NoFrame's cameras one a line).
std::string Paragraphs(const std::string& text) {
    std::string out;
    // TeX ends a paragraph at a blank line; a single newline would run the statement's lines
    // together.
    for (const std::string& line : Lines(text)) out += text::EscapeLatex(line) + "\n\n";
    return out;
}

}  // namespace

std::vector<File> LatexFiles(const ExerciseSet& set) {
    const std::string seed = std::to_string(set.options.seed);
    std::string sheet = "WorldUp is $(0, 1, 0)$ throughout.\n\n", solutions;
    for (std::size_t i = 0; i < set.problems.size(); ++i) {
        const Problem& p = set.problems[i];
        const std::string heading = "\\section*{Problem " + std::to_string(i + 1) + ": " +
                                    text::EscapeLatex(std::string(KindTitle(p.kind))) + "}\n";
        sheet += heading + Paragraphs(Statement(p));
        solutions += heading + Paragraphs(Statement(p));
        // A problem without a picture leaves out the whole center block, not just its contents.
        if (const std::optional<SolutionPicture> picture = PictureOf(p)) {
            solutions += "\\begin{center}\n" + TikzPicture(picture->view) + "\\end{center}\n";
        }
        // The solution goes in unescaped because verbatim prints special characters as they stand;
        // escaping it would show the backslashes. The outer braces keep \small to this listing.
        solutions += "{\\small\n\\begin{verbatim}\n" + WorkedSolution(p) + "\\end{verbatim}\n}\n";
    }
    return {{"sheet.tex", Document("Exercises in 3D viewing, set " + seed, sheet)},
            {"solutions.tex", Document("Solutions to the exercises, set " + seed, solutions)}};
}

}  // namespace viewing::exercises
