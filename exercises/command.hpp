#pragma once
// The exercise commands as viewframe runs them: parsing the words, writing
// a set, grading answers. Nothing here touches standard output or error:
// the program writes what an Outcome holds.
//
//   --exercises COUNT [--seed SEED] [--kinds KIND,...] [--format FORMAT]
//               [--output FOLDER]
//   --grade KEY ANSWERS [--json] [--tolerance T]
//
// Exit status: 0 written, or every answer right; 1 some answer wrong or
// missing; 2 the words are not a command, or a file cannot be read or
// written.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "exercises/grade.hpp"
#include "exercises/problem.hpp"
#include "exercises/writer.hpp"

namespace viewing::exercises {

struct Command {
    enum class Action { Write, Grade };
    Action action = Action::Write;
    SetOptions set;
    Format format = Format::Json;
    std::string output;                  // the folder; empty: a single file's content to standard output
    std::string key_path, answers_path;  // "-" reads standard input
    bool json = false;
    GradeOptions grade;
};

// The command, or why the words are none (*error, one line without the
// program's name).
std::optional<Command> ParseCommand(const std::vector<std::string>& words, std::string* error);

struct Outcome {
    int status = 0;
    std::string out;  // for standard output
    std::string err;  // for standard error, whole lines
};

// Runs command, reading and writing files where it names them; program
// names the messages.
Outcome RunCommand(const Command& command, const std::string& program);

}  // namespace viewing::exercises
