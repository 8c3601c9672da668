// Writes src/tangent/tangent_tables.hpp, the tables of the correctly rounded
// tangent, to standard output:
//
//   generate_tangent_tables > src/tangent/tangent_tables.hpp

#include <cstdio>

#include "tangent/tangent_tables_mpfr.hpp"

int main() {
    const std::string text = viewing::tangent_tables::TablesSource();
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0 ? 0 : 1;
}
