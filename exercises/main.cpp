// viewframe-exercises: exercise sets from a seed, and their grading.
#include <iostream>
#include <string>
#include <vector>

#include "exercises/command.hpp"

int main(int argc, char** argv) {
    const std::string program = "viewframe-exercises";
    // The program's own name in argv[0] is left out, so the parser sees only what the user typed.
    const std::vector<std::string> words(argv + 1, argv + argc);
    std::string error;
    const auto command = viewing::exercises::ParseCommand(words, &error);
    if (!command) {
        std::cerr << program << ": " << error << "\n" << program << " --help shows the usage\n";
        return 2;
    }
    const viewing::exercises::Outcome outcome = viewing::exercises::RunCommand(*command, program);
    std::cout << outcome.out << std::flush;
    std::cerr << outcome.err;
    // The flush above makes a failed write show in the stream's state by now; status 2 then
    // replaces the outcome's own.
    if (!std::cout) return 2;
    return outcome.status;
}
