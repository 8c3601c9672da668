#pragma once
// Writing a file whole or not at all: the content goes to a new file in the
// same folder, which is renamed over path only once it is complete. An
// existing file at path stays as it was until then; a failure leaves no
// partial file behind.

#include <string>
#include <string_view>

namespace viewframe {

// Returns false with the errno value in *error on failure.
bool WriteWholeFile(const std::string& path, std::string_view content, int* error);

}  // namespace viewframe
