// What WriteWholeFile writes for each kind of name: a regular file replaced
// whole, a link followed, a FIFO or a device written as it is, a folder
// refused.

#include "console/whole_file.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace viewframe {
namespace {

namespace fs = std::filesystem;

const std::string kContent = "<svg>the new picture</svg>\n";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct stat Lstat(const fs::path& path) {
    struct stat facts {};
    EXPECT_EQ(::lstat(path.c_str(), &facts), 0) << path << ": " << std::strerror(errno);
    return facts;
}

// Writes kContent to path: 0 or the errno value.
int Write(const fs::path& path) {
    FileWriteFailure failure;
    return WriteWholeFile(path.string(), kContent, &failure) ? 0 : failure.error;
}

class WholeFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "viewframe-file-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
    }
    void TearDown() override { fs::remove_all(folder_); }

    // The names in the folder, sorted: no temporary file may stay behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

// A regular file, new or replaced, and links to one: the file written whole,
// the links kept, the mode of a replaced file kept but for its set-ID bits,
// a new file's mode from the umask.
TEST_F(WholeFile, RegularFilesAndLinks) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> make;  // in the folder
        const char* name;                           // written
        const char* file;                           // then holds kContent
        mode_t mode;                                // of file
        std::vector<std::string> names;
    } cases[] = {
        {"a new file", [](const fs::path&) {}, "view.svg", "view.svg", 0640, {"view.svg"}},
        {"a file replaced, its mode kept",
         [](const fs::path& d) {
             std::ofstream(d / "view.svg") << "an older picture";
             fs::permissions(d / "view.svg", fs::perms(0604));
         },
         "view.svg",
         "view.svg",
         0604,
         {"view.svg"}},
        {"a file without write permission replaced, its set-ID bits dropped",
         [](const fs::path& d) {
             std::ofstream(d / "view.svg") << "an older picture";
             ASSERT_EQ(::chmod((d / "view.svg").c_str(), 06444), 0);
         },
         "view.svg",
         "view.svg",
         0444,
         {"view.svg"}},
        {"a link to a file: the file replaced, the link kept",
         [](const fs::path& d) {
             std::ofstream(d / "target.svg") << "an older picture";
             fs::permissions(d / "target.svg", fs::perms(0600));
             fs::create_symlink("target.svg", d / "view.svg");
         },
         "view.svg",
         "target.svg",
         0600,
         {"target.svg", "view.svg"}},
        {"a link to a link in another folder",
         [](const fs::path& d) {
             fs::create_directory(d / "sub");
             std::ofstream(d / "sub" / "target.svg") << "an older picture";
             fs::permissions(d / "sub" / "target.svg", fs::perms(0664));
             fs::create_symlink("target.svg", d / "sub" / "link");
             fs::create_symlink(d / "sub" / "link", d / "view.svg");
         },
         "view.svg",
         "sub/target.svg",
         0664,
         {"sub", "view.svg"}},
        {"a link to no file yet: the file made",
         [](const fs::path& d) { fs::create_symlink("target.svg", d / "view.svg"); },
         "view.svg",
         "target.svg",
         0640,
         {"target.svg", "view.svg"}},
    };
    const mode_t umask = ::umask(027);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        c.make(folder_);
        EXPECT_EQ(Write(folder_ / c.name), 0);
        EXPECT_EQ(ReadFile(folder_ / c.file), kContent);
        const struct stat file = Lstat(folder_ / c.file);
        EXPECT_TRUE(S_ISREG(file.st_mode));
        EXPECT_EQ(file.st_mode & 07777, c.mode);
        EXPECT_EQ(Names(), c.names);
        if (std::string(c.name) != c.file) {
            EXPECT_TRUE(S_ISLNK(Lstat(folder_ / c.name).st_mode));
        }
    }
    ::umask(umask);
}

