#pragma once
// Byte streams for the dialogue: a source it reads and sinks it writes, so
// that the same dialogue runs on file descriptors or on memory.

#include <cstddef>
#include <string>
#include <string_view>

namespace viewframe {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Reads up to size bytes into buffer. Returns the count, 0 at end of
    // input, or -1 on a read error (error() then gives the errno value).
    virtual std::ptrdiff_t Read(char* buffer, std::size_t size) = 0;
    int error() const { return error_; }

protected:
    int error_ = 0;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;
    // Writes all of text, or returns false (error() then gives the errno).
    virtual bool Write(std::string_view text) = 0;
    int error() const { return error_; }

protected:
    int error_ = 0;
};

// A file descriptor, unbuffered: each Write reaches the descriptor at once,
// so a prompt is visible before the next read waits.
class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override;

private:
    int fd_;
};

class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool Write(std::string_view text) override;

private:
    int fd_;
};

// Memory, for tests and fuzzing. A StringSource hands out at most chunk bytes
// per Read, to exercise reads that split tokens.
class StringSource final : public ByteSource {
public:
    explicit StringSource(std::string_view text, std::size_t chunk = 4096)
        : text_(text), chunk_(chunk == 0 ? 1 : chunk) {}
    std::ptrdiff_t Read(char* buffer, std::size_t size) override;

private:
    std::string_view text_;
    std::size_t chunk_;
};

class StringSink final : public ByteSink {
public:
    bool Write(std::string_view text) override {
        text_.append(text);
        return true;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace viewframe
