/*
 * Opens and reads files only when they are regular files, and creates files without overwriting
 * existing ones. openRegularFile checks the path with stat before opening it, then checks the open
 * descriptor again with fstat. readRegularFile builds on it and adds a size limit.
 * describeFileProblem turns a FileProblem and its errno into text. Each function reports an errno
 * through an int, which is 0 when the problem does not come from errno.
 */
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

int openRegularFile(const char* path, FileProblem& problem, int& error) {
    struct stat info {};
    // Checking before open keeps FIFOs and devices from being opened at all.
    if (stat(path, &info) != 0) {
        error = errno;
        problem =
            error == ENOENT || error == ENOTDIR ? FileProblem::NotFound : FileProblem::Unreadable;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error = 0;
        problem = FileProblem::NotRegular;
        return -1;
    }
    // O_NONBLOCK keeps open from waiting if the path became a FIFO after the stat.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error = errno;
        problem = error == ENOENT ? FileProblem::NotFound : FileProblem::Unreadable;
        return -1;
    }
    // The path may have been replaced between stat and open, so the descriptor itself is checked.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        error = 0;
        problem = FileProblem::NotRegular;
        return -1;
    }
    problem = FileProblem::None;
    error = 0;
    return descriptor;
}

FileProblem readRegularFile(const char* path, std::size_t maxBytes,
                            std::vector<unsigned char>& bytes, int& error) {
    bytes.clear();
    FileProblem problem = FileProblem::None;
    const int descriptor = openRegularFile(path, problem, error);
    if (descriptor < 0) {
        return problem;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0) {
        error = errno;
        close(descriptor);
        return FileProblem::Unreadable;
    }
    // With maxBytes 1000, a file of 1001 bytes is TooLarge, and a file of exactly 1000 bytes is
    // read.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        close(descriptor);
        error = 0;
        return FileProblem::TooLarge;
    }
    bytes.resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = read(descriptor, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            error = errno;
            close(descriptor);
            bytes.clear();
            return FileProblem::Unreadable;
        }
        if (count == 0) { // cut short since fstat
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    // Keeps only what was read: a file that shrank gives fewer bytes, and one that grew is read
    // only up to its fstat size.
    bytes.resize(done);
    close(descriptor);
    return FileProblem::None;
}

const char* describeFileProblem(FileProblem problem, int error) {
    switch (problem) {
    case FileProblem::None:
        return "no problem";
    case FileProblem::NotFound:
        return "no such file";
    case FileProblem::NotRegular:
        return "not a regular file";
    case FileProblem::Unreadable:
        // Unreadable with error 0 falls back to the generic text.
        return error != 0 ? std::strerror(error) : "cannot be read";
    case FileProblem::TooLarge:
        return "larger than the limit";
    }
    // Reached only for values outside the enumerators.
    return "unknown problem";
}

int writeNewFile(const char* path, const void* bytes, std::size_t size) {
    // O_EXCL makes the call fail with EEXIST if the path exists; the mode is further reduced by
    // the umask.
    const int file = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (file < 0) {
        return errno;
    }
    const auto* data = static_cast<const unsigned char*>(bytes);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = write(file, data + written, size - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A write of 0 bytes counts as EIO, so the loop cannot spin forever.
        if (n <= 0) {
            const int failure = n < 0 ? errno : EIO;
            close(file);
            // Removes the partial file, so no truncated file is left behind.
            unlink(path);
            return failure;
        }
        written += static_cast<std::size_t>(n);
    }
    // A failed close counts as a failed write: the file is removed and errno is returned.
    if (close(file) != 0) {
        const int failure = errno;
        unlink(path);
        return failure;
    }
    return 0;
}
