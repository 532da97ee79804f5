/*
 * Builds a screenshot file name from a time stamp and a suffix; the writer raises the suffix until
 * it finds a free name.
 */
#include "app/screenshot.h"

#include <cstdio>
#include <cstring>

std::string screenshotName(const std::tm& time, int suffix) {
    char name[64];
    char stamp[32];
    if (std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &time) == 0) {
        // strftime returns 0 when the stamp does not fit; the zeros keep the name well formed.
        std::strcpy(stamp, "00000000-000000");
    }
    if (suffix > 1) {
        std::snprintf(name, sizeof name, "spherarium-%s-%d.png", stamp, suffix);
    } else {
        std::snprintf(name, sizeof name, "spherarium-%s.png", stamp);
    }
    return name;
}
