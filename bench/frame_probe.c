// Preloaded into the program (LD_PRELOAD) to look at its frames from outside: it counts the heap
// allocations of the whole process between two buffer swaps and hashes chosen frames, so that
// any two builds of the program can be compared without changing either.
//
//   SPHERARIUM_PROBE_FROM, SPHERARIUM_PROBE_TO  frames whose allocations are counted (500, 600)
//   SPHERARIUM_PROBE_HASH                       frame numbers to hash, e.g. "2,100,1000"
//   SPHERARIUM_PROBE_END                        frame after which the process ends (status 0)
//
// Results go to standard error, one line each, prefixed "probe:".
#define _GNU_SOURCE
#include <GL/gl.h>
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* pointer, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static int counting = 0;
static long allocations = 0;
static long frame = 0;

void* malloc(size_t size) {
    allocations += counting;
    return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
    allocations += counting;
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, size_t size) {
    allocations += counting;
    return __libc_realloc(pointer, size);
}

void* memalign(size_t alignment, size_t size) {
    allocations += counting;
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
    allocations += counting;
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == NULL) {
        return 12; // ENOMEM
    }
    *result = pointer;
    return 0;
}

void* aligned_alloc(size_t alignment, size_t size) {
    allocations += counting;
    return __libc_memalign(alignment, size);
}

static long setting(const char* name, long fallback) {
    const char* text = getenv(name);
    return text != NULL && *text != '\0' ? strtol(text, NULL, 10) : fallback;
}

static int listed(const char* name, long value) {
    const char* text = getenv(name);
    while (text != NULL && *text != '\0') {
        char* end = NULL;
        if (strtol(text, &end, 10) == value && end != text) {
            return 1;
        }
        text = *end == ',' ? end + 1 : NULL;
    }
    return 0;
}

// FNV-1a of the back buffer's RGB bytes over the viewport, read before the swap shows it.
static void hashFrame(void) {
    static unsigned char pixels[4096 * 4096 * 3];
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    const long bytes = (long)viewport[2] * viewport[3] * 3;
    if (bytes <= 0 || bytes > (long)sizeof pixels) {
        return;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, pixels);
    unsigned long long hash = 14695981039346656037ull;
    for (long i = 0; i < bytes; ++i) {
        hash = (hash ^ pixels[i]) * 1099511628211ull;
    }
    fprintf(stderr, "probe: frame %ld %dx%d hash %016llx\n", frame, viewport[2], viewport[3], hash);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static void (*swap)(Display*, GLXDrawable) = NULL;
    if (swap == NULL) {
        swap = (void (*)(Display*, GLXDrawable))dlsym(RTLD_NEXT, "glXSwapBuffers");
    }
    ++frame;
    const long from = setting("SPHERARIUM_PROBE_FROM", 500);
    const long to = setting("SPHERARIUM_PROBE_TO", 600);
    if (listed("SPHERARIUM_PROBE_HASH", frame)) {
        const int was = counting;
        counting = 0;
        hashFrame();
        counting = was;
    }
    swap(display, drawable);
    if (frame == from) {
        allocations = 0;
        counting = 1;
    } else if (frame == to && counting) {
        counting = 0;
        fprintf(stderr, "probe: %ld allocations in frames %ld to %ld, %.1f per frame\n",
                allocations, from + 1, to, (double)allocations / (double)(to - from));
    }
    if (frame == setting("SPHERARIUM_PROBE_END", 0)) {
        fflush(stderr);
        _exit(0);
    }
}
