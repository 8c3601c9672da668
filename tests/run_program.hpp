#pragma once
// Runs the viewframe program as a child process, as a shell pipe would.

#include <cstddef>
#include <string>
#include <vector>

namespace viewing::test {

struct ProcessResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
    long peak_kib = 0;  // the child's peak resident memory
};

struct ProcessInput {
    std::string text = {};         // written to a pipe on standard input,
    char fill = 0;                 // then fill_count copies of fill,
    std::size_t fill_count = 0;    //   made as they are written, so that this
    std::string tail = {};         //   process stays small; then tail
    std::string file = {};         // or, if not empty, this file is standard input
    bool closed_stdin = false;     // or standard input is closed
    std::string stdout_file = {};  // if not empty, standard output goes to this file
    bool closed_stdout = false;
    std::string stderr_file = {};  // the same for standard error
    bool closed_stderr = false;
    std::vector<std::string> environment = {};  // NAME=value settings for the program
    long file_size_limit = 0;                   // if not 0, the largest file it may write, in bytes
};

// The emulator that runs a cross-built program (none for a native build).
std::vector<std::string> EmulatorWords();

// Runs args[0] (under the emulator, if any) with the given input.
ProcessResult RunProgram(const std::vector<std::string>& args, const ProcessInput& input);

}  // namespace viewing::test
