/*
 * Wraps the POSIX read and write calls, retrying when a signal interrupts them, and serves the
 * same reads from memory.
 */
#include "console/stream.hpp"

#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace viewframe {

std::ptrdiff_t FdSource::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        error_ = errno;
        return -1;
    }
}

bool FdSink::Write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd_, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error_ = errno;
            return false;
        }
        // A pipe or terminal may take only part; the loop sends the rest, so a later failure
        // leaves earlier bytes written.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::ptrdiff_t StringSource::Read(char* buffer, std::size_t size) {
    // With chunk 3, "hello" comes as "hel", "lo", then 0, which signals the end.
    const std::size_t n = std::min({size, chunk_, text_.size()});
    std::memcpy(buffer, text_.data(), n);
    text_.remove_prefix(n);
    return static_cast<std::ptrdiff_t>(n);
}

}  // namespace viewframe
