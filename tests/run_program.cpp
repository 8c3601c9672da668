/*
 * Runs a program as a child, feeds its standard input from a thread while collecting its output
 * and errors, and returns its exit status and peak memory. Writing and reading overlap because a
 * pipe holds only a limited amount: done in turn, parent and child could each wait on a full pipe.
 * The parent must close its copies of the child's pipe ends before reading, or the end of the
 * output would never be seen.
 */
#include "run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <sstream>
#include <thread>

namespace viewing::test {
namespace {

// False once the child stopped reading: the rest is not wanted.
bool WriteAll(int fd, const char* data, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // With SIGPIPE ignored, a pipe nobody reads any more shows up here as EPIPE.
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

void WriteInput(int fd, const ProcessInput& input) {
    bool open = WriteAll(fd, input.text.data(), input.text.size());
    // One 64 KiB block is reused for the whole fill: 100000 bytes go out as 65536 and then 34464.
    const std::string chunk(1 << 16, input.fill);
    for (std::size_t left = input.fill_count; open && left > 0;) {
        const std::size_t n = left < chunk.size() ? left : chunk.size();
        open = WriteAll(fd, chunk.data(), n);
        left -= n;
    }
    if (open) WriteAll(fd, input.tail.data(), input.tail.size());
    ::close(fd);
}

}  // namespace

std::vector<std::string> EmulatorWords() {
    std::vector<std::string> words;
#ifdef VIEWFRAME_EMULATOR
    std::istringstream in(VIEWFRAME_EMULATOR);
    for (std::string w; in >> w;) words.push_back(w);
#endif
    return words;
}

ProcessResult RunProgram(const std::vector<std::string>& args, const ProcessInput& input) {
    int in_pipe[2], out_pipe[2], err_pipe[2];
    if (::pipe(in_pipe) != 0 || ::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
    // A child that stops reading must not kill the writer thread's process.
    std::signal(SIGPIPE, SIG_IGN);

    const pid_t pid = ::fork();
    if (pid == 0) {
        if (input.closed_stdin) {
            ::close(STDIN_FILENO);
        } else if (!input.file.empty()) {
            const int fd = ::open(input.file.c_str(), O_RDONLY);
            ::dup2(fd, STDIN_FILENO);
        } else {
            ::dup2(in_pipe[0], STDIN_FILENO);
        }
        if (input.closed_stdout) {
            ::close(STDOUT_FILENO);
        } else if (!input.stdout_file.empty()) {
            const int fd = ::open(input.stdout_file.c_str(), O_WRONLY);
            ::dup2(fd, STDOUT_FILENO);
        } else {
            ::dup2(out_pipe[1], STDOUT_FILENO);
        }
        if (input.closed_stderr) {
            ::close(STDERR_FILENO);
        } else if (!input.stderr_file.empty()) {
            const int fd = ::open(input.stderr_file.c_str(), O_WRONLY);
            ::dup2(fd, STDERR_FILENO);
        } else {
            ::dup2(err_pipe[1], STDERR_FILENO);
        }
        // The standard streams hold their own duplicates by now. If the child kept in_pipe[1], it
        // would be a writer to its own input and never see the end of it.
        for (int fd : {in_pipe[0], in_pipe[1], out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) {
            ::close(fd);
        }
        // An ignored signal stays ignored across exec, so the parent's setting is undone for the
        // program.
        std::signal(SIGPIPE, SIG_DFL);
        for (const std::string& setting : input.environment) {
            // Only the first '=' splits: A=b=c sets A to b=c.
            const std::size_t eq = setting.find('=');
            ::setenv(setting.substr(0, eq).c_str(), setting.substr(eq + 1).c_str(), 1);
        }
        if (input.file_size_limit > 0) {
            // A write beyond the limit fails with EFBIG instead of killing the program.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{static_cast<rlim_t>(input.file_size_limit), static_cast<rlim_t>(input.file_size_limit)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::vector<std::string> words = EmulatorWords();
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (const auto& a : words) argv.push_back(const_cast<char*>(a.c_str()));
        // execvp needs the closing null. It returns only on failure, and the child then exits with
        // 127, as a shell does for a command not found.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(in_pipe[0]);
    ::close(out_pipe[1]);
    ::close(err_pipe[1]);

    // The thread gets a reference to input, not a copy, so it must be joined before this function
    // returns.
    std::thread writer(WriteInput, in_pipe[1], std::cref(input));
    ProcessResult result;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            // A hang-up may arrive without POLLIN, so any event leads to a read, which then
            // returns 0. poll skips entries whose fd is negative.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    writer.join();
    // A child killed by signal 9 gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.peak_kib = usage.ru_maxrss;
    return result;
}

}  // namespace viewing::test