// A replaced file keeps its owner and group where the process may give them
// (root may); otherwise the process's own stand.
TEST_F(WholeFile, ReplacedFileKeepsItsOwner) {
    const fs::path path = folder_ / "view.svg";
    std::ofstream(path) << "an older picture";
    const bool root = ::geteuid() == 0;
    const uid_t owner = root ? 4242 : ::geteuid();
    const gid_t group = root ? 4343 : ::getegid();
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    EXPECT_EQ(Write(path), 0);
    EXPECT_EQ(ReadFile(path), kContent);
    const struct stat file = Lstat(path);
    EXPECT_EQ(file.st_uid, owner);
    EXPECT_EQ(file.st_gid, group);
}

// A name as long as the folder allows: the temporary's name does not grow
// with it.
TEST_F(WholeFile, NameOfTheLongestLength) {
    const long limit = ::pathconf(folder_.c_str(), _PC_NAME_MAX);
    ASSERT_GT(limit, 4);
    const std::string name = std::string(static_cast<std::size_t>(limit) - 4, 'a') + ".svg";
    for (const char* before : {"", "an older picture"}) {
        if (*before != '\0') std::ofstream(folder_ / name) << before;
        EXPECT_EQ(Write(folder_ / name), 0);
        EXPECT_EQ(ReadFile(folder_ / name), kContent);
        EXPECT_EQ(Names(), std::vector<std::string>{name});
    }
}

// A FIFO is written, not replaced: its reader gets the content.
TEST_F(WholeFile, FifoIsWrittenAsItIs) {
    const fs::path path = folder_ / "view.svg";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    // Open for reading first, without waiting for a writer: the content fits
    // in the pipe, and a FIFO replaced by a file leaves the reader at its end.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(Write(path), 0);
    std::string read(kContent.size() + 1, '\0');
    const ssize_t n = ::read(reader, read.data(), read.size());
    ::close(reader);
    EXPECT_EQ(read.substr(0, n > 0 ? static_cast<std::size_t>(n) : 0), kContent);
    EXPECT_TRUE(S_ISFIFO(Lstat(path).st_mode));
}

// A device is written, not replaced. Where the process may make devices
// (root), copies of /dev/null and /dev/full, so that a fault cannot replace
// the system's own; else those themselves. /dev/full reports a full disk.
TEST_F(WholeFile, DevicesAreWrittenAsTheyAre) {
    const bool root = ::geteuid() == 0;
    const struct {
        const char* name;
        unsigned minor;
        int error;
    } cases[] = {{"null", 3, 0}, {"full", 7, ENOSPC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path device = fs::path("/dev") / c.name;
        if (root) {
            device = folder_ / c.name;
            ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, c.minor)), 0) << std::strerror(errno);
        } else if (::access(device.c_str(), W_OK) != 0) {
            continue;
        }
        // By its name, and through a link, as /dev/stdout is one.
        const fs::path link = folder_ / (std::string(c.name) + " link");
        fs::create_symlink(device, link);
        for (const fs::path& name : {device, link}) {
            EXPECT_EQ(Write(name), c.error);
            const struct stat after = Lstat(device);
            EXPECT_TRUE(S_ISCHR(after.st_mode));
            EXPECT_EQ(after.st_rdev, makedev(1, c.minor));
        }
        EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));
    }
}

// A stream of the process by its descriptor's link: what was written to it
// before stays, the content follows it.
TEST_F(WholeFile, DescriptorLinkIsAppendedTo) {
    if (!fs::exists("/dev/fd")) GTEST_SKIP() << "no /dev/fd: /proc is not mounted";
    const fs::path path = folder_ / "stream.txt";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "before\n", 7), 7);
    EXPECT_EQ(Write("/dev/fd/" + std::to_string(fd)), 0);
    ::close(fd);
    EXPECT_EQ(ReadFile(path), "before\n" + kContent);
    EXPECT_EQ(Names(), std::vector<std::string>{"stream.txt"});
}

