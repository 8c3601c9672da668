#include "console/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/vfs.h>
#endif
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <exception>
#include <random>

#include "console/stream.hpp"

namespace viewframe {
namespace {

// Links followed before the name counts as a loop: the kernel's own limit.
constexpr int kMaxLinks = 40;
// Looks at a name that keeps changing while it is looked at, and tries for
// a temporary name not in use, before giving up.
constexpr int kMaxAttempts = 100;

// A folder is held only to name files in it: O_PATH needs no permission on
// the folder itself, as a rename in it does not.
#ifdef O_PATH
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The permission bits a replaced file keeps. The set-ID bits are dropped,
// as the kernel drops them from a file that an unprivileged process writes.
constexpr mode_t kKeptMode = S_IRWXU | S_IRWXG | S_IRWXO;

// A descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Closes it now: 0, or the errno value of a failed close, which for a
    // file may be the first word of a failed write.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

std::uint64_t Seed() {
    try {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } catch (const std::exception&) {
        // Without a source of entropy the names are only less hard to guess;
        // O_EXCL still keeps another's file from being written.
        return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               static_cast<std::uint64_t>(::getpid());
    }
}

// A short fixed prefix and a random suffix: the name fits any file-name
// length limit, whatever the length of the file's own name.
std::string TemporaryName(std::mt19937_64& random) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    std::string name = ".viewframe-";
    for (int i = 0; i < 8; ++i) name += kLetters[pick(random)];
    return name;
}

// Writes content to fd and closes it: 0 or the errno value.
int WriteAndClose(Descriptor& fd, std::string_view content) {
    FdSink sink(fd.get());
    const int error = sink.Write(content) ? 0 : sink.error();
    const int close_error = fd.Close();
    return error != 0 ? error : close_error;
}

// Writes name in folder whole or not at all, as a regular file with the
// mode and owner of existing (null for a new file). *beside is set where
// the new file cannot be made in the folder.
int ReplaceInFolder(int folder, const std::string& name, const struct stat* existing, std::string_view content,
                    bool* beside) {
    std::mt19937_64 random(Seed());
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        *beside = true;
        if (attempt == kMaxAttempts) return EEXIST;
        temp = TemporaryName(random);
        fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return errno;
    }
    *beside = false;
    Descriptor file(fd);
    int error = 0;
    if (existing != nullptr) {
        // The owner where the process may give it, else the group where it
        // may; then the mode, as a change of owner may clear bits of it.
        if (::fchown(fd, existing->st_uid, existing->st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), existing->st_gid) != 0) {
            // The process's own owner and group stay.
        }
        if (::fchmod(fd, existing->st_mode & kKeptMode) != 0) error = errno;
    }
    if (error == 0) {
        FdSink sink(fd);
        if (!sink.Write(content)) error = sink.error();
    }
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    const int close_error = file.Close();
    if (error == 0) error = close_error;
    if (error == 0 && ::renameat(folder, temp.c_str(), folder, name.c_str()) != 0) error = errno;
    if (error != 0) ::unlinkat(folder, temp.c_str(), 0);
    return error;
}

// Whether folder holds the links of a process to its open files (procfs):
// such a link stands for an open stream, not for a name to replace.
bool IsDescriptorFolder(int folder) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    constexpr long kProcSuperMagic = 0x9fa0;
    struct statfs facts {};
    return ::fstatfs(folder, &facts) == 0 && static_cast<long>(facts.f_type) == kProcSuperMagic;
#else
    (void)folder;
    return false;
#endif
}

// The text of the link name in folder, or errno.
int ReadLink(int folder, const std::string& name, std::string* text) {
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(n));
            *text = buffer;
            return 0;
        }
        buffer.resize(buffer.size() * 2);
    }
}

int Write(std::string target, std::string_view content, std::string* beside_in) {
    if (target.empty()) return ENOENT;
    int links = 0;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        if (target.back() == '/') {
            // A name ending in a slash names a folder, whether one is there or not.
            struct stat facts {};
            if (::stat(target.c_str(), &facts) != 0) return errno;
            return S_ISDIR(facts.st_mode) ? EISDIR : ENOTDIR;
        }
        const std::size_t slash = target.rfind('/');
        const std::string folder_name = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
        const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
        // Everything from here names files in this one folder, so that a
        // folder on the way moved meanwhile cannot send the write elsewhere.
        Descriptor folder(::open(folder_name.c_str(), kFolderFlags));
        if (folder.get() < 0) return errno;

        struct stat facts {};
        bool beside = false;
        if (::fstatat(folder.get(), name.c_str(), &facts, AT_SYMLINK_NOFOLLOW) != 0) {
            // A new file fails as its replacement would: no more to say.
            return errno == ENOENT ? ReplaceInFolder(folder.get(), name, nullptr, content, &beside) : errno;
        }
        if (S_ISREG(facts.st_mode)) {
            const int error = ReplaceInFolder(folder.get(), name, &facts, content, &beside);
            if (error != 0 && beside) *beside_in = folder_name;
            return error;
        }
        if (S_ISDIR(facts.st_mode)) return EISDIR;
        if (S_ISLNK(facts.st_mode)) {
            if (IsDescriptorFolder(folder.get())) {
                // Appended, so that what the process wrote to the stream
                // before stays, as it does on a pipe.
                Descriptor stream(::openat(folder.get(), name.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC));
                if (stream.get() < 0) return errno;
                return WriteAndClose(stream, content);
            }
            if (++links > kMaxLinks) return ELOOP;
            std::string link;
            if (const int error = ReadLink(folder.get(), name, &link); error != 0) return error;
            if (link.empty()) return ENOENT;
            target = link.front() == '/' ? link : folder_name + "/" + link;
            continue;
        }
        // A FIFO, a device, a socket: opened without following a link and
        // looked at once open, so that a name that changed meanwhile into a
        // link, a regular file or a folder is looked at again, unwritten.
        Descriptor file(::openat(folder.get(), name.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        if (file.get() < 0) {
            if (errno == ELOOP) continue;
            return errno;
        }
        struct stat opened {};
        if (::fstat(file.get(), &opened) != 0) return errno;
        if (S_ISREG(opened.st_mode) || S_ISDIR(opened.st_mode)) continue;
        return WriteAndClose(file, content);
    }
    return EAGAIN;
}

}  // namespace

bool WriteWholeFile(const std::string& path, std::string_view content, FileWriteFailure* failure) {
    std::string beside;
    const int result = Write(path, content, &beside);
    if (result != 0) *failure = {result, beside};
    return result == 0;
}

}  // namespace viewframe
