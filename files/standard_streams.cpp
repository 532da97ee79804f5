#include "files/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

int openStandardStreams() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lowest free number: this one, since those below it are open by now.
        const int opened = open("/dev/null", descriptor == 0 ? O_RDONLY : O_WRONLY);
        if (opened < 0) {
            return errno;
        }
        if (opened != descriptor) {
            const bool moved = dup2(opened, descriptor) == descriptor;
            const int failure = errno;
            close(opened);
            if (!moved) {
                return failure;
            }
        }
    }
    return 0;
}
