#pragma once
// Writing a file the program makes, such as the SVG picture, to what its
// name names:
// - a regular file, or nothing yet: written whole or not at all. The content
//   goes to a new file in the same folder, which is renamed over the name
//   only once it is complete; an existing file stays as it was until then,
//   and a failure leaves no partial file behind. So the folder must take a
//   new file, even where the file itself is writable; and a file with more
//   than one hard link is replaced under this name only, its other names
//   keeping the old content (writing in place would keep the links, and
//   lose the promise: a failure part of the way would leave every name
//   with a partial file). The new file takes the old
//   one's permission bits (not its set-user-ID, set-group-ID or sticky bit)
//   and, where the process may set them, its owner and group; a file that is
//   new gets 0666 less the umask.
// - a symbolic link: followed, so that its target is written as above and
//   the link stays. A process's link to an open file in /proc (where
//   /dev/stdout and /dev/fd/N lead) stands for that open file: the content
//   is appended to it, after what the process wrote there before.
// - a FIFO, a device or another file that is not regular: opened and
//   written directly.
// - a folder, or a name ending in a slash: not written (EISDIR).

#include <string>
#include <string_view>

namespace viewframe {

// Why a file was not written.
struct FileWriteFailure {
    int error = 0;  // the errno value
    // Where an existing regular file was left as it was because its
    // replacement could not be made beside it: that file's folder (the file
    // itself may be writable). Empty for another failure.
    std::string folder;
};

// Returns false with *failure set on failure.
bool WriteWholeFile(const std::string& path, std::string_view content, FileWriteFailure* failure);

}  // namespace viewframe