// Names that are no file to write: the reason, and nothing made or changed.
TEST_F(WholeFile, NamesThatCannotBeWritten) {
    fs::create_directory(folder_ / "d");
    std::ofstream(folder_ / "file") << "kept";
    fs::create_symlink("loop", folder_ / "loop");
    fs::create_symlink("d", folder_ / "link to d");
    const struct {
        std::string name;
        int error;
    } cases[] = {
        {"d", EISDIR},
        {"d/", EISDIR},
        {".", EISDIR},
        {"d/..", EISDIR},
        {"link to d", EISDIR},
        {"missing/", ENOENT},
        {"missing/view.svg", ENOENT},
        {"file/", ENOTDIR},
        {"file/view.svg", ENOTDIR},
        {"loop", ELOOP},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Write(folder_.string() + "/" + c.name), c.error);
        EXPECT_EQ(Names(), (std::vector<std::string>{"d", "file", "link to d", "loop"}));
        EXPECT_TRUE(fs::is_empty(folder_ / "d"));
        EXPECT_EQ(ReadFile(folder_ / "file"), "kept");
    }
    FileWriteFailure failure;
    EXPECT_FALSE(WriteWholeFile("", kContent, &failure));
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_EQ(failure.folder, "");
}

// WriteWholeFile as a process without root's privileges: in a child of
// nobody's where the test runs as root, who writes in any folder. Returns
// the errno value, and the folder named where the replacement was not made.
FileWriteFailure WriteUnprivileged(const fs::path& path) {
    FileWriteFailure failure;
    if (::geteuid() != 0) {
        WriteWholeFile(path.string(), kContent, &failure);
        return failure;
    }
    int pipe_ends[2];
    EXPECT_EQ(::pipe(pipe_ends), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        constexpr uid_t kNobody = 65534;
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
        WriteWholeFile(path.string(), kContent, &failure);
        const std::string said = std::to_string(failure.error) + " " + failure.folder;
        const bool sent = ::write(pipe_ends[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        ::_exit(sent ? 0 : 101);
    }
    ::close(pipe_ends[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<size_t>(n));
    ::close(pipe_ends[0]);
    int status = -1;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::size_t space = said.find(' ');
    if (space == std::string::npos) return {-1, said};
    return {std::atoi(said.substr(0, space).c_str()), said.substr(space + 1)};
}

// A folder that takes no new file, holding a writable file: the file stays
// as it was, and the failure names the folder, where the replacement could
// not be made. A new file there fails as itself.
TEST_F(WholeFile, WritableFileInAReadOnlyFolder) {
    fs::permissions(folder_, fs::perms(0755));  // for nobody to reach the folder in it
    const fs::path locked = folder_ / "locked";
    fs::create_directory(locked);
    std::ofstream(locked / "view.svg") << "an older picture";
    fs::permissions(locked / "view.svg", fs::perms(0666));
    fs::permissions(locked, fs::perms(0555));
    const struct {
        const char* name;
        std::string folder;
    } cases[] = {
        {"view.svg", locked.string()},
        {"new.svg", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FileWriteFailure failure = WriteUnprivileged(locked / c.name);
        EXPECT_EQ(failure.error, EACCES);
        EXPECT_EQ(failure.folder, c.folder);
        EXPECT_EQ(ReadFile(locked / "view.svg"), "an older picture");
        EXPECT_FALSE(fs::exists(locked / "new.svg"));
    }
    fs::permissions(locked, fs::perms::owner_all);
}

// A file of two hard links is replaced under the name written; the other
// name keeps the old content, as the file is never written in place.
TEST_F(WholeFile, HardLinkedFileIsReplacedUnderItsName) {
    std::ofstream(folder_ / "view.svg") << "an older picture";
    fs::create_hard_link(folder_ / "view.svg", folder_ / "other.svg");
    EXPECT_EQ(Write(folder_ / "view.svg"), 0);
    EXPECT_EQ(ReadFile(folder_ / "view.svg"), kContent);
    EXPECT_EQ(ReadFile(folder_ / "other.svg"), "an older picture");
    EXPECT_EQ(Lstat(folder_ / "view.svg").st_nlink, 1u);
    EXPECT_EQ(Lstat(folder_ / "other.svg").st_nlink, 1u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"other.svg", "view.svg"}));
}

}  // namespace
}  // namespace viewframe
