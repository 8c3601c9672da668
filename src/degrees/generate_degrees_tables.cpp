// Writes src/degrees/degrees_tables.hpp, the tables of the correctly rounded
// sine and cosine of degrees, to standard output:
//
//   generate_degrees_tables > src/degrees/degrees_tables.hpp

#include <cstdio>

#include "degrees/degrees_tables_mpfr.hpp"

int main() {
    const std::string text = viewing::degrees_tables::TablesSource();
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
