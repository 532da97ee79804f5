#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "files/standard_streams.h"

namespace {

long openDescriptors() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return std::distance(begin(entries), end(entries));
}

bool sameFile(int descriptor, const struct stat& file) {
    struct stat info {};
    return fstat(descriptor, &info) == 0 && info.st_dev == file.st_dev &&
           info.st_ino == file.st_ino;
}

// In a child, since it closes its own standard descriptors: closes those in `closed`, puts a
// pipe on the others, and checks that afterwards the closed ones read or write /dev/null and
// the pipes are untouched. The child's status is 0, or the number of the first wrong descriptor
// plus 10.
int childStatus(const std::string& closed) {
    const pid_t child = fork();
    if (child == 0) {
        int ends[2];
        if (pipe(ends) != 0) {
            _exit(2);
        }
        struct stat pipeFile {};
        struct stat nullFile {};
        fstat(ends[0], &pipeFile);
        stat("/dev/null", &nullFile);
        for (int descriptor = 0; descriptor <= 2; ++descriptor) {
            if (closed.find(char('0' + descriptor)) != std::string::npos) {
                close(descriptor);
            } else {
                dup2(ends[descriptor == 0 ? 0 : 1], descriptor);
            }
        }
        close(ends[0]);
        close(ends[1]);
        const long before = openDescriptors();
        if (openStandardStreams() != 0) {
            _exit(3);
        }
        for (int descriptor = 0; descriptor <= 2; ++descriptor) {
            const bool wasClosed = closed.find(char('0' + descriptor)) != std::string::npos;
            const int mode = fcntl(descriptor, F_GETFL) & O_ACCMODE;
            const bool right = wasClosed ? sameFile(descriptor, nullFile) &&
                                               mode == (descriptor == 0 ? O_RDONLY : O_WRONLY)
                                         : sameFile(descriptor, pipeFile);
            if (!right) {
                _exit(10 + descriptor);
            }
        }
        // Nothing else was left open on the way.
        _exit(openDescriptors() == before + long(closed.size()) ? 0 : 4);
    }
    int status = -1;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StandardStreams, ClosedOnesReadAndWriteDevNullAndOpenOnesStay) {
    for (const char* closed : {"", "0", "1", "2", "02", "12", "012"}) {
        SCOPED_TRACE(std::string("closed: ") + closed);
        EXPECT_EQ(childStatus(closed), 0);
    }
}

} // namespace
